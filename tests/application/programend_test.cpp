// The real program on the real application library, on a slow disk: a value typed, or a
// stored calculation's update pressed, right before the end is in the file afterwards,
// whichever way the program ends. The driver preloaded into the program types, clicks and
// ends it at once (tests/application/child/end_driver.cpp).
#include "tests/application/app_fixture.h"

#include <QFile>
#include <QProcess>
#include <csignal>

namespace apptest {
namespace {

struct EndWay {
    const char* name;
    const char* end; // the driver's word
};

void PrintTo(const EndWay& w, std::ostream* os) { *os << w.name; }

class ProgramEndWithSavesOnTheirWay : public ::testing::TestWithParam<EndWay> {
protected:
    void SetUp() override { home_ = testsupport::makeTempDir(QStringLiteral("end")); }

    QString dbFile() const { return home_ + "/share/Velqor/brimvale/appdatas/data/sqlite/brimvale.db"; }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home_);
        env.insert("XDG_DATA_HOME", home_ + "/share");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("BRIMVALE_STARTUP_TRACE", "1");
        return env;
    }

    // Starts the program, waits for its main window and runs `whenUp`; its exit code, -1
    // when it did not end by itself.
    int run(const QProcessEnvironment& env, const std::function<void(QProcess&)>& whenUp)
    {
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(BRIMVALE_HOST_PROGRAM), {});
        if (!program.waitForStarted(testsupport::kWaitLimitMs))
            return -1;
        QByteArray out;
        const bool up = testsupport::waitUntil([&] {
            out += program.readAllStandardOutput();
            return out.contains("startup: main window") || program.state() == QProcess::NotRunning;
        });
        if (up && program.state() == QProcess::Running)
            whenUp(program);
        const bool ended = program.waitForFinished(testsupport::kWaitLimitMs);
        err_ = program.readAllStandardError();
        if (!ended) {
            program.kill();
            program.waitForFinished(10000);
            return -1;
        }
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }

    // The driver types (and presses save), then ends the program the way of the case.
    int runDriven(const char* mode)
    {
        const QString go = home_ + "/go";
        QProcessEnvironment env = environment();
        env.insert("LD_PRELOAD", QStringLiteral(BRIMVALE_END_DRIVER));
        // Under the address sanitizer the driver comes before its run-time library.
        env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
        env.insert("BRIMVALE_TEST_SLOW_SYNC_MS", "150");
        env.insert("BRIMVALE_TEST_DRIVE", QString::fromLatin1(mode) + u' ' + QLatin1String(GetParam().end));
        env.insert("BRIMVALE_TEST_DRIVE_GO", go);
        return run(env, [&](QProcess&) { QFile(go).open(QIODevice::WriteOnly); });
    }

    QString home_;
    QByteArray err_;
};

TEST_P(ProgramEndWithSavesOnTheirWay, ATypedValueIsInTheFile)
{
    EXPECT_EQ(runDriven("value"), 0) << err_.constData();
    EXPECT_TRUE(err_.contains("drive: value done")) << err_.constData();
    Inspector db(dbFile());
    EXPECT_EQ(db.one("SELECT v.Value FROM OBJECT_VAL_FLOAT v JOIN OBJECT_ATTRIBUTE a ON a.Id = v.IdAttribute "
                     "WHERE a.Name = 'initialdeposit'"),
              Value(7654321.0))
        << err_.constData();
    EXPECT_FALSE(QFile::exists(dbFile() + "-journal"));
}

TEST_P(ProgramEndWithSavesOnTheirWay, AnUpdatePressedIsInTheFile)
{
    // A first start makes the file; one stored calculation, shown at the next start.
    ASSERT_EQ(run(environment(), [](QProcess& p) { ::kill(pid_t(p.processId()), SIGTERM); }), 0) << err_.constData();
    {
        Inspector db(dbFile());
        db.exec("INSERT INTO ITEMS (IdKey, IdFile, AddDate, ModDate, Deleted, Title, ActionDate, InitialDeposit, "
                "RegularDeposit, Duration, InterestRate, Comment) VALUES ('k', -1, '2024-01-02 10:00:00.000', "
                "'2024-01-02 10:00:00.000', 0, 'Plan', '2024-01-02 10:00:00.000', 1000, 100, 10, 5, '')");
    }
    EXPECT_EQ(runDriven("update"), 0) << err_.constData();
    EXPECT_TRUE(err_.contains("drive: update done")) << err_.constData();
    Inspector db(dbFile());
    EXPECT_EQ(db.one("SELECT InitialDeposit FROM ITEMS"), Value(2600.0)) << err_.constData();
    EXPECT_NE(db.one("SELECT ModDate FROM ITEMS"), Value(u"2024-01-02 10:00:00.000"));
    EXPECT_FALSE(QFile::exists(dbFile() + "-journal"));
}

INSTANTIATE_TEST_SUITE_P(EveryEnd, ProgramEndWithSavesOnTheirWay,
                         ::testing::Values(EndWay{"Sigterm", "sigterm"}, EndWay{"Quitter", "quit"},
                                           EndWay{"WindowClose", "close"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace apptest
