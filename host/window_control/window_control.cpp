/*
 * Tracks the host's main window and serves the application's requests on it. Configure installs a
 * CBT hook for the calling thread that watches window creation. The first top-level window of the
 * main class, while none is held, is adopted: its requested position is centred under the cursor
 * and it is subclassed. The subclass procedure answers the private message (place, retitle, lay
 * the engine's view out again) and applies the stored minimum size on WM_GETMINMAXINFO. On
 * WM_NCDESTROY it unhooks itself and clears the held window. Everything goes through one
 * function-local State, which the exported table's operations and the plugin object also read and
 * write.
 */
#include "host/window_control/window_control.h"

#include <commctrl.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace brimvale::window_control {

namespace {

constexpr wchar_t kMainWindowClass[] = L"HOST_RUNNER_WIN32_WINDOW";
// Identifies this subclass to SetWindowSubclass and RemoveWindowSubclass; both calls must pass the
// same procedure and id.
constexpr UINT_PTR kSubclassId = 0x57C1;

// What the hook, the subclass procedure, the exported operations and the plugin share.
// main_window, can_be_shown and the size limits are reset together when a window is adopted or
// forgotten, so each new main window starts hidden from CanBeShown and without limits.
struct State {
    bool configured = false;
    HHOOK hook = nullptr;
    HWND main_window = nullptr;
    bool can_be_shown = false;
    LONG min_width = 0; // logical pixels; 0 x 0: no limit
    LONG min_height = 0;
    HWND view = nullptr; // the engine's view, the main window's child
};

// Function-local: Configure runs during static initialisation of another file.
State& TheState()
{
    static State state;
    return state;
}

// Only ASCII a to z are upper-cased on both sides before comparing. The loop stops at the first
// difference, or at a terminator both strings reach at the same index, so
// "host_runner_win32_window" matches.
bool SameClassName(const wchar_t* a, const wchar_t* b)
{
    // Window class names compare without regard to case; ours is plain ASCII.
    for (;; ++a, ++b) {
        wchar_t ca = *a;
        wchar_t cb = *b;
        if (ca >= L'a' && ca <= L'z')
            ca = static_cast<wchar_t>(ca - L'a' + L'A');
        if (cb >= L'a' && cb <= L'z')
            cb = static_cast<wchar_t>(cb - L'a' + L'A');
        if (ca != cb)
            return false;
        if (ca == 0)
            return true;
    }
}

bool IsMainWindowClass(HWND window)
{
    // A class name longer than 63 characters comes back cut short and so cannot match the main
    // class name.
    wchar_t name[64] = {};
    if (::GetClassNameW(window, name, 64) <= 0)
        return false;
    return SameClassName(name, kMainWindowClass);
}

template <typename Function>
Function SystemFunction(HMODULE module, const char* name)
{
    // FARPROC is converted through a plain function-pointer type before the cast to the wanted
    // signature; a missing export gives null.
    const FARPROC proc = ::GetProcAddress(module, name);
    return proc ? reinterpret_cast<Function>(reinterpret_cast<void (*)()>(proc)) : nullptr;
}

// GetDpiForWindow exists from Windows 10 (1607) on and GetDpiForMonitor from 8.1 on: both are
// looked up when needed, so the program still loads on the older systems its manifest names,
// which give the screen's DPI.
UINT WindowDpi(HWND window)
{
    // Each source is tried only while dpi is still 0: first the window's own DPI, then the
    // effective DPI of its nearest monitor, then the screen DC's horizontal DPI, and finally 96.
    UINT dpi = 0;
    if (const HMODULE user32 = ::LoadLibraryW(L"user32.dll")) {
        using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
        if (const auto get_dpi_for_window = SystemFunction<GetDpiForWindowFunction>(user32, "GetDpiForWindow"))
            dpi = get_dpi_for_window(window);
        ::FreeLibrary(user32);
    }
    if (dpi == 0) {
        if (const HMODULE shcore = ::LoadLibraryW(L"shcore.dll")) {
            using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
            constexpr int kEffectiveDpi = 0; // MDT_EFFECTIVE_DPI
            UINT x = 0;
            UINT y = 0;
            if (const auto get_dpi_for_monitor = SystemFunction<GetDpiForMonitorFunction>(shcore, "GetDpiForMonitor");
                get_dpi_for_monitor &&
                SUCCEEDED(get_dpi_for_monitor(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), kEffectiveDpi,
                                              &x, &y)))
                dpi = x;
            ::FreeLibrary(shcore);
        }
    }
    if (dpi == 0) {
        if (const HDC screen = ::GetDC(nullptr)) {
            dpi = static_cast<UINT>(std::max(0, ::GetDeviceCaps(screen, LOGPIXELSX)));
            ::ReleaseDC(nullptr, screen);
        }
    }
    return dpi == 0 ? USER_DEFAULT_SCREEN_DPI : dpi;
}

