// The native menu after start-up and its ids, "&Quitter" and "&A propos", and the one-second
// timer's rebuild when the ad state changed.
#include "app_test_support.h"
#include "application/maintimers.h"
#include "core/environment.h"
#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <csignal>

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

class MenuTest : public ::testing::Test {
protected:
    void TearDown() override { adStateFlags() = {}; }
    apptest::Fakes fakes;
};

TEST_F(MenuTest, PayloadAndIdsStayOneAndTwoAfterEachRefresh)
{
    myApp root(fakes.options(apptest::quietSteps()));
    root.build();
    ASSERT_TRUE(QTest::qWaitFor([] { return globalVar::initAppPerform; }));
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

TEST_F(MenuTest, QuitWithoutAHostEndsTheLoopWithZero)
{
    apptest::Fakes f;
    myApp::Options options = f.options(apptest::quietSteps());
    options.exitProcess = {}; // the real one
    myApp root(options);
    root.build();
    ASSERT_TRUE(QTest::qWaitFor([] { return globalVar::initAppPerform; }));
    QTimer::singleShot(0, [&] { f.menu->handler(1); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(7); }); // a guard, not the answer
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

TEST_F(MenuTest, Timer1RebuildsOnceWhenTheAdStateChanged)
{
    myApp root(fakes.options(apptest::quietSteps()));
    root.build();
    ASSERT_TRUE(QTest::qWaitFor([] { return globalVar::initAppPerform; }));
    const qsizetype sent = fakes.menu->sent.size();
    varnhold::DevUtils::addToDebugStrings = true;
    varnhold::DevUtils::debugStrings().clear();

    EXPECT_FALSE(MainTimers::timer1(&root));
    EXPECT_TRUE(varnhold::DevUtils::debugStrings().isEmpty());
    EXPECT_EQ(fakes.menu->sent.size(), sent);

    adStateFlags().fireadmobStateChange = true;
    EXPECT_TRUE(MainTimers::timer1(&root));
    EXPECT_FALSE(adStateFlags().fireadmobStateChange);
    EXPECT_EQ(fakes.menu->sent.size(), sent + 1); // the rebuild sent the menu again
    const QStringList lines = varnhold::DevUtils::debugStrings();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QString(74, '-'));
    EXPECT_EQ(lines[1], "timer1 => adsData.fireadmobStateChange=true");
    EXPECT_FALSE(MainTimers::timer1(&root));
}

// The real program on the real application library: it opens the database, and SIGTERM
// ends it with 0 once the storage worker has finished.
TEST(DesktopProgram, StartsTheApplicationAndEndsWithZeroOnSigterm)
{
    const QString home = testsupport::makeTempDir();
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_DATA_HOME", home + "/share");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(BRIMVALE_HOST_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted());
    const QString db = home + "/share/Velqor/brimvale/appdatas/data/sqlite/brimvale.db";
    QByteArray out;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        out += program.readAllStandardOutput();
        return out.contains("brimvale.db");
    }, 15000)) << out.constData() << program.readAllStandardError().constData();
    EXPECT_TRUE(out.contains(db.toUtf8())) << out.constData();
    QTest::qWait(300);
    ::kill(program.processId(), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().constData();
    EXPECT_TRUE(QFile::exists(db));
}

} // namespace
