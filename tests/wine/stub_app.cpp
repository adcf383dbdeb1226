// A stand-in for the application library on Windows (data\app.so), for the CI check only. Its
// entry does the desktop set-up the way the application does through the window shell: it
// finds the host's window-control table in the program, then sizes, centres and titles the
// main window with the private message. It prints what it sees, then closes the window.
#include "platform/plugins/window_control/window_control_api.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Number of failed checks so far; it only decides the closing summary line.
int failures = 0;

// Prints one line per check and counts a failure without stopping, so every later check still
// reports.
void Check(bool ok, const char* what)
{
    std::printf("stub: %s: %s\n", what, ok ? "yes" : "NO");
    failures += ok ? 0 : 1;
}

// Sends one request whose block lives on the process heap. On BRIMVALE_WC_APPLIED or
// BRIMVALE_WC_REFUSED the block and any title text count as taken by the window; any other answer
// leaves both with the sender.
template <typename Block>
LRESULT Send(HWND window, WPARAM action, Block* block, void* text = nullptr)
{
    const LRESULT answer =
        ::SendMessageW(window, BRIMVALE_WM_WINDOW_CONTROL, action, reinterpret_cast<LPARAM>(block));
    if (answer != BRIMVALE_WC_APPLIED && answer != BRIMVALE_WC_REFUSED) {
        ::HeapFree(::GetProcessHeap(), 0, text); // not taken: the sender frees
        ::HeapFree(::GetProcessHeap(), 0, block);
    }
    return answer;
}

LRESULT Place(HWND window, std::uint32_t flags, LONG width, LONG height)
{
    // Zero-filled heap memory, since Send may hand the block over to the window.
    auto* block = static_cast<BrimvaleWindowPlacement*>(
        ::HeapAlloc(::GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(BrimvaleWindowPlacement)));
    *block = {sizeof(BrimvaleWindowPlacement), flags, 0, 0, width, height};
    return Send(window, BRIMVALE_WC_PLACE, block);
}

LRESULT SetTitle(HWND window, const wchar_t* title)
{
    // The length includes the terminating null, e.g. a 5-character title gives 12 bytes, so the
    // copy is a complete wide string.
    const std::size_t bytes = (std::wcslen(title) + 1) * sizeof(wchar_t);
    auto* text = static_cast<wchar_t*>(::HeapAlloc(::GetProcessHeap(), 0, bytes));
    std::memcpy(text, title, bytes);
    auto* block =
        static_cast<BrimvaleWindowTitle*>(::HeapAlloc(::GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(BrimvaleWindowTitle)));
    *block = {sizeof(BrimvaleWindowTitle), text};
    return Send(window, BRIMVALE_WC_SET_TITLE, block, text);
}

} // namespace

// Looked up by name and called by the engine once its message loop runs; it checks the host's
// set-up step by step.
extern "C" __declspec(dllexport) void brimvale_app_main(int argc, const char* const* argv)
{
    std::string arguments;
    for (int i = 0; i < argc; ++i)
        arguments += std::string("<") + argv[i] + ">";
    std::printf("stub: entry arguments %s\n", arguments.c_str());

    // The table is searched among the exports of the running program (module handle of nullptr),
    // not of this library.
    const auto* api = reinterpret_cast<const BrimvaleWindowControlApi*>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(nullptr), BRIMVALE_WINDOW_CONTROL_API_NAME)));
    // The size field must equal this build's struct, so a table of another layout counts as a
    // failure.
    Check(api && api->size == sizeof(BrimvaleWindowControlApi), "the program exports the window-control table");
    // Without the table nothing else can be checked; output is flushed first so the lines printed
    // so far are not lost when the process ends with code 3.
    if (!api) {
        std::fflush(stdout);
        ::ExitProcess(3);
    }
    Check(api->isLoaded(), "the plugin is configured");
    const HWND main = api->mainWindow();
    const HWND view = ::FindWindowExW(main, nullptr, L"BRIMVALE_ENGINE_VIEW", nullptr);
    // GA_ROOT confirms the view sits under the main window and not under another top-level window.
    Check(main && view && ::GetAncestor(view, GA_ROOT) == main, "the main window holds the engine's view");

    Check(api->setMinimumSize(1024, 768), "minimum size taken");
    // The size equals the minimum just set, so it is allowed and the centring can be checked
    // below.
    Check(Place(main, BRIMVALE_WC_SIZE | BRIMVALE_WC_CENTRE, 1024, 768) == BRIMVALE_WC_APPLIED, "placement applied");
    // Accented letters check that the title survives as UTF-16 end to end.
    const wchar_t* title = L"Int\u00e9r\u00eats compos\u00e9s (wine)";
    Check(SetTitle(main, title) == BRIMVALE_WC_APPLIED, "title applied");
    wchar_t shown[128] = {};
    ::GetWindowTextW(main, shown, 128);
    Check(std::wcscmp(shown, title) == 0, "the window shows the title");
    // A request without a block: the zero lParam leaves nothing to free.
    Check(::SendMessageW(main, BRIMVALE_WM_WINDOW_CONTROL, BRIMVALE_WC_REFRESH_CHILD, 0) == BRIMVALE_WC_APPLIED,
          "view refreshed");
    // A size far beyond any screen must be refused; a refused block still counts as taken, so Send
    // does not free it.
    Check(Place(main, BRIMVALE_WC_SIZE, 100000, 100000) == BRIMVALE_WC_REFUSED, "a huge size refused");
    api->allowShowing(TRUE);

    RECT frame{};
    ::GetWindowRect(main, &frame);
    RECT client{};
    ::GetClientRect(view, &client);
    // Asked directly, so the printed minimum track size is what the window reports after
    // setMinimumSize.
    MINMAXINFO limits{};
    ::SendMessageW(main, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromWindow(main, MONITOR_DEFAULTTONEAREST), &monitor);
    // The work area leaves out taskbars, so centring is judged against it and not the whole
    // monitor.
    const RECT& work = monitor.rcWork;
    const LONG width = frame.right - frame.left;
    const LONG height = frame.bottom - frame.top;
    std::printf("stub: main window %ld,%ld %ldx%ld, view %ldx%ld, min track %ldx%ld, work area %ldx%ld\n", frame.left,
                frame.top, width, height, client.right, client.bottom, limits.ptMinTrackSize.x,
                limits.ptMinTrackSize.y, work.right - work.left, work.bottom - work.top);
    // Equal margins under integer division, e.g. a work area 1920 wide starting at x 0 and a frame
    // 1040 wide give left 440.
    Check(frame.left == work.left + (work.right - work.left - width) / 2 &&
              frame.top == work.top + (work.bottom - work.top - height) / 2,
          "centred on the work area");
    std::printf("stub: %s\n", failures == 0 ? "all checks passed" : "SOME CHECKS FAILED");
    std::fflush(stdout);

    // Closed as by the user: the host's message loop ends and the program returns 0.
    ::PostMessageW(main, WM_CLOSE, 0, 0);
}