// Logical to physical pixels, cut like the host's own scaling.
LONG Scale(LONG logical, UINT dpi)
{
    // The product is taken in double and truncated toward zero: at 144 DPI, 801 becomes 1201.5 and
    // then 1201; at 120 DPI, -5 becomes -6.25 and then -6.
    return static_cast<LONG>(static_cast<double>(logical) * dpi / USER_DEFAULT_SCREEN_DPI);
}

// The start of a span of `size` centred in [begin, end); a span larger than the area starts at
// its beginning, so the title bar stays on the screen.
LONG CentredStart(LONG begin, LONG end, LONG size)
{
    // Example: begin 0, end 1920, size 1000 gives 0 + 920 / 2 = 460, while size 2500 gives 0.
    const LONG room = end - begin;
    if (size >= room)
        return begin;
    return begin + (room - size) / 2;
}

bool WorkAreaOf(HMONITOR monitor, RECT* work)
{
    // cbSize must be set before GetMonitorInfoW. On a null monitor or a failure the result is
    // false and *work is left untouched.
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!monitor || !::GetMonitorInfoW(monitor, &info))
        return false;
    *work = info.rcWork;
    return true;
}

bool InLogicalRange(LONG value, LONG minimum)
{
    // Both ends are inclusive; the upper bound is the same for sizes and positions.
    return value >= minimum && value <= BRIMVALE_WC_MAX_LOGICAL;
}

// A window a few times larger than the virtual screen (every monitor) shows nothing more, and
// its backing store alone would take gigabytes: such sizes (in pixels) are refused.
bool FitsTheScreens(LONG width, LONG height)
{
    // Example: a virtual screen of 3840 x 1080 admits up to 11520 x 3240.
    constexpr LONG kScreensPerSide = 3;
    return width <= kScreensPerSide * ::GetSystemMetrics(SM_CXVIRTUALSCREEN) &&
           height <= kScreensPerSide * ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
}

// A size cut to the work area of the window's monitor: a minimum (or a size) the screen
// cannot show would put the window's own buttons out of reach, and Windows lets a minimum
// win over the largest size it tracks.
void FitToWorkArea(HWND window, LONG* width, LONG* height)
{
    RECT work{};
    // Without a readable work area, the size is left as given.
    if (!WorkAreaOf(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &work))
        return;
    *width = std::min(*width, work.right - work.left);
    *height = std::min(*height, work.bottom - work.top);
}

void ApplyMinimumSize(HWND window, MINMAXINFO* info)
{
    const State& s = TheState();
    // Nothing changes while both minimums are 0; a 0 in only one axis still writes 0 into that
    // axis.
    if (!info || (s.min_width == 0 && s.min_height == 0))
        return;
    // The limit is scaled on every WM_GETMINMAXINFO, so it follows the window's current DPI.
    const UINT dpi = WindowDpi(window);
    LONG width = Scale(s.min_width, dpi);
    LONG height = Scale(s.min_height, dpi);
    FitToWorkArea(window, &width, &height);
    info->ptMinTrackSize.x = width;
    info->ptMinTrackSize.y = height;
}

