// The program's entry run in this process: data/ beside the test binary holds the test
// application.
#include "platform/win32/machine.h"
#include "tests/support/test_support.h"

#include <windows.h>

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace {

// The result of one host run: wWinMain's exit code (-1 until set), whether the test application's
// root appeared, and the entry arguments it recorded.
struct HostRun {
    int code = -1;
    bool appStarted = false;
    QStringList arguments;
};

// Runs wWinMain until the test application shows, then closes its window as the user would.
HostRun RunHost(std::vector<const char*> argv)
{
    // The arguments are stored before the run because wWinMain is given an empty command line.
    brimvale::win32::SetProgramArguments(static_cast<int>(argv.size()), argv.data());
    HostRun run;
    QTimer poll;
    poll.setInterval(10);
    // Every 10 ms this checks all widgets; the first root found stops the poll and posts WM_CLOSE
    // to the host window class, so wWinMain's loop ends as on a user close.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::allWidgets()) {
            if (w->objectName() == QStringLiteral("testapp-root")) {
                run.appStarted = true;
                run.arguments = w->property("entryArguments").toStringList();
                poll.stop();
                PostMessageW(FindWindowW(L"HOST_RUNNER_WIN32_WINDOW", nullptr), WM_CLOSE, 0, 0);
                return;
            }
        }
    });
    poll.start();
    // After 10 seconds the window is closed even if the root never appeared, so a broken run ends
    // with appStarted false rather than hanging.
    QTimer::singleShot(10000, [] { PostMessageW(FindWindowW(L"HOST_RUNNER_WIN32_WINDOW", nullptr), WM_CLOSE, 0, 0); });
    run.code = wWinMain(GetModuleHandleW(nullptr), nullptr, const_cast<LPWSTR>(L""), SW_SHOWDEFAULT);
    // Deferred deletes queued during shutdown are flushed before another run starts wWinMain
    // again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return run;
}

class MainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No console of any kind unless a test describes one.
        brimvale::win32::SetConsoleEnvironment(brimvale::win32::ConsoleEnvironment{});
    }
    void TearDown() override
    {
        // FreeConsole detaches any console a test made, and nullopt removes the injected
        // environment.
        FreeConsole();
        brimvale::win32::SetConsoleEnvironment(std::nullopt);
    }
};

TEST_F(MainTest, ArgumentsReachTheEntryAndClosingEndsWithZero)
{
    struct Case {
        std::vector<const char*> argv;
        QStringList expected;
    };
    // An argument that is not valid UTF-8 arrives as a null string, and the argument next to it is
    // unaffected.
    const Case cases[] = {
        {{"host_tests", "a", "b"}, {QStringLiteral("a"), QStringLiteral("b")}},
        {{"host_tests"}, {}},
        {{"host_tests", "bad\xFF", "ok"}, {QString(), QStringLiteral("ok")}},
    };
    for (const Case& c : cases) {
        const HostRun run = RunHost(c.argv);
        EXPECT_TRUE(run.appStarted);
        EXPECT_EQ(run.arguments, c.expected);
        EXPECT_EQ(run.code, 0);
        // After each run, no window of the host class is left.
        EXPECT_EQ(FindWindowW(L"HOST_RUNNER_WIN32_WINDOW", nullptr), nullptr);
    }
}

TEST_F(MainTest, StartedFromAConsoleItAttachesAndOpensNoOther)
{
    // With a parent console and a debugger, the host attaches to the parent instead of allocating
    // a console.
    brimvale::win32::SetConsoleEnvironment(
        brimvale::win32::ConsoleEnvironment{.parentConsole = "/dev/null", .debuggerPresent = true});
    // The allocation count taken before the run must be the same afterwards.
    const int allocations = brimvale::win32::CurrentConsole().allocations;
    EXPECT_EQ(RunHost({"host_tests"}).code, 0);
    EXPECT_EQ(brimvale::win32::CurrentConsole().kind, brimvale::win32::ConsoleKind::Attached);
    EXPECT_EQ(brimvale::win32::CurrentConsole().allocations, allocations);
}

TEST_F(MainTest, UnderADebuggerWithoutConsoleItOpensOneAndWritesThere)
{
    const QString console = testsupport::makeTempDir() + QStringLiteral("/console");
    // With a debugger but no parent console, a console is allocated; here it is a file, so its
    // output can be read back.
    brimvale::win32::SetConsoleEnvironment(
        brimvale::win32::ConsoleEnvironment{.debuggerPresent = true, .newConsole = console.toStdString()});
    // Descriptors 1 and 2 are saved, then restored after the run, so gtest's own output goes back
    // where it went before the new console.
    const int out = dup(1);
    const int err = dup(2);
    std::fflush(stdout);
    const HostRun run = RunHost({"host_tests", "x"});
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(out, 1);
    dup2(err, 2);
    close(out);
    close(err);
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(brimvale::win32::CurrentConsole().kind, brimvale::win32::ConsoleKind::Allocated);
    QFile file(console);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("testapp: arguments [\"x\"]")); // the application's output
}

TEST_F(MainTest, WithoutConsoleOrDebuggerThereIsNone)
{
    EXPECT_EQ(RunHost({"host_tests"}).code, 0);
    EXPECT_EQ(brimvale::win32::CurrentConsole().kind, brimvale::win32::ConsoleKind::None);
}

} // namespace
