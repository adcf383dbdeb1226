// The native menu after start-up and its ids, "&Quitter" and "&A propos", and the one-second
// timer's rebuild when the ad state changed.
#include "app_test_support.h"
#include "application/maintimers.h"
#include "calculator/ads/adsdata.h"
#include "calculator/ads/banneradwidget.h"
#include "core/async.h"
#include "core/debuglog.h"
#include "core/globalstate.h"
#include "core/typedlists.h"
#include "core/storage/pathutils.h"
#include "core/storage/sqlite.h"
#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <csignal>
#include <utility>
#include <vector>

using namespace brimvale;
using varnhold::globalVar;

namespace {

QVariantList expectedMenus()
{
    const auto item = [](const char* label, qint64 id) { return QVariantMap{{"label", QString(label)}, {"id", id}}; };
    const auto menu = [](const char* label, QVariantList children) {
        return QVariantMap{{"label", QString(label)}, {"children", children}};
    };
    return {menu("Fichier", {item("&Quitter", 1)}), menu("?", {item("&A propos", 2)})};
}

// A second, read-only connection: the sqlite3 shell.
QString query(const QString& db, const QString& sql)
{
    QProcess shell;
    shell.start("sqlite3", {"-readonly", db, sql});
    shell.waitForFinished(testsupport::kWaitLimitMs);
    return QString::fromUtf8(shell.readAllStandardOutput()).trimmed();
}

class MenuTest : public ::testing::Test {
protected:
    apptest::Fakes fakes;
};

TEST_F(MenuTest, PayloadAndIdsStayOneAndTwoAfterEachRefresh)
{
    myApp root(fakes.options(apptest::quietSteps()));
    root.build();
    ASSERT_TRUE(testsupport::waitUntil([] { return globalVar::initAppPerform; }));
    root.build();
    ASSERT_EQ(fakes.menu->sent.size(), 2);
    for (const QVariantList& menus : fakes.menu->sent)
        EXPECT_EQ(menus, expectedMenus());

    ASSERT_TRUE(fakes.menu->handler);
    fakes.menu->handler(2);
    fakes.menu->handler(1);
    fakes.menu->handler(3); // unknown: nothing
    fakes.menu->handler(0);
    EXPECT_EQ(fakes.abouts, 1);
    EXPECT_EQ(fakes.exits, QList<int>{0});
}

// "&Quitter" without a host ends Qt's loop with 0; the writes still queued at that moment
// are in the file afterwards.
TEST_F(MenuTest, QuitEndsTheLoopWithZeroAfterTheQueuedWrites)
{
    varnhold::pathUtils::setRootOverride(testsupport::makeTempDir());
    apptest::Fakes f;
    StartupSteps steps = apptest::quietSteps();
    steps.dbInitialise = {}; // the real one
    steps.checkTable = []() -> QCoro::Task<> {
        QStringList statements{QStringLiteral("CREATE TABLE QUEUED (Id INTEGER PRIMARY KEY, AddDate, ModDate, IdKey, Deleted)")};
        co_await varnhold::sqlite::createTableIfMissing(QStringLiteral("QUEUED"), statements);
    };
    myApp::Options options = f.options(steps);
    options.exitProcess = {}; // the real one
    myApp root(options);
    root.build();
    ASSERT_TRUE(testsupport::waitUntil([] { return globalVar::initAppPerform; }));
    const QString db = varnhold::sqlite::dbPath;
    constexpr int queued = 200;
    QTimer::singleShot(0, [&] {
        for (int i = 0; i < queued; ++i)
            varnhold::startDetached(varnhold::sqlite::insertRowAsync("QUEUED"));
        f.menu->handler(1);
    });
    QTimer::singleShot(10000, [] { QCoreApplication::exit(7); }); // a guard, not the answer
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(query(db, "SELECT COUNT(*) FROM QUEUED"), QString::number(queued));
}

TEST_F(MenuTest, Timer1RebuildsOnceWhenTheAdStateChanged)
{
    myApp root(fakes.options(apptest::quietSteps()));
    root.build();
    ASSERT_TRUE(testsupport::waitUntil([] { return globalVar::initAppPerform; }));
    const qsizetype sent = fakes.menu->sent.size();
    varnhold::DevUtils::addToDebugStrings = true;
    varnhold::DevUtils::debugStrings().clear();

    EXPECT_FALSE(MainTimers::timer1([&root] { root.build(); }));
    EXPECT_TRUE(varnhold::DevUtils::debugStrings().isEmpty());
    EXPECT_EQ(fakes.menu->sent.size(), sent);

    // A slot made while banners were off; the flag set since then reaches it through the tick.
    std::unique_ptr<varnhold::BannerAdWidgetNAF> slot(
        varnhold::AdBanner::ShowBanner({}, varnhold::AdsBannerSize::banner));
    ASSERT_EQ(slot->content(), varnhold::BannerAdWidgetNAF::Content::none);
    varnhold::adsData::fireadmobVisible = true;
    varnhold::adsData::fireadmobStateChange = true;
    EXPECT_TRUE(MainTimers::timer1([&root] { root.build(); }));
    EXPECT_FALSE(varnhold::adsData::fireadmobStateChange);
    EXPECT_EQ(slot->content(), varnhold::BannerAdWidgetNAF::Content::placeholder);
    EXPECT_EQ(fakes.menu->sent.size(), sent + 1); // the rebuild sent the menu again
    const QStringList lines = varnhold::DevUtils::debugStrings();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QString(74, '-'));
    EXPECT_EQ(lines[1], "timer1 => adsData.fireadmobStateChange=true");
    EXPECT_EQ(lines[2], "timer1 => adsData.fireadmobVisible=true");
    EXPECT_FALSE(MainTimers::timer1([&root] { root.build(); }));
}

