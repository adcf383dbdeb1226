// The host's command line and console.
#include "host/utils.h"
#include "platform/win32/machine.h"
#include "tests/support/test_support.h"

#include <windows.h>

#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using brimvale::CommandLineArgumentsUtf8;
using brimvale::Utf16ToUtf8;

TEST(Utf16ToUtf8, ConvertsValidTextAndGivesEmptyForTheRest)
{
    // 0xD83D followed by 0xDE00 is a high and low surrogate pair, which makes one code point above
    // U+FFFF; UTF-8 writes that in four bytes.
    const wchar_t pair[] = {0xD83D, 0xDE00, 0};
    // 0xDC00 is a low surrogate with no high one before it, and the whole result is then empty
    // rather than "ab" with the bad unit dropped.
    const wchar_t lone[] = {L'a', 0xDC00, L'b', 0};
    // A null pointer gives an empty string, just as an empty one does.
    EXPECT_EQ(Utf16ToUtf8(nullptr), "");
    EXPECT_EQ(Utf16ToUtf8(L""), "");
    EXPECT_EQ(Utf16ToUtf8(L"a"), "a");
    EXPECT_EQ(Utf16ToUtf8(L"caf\u00e9 \u20ac"), "caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(Utf16ToUtf8(pair), "\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf16ToUtf8(lone), "");
}

TEST(CommandLineArgumentsUtf8, ArgumentsAfterTheProgramName)
{
    struct Case {
        std::vector<const char*> argv;
        std::vector<std::string> expected;
    };
    // The first element stands for the program name and is never returned, even when it holds
    // spaces. An argument that isn't valid UTF-8, such as one holding the byte 0xFF, becomes an
    // empty string while its neighbours pass through unchanged.
    const Case cases[] = {
        {{"brimvale", "a", "b"}, {"a", "b"}},
        {{"brimvale"}, {}},
        {{"/opt/my apps/brimvale", "x y", "", "q\"t"}, {"x y", "", "q\"t"}},
        {{"brimvale", "bad\xFF", "caf\xC3\xA9"}, {"", "caf\xC3\xA9"}},
    };
    for (const Case& c : cases) {
        brimvale::win32::SetProgramArguments(static_cast<int>(c.argv.size()), c.argv.data());
        EXPECT_EQ(CommandLineArgumentsUtf8(), c.expected);
    }
}

// Points the standard streams back where they were after a test reopened them.
class StreamGuard {
public:
    // Duplicates descriptors 1 and 2 before anything reopens them, and flushes so output already
    // buffered still goes to the old targets.
    StreamGuard() : out_(dup(1)), err_(dup(2))
    {
        std::fflush(stdout);
        std::fflush(stderr);
    }
    ~StreamGuard()
    {
        // Flushing first sends what the test wrote to the reopened targets before dup2 points 1
        // and 2 back. clearerr then resets any error or end-of-file flags the redirected streams
        // set, so later tests don't see them.
        std::fflush(stdout);
        std::fflush(stderr);
        dup2(out_, 1);
        dup2(err_, 2);
        close(out_);
        close(err_);
        std::clearerr(stdout);
        std::clearerr(stderr);
    }

private:
    int out_;
    int err_;
};

// Gives the inode behind a descriptor, or 0 if fstat fails, because s starts zeroed; equal inodes
// show the descriptor still refers to the same file.
ino_t InodeOf(int fd)
{
    struct stat s {};
    fstat(fd, &s);
    return s.st_ino;
}

class OpenDebugConsoleTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        FreeConsole();
        brimvale::win32::SetConsoleEnvironment(std::nullopt);
    }
};

TEST_F(OpenDebugConsoleTest, OutputAndErrorsGoToTheNewConsole)
{
    const QString console = testsupport::makeTempDir() + QStringLiteral("/console");
    brimvale::win32::SetConsoleEnvironment(brimvale::win32::ConsoleEnvironment{.newConsole = console.toStdString()});
    {
        StreamGuard guard;
        brimvale::OpenDebugConsole();
        std::printf("printf line\n");
        std::cout << "cout line" << std::endl;
        std::fprintf(stderr, "stderr line\n");
        std::cerr << "cerr line" << std::endl;
    }
    // The console stays allocated after the guard restores the streams; only TearDown's
    // FreeConsole releases it.
    EXPECT_EQ(brimvale::win32::CurrentConsole().kind, brimvale::win32::ConsoleKind::Allocated);
    QFile file(console);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    for (const char* line : {"printf line\n", "cout line\n", "stderr line\n", "cerr line\n"})
        EXPECT_TRUE(text.contains(line)) << line << " in " << text.constData();
}

TEST_F(OpenDebugConsoleTest, NoConsoleLeavesTheStreamsAlone)
{
    brimvale::win32::SetConsoleEnvironment(brimvale::win32::ConsoleEnvironment{.debuggerPresent = true});
    const ino_t out = InodeOf(1);
    const ino_t err = InodeOf(2);
    {
        StreamGuard guard;
        brimvale::OpenDebugConsole();
        EXPECT_EQ(InodeOf(1), out);
        EXPECT_EQ(InodeOf(2), err);
    }
    EXPECT_EQ(brimvale::win32::CurrentConsole().kind, brimvale::win32::ConsoleKind::None);
}

} // namespace