LRESULT Place(HWND window, BrimvaleWindowPlacement* block)
{
    if (block->size != sizeof(BrimvaleWindowPlacement))
        return 0; // not a block this host knows: the sender keeps it
    // From here on the block belongs to this function: it is copied and then freed from the
    // process heap whatever the outcome, so the sender must have allocated it there.
    const BrimvaleWindowPlacement placement = *block;
    ::HeapFree(::GetProcessHeap(), 0, block);
    constexpr std::uint32_t known = BRIMVALE_WC_MOVE | BRIMVALE_WC_SIZE | BRIMVALE_WC_CENTRE;
    // flags must name at least one known action and nothing else.
    if (placement.flags == 0 || (placement.flags & ~known) != 0)
        return BRIMVALE_WC_REFUSED;
    const bool move = (placement.flags & BRIMVALE_WC_MOVE) != 0;
    const bool size = (placement.flags & BRIMVALE_WC_SIZE) != 0;
    const bool centre = (placement.flags & BRIMVALE_WC_CENTRE) != 0;
    // Sizes must be at least 1 logical pixel; positions may go negative, down to minus the same
    // bound.
    if (size && (!InLogicalRange(placement.width, 1) || !InLogicalRange(placement.height, 1)))
        return BRIMVALE_WC_REFUSED;
    if (move && (!InLogicalRange(placement.x, -BRIMVALE_WC_MAX_LOGICAL) ||
                 !InLogicalRange(placement.y, -BRIMVALE_WC_MAX_LOGICAL)))
        return BRIMVALE_WC_REFUSED;

    RECT frame{};
    if (!::GetWindowRect(window, &frame))
        return BRIMVALE_WC_REFUSED;
    const UINT dpi = WindowDpi(window);
    // The request starts from the current frame, so an axis it does not touch keeps its value.
    LONG x = frame.left;
    LONG y = frame.top;
    LONG width = frame.right - frame.left;
    LONG height = frame.bottom - frame.top;
    if (size) {
        width = Scale(placement.width, dpi);
        height = Scale(placement.height, dpi);
        // The screen check runs on the full physical size before it is cut to the work area; the
        // cut then keeps the whole frame reachable.
        if (!FitsTheScreens(width, height))
            return BRIMVALE_WC_REFUSED;
        FitToWorkArea(window, &width, &height);
    }
    if (move) {
        x = Scale(placement.x, dpi);
        y = Scale(placement.y, dpi);
    }
    RECT work{};
    // Centring replaces any requested position and uses the size after it was cut. If the work
    // area cannot be read, x and y stay at the requested or current position.
    if (centre && WorkAreaOf(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &work)) {
        x = CentredStart(work.left, work.right, width);
        y = CentredStart(work.top, work.bottom, height);
    }
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    // SWP_NOSIZE and SWP_NOMOVE make SetWindowPos ignore the values carried over from the current
    // frame.
    if (!size)
        flags |= SWP_NOSIZE;
    if (!move && !centre)
        flags |= SWP_NOMOVE;
    return ::SetWindowPos(window, nullptr, x, y, width, height, flags) ? BRIMVALE_WC_APPLIED : BRIMVALE_WC_REFUSED;
}

LRESULT SetTitle(HWND window, BrimvaleWindowTitle* block)
{
    if (block->size != sizeof(BrimvaleWindowTitle))
        return 0; // not a block this host knows: the sender keeps it
    // The text pointer is taken before the block is freed. The text buffer is freed separately
    // below, on every path past the null check.
    BrimvaleTitleChar* text = block->text;
    ::HeapFree(::GetProcessHeap(), 0, block);
    if (!text)
        return BRIMVALE_WC_REFUSED;
    std::size_t length = 0;
    // At most BRIMVALE_WC_MAX_TITLE + 1 characters are read. With no terminator within the limit,
    // length ends at limit + 1 and the title is refused.
    while (length <= BRIMVALE_WC_MAX_TITLE && text[length] != 0)
        ++length;
    bool ok = length <= BRIMVALE_WC_MAX_TITLE;
    std::wstring title;
#ifdef _WIN32
    if (ok)
        title.assign(text, length);
#else
    // UTF-8 from the application; an invalid sequence is refused rather than shown garbled.
    if (ok && length > 0) {
        // The first call measures and the second converts; MB_ERR_INVALID_CHARS makes either fail
        // on malformed input.
        const int count = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, static_cast<int>(length),
                                                nullptr, 0);
        ok = count > 0;
        if (ok) {
            title.resize(static_cast<std::size_t>(count));
            ok = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, static_cast<int>(length), title.data(),
                                       count) == count;
        }
    }
