// Consoles, COM, modules and memory of the Windows layer.
#include "platform/win32/machine.h"
#include "tests/support/test_support.h"

#include <io.h>
#include <objbase.h>
#include <windows.h>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using brimvale::win32::ConsoleEnvironment;
using brimvale::win32::ConsoleKind;

class ConsoleTest : public ::testing::Test {
protected:
    // Frees any console the test left and drops the environment it described, so each test starts
    // with no console.
    void TearDown() override
    {
        FreeConsole();
        brimvale::win32::SetConsoleEnvironment(std::nullopt);
    }
};

TEST_F(ConsoleTest, AttachesToTheParentConsoleOnce)
{
    // The parent console is described by its device path.
    brimvale::win32::SetConsoleEnvironment(ConsoleEnvironment{.parentConsole = "/dev/null"});
    EXPECT_TRUE(AttachConsole(ATTACH_PARENT_PROCESS));
    EXPECT_EQ(brimvale::win32::CurrentConsole().kind, ConsoleKind::Attached);
    EXPECT_EQ(brimvale::win32::CurrentConsole().device, "/dev/null");

    // A process has one console at most.
    EXPECT_FALSE(AttachConsole(ATTACH_PARENT_PROCESS));
    // While a console is held, a second attach and an allocation both fail with
    // ERROR_ACCESS_DENIED.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(AllocConsole());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

    EXPECT_TRUE(FreeConsole());
    EXPECT_EQ(brimvale::win32::CurrentConsole().kind, ConsoleKind::None);
    // With nothing left to free, FreeConsole fails.
    EXPECT_FALSE(FreeConsole());
}

TEST_F(ConsoleTest, WithoutParentConsoleOnlyADescribedNewConsoleCanBeOpened)
{
    brimvale::win32::SetConsoleEnvironment(ConsoleEnvironment{.debuggerPresent = true});
    // No parent console is described, so attaching fails with ERROR_INVALID_HANDLE. An environment
    // with a debugger present and no new console described can't allocate one either.
    EXPECT_FALSE(AttachConsole(ATTACH_PARENT_PROCESS));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_TRUE(IsDebuggerPresent());
    EXPECT_FALSE(AllocConsole());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));

    const QString file = testsupport::makeTempDir() + QStringLiteral("/console");
    // allocations is read first and compared against that value, since earlier tests may already
    // have counted allocations.
    const int before = brimvale::win32::CurrentConsole().allocations;
    // This environment doesn't set debuggerPresent, so the debugger seen above is gone.
    brimvale::win32::SetConsoleEnvironment(ConsoleEnvironment{.newConsole = file.toStdString()});
    EXPECT_FALSE(IsDebuggerPresent());
    EXPECT_TRUE(AllocConsole());
    EXPECT_EQ(brimvale::win32::CurrentConsole().kind, ConsoleKind::Allocated);
    EXPECT_EQ(brimvale::win32::CurrentConsole().allocations, before + 1);

    // "CONOUT$" is the console's output.
    FILE* stream = std::tmpfile();
    FILE* reopened = nullptr;
    ASSERT_EQ(freopen_s(&reopened, "CONOUT$", "w", stream), 0);
    EXPECT_EQ(reopened, stream);
    std::fputs("to the console", stream);
    // fclose flushes the text to the console's file before it is read back.
    std::fclose(stream);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("to the console"));
}

TEST_F(ConsoleTest, ReopeningOnAMissingConsoleLeavesTheStream)
{
    FILE* stream = std::tmpfile();
    // reopened starts non-null, so the check below shows freopen_s wrote nullptr into it on
    // failure.
    FILE* reopened = reinterpret_cast<FILE*>(1);
    // No console is held here, so CONOUT$ cannot be opened.
    EXPECT_NE(freopen_s(&reopened, "CONOUT$", "w", stream), 0);
    EXPECT_EQ(reopened, nullptr);
    EXPECT_GE(std::fputs("still open", stream), 0); // not closed by the failure
    std::fclose(stream);

    const int fd = _fileno(stdout);
    EXPECT_EQ(fd, 1);
    // _dup2 from an invalid descriptor fails with -1.
    EXPECT_EQ(_dup2(-1, 99), -1);
}

TEST(Com, CountsInitialisationsPerThreadAndKeepsTheApartment)
{
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    // A second initialisation in the same apartment returns S_FALSE and still counts. Asking for
    // the other model is refused with RPC_E_CHANGED_MODE and doesn't count, so two CoUninitialize
    // calls balance the count and the thread can then join the multithreaded apartment.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    CoUninitialize();
    CoUninitialize();
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    CoUninitialize();
}