// The real program on the real application library, started twice on the same folder: each
// start opens the database and SIGTERM ends it with 0; the second start adds nothing.
struct ProgramRun {
    int exitCode = -1;
    QByteArray out, err;
};

// The program's environment on top of the test's: a null value removes the variable.
using EnvChanges = std::vector<std::pair<QString, QString>>;

ProgramRun runProgramUntilStarted(const QString& home, int stopSignal = SIGTERM, const EnvChanges& changes = {})
{
    ProgramRun run;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : changes) {
        if (value.isNull())
            env.remove(name);
        else
            env.insert(name, value);
    }
    env.insert("HOME", home);
    env.insert("XDG_DATA_HOME", home + "/share");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("BRIMVALE_STARTUP_TRACE", "1");
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(BRIMVALE_HOST_PROGRAM), {});
    if (!program.waitForStarted(testsupport::kWaitLimitMs))
        return run;
    // Up once the window is usable; a program that ended first (a crash) is not waited for.
    testsupport::waitUntil([&] {
        run.out += program.readAllStandardOutput();
        return run.out.contains("startup: main window") || program.state() == QProcess::NotRunning;
    });
    const bool started = run.out.contains("startup: main window") && program.state() != QProcess::NotRunning;
    if (started)
        ::kill(pid_t(program.processId()), stopSignal);
    else
        program.kill();
    program.waitForFinished(testsupport::kWaitLimitMs);
    run.out += program.readAllStandardOutput();
    run.err = program.readAllStandardError();
    if (started && program.exitStatus() == QProcess::NormalExit)
        run.exitCode = program.exitCode();
    return run;
}

TEST(DesktopProgram, StartsOnTheRealLibraryAndEndsWithZeroOnSigtermTwice)
{
    const QString home = testsupport::makeTempDir();
    const QString db = home + "/share/Velqor/brimvale/appdatas/data/sqlite/brimvale.db";
    for (int start = 1; start <= 2; ++start) {
        const ProgramRun run = runProgramUntilStarted(home);
        EXPECT_EQ(run.exitCode, 0) << "start " << start << ": " << run.err.constData();
        EXPECT_TRUE(run.out.contains(db.toUtf8())) << run.out.constData();
        EXPECT_FALSE(run.err.contains("failed")) << run.err.constData();
    }
    EXPECT_EQ(query(db, "SELECT COUNT(*) FROM DATABASEINFO"), "1");
    const QString tables = query(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    EXPECT_TRUE(tables.contains("OBJECT_CLASS")) << tables.toStdString();
    EXPECT_TRUE(tables.contains("OBJECT_VAL_FLOAT")) << tables.toStdString();
}

// A locale name ICU cannot read ("…@keyword=" with no value) used to crash the program as
// soon as the list wrote a saved calculation's date; it now writes it the en_US way.
TEST(DesktopProgram, StartsWithAnUnreadableLocaleNameAndOneSavedCalculation)
{
    const QString home = testsupport::makeTempDir();
    const QString db = home + "/share/Velqor/brimvale/appdatas/data/sqlite/brimvale.db";
    ASSERT_EQ(runProgramUntilStarted(home).exitCode, 0);
    QProcess shell;
    shell.start("sqlite3", {db, "INSERT INTO ITEMS (IdFile, Title, AddDate, ModDate, ActionDate, Deleted, InitialDeposit, "
                                "RegularDeposit, Duration, InterestRate) VALUES (-1, 'Maison', '2024-03-05 09:07:02.000', "
                                "'2024-03-05 09:07:02.000', '2024-03-05 09:07:02.000', 0, 3000, 1500, 20, 8)"});
    ASSERT_TRUE(shell.waitForFinished(testsupport::kWaitLimitMs));
    ASSERT_EQ(query(db, "SELECT COUNT(*) FROM ITEMS"), "1");
    for (const char* name : {"fr_FR@calendar=", "de_DE@euro=", "ja@P_Jcg="}) {
        const ProgramRun run = runProgramUntilStarted(
            home, SIGTERM, {{"LC_ALL", QString()}, {"LC_MESSAGES", QString()}, {"LANG", QString::fromLatin1(name)}});
        EXPECT_EQ(run.exitCode, 0) << name << ": " << run.err.constData();
    }
}

// A hung-up terminal or session ends the program as a stop request does: the windows close,
// the queued writes drain, exit 0 and no journal left behind.
TEST(DesktopProgram, SighupEndsItLikeSigterm)
{
    const QString home = testsupport::makeTempDir();
    const QString db = home + "/share/Velqor/brimvale/appdatas/data/sqlite/brimvale.db";
    for (int start = 1; start <= 2; ++start) {
        const ProgramRun run = runProgramUntilStarted(home, SIGHUP);
        EXPECT_EQ(run.exitCode, 0) << "start " << start << ": " << run.err.constData();
        EXPECT_FALSE(QFileInfo::exists(db + "-journal")) << "start " << start;
    }
    EXPECT_EQ(query(db, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(query(db, "SELECT COUNT(*) FROM DATABASEINFO"), "1");
}

} // namespace
