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
    const char* syncMs; // how much longer each sync of the disk takes once the drive starts
};

void PrintTo(const EndWay& w, std::ostream* os) { *os << w.name; }

class ProgramRun : public ::testing::Test {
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

    // The driver types (and presses save), then ends the program the way asked.
    int runDriven(const char* mode, const EndWay& way)
    {
        const QString go = home_ + "/go";
        QProcessEnvironment env = environment();
        env.insert("LD_PRELOAD", QStringLiteral(BRIMVALE_END_DRIVER));
        // Under the address sanitizer the driver comes before its run-time library.
        env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
        env.insert("BRIMVALE_TEST_SLOW_SYNC_MS", QLatin1String(way.syncMs));
        env.insert("BRIMVALE_TEST_DRIVE", QString::fromLatin1(mode) + u' ' + QLatin1String(way.end));
        env.insert("BRIMVALE_TEST_DRIVE_GO", go);
        return run(env, [&](QProcess&) { QFile(go).open(QIODevice::WriteOnly); });
    }

    QString home_;
    QByteArray err_;
};

class ProgramEndWithSavesOnTheirWay : public ProgramRun, public ::testing::WithParamInterface<EndWay> {};

TEST_P(ProgramEndWithSavesOnTheirWay, ATypedValueIsInTheFile)
{
    EXPECT_EQ(runDriven("value", GetParam()), 0) << err_.constData();
    EXPECT_TRUE(err_.contains("drive: value done")) << err_.constData();
    Inspector db(dbFile());
    EXPECT_EQ(db.one("SELECT v.Value FROM OBJECT_VAL_FLOAT v JOIN OBJECT_ATTRIBUTE a ON a.Id = v.IdAttribute "
                     "WHERE a.Name = 'initialdeposit'"),
              Value(7654321.0))
        << err_.constData();
    EXPECT_FALSE(QFile::exists(dbFile() + "-journal"));
    EXPECT_FALSE(err_.contains("save(s) lost")) << err_.constData();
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
    EXPECT_EQ(runDriven("update", GetParam()), 0) << err_.constData();
    EXPECT_TRUE(err_.contains("drive: update done")) << err_.constData();
    Inspector db(dbFile());
    EXPECT_EQ(db.one("SELECT InitialDeposit FROM ITEMS"), Value(2600.0)) << err_.constData();
    EXPECT_NE(db.one("SELECT ModDate FROM ITEMS"), Value(u"2024-01-02 10:00:00.000"));
    EXPECT_FALSE(QFile::exists(dbFile() + "-journal"));
    EXPECT_FALSE(err_.contains("save(s) lost")) << err_.constData();
}

INSTANTIATE_TEST_SUITE_P(EveryEnd, ProgramEndWithSavesOnTheirWay,
                         // A slow disk (150 ms a sync), and a very slow one (2.5 s): the end
                         // waits for the disk rather than drop what the user did.
                         ::testing::Values(EndWay{"Sigterm", "sigterm", "150"}, EndWay{"Quitter", "quit", "150"},
                                           EndWay{"WindowClose", "close", "150"},
                                           EndWay{"VerySlowDiskSigterm", "sigterm", "2500"},
                                           EndWay{"VerySlowDiskQuitter", "quit", "2500"},
                                           EndWay{"VerySlowDiskWindowClose", "close", "2500"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Another program holds the database while the program ends with a value typed: the end
// waits for the lock a bounded time, then says the save was lost rather than unfinished.
TEST_F(ProgramRun, ALockHeldByAnotherProgramLosesTheSaveAndSaysSo)
{
    ASSERT_EQ(run(environment(), [](QProcess& p) { ::kill(pid_t(p.processId()), SIGTERM); }), 0) << err_.constData();
    Inspector holder(dbFile());
    QProcessEnvironment env = environment();
    env.insert("LD_PRELOAD", QStringLiteral(BRIMVALE_END_DRIVER));
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
    env.insert("BRIMVALE_TEST_DRIVE", "value sigterm");
    env.insert("BRIMVALE_TEST_DRIVE_GO", home_ + "/go");
    env.insert("BRIMVALE_TEST_DRIVE_TYPE_GO", home_ + "/type");
    QByteArray seen;
    const int code = run(env, [&](QProcess& p) {
        QFile(home_ + "/go").open(QIODevice::WriteOnly);
        // Taken once the page is up and the field focused, so the start reads as usual.
        testsupport::waitUntil([&] {
            seen += p.readAllStandardError();
            return seen.contains("drive: ready to type") || p.state() == QProcess::NotRunning;
        });
        holder.exec("BEGIN EXCLUSIVE");
        QFile(home_ + "/type").open(QIODevice::WriteOnly);
    });
    err_ = seen + err_;
    EXPECT_EQ(code, 0) << err_.constData();
    EXPECT_TRUE(err_.contains("drive: value done")) << err_.constData();
    EXPECT_TRUE(err_.contains("save(s) lost")) << err_.constData();
    holder.exec("ROLLBACK");
    EXPECT_NE(holder.one("SELECT v.Value FROM OBJECT_VAL_FLOAT v JOIN OBJECT_ATTRIBUTE a ON a.Id = v.IdAttribute "
                         "WHERE a.Name = 'initialdeposit'"),
              Value(7654321.0));
}

} // namespace
} // namespace apptest