#endif
    ::HeapFree(::GetProcessHeap(), 0, text);
    if (!ok)
        return BRIMVALE_WC_REFUSED;
    // An empty title is accepted and clears the caption.
    return ::SetWindowTextW(window, title.c_str()) ? BRIMVALE_WC_APPLIED : BRIMVALE_WC_REFUSED;
}

LRESULT RefreshChild(HWND window)
{
    const HWND view = TheState().view;
    // Refused when no view is known, when its window has been destroyed, or when it is no longer a
    // child of this window.
    if (!view || !::IsWindow(view) || ::GetParent(view) != window)
        return BRIMVALE_WC_REFUSED;
    RECT client{};
    ::GetClientRect(window, &client);
    ::MoveWindow(view, client.left, client.top, client.right - client.left, client.bottom - client.top, TRUE);
    ::InvalidateRect(view, nullptr, TRUE);
    return BRIMVALE_WC_APPLIED;
}

LRESULT HandlePrivateMessage(HWND window, WPARAM action, LPARAM parameters)
{
    switch (action) {
    case BRIMVALE_WC_PLACE:
        // A null block is answered with 0, the same as an unknown action.
        if (!parameters)
            return 0;
        return Place(window, reinterpret_cast<BrimvaleWindowPlacement*>(parameters));
    case BRIMVALE_WC_SET_TITLE:
        if (!parameters)
            return 0;
        return SetTitle(window, reinterpret_cast<BrimvaleWindowTitle*>(parameters));
    case BRIMVALE_WC_REFRESH_CHILD:
        return RefreshChild(window);
    default:
        return 0; // not ours: the sender keeps its block
    }
}

void Forget(HWND window)
{
    State& s = TheState();
    // A window other than the held one leaves the state alone.
    if (s.main_window != window)
        return;
    s.main_window = nullptr;
    s.can_be_shown = false;
    s.min_width = 0;
    s.min_height = 0;
}

LRESULT CALLBACK MainWindowSubclass(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                    DWORD_PTR) noexcept
{
    switch (message) {
    case BRIMVALE_WM_WINDOW_CONTROL:
        return HandlePrivateMessage(window, wparam, lparam);
    case WM_GETMINMAXINFO: {
        // Default processing runs first so the system fills MINMAXINFO; only the minimum track
        // size is overwritten afterwards.
        const LRESULT result = ::DefSubclassProc(window, message, wparam, lparam);
        ApplyMinimumSize(window, reinterpret_cast<MINMAXINFO*>(lparam));
        return result;
    }
    case WM_NCDESTROY:
        ::RemoveWindowSubclass(window, MainWindowSubclass, kSubclassId);
        Forget(window);
        break;
    }
    return ::DefSubclassProc(window, message, wparam, lparam);
}

void Adopt(HWND window, CREATESTRUCTW* creation)
{
    State& s = TheState();
    s.main_window = window;
    s.can_be_shown = false;
    s.min_width = 0;
    s.min_height = 0;

    // Centred on the work area of the monitor under the cursor, in the size the host asked for.
    POINT cursor{};
    RECT work{};
    // Centring is skipped when the creator left the size to the system (CW_USEDEFAULT). A hook may
    // change CREATESTRUCT here, and the new x and y are used for the window being created.
    if (creation->cx != CW_USEDEFAULT && creation->cy != CW_USEDEFAULT && ::GetCursorPos(&cursor) &&
        WorkAreaOf(::MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST), &work)) {
        creation->x = CentredStart(work.left, work.right, creation->cx);
        creation->y = CentredStart(work.top, work.bottom, creation->cy);
    }
    ::SetWindowSubclass(window, MainWindowSubclass, kSubclassId, 0);
}

