// The program killed in the middle of its saves: the file stays whole and nothing that
// was acknowledged before the kill is lost.
#include "tests/application/app_fixture.h"
#include "tests/support/test_support.h"

#include <QProcess>
#include <QRegularExpression>

namespace apptest {
namespace {

// For each target, a child process runs "saves" into a fresh root. Its standard output is read
// until it has acknowledged at least that many saves, then it is SIGKILLed and the test opens the
// database file it left behind.
TEST(KilledInTheMiddleOfSaves, FileStaysWholeAndAcknowledgedSavesStay)
{
    const int acksBeforeKill[] = {1, 7, 23, 40, 3};
    for (const int wanted : acksBeforeKill) {
        SCOPED_TRACE(wanted);
        const QString root = testsupport::makeTempDir(QStringLiteral("kill"));
        QProcess child;
        child.setProgram(QStringLiteral(APPLICATION_CHILD));
        child.setArguments({"saves", root});
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start();
        ASSERT_TRUE(child.waitForStarted(testsupport::kWaitLimitMs));
        QString out;
        int lastAck = 0;
        // The loop also stops if the child exits early; the ASSERT_GE below then catches the
        // shortfall.
        while (lastAck < wanted && child.state() == QProcess::Running) {
            child.waitForReadyRead(200);
            out += QString::fromUtf8(child.readAllStandardOutput());
            const auto acks = out.split(u'\n', Qt::SkipEmptyParts).filter(QRegularExpression("^ack \\d+$"));
            // Only when the output ends with a newline, so a partly read last line such as "ack 1"
            // of "ack 12" is never taken for a count.
            if (!acks.isEmpty() && out.endsWith(u'\n'))
                lastAck = acks.last().mid(4).toInt();
        }
        child.kill(); // SIGKILL
        ASSERT_TRUE(child.waitForFinished(testsupport::kWaitLimitMs));
        // CrashExit confirms that the child was killed and did not finish on its own.
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit);
        ASSERT_GE(lastAck, wanted);

        Inspector db(root + "/appdatas/data/sqlite/brimvale.db");
        EXPECT_EQ(db.one("PRAGMA integrity_check"), Value(u"ok"));
        // Every acknowledged calculation is there, once.
        for (int n = 1; n <= lastAck; ++n)
            EXPECT_EQ(*db.one(QStringLiteral("SELECT COUNT(*) FROM ITEMS WHERE Title = 'calc %1'").arg(n)).ifInt(), 1)
                << n;
        // The page state is that of one round, the last acknowledged or a later one: its
        // six values were written together.
        const auto rows = db.rows("SELECT a.Name, v.Value FROM OBJECT_VAL_INTEGER v JOIN OBJECT_ATTRIBUTE a "
                                  "ON a.Id = v.IdAttribute WHERE a.Name = 'id'");
        ASSERT_EQ(rows.size(), 1u);
        // Every page value is derived from this round number n. For example, n = 7 gives boolean 0
        // (odd), duration 8, initialdeposit 70, interestrate 1.07 and regulardeposit 71.
        const int64_t n = *rows[0].value("Value").ifInt();
        EXPECT_GE(n, lastAck);
        EXPECT_EQ(db.one("SELECT Value FROM OBJECT_VAL_BOOLEAN"), Value(int64_t(n % 2 == 0 ? 1 : 0)));
        const auto floats = db.rows("SELECT a.Name, v.Value FROM OBJECT_VAL_FLOAT v JOIN OBJECT_ATTRIBUTE a "
                                    "ON a.Id = v.IdAttribute ORDER BY a.Name");
        EXPECT_EQ(floats, (SqliteConnection::Rows{
                              {{"Name", Value(u"duration")}, {"Value", Value(double(n % 30 + 1))}},
                              {{"Name", Value(u"initialdeposit")}, {"Value", Value(double(n) * 10)}},
                              {{"Name", Value(u"interestrate")}, {"Value", Value(double(n) / 100 + 1)}},
                              {{"Name", Value(u"regulardeposit")}, {"Value", Value(double(n) * 10 + 1)}},
                          }));
        // Stops at the first round that fails, so later rounds do not pile up repeats of the same
        // failure.
        if (::testing::Test::HasFailure())
            break;
    }
}

} // namespace
} // namespace apptest
