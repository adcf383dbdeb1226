// Consoles, the debugger check and the run-time library's stream calls.
#include "internal.h"
#include "platform/win32/machine.h"

#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <strings.h>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <string>
#include <unistd.h>

namespace {

// Guards described and console; each public function below holds it for its whole body, including
// Environment's reads of /proc and /dev/tty.
std::mutex consoleMutex;
// Set by SetConsoleEnvironment; while empty, Environment probes the real machine on every call.
std::optional<brimvale::win32::ConsoleEnvironment> described;
// allocations only grows; FreeConsole resets kind and device but not the count.
brimvale::win32::ConsoleState console;

// Reads TracerPid from /proc/self/status: a nonzero id means a tracer such as a debugger is
// attached. No such line, or no file, gives false.
bool TracerAttached()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // substr(10) skips the ten characters of "TracerPid:"; stol skips the whitespace before
        // the number.
        if (line.rfind("TracerPid:", 0) == 0)
            return std::stol(line.substr(10)) != 0;
    }
    return false;
}

// Callers hold consoleMutex. The real machine has a parent console only if /dev/tty opens, meaning
// a controlling terminal exists, and never a new console, so AllocConsole fails unless a
// description supplies one.
brimvale::win32::ConsoleEnvironment Environment()
{
    if (described)
        return *described;
    brimvale::win32::ConsoleEnvironment real;
    // O_NOCTTY keeps the open from making this the controlling terminal; the descriptor only tests
    // for one and is closed at once.
    const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
        close(fd);
        real.parentConsole = "/dev/tty";
    }
    real.debuggerPresent = TracerAttached();
    return real;
}

bool IsConsoleName(const char* path)
{
    return strcasecmp(path, "CONOUT$") == 0 || strcasecmp(path, "CONIN$") == 0;
}

// Open flags for the probe: r gives O_RDONLY, r+ O_RDWR, w or a O_WRONLY | O_CREAT, w+ or a+
// O_RDWR | O_CREAT. No O_TRUNC, so the probe never cuts a file.
int OpenFlags(const char* mode)
{
    const bool plus = std::strchr(mode, '+') != nullptr;
    if (mode[0] == 'r')
        return plus ? O_RDWR : O_RDONLY;
    return (plus ? O_RDWR : O_WRONLY) | O_CREAT;
}

} // namespace

namespace brimvale::win32 {

void SetConsoleEnvironment(std::optional<ConsoleEnvironment> environment)
{
    std::lock_guard lock(consoleMutex);
    described = std::move(environment);
}

ConsoleState CurrentConsole()
{
    std::lock_guard lock(consoleMutex);
    return console;
}

} // namespace brimvale::win32

extern "C" {

BOOL WINAPI AttachConsole(DWORD dwProcessId)
{
    std::lock_guard lock(consoleMutex);
    // One console at a time: a second attach or allocation fails until FreeConsole.
    if (console.kind != brimvale::win32::ConsoleKind::None) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (dwProcessId != ATTACH_PARENT_PROCESS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto environment = Environment();
    if (!environment.parentConsole) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    console.kind = brimvale::win32::ConsoleKind::Attached;
    console.device = *environment.parentConsole;
    return TRUE;
}

BOOL WINAPI AllocConsole(void)
{
    std::lock_guard lock(consoleMutex);
    if (console.kind != brimvale::win32::ConsoleKind::None) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    const auto environment = Environment();
    if (!environment.newConsole) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    console.kind = brimvale::win32::ConsoleKind::Allocated;
    console.device = *environment.newConsole;
    ++console.allocations;
    return TRUE;
}

BOOL WINAPI FreeConsole(void)
{
    std::lock_guard lock(consoleMutex);
    if (console.kind == brimvale::win32::ConsoleKind::None) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    console.kind = brimvale::win32::ConsoleKind::None;
    console.device.clear();
    return TRUE;
}

BOOL WINAPI IsDebuggerPresent(void)
{
    std::lock_guard lock(consoleMutex);
    return Environment().debuggerPresent ? TRUE : FALSE;
}

int _dup2(int fd1, int fd2)
{
    return dup2(fd1, fd2) >= 0 ? 0 : -1;
}

int _fileno(FILE* stream)
{
    return stream ? fileno(stream) : -1;
}

errno_t freopen_s(FILE** stream_out, const char* path, const char* mode, FILE* stream)
{
    // Cleared first, so every failure leaves it null.
    if (stream_out)
        *stream_out = nullptr;
    if (!path || !mode || !stream)
        return EINVAL;
    std::string target = path;
    std::string how = mode;
    if (IsConsoleName(path)) {
        std::lock_guard lock(consoleMutex);
        if (console.kind == brimvale::win32::ConsoleKind::None)
            return EBADF;
        target = console.device;
        // A console is a stream: output and error write after each other, nothing is cut.
        std::replace(how.begin(), how.end(), 'w', 'a');
    }
    // mode now points into how, which lives until the function returns.
    mode = how.c_str();
    // glibc closes the stream when reopening fails: try the file first so a failure leaves it.
    const int probe = open(target.c_str(), OpenFlags(mode) | O_CLOEXEC, 0644);
    // Returns open's errno, such as ENOENT for mode r on a missing file, with the stream
    // untouched.
    if (probe < 0)
        return errno;
    close(probe);
    FILE* reopened = std::freopen(target.c_str(), mode, stream);
    // freopen can still fail after the probe; errno is returned, or EIO when errno is zero.
    if (!reopened)
        return errno ? errno : EIO;
    if (stream_out)
        *stream_out = reopened;
    return 0;
}

} // extern "C"