LRESULT CALLBACK CreationHook(int code, WPARAM wparam, LPARAM lparam) noexcept
{
    State& s = TheState();
    if (code == HCBT_CREATEWND) {
        const HWND window = reinterpret_cast<HWND>(wparam);
        auto* cbt = reinterpret_cast<CBT_CREATEWNDW*>(lparam);
        // A held handle whose window no longer exists counts as free.
        const bool main_window_free = !s.main_window || !::IsWindow(s.main_window);
        // Only top-level (non-WS_CHILD) windows of the main class are adopted, one at a time.
        if (main_window_free && cbt && cbt->lpcs && !(cbt->lpcs->style & WS_CHILD) && IsMainWindowClass(window))
            Adopt(window, cbt->lpcs);
    }
    // Every hook code, handled or not, is passed on down the chain.
    return ::CallNextHookEx(s.hook, code, wparam, lparam);
}

BOOL ApiIsLoaded()
{
    return TheState().configured ? TRUE : FALSE;
}

HWND ApiMainWindow()
{
    const HWND window = TheState().main_window;
    // A handle whose window has gone is reported as null.
    return window && ::IsWindow(window) ? window : nullptr;
}

void ApiAllowShowing(BOOL can_be_shown)
{
    TheState().can_be_shown = can_be_shown != FALSE;
}

BOOL ApiSetMinimumSize(LONG width, LONG height)
{
    // Limits are checked before anything is stored, so a refused call keeps the previous limits; 0
    // x 0 removes them.
    if (!InLogicalRange(width, 0) || !InLogicalRange(height, 0))
        return FALSE;
    const HWND main_window = ApiMainWindow();
    // Before a main window exists, the check scales at 96 DPI.
    const UINT dpi = main_window ? WindowDpi(main_window) : USER_DEFAULT_SCREEN_DPI;
    if (!FitsTheScreens(Scale(width, dpi), Scale(height, dpi)))
        return FALSE;
    State& s = TheState();
    s.min_width = width;
    s.min_height = height;
    // The frame asks for its limits again.
    if (main_window)
        ::SetWindowPos(main_window, nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

class WindowControlPlugin final : public engine::Plugin {
public:
    explicit WindowControlPlugin(HWND view) : view_(view) { TheState().view = view; }
    ~WindowControlPlugin() override
    {
        // The view is cleared only while it is still this plugin's own, so a newer plugin's view
        // survives an older plugin's destruction.
        if (TheState().view == view_)
            TheState().view = nullptr;
    }

private:
    HWND view_;
};

} // namespace

bool Configure(unsigned int flags)
{
    State& s = TheState();
    // Flags are checked before the configured flag, so non-zero flags give false even after a
    // successful call.
    if (flags != 0)
        return false;
    if (s.configured)
        return true;
    // A thread hook with no module handle sees only windows created on this thread.
    s.hook = ::SetWindowsHookExW(WH_CBT, CreationHook, nullptr, ::GetCurrentThreadId());
    // If installation fails, configured stays false and a later call tries again.
    s.configured = s.hook != nullptr;
    return s.configured;
}

bool CanBeShown()
{
    return TheState().can_be_shown;
}

} // namespace brimvale::window_control

extern "C" {

#ifdef _WIN32
__declspec(dllexport)
#else
__attribute__((visibility("default")))
#endif
extern const BrimvaleWindowControlApi brimvale_window_control_api;

const BrimvaleWindowControlApi brimvale_window_control_api = {
    sizeof(BrimvaleWindowControlApi),
    brimvale::window_control::ApiIsLoaded,
    brimvale::window_control::ApiMainWindow,
    brimvale::window_control::ApiAllowShowing,
    brimvale::window_control::ApiSetMinimumSize,
};

void WindowControlPluginRegisterWithRegistrar(brimvale::engine::PluginRegistrar* registrar)
{
    if (!registrar)
        return;
    // A registrar without a view gives a null view, and refresh requests are then refused.
    const HWND view = registrar->view() ? registrar->view()->nativeWindow() : nullptr;
    registrar->addPlugin(std::make_unique<brimvale::window_control::WindowControlPlugin>(view));
}

} // extern "C"

namespace brimvale::window_control {

const BrimvaleWindowControlApi& OperationTable()
{
    // The exported object itself is returned, not a copy.
    return brimvale_window_control_api;
}

} // namespace brimvale::window_control
