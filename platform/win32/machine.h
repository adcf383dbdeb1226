#pragma once
// The machine on which this layer plays Windows: the program's arguments and resources, its
// console, debugger, monitors and pointer, and stop requests. Everything is read from the real
// machine unless a description replaces it (tests describe other machines).
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace brimvale::win32 {

// The program's real arguments, recorded by the start-up code before wWinMain. GetCommandLineW
// is rebuilt from them (by default from /proc/self/cmdline). Arguments that are not valid UTF-8
// keep their bytes as unpaired surrogates, so they stay invalid UTF-16. A call replaces the
// command line; pointers from earlier GetCommandLineW calls are then no longer valid.
void SetProgramArguments(int argc, const char* const* argv);

// Monitors in physical pixels. An empty layout goes back to the real screens.
struct MonitorDescription {
    RECT monitor{};
    RECT work{};
    UINT dpi = USER_DEFAULT_SCREEN_DPI;
    bool primary = false;
};
void SetMonitorLayout(std::vector<MonitorDescription> monitors);
std::vector<MonitorDescription> MonitorLayout();

// Functions of the system libraries that the described machine lacks (an older Windows):
// GetProcAddress does not find them. Empty: every function this layer's libraries export.
void SetMissingSystemFunctions(std::vector<std::string> names);

// The pointer position GetCursorPos reports; none goes back to the real pointer.
void SetCursorPosition(std::optional<POINT> position);

// Consoles. The parent console is the terminal of whatever started the program (by default
// the controlling terminal, when there is one); a new console is where a console made by
// AllocConsole writes (by default there is none: no console windows exist here, so
// AllocConsole fails). "CONOUT$" names the device of the current console.
struct ConsoleEnvironment {
    std::optional<std::string> parentConsole = std::nullopt;
    bool debuggerPresent = false;
    std::optional<std::string> newConsole = std::nullopt;
};
void SetConsoleEnvironment(std::optional<ConsoleEnvironment> environment);

enum class ConsoleKind { None, Attached, Allocated };
struct ConsoleState {
    ConsoleKind kind = ConsoleKind::None;
    std::string device;
    int allocations = 0; // AllocConsole calls that made a console since the process started
};
ConsoleState CurrentConsole();

// SIGINT, SIGTERM and SIGHUP become WM_CLOSE posted to each top-level window, so a stop request
// (logging out, kill) closes the program the normal way. Without a top-level window the
// signal takes its default action. Called by the start-up code.
void InstallStopSignalHandlers();

// The program's version resource (the host's), from its embedded resources.
struct ProgramVersionInfo {
    std::wstring companyName;
    std::wstring productName;
    std::wstring fileDescription;
    std::wstring internalName;
    std::wstring originalFilename;
    std::wstring legalCopyright;
    std::wstring fileVersion;
    std::wstring productVersion;
};
std::optional<ProgramVersionInfo> ReadProgramVersionInfo();

// Whether the desktop has no session bus to join: no bus address is set and no per-user bus
// socket is in the runtime folder. The bus library would then autolaunch one (a fork of this
// whole process) that outlives the program. Qt's accessibility bridge connects during the
// application object's start.
struct SessionBusEnvironment {
    std::string address;          // DBUS_SESSION_BUS_ADDRESS
    std::string runtimeDirectory; // XDG_RUNTIME_DIR
};
bool NoSessionBus(const SessionBusEnvironment& environment);

} // namespace brimvale::win32