TEST(Modules, SystemLibrariesAreThisLayerAndLackWhatThisSystemLacks)
{
    HMODULE user32 = LoadLibraryA("User32.dll");
    ASSERT_NE(user32, nullptr);
    // Names are matched without regard to case or the .dll suffix, so both calls give the same
    // handle.
    EXPECT_EQ(LoadLibraryW(L"user32"), user32);
    SetLastError(0);
    // SetLastError(0) first shows that ERROR_PROC_NOT_FOUND comes from this lookup.
    EXPECT_EQ(GetProcAddress(user32, "EnableNonClientDpiScaling"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    EXPECT_NE(GetProcAddress(user32, "GetDpiForWindow"), nullptr);
    // A described older Windows lacks what came later.
    brimvale::win32::SetMissingSystemFunctions({"GetDpiForWindow"});
    EXPECT_EQ(GetProcAddress(user32, "GetDpiForWindow"), nullptr);
    // The empty list gives the functions back, so later tests see the full set.
    brimvale::win32::SetMissingSystemFunctions({});
    EXPECT_NE(GetProcAddress(user32, "GetDpiForWindow"), nullptr);
    EXPECT_TRUE(FreeLibrary(user32));

    EXPECT_EQ(LoadLibraryA("no-such-library.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));

    HMODULE engine = LoadLibraryA(BRIMVALE_ENGINE_LIBRARY);
    ASSERT_NE(engine, nullptr);
    // The engine library exports Win32 functions such as CreateWindowExW itself.
    EXPECT_NE(GetProcAddress(engine, "CreateWindowExW"), nullptr);
    wchar_t path[4096];
    ASSERT_GT(GetModuleFileNameW(engine, path, 4096), 0u);
    EXPECT_TRUE(std::wstring(path).ends_with(L"libbrimvale_engine.so"));
    EXPECT_TRUE(FreeLibrary(engine));

    wchar_t small[4];
    // A 4-slot buffer receives a truncated, null-terminated path: the return equals the buffer
    // size, and the last slot holds the terminator.
    EXPECT_EQ(GetModuleFileNameW(nullptr, small, 4), 4u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(small[3], L'\0');
}

TEST(Memory, ProcessHeapAndLocalBlocks)
{
    auto* block = static_cast<unsigned char*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, 64));
    ASSERT_NE(block, nullptr);
    // HEAP_ZERO_MEMORY zeroes the block, which is checked at its last byte.
    EXPECT_EQ(block[63], 0);
    EXPECT_TRUE(HeapFree(GetProcessHeap(), 0, block));
    // HeapFree fails when given a handle that is no heap.
    EXPECT_FALSE(HeapFree(reinterpret_cast<HANDLE>(0x1234), 0, nullptr));
    // LPTR asks for a fixed, zeroed block, and LocalFree returns null on success.
    EXPECT_EQ(LocalFree(LocalAlloc(LPTR, 16)), nullptr);
}

// The bus is left to the bus library only when there is one to join: an autolaunched one
// would outlive the program.
TEST(SessionBus, CountsAsMissingWithoutAddressOrSocket)
{
    using brimvale::win32::SessionBusEnvironment;
    const std::string root = testsupport::makeTempDir().toStdString();
    const std::string withSocket = root + "/with-socket";
    const std::string withoutSocket = root + "/without-socket";
    QDir().mkpath(QString::fromStdString(withSocket));
    QDir().mkpath(QString::fromStdString(withoutSocket));
    // Opening for writing creates an ordinary file named bus, and that is enough for NoSessionBus
    // to count the per-user bus as present.
    QFile socket(QString::fromStdString(withSocket + "/bus"));
    ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    struct Case {
        const char* name;
        SessionBusEnvironment environment;
        bool missing;
    };
    // The given address counts as a bus. Without an address, the runtime folder counts only when
    // it holds bus.
    const Case cases[] = {
        {"nothing at all", {.address = "", .runtimeDirectory = ""}, true},
        {"a runtime folder without a bus", {.address = "", .runtimeDirectory = withoutSocket}, true},
        {"an address", {.address = "unix:path=/run/user/1/bus", .runtimeDirectory = ""}, false},
        {"the per-user socket", {.address = "", .runtimeDirectory = withSocket}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(brimvale::win32::NoSessionBus(c.environment), c.missing) << c.name;
}

} // namespace
