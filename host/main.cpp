// The program's entry.
#include "host/engine_host_window.h"
#include "host/utils.h"
#include "platform/engine/engine.h"

#include <objbase.h>
#include <windows.h>

#include <cstdio>
#include <string>

#ifdef _WIN32
namespace {

void ShowErrorBox(const std::string& reason)
{
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, reason.c_str(), -1, nullptr, 0);
    std::wstring text(length > 0 ? static_cast<std::size_t>(length) : 1, L'\0');
    if (length > 0)
        ::MultiByteToWideChar(CP_UTF8, 0, reason.c_str(), -1, text.data(), length);
    ::MessageBoxW(nullptr, text.c_str(), L"brimvale", MB_OK | MB_ICONERROR);
}

} // namespace
#endif

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE prev, LPWSTR command_line, int show_command)
{
    // The arguments are read again from the process's command line.
    (void)instance;
    (void)prev;
    (void)command_line;
    (void)show_command;

    // The console of whatever started the program, or a new one when debugging.
    if (!::AttachConsole(ATTACH_PARENT_PROCESS) && ::IsDebuggerPresent())
        brimvale::OpenDebugConsole();

    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    brimvale::engine::EngineProject project(L"data");
    project.setEntryArguments(brimvale::CommandLineArgumentsUtf8());

    brimvale::EngineHostWindow window(project);
    const brimvale::Win32Window::Point origin(10, 10);
    const brimvale::Win32Window::Size size(1024, 768);
    if (!window.Open(L"", origin, size)) {
        // Say what is missing: without a line here the program would just vanish.
        const std::string& error = window.CreationError();
        const std::string reason = error.empty() ? "the main window could not be created" : error;
        std::fprintf(stderr, "brimvale: %s\n", reason.c_str());
        std::fflush(stderr);
#ifdef _WIN32
        // Started from Explorer, a GUI program has no console that would show the line.
        ShowErrorBox(reason);
#endif
        return 1;
    }
    window.SetQuitWhenClosed(true);

    ::MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }

    ::CoUninitialize();
    return 0;
}
