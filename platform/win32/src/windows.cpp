// Window classes, windows and their procedures, placement, focus, text, properties, hooks and
// subclasses.
#include "internal.h"
#include "platform/win32/qtbridge.h"
#include "widgets.h"

#include <commctrl.h>
#include <windows.h>

#include <QApplication>

#include <algorithm>
#include <cstring>
#include <map>

namespace brimvale::win32::detail {

namespace {

// Guards classes, windows, creationOrder, hooks and the handle and atom counters. The fields of a
// WindowRecord are not covered by this lock.
std::mutex registryMutex;
// Registered classes; lookups compare by atom or by name without regard to ASCII case.
std::vector<std::shared_ptr<ClassRecord>> classes;
// Each live window keyed by its handle value. A record leaves the map in RemoveRecord, but stays
// alive while any WindowPtr still holds it.
std::map<std::uintptr_t, WindowPtr> windows;
// Handles in creation order, kept in step with windows; AllWindows, FindWindowW and the broadcasts
// go by this order.
std::vector<HWND> creationOrder;
// Each new window takes this value and adds 0x10.
std::uintptr_t nextHandle = 0x10010; // handles are never used twice
// Class atoms count up from 0xC000, one per registration; an unregistered atom is not given out
// again.
ATOM nextAtom = 0xC000;

struct Hook {
    // Counted from nextHook and never reused, so a stale handle simply fails to match.
    HHOOK handle;
    int id;
    HOOKPROC proc;
    // A hook is called for this thread id, or for every thread when this is 0.
    DWORD thread; // 0: every thread
};
// SetWindowsHookExW inserts at the front, so the newest hook runs first and CallNextHookEx walks
// toward older ones.
std::vector<Hook> hooks; // newest first
std::uintptr_t nextHook = 0x20010;

// The subclass being run on this thread, for DefSubclassProc.
struct SubclassFrame {
    // The window whose chain is running. The raw pointer stays valid because Deliver holds a
    // WindowPtr for the whole call.
    WindowRecord* window;
    std::size_t index; // subclasses below this index are still to run
};
// Per thread, because each thread runs its own chains; it is a stack because a subclass may send
// messages that run other chains inside its own.
thread_local std::vector<SubclassFrame> subclassFrames;

// The top-level widget named in the last SetFocus, so GetFocus can answer while no window is
// active; DestroyWindow clears it.
QPointer<QWidget> lastFocusWindow;

// An integer resource name is matched as an atom and any other name by case-insensitive
// comparison; the first match in registration order wins.
std::shared_ptr<ClassRecord> FindClass(LPCWSTR name)
{
    std::lock_guard lock(registryMutex);
    for (const auto& c : classes) {
        if (IS_INTRESOURCE(name) ? c->atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name))
                                 : EqualsIgnoringCase(c->name, name))
            return c;
    }
    return nullptr;
}

// Calls that change a window must come from the thread that made it; any other thread gets
// ERROR_ACCESS_DENIED.
bool OnOwnThread(const WindowRecord& w)
{
    if (w.thread == GetCurrentThreadId())
        return true;
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
}

// Physical pixels are logical pixels times the device pixel ratio, rounded. For example 101 at
// ratio 1.5 gives 152, and Logical turns 152 back into 101.
LONG Physical(int logical, double ratio)
{
    return static_cast<LONG>(qRound(logical * ratio));
}

int Logical(LONG physical, double ratio)
{
    return qRound(physical / ratio);
}

// index counts the subclasses still to run, the newest last. With A and B set, Deliver starts at 2
// and runs B; B's DefSubclassProc continues at 1 and runs A; A's continues at 0, which is the
// window procedure. The Subclass is copied before the call so that removing it mid-call is
// harmless.
LRESULT CallFrom(WindowRecord& w, std::size_t index, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Clamped because subclasses may have been removed while a call lower in the chain was
    // running.
    index = std::min(index, w.subclasses.size());
    if (index == 0)
        return CallWindowProcW(w.proc, w.handle, message, wParam, lParam);
    const Subclass s = w.subclasses[index - 1];
    subclassFrames.push_back({&w, index - 1});
    const LRESULT result = s.proc(w.handle, message, wParam, lParam, s.id, s.refData);
    // Popped after the procedure returns, so DefSubclassProc always sees the innermost running
    // subclass.
    subclassFrames.pop_back();
    return result;
}

// The space taken by the window manager's decoration: outer frame geometry less the inner
// geometry. It is zero until the frame has been decorated, and never negative.
QSize FrameExtra(const FrameWindowWidget* frame)
{
    const QRect outer = frame->frameGeometry();
    const QRect inner = frame->geometry();
    return {std::max(0, outer.width() - inner.width()), std::max(0, outer.height() - inner.height())};
}

// A top-level window's rectangle is its frame with decoration. A child's is its widget at its
// global position, and a widget with no parent uses its own position. No widget gives an empty
// rectangle.
RECT WindowRectOf(const WindowRecord& w)
{
    RECT r{};
    if (w.frame) {
        const double ratio = PixelRatio(w.frame);
        const QRect g = w.frame->frameGeometry();
        r = {Physical(g.x(), ratio), Physical(g.y(), ratio), Physical(g.x() + g.width(), ratio),
             Physical(g.y() + g.height(), ratio)};
    } else if (w.widget) {
        const double ratio = PixelRatio(w.widget);
        const QPoint origin = w.widget->parentWidget() ? w.widget->mapToGlobal(QPoint(0, 0)) : w.widget->pos();
        r = {Physical(origin.x(), ratio), Physical(origin.y(), ratio),
             Physical(origin.x() + w.widget->width(), ratio), Physical(origin.y() + w.widget->height(), ratio)};
    }
    return r;
}

// Asks the window for its size limits (WM_GETMINMAXINFO) and applies them to the frame. The
// defaults are Windows' own: no minimum, and at most the virtual screen with the sizing frame,
// so a size from outside cannot make a window (and its backing store) far larger than any
// screen. As on Windows, a window may ask for a larger maximum, and its minimum wins over its
// maximum; unlike Windows, no minimum goes beyond the virtual screen with its frame: one of
// several screens a side stalled the UI for seconds and took hundreds of megabytes.
struct MinMaxGuard {
    // Handles whose WM_GETMINMAXINFO is running on this thread, so that a handler that moves or
    // sizes its window does not ask for limits again without end.
    static inline thread_local std::vector<HWND> active;
};

// Declared ahead because ApplySizeLimits calls it.
void ApplyTrackSize(const WindowPtr& w);

void ApplySizeLimits(const WindowPtr& w)
{
    // Child windows have no size limits; a window already inside its own WM_GETMINMAXINFO returns
    // at once.
    if (!w->frame || std::find(MinMaxGuard::active.begin(), MinMaxGuard::active.end(), w->handle) !=
                         MinMaxGuard::active.end())
        return;
    MINMAXINFO info{};
    HMONITOR monitor = MonitorFromWindow(w->handle, MONITOR_DEFAULTTONEAREST);
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    // The maximized size and position come from the work area of the nearest monitor when that
    // monitor can be queried.
    if (monitor && GetMonitorInfoW(monitor, &mi)) {
        info.ptMaxSize = {mi.rcWork.right - mi.rcWork.left, mi.rcWork.bottom - mi.rcWork.top};
        info.ptMaxPosition = {mi.rcWork.left, mi.rcWork.top};
    }
    info.ptMinTrackSize = {0, 0};
    info.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    MinMaxGuard::active.push_back(w->handle);
    Deliver(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    MinMaxGuard::active.pop_back();
    // Checked again because the handler ran the program's own code, which may have taken the frame
    // away.
    if (!w->frame)
        return;
    // The minimum is clamped to between zero and the system's maximum tracking size.
    w->minTrack = {std::clamp<LONG>(info.ptMinTrackSize.x, 0, GetSystemMetrics(SM_CXMAXTRACK)),
                   std::clamp<LONG>(info.ptMinTrackSize.y, 0, GetSystemMetrics(SM_CYMAXTRACK))};
    // The minimum wins: a minimum of 800 with a requested maximum of 600 gives a maximum of 800.
    w->maxTrack = {std::max(w->minTrack.x, info.ptMaxTrackSize.x), std::max(w->minTrack.y, info.ptMaxTrackSize.y)};
    ApplyTrackSize(w);
}

// The frame's limits from the window's outer limits, less the frame around the client area.
void ApplyTrackSize(const WindowPtr& w)
{
    // Outer limits in physical pixels become limits on the frame's inner size in logical pixels.
    // For example ratio 2, an outer maximum of 2000 and 10 pixels of decoration give 1000 - 10 =
    // 990.
    const double ratio = PixelRatio(w->frame);
    const QSize extra = FrameExtra(w->frame);
    auto inner = [&](LONG outer, int frameExtra) {
        // A limit at QWIDGETSIZE_MAX or above stays as no limit instead of being scaled down.
        if (outer >= QWIDGETSIZE_MAX)
            return QWIDGETSIZE_MAX;
        return std::max(0, Logical(outer, ratio) - frameExtra);
    };
    w->frame->setMinimumSize(inner(w->minTrack.x, extra.width()), inner(w->minTrack.y, extra.height()));
    w->frame->setMaximumSize(inner(w->maxTrack.x, extra.width()), inner(w->maxTrack.y, extra.height()));
}

// An outer size within the window's limits, as Windows keeps it when a window is made or sized.
void ClampToTrackSize(const WindowRecord& w, int* cx, int* cy)
{
    *cx = static_cast<int>(std::clamp<LONG>(*cx, w.minTrack.x, w.maxTrack.x));
    *cy = static_cast<int>(std::clamp<LONG>(*cy, w.minTrack.y, w.maxTrack.y));
}

// Windows sizes a top-level window from the outside; the frame around a Qt window is known only
// once it is shown, so the client area is fitted then.
void FitToRequestedOuter(const WindowPtr& w)
{
    // Runs only for a visible frame that still has a pending outer rectangle from CreateWindowExW
    // or a SetWindowPos made while hidden.
    if (!w->frame || !w->pendingOuter || !w->frame->isVisible())
        return;
    const QRect outer = *w->pendingOuter;
    // Cleared first, so each pending request is applied at most once.
    w->pendingOuter.reset();
    const QSize extra = FrameExtra(w->frame);
    // If no decoration is reported yet, the size the frame already has stays and the request is
    // dropped.
    if (extra.width() == 0 && extra.height() == 0)
        return;
    // The inner limits are set again now that the decoration is known.
    ApplyTrackSize(w);
    // The inner size is the requested outer size less the decoration on each axis.
    w->frame->resize(std::max(0, outer.width() - extra.width()), std::max(0, outer.height() - extra.height()));
    // The outer rectangle's corner is in logical pixels and is applied as the frame's position.
    w->frame->move(outer.topLeft());
    w->frame->layoutClient();
}

// Removes the handle from both the map and the order list, under one lock so they stay in step.
void RemoveRecord(HWND handle)
{
    std::lock_guard lock(registryMutex);
    windows.erase(reinterpret_cast<std::uintptr_t>(handle));
    std::erase(creationOrder, handle);
}

// Each window is marked destroying before its WM_DESTROY, so a DestroyWindow made from a handler
// returns at once. Parents get WM_DESTROY before their children.
void SendDestroy(const WindowPtr& w)
{
    w->destroying = true;
    Deliver(w, WM_DESTROY, 0, 0);
    for (const auto& child : ChildrenOf(w->handle))
        if (!child->destroying)
            SendDestroy(child);
}

// Children are done first, so WM_NCDESTROY goes to the deepest windows before their parents.
// Subclasses and properties are dropped after it, the handle stops resolving, and its posted
// messages are discarded.
void SendNcDestroy(const WindowPtr& w)
{
    for (const auto& child : ChildrenOf(w->handle))
        SendNcDestroy(child);
    Deliver(w, WM_NCDESTROY, 0, 0);
    w->subclasses.clear();
    w->props.clear();
    RemoveRecord(w->handle);
    DropPostedMessages(w->handle);
}

// Matching hooks are copied under the lock and called outside it, so a hook can call functions
// that take the lock. Only the newest runs; it reaches older ones through CallNextHookEx. A
// non-zero result vetoes.
LRESULT RunCbtHooks(int code, WPARAM wParam, LPARAM lParam)
{
    std::vector<Hook> chain;
    {
        std::lock_guard lock(registryMutex);
        for (const auto& h : hooks)
            if (h.id == WH_CBT && (h.thread == 0 || h.thread == GetCurrentThreadId()))
                chain.push_back(h);
    }
    if (chain.empty())
        return 0;
    return chain.front().proc(code, wParam, lParam);
}

} // namespace

// Null for a handle that was never made or whose WM_NCDESTROY has been sent.
WindowPtr FindWindowRecord(HWND handle)
{
    std::lock_guard lock(registryMutex);
    const auto it = windows.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == windows.end() ? nullptr : it->second;
}

// Like FindWindowRecord, but records ERROR_INVALID_WINDOW_HANDLE when there is no window.
WindowPtr RequireWindow(HWND handle)
{
    WindowPtr w = FindWindowRecord(handle);
    if (!w)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

// A snapshot taken under the lock; callers walk it without the lock, so windows may be made or
// destroyed during the walk.
std::vector<WindowPtr> AllWindows()
{
    std::lock_guard lock(registryMutex);
    std::vector<WindowPtr> out;
    // at() cannot miss, because RemoveRecord always removes a handle from both containers
    // together.
    for (HWND h : creationOrder)
        out.push_back(windows.at(reinterpret_cast<std::uintptr_t>(h)));
    return out;
}

// A scan over all windows; children that are already being destroyed are included.
std::vector<WindowPtr> ChildrenOf(HWND parent)
{
    std::vector<WindowPtr> out;
    for (const auto& w : AllWindows())
        if (w->isChild() && w->parent == parent)
            out.push_back(w);
    return out;
}

// Windows being destroyed are left out; the stop-signal handler raises the signal again when this
// list is empty.
std::vector<HWND> TopLevelWindows()
{
    std::vector<HWND> out;
    for (const auto& w : AllWindows())
        if (w->isTopLevel() && !w->destroying)
            out.push_back(w->handle);
    return out;
}

// Every message starts at the newest subclass and ends at the window procedure.
LRESULT Deliver(const WindowPtr& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowPtr keep = window; // the record outlives the call even if the window goes
    return CallFrom(*keep, keep->subclasses.size(), message, wParam, lParam);
}

// A null widget or a ratio that is not positive counts as 1.0, so the pixel conversions never
// divide by zero.
double PixelRatio(const QWidget* widget)
{
    const double ratio = widget ? widget->devicePixelRatioF() : 1.0;
    return ratio > 0 ? ratio : 1.0;
}

// WM_SIZE goes out only after WM_CREATE, not during destruction, and only when the client size in
// physical pixels differs from the last one sent. Child windows always report SIZE_RESTORED.
void NotifyClientSize(const WindowPtr& w)
{
    if (!w->created || w->destroying || !w->widget)
        return;
    RECT r{};
    GetClientRect(w->handle, &r);
    if (r.right == w->sentWidth && r.bottom == w->sentHeight)
        return;
    w->sentWidth = r.right;
    w->sentHeight = r.bottom;
    WPARAM kind = SIZE_RESTORED;
    if (w->frame && w->frame->isMinimized())
        kind = SIZE_MINIMIZED;
    else if (w->frame && w->frame->isMaximized())
        kind = SIZE_MAXIMIZED;
    Deliver(w, WM_SIZE, kind, MAKELPARAM(r.right, r.bottom));
}

void NotifyScreenChange(HWND handle)
{
    WindowPtr w = FindWindowRecord(handle);
    if (!w || !w->created || w->destroying)
        return;
    const UINT dpi = GetDpiForWindow(handle);
    // A DPI of 0 means it cannot be told, and an unchanged DPI needs no message.
    if (dpi == 0 || dpi == w->dpi)
        return;
    const UINT old = w->dpi;
    w->dpi = dpi;
    RECT r{};
    GetWindowRect(handle, &r);
    // The suggested rectangle keeps the top-left corner and scales the size by new DPI over old.
    // For example 800 wide at 96 moving to 144 gives 800 * 144 / 96 = 1200; the 64-bit product
    // keeps large sizes from overflowing.
    const LONG width = static_cast<LONG>((static_cast<long long>(r.right - r.left) * dpi) / old);
    const LONG height = static_cast<LONG>((static_cast<long long>(r.bottom - r.top) * dpi) / old);
    RECT suggested{r.left, r.top, r.left + width, r.top + height};
    Deliver(w, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

// Posting queues the message for each window. Sending looks each handle up again, since a window
// handled earlier may have destroyed another.
void BroadcastToTopLevels(UINT message, WPARAM wParam, LPARAM lParam, bool post)
{
    for (HWND h : TopLevelWindows()) {
        if (post)
            PostMessageW(h, message, wParam, lParam);
        else if (WindowPtr w = FindWindowRecord(h))
            Deliver(w, message, wParam, lParam);
    }
}

} // namespace brimvale::win32::detail

using namespace brimvale::win32::detail;

namespace brimvale::win32 {

// For a top-level window this is the client area below the menu bar, not the frame; an unknown
// handle gives null.
QWidget* ClientWidget(HWND window)
{
    WindowPtr w = FindWindowRecord(window);
    return w ? w->widget.data() : nullptr;
}

// Null for child windows and message-only windows, which have no frame.
QWidget* FrameWidget(HWND window)
{
    WindowPtr w = FindWindowRecord(window);
    return w ? static_cast<QWidget*>(w->frame.data()) : nullptr;
}

// Walks up from the widget to the nearest widget that stands for a window. If that window is gone
// the answer is null; the walk does not go further up.
HWND WindowFromWidget(const QWidget* widget)
{
    for (const QWidget* p = widget; p; p = p->parentWidget()) {
        if (const auto* ww = dynamic_cast<const WindowWidget*>(p)) {
            if (FindWindowRecord(ww->handle()))
                return ww->handle();
            return nullptr;
        }
    }
    return nullptr;
}

// Only top-level windows take a menu bar. WM_SIZE follows, because the bar takes height from the
// client area.
bool SetWindowMenuBar(HWND window, QWidget* menuBar)
{
    WindowPtr w = FindWindowRecord(window);
    if (!w || !w->frame)
        return false;
    w->frame->setMenuBar(menuBar);
    NotifyClientSize(w);
    return true;
}

} // namespace brimvale::win32

extern "C" {

ATOM WINAPI RegisterClassW(const WNDCLASSW* lpWndClass)
{
    // The class name must be a string, not an atom, and the class needs a procedure.
    if (!lpWndClass || !lpWndClass->lpszClassName || IS_INTRESOURCE(lpWndClass->lpszClassName) ||
        !lpWndClass->lpfnWndProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Duplicate names are found without regard to ASCII case.
    if (FindClass(lpWndClass->lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto record = std::make_shared<ClassRecord>();
    record->name = lpWndClass->lpszClassName;
    if (lpWndClass->lpszMenuName && !IS_INTRESOURCE(lpWndClass->lpszMenuName))
        record->menuName = lpWndClass->lpszMenuName;
    // The copied class points its name, and any string menu name, at storage in the record, so the
    // caller's buffers may go away; a menu given as an integer resource stays as given.
    record->wc = *lpWndClass;
    record->wc.lpszClassName = record->name.c_str();
    if (!record->menuName.empty())
        record->wc.lpszMenuName = record->menuName.c_str();
    // The lock covers only giving out the atom and adding the record.
    std::lock_guard lock(registryMutex);
    record->atom = nextAtom++;
    classes.push_back(record);
    return record->atom;
}

// Class names are one name space per process here: the module handle is not compared.
BOOL WINAPI UnregisterClassW(LPCWSTR lpClassName, HINSTANCE /*hInstance*/)
{
    // A class with any window still registered, including one being destroyed, is not removed.
    const auto record = FindClass(lpClassName);
    if (!record) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    for (const auto& w : AllWindows()) {
        // Windows hold a shared_ptr to their class, so the match is by record and not by name.
        if (w->windowClass == record) {
            SetLastError(ERROR_CLASS_HAS_WINDOWS);
            return FALSE;
        }
    }
    std::lock_guard lock(registryMutex);
    std::erase(classes, record);
    return TRUE;
}

// On success the atom is returned as the non-zero BOOL.
BOOL WINAPI GetClassInfoW(HINSTANCE /*hInstance*/, LPCWSTR lpClassName, LPWNDCLASSW lpWndClass)
{
    const auto record = FindClass(lpClassName);
    if (!record || !lpWndClass) {
        // A class that exists with no output buffer is an invalid parameter; a class that is not
        // found is reported as not existing.
        SetLastError(record ? ERROR_INVALID_PARAMETER : ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    *lpWndClass = record->wc;
    return record->atom;
}

// The name is cut to nMaxCount - 1 characters and always terminated: with nMaxCount 4, "Button"
// gives "But" and 3.
int WINAPI GetClassNameW(HWND hWnd, LPWSTR lpClassName, int nMaxCount)
{
    WindowPtr w = RequireWindow(hWnd);
    if (!w)
        return 0;
    if (!lpClassName || nMaxCount <= 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const std::wstring& name = w->windowClass->name;
    const std::size_t n = std::min(name.size(), static_cast<std::size_t>(nMaxCount - 1));
    std::memcpy(lpClassName, name.data(), n * sizeof(wchar_t));
    lpClassName[n] = 0;
    return static_cast<int>(n);
}

HWND WINAPI CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle, int X,
                            int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                            LPVOID lpParam)
{
    // Windows are Qt widgets, so without a Qt application no window can be made.
    if (!brimvale::win32::EnsureQtApplication()) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    const auto windowClass = lpClassName ? FindClass(lpClassName) : nullptr;
    if (!windowClass) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    // A message-only window has no parent record; its widget is made without a parent.
    const bool messageOnly = hWndParent == HWND_MESSAGE;
    WindowPtr parent;
    if (hWndParent && !messageOnly) {
        parent = RequireWindow(hWndParent);
        if (!parent)
            return nullptr;
    }
    // WS_CHILD needs a real parent window.
    if ((dwStyle & WS_CHILD) && !parent && !messageOnly) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }

    auto w = std::make_shared<WindowRecord>();
    w->windowClass = windowClass;
    w->proc = windowClass->wc.lpfnWndProc;
    w->style = dwStyle;
    w->exStyle = dwExStyle;
    w->messageOnly = messageOnly;
    // For a top-level window with hWndParent, this holds its owner, which GA_ROOTOWNER follows.
    w->parent = parent ? parent->handle : nullptr;
    w->thread = GetCurrentThreadId();
    w->instance = hInstance;
    w->title = lpWindowName ? lpWindowName : L"";
    // For child windows, hMenu is the control id, which GWLP_ID reads back.
    if (dwStyle & WS_CHILD)
        w->id = reinterpret_cast<LONG_PTR>(hMenu);
    {
        // The handle is registered before any hook or message, so a hook or the procedure can
        // already use it during creation.
        std::lock_guard lock(registryMutex);
        w->handle = reinterpret_cast<HWND>(nextHandle);
        nextHandle += 0x10;
        windows[reinterpret_cast<std::uintptr_t>(w->handle)] = w;
        creationOrder.push_back(w->handle);
    }

    CREATESTRUCTW cs{};
    cs.lpCreateParams = lpParam;
    cs.hInstance = hInstance;
    cs.hMenu = hMenu;
    cs.hwndParent = hWndParent;
    cs.x = X;
    cs.y = Y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.style = static_cast<LONG>(dwStyle);
    cs.lpszName = w->title.c_str();
    cs.lpszClass = windowClass->name.c_str();
    cs.dwExStyle = dwExStyle;
    // Defaults apply only to top-level windows. CW_USEDEFAULT in x also sets y, to 100 in from the
    // primary work area; a default size is two thirds of it, so a 1920 by 1040 work area gives
    // 1280 by 693.
    if (!w->isChild()) {
        if (cs.x == CW_USEDEFAULT || cs.cx == CW_USEDEFAULT) {
            MONITORINFO mi{};
            mi.cbSize = sizeof(mi);
            GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &mi);
            const RECT& work = mi.rcWork;
            if (cs.x == CW_USEDEFAULT) {
                cs.x = work.left + 100;
                cs.y = work.top + 100;
            }
            if (cs.cx == CW_USEDEFAULT) {
                cs.cx = (work.right - work.left) * 2 / 3;
                cs.cy = (work.bottom - work.top) * 2 / 3;
            }
        }
    }

    // A CBT hook can refuse the window before any widget exists, so only the record needs
    // removing.
    CBT_CREATEWNDW cbt{&cs, HWND_TOP};
    if (RunCbtHooks(HCBT_CREATEWND, reinterpret_cast<WPARAM>(w->handle), reinterpret_cast<LPARAM>(&cbt)) != 0) {
        RemoveRecord(w->handle);
        return nullptr;
    }

    // The widgets, hidden until the window is made.
    if (w->isChild() || messageOnly) {
        // A child's widget goes inside its parent's client widget. Default position and size
        // become 0 for children.
        QWidget* parentWidget = parent ? parent->widget.data() : nullptr;
        auto* widget = new ChildWindowWidget(w->handle, parentWidget);
        const double ratio = PixelRatio(widget);
        widget->setGeometry(Logical(cs.x == CW_USEDEFAULT ? 0 : cs.x, ratio),
                            Logical(cs.y == CW_USEDEFAULT ? 0 : cs.y, ratio),
                            std::max(0, Logical(cs.cx == CW_USEDEFAULT ? 0 : cs.cx, ratio)),
                            std::max(0, Logical(cs.cy == CW_USEDEFAULT ? 0 : cs.cy, ratio)));
        w->widget = widget;
    } else {
        // A top-level window gets a frame with its client area; the handle's widget is that client
        // area.
        auto* frame = new FrameWindowWidget(w->handle);
        w->frame = frame;
        w->widget = frame->client();
        frame->setWindowTitle(brimvale::win32::detail::ToQString(w->title.c_str()));
        if (windowClass->wc.hIcon)
            frame->setWindowIcon(IconForHandle(windowClass->wc.hIcon));
        const double ratio = PixelRatio(frame);
        frame->move(Logical(cs.x, ratio), Logical(cs.y, ratio));
        frame->resize(std::max(0, Logical(cs.cx, ratio)), std::max(0, Logical(cs.cy, ratio)));
        frame->layoutClient();
        // The requested outer rectangle is kept until the frame is shown and its decoration is
        // known.
        w->pendingOuter = QRect(frame->pos(), frame->size());
    }
    Qt::CursorShape shape;
    // The class cursor applies only when it maps to a Qt cursor shape.
    if (windowClass->wc.hCursor && CursorForHandle(windowClass->wc.hCursor, &shape))
        w->widget->setCursor(shape);
    // The starting DPI, against which NotifyScreenChange compares later changes.
    w->dpi = GetDpiForWindow(w->handle);

    // What Windows sends while it makes a window: size limits (before the window procedure has
    // any state), WM_NCCREATE, WM_CREATE, then the first size and position.
    if (w->frame) {
        // Limits are asked for first, as the window's comment says, and the requested outer size
        // is held within them.
        ApplySizeLimits(w);
        int cx = cs.cx;
        int cy = cs.cy;
        ClampToTrackSize(*w, &cx, &cy);
        const double ratio = PixelRatio(w->frame);
        // Only the pending rectangle takes the clamped size; the frame is resized when it is first
        // shown.
        w->pendingOuter->setSize(QSize(std::max(0, Logical(cx, ratio)), std::max(0, Logical(cy, ratio))));
    }
    // A FALSE result from WM_NCCREATE stops creation. WM_NCDESTROY is sent but not WM_DESTROY, and
    // the widgets are deleted later.
    if (!Deliver(w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        Deliver(w, WM_NCDESTROY, 0, 0);
        if (w->frame)
            w->frame->deleteLater();
        else if (w->widget)
            w->widget->deleteLater();
        RemoveRecord(w->handle);
        return nullptr;
    }
    // -1 from WM_CREATE fails creation; the window is marked made and then destroyed the usual
    // way, with WM_DESTROY and WM_NCDESTROY.
    if (Deliver(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        w->created = true;
        DestroyWindow(w->handle);
        return nullptr;
    }
    if (!FindWindowRecord(w->handle))
        return nullptr; // destroyed while it was being made
    w->created = true;
    // First WM_SIZE, then WM_MOVE, as after a real creation.
    NotifyClientSize(w);
    if (w->widget) {
        const QPoint p = w->widget->mapToGlobal(QPoint(0, 0));
        const double ratio = PixelRatio(w->widget);
        // A child reports its position inside its parent; a top-level window reports its client
        // origin on the screen.
        Deliver(w, WM_MOVE, 0, MAKELPARAM(Physical(w->isChild() ? w->widget->x() : p.x(), ratio),
                                          Physical(w->isChild() ? w->widget->y() : p.y(), ratio)));
    }
    // WS_VISIBLE is cleared first so that ShowWindow sees a change, sends WM_SHOWWINDOW and shows
    // the widgets.
    if ((dwStyle & WS_VISIBLE) && FindWindowRecord(w->handle)) {
        w->style &= ~static_cast<DWORD>(WS_VISIBLE);
        ShowWindow(w->handle, SW_SHOW);
    }
    // The procedure may have destroyed the window in any of the messages above.
    return FindWindowRecord(w->handle) ? w->handle : nullptr;
}

BOOL WINAPI DestroyWindow(HWND hWnd)
{
    // Only the thread that made the window may destroy it.
    WindowPtr w = RequireWindow(hWnd);
    if (!w || !OnOwnThread(*w))
        return FALSE;
    // A window already being destroyed reports success without sending anything again.
    if (w->destroying)
        return TRUE;
    if (RunCbtHooks(HCBT_DESTROYWND, reinterpret_cast<WPARAM>(hWnd), 0) != 0)
        return FALSE;
    // A QPointer, because the handlers run below may delete the widget first.
    QPointer<QWidget> top = w->frame ? static_cast<QWidget*>(w->frame.data()) : w->widget.data();
    // Hidden before any message, so nothing half-destroyed is drawn.
    if (top)
        top->hide();
    w->style &= ~static_cast<DWORD>(WS_VISIBLE);
    SendDestroy(w);
    SendNcDestroy(w);
    // Deleted later: the window may be going away from inside one of its own Qt events.
    if (top)
        top->deleteLater();
    // Clears the fallback so GetFocus never reaches a widget that is about to be deleted.
    if (lastFocusWindow == top)
        lastFocusWindow = nullptr;
    return TRUE;
}

BOOL WINAPI IsWindow(HWND hWnd)
{
    return FindWindowRecord(hWnd) ? TRUE : FALSE;
}

// Walks up through parents. Any hidden window or a message-only one gives FALSE, reaching a
// visible top-level window gives TRUE, and a missing parent record gives FALSE.
BOOL WINAPI IsWindowVisible(HWND hWnd)
{
    for (WindowPtr w = FindWindowRecord(hWnd); w; w = w->isChild() ? FindWindowRecord(w->parent) : nullptr) {
        if (!(w->style & WS_VISIBLE) || w->messageOnly)
            return FALSE;
        if (!w->isChild())
            return TRUE;
    }
    return FALSE;
}

// Returns whether the window was visible before the call, whatever happens after.
BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow)
{
    WindowPtr w = RequireWindow(hWnd);
    if (!w || !OnOwnThread(*w))
        return FALSE;
    const bool wasVisible = (w->style & WS_VISIBLE) != 0;
    const bool show = nCmdShow != SW_HIDE;
    // WM_SHOWWINDOW is sent only when visibility actually changes.
    if (show != wasVisible)
        Deliver(w, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    // The handler may have destroyed the window.
    if (!FindWindowRecord(hWnd))
        return wasVisible ? TRUE : FALSE;
    if (show)
        w->style |= WS_VISIBLE;
    else
        w->style &= ~static_cast<DWORD>(WS_VISIBLE);
    if (w->frame) {
        FrameWindowWidget* frame = w->frame;
        switch (nCmdShow) {
        case SW_HIDE:
            frame->hide();
            break;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
            frame->showMinimized();
            break;
        case SW_SHOWMAXIMIZED:
            frame->showMaximized();
            break;
        case SW_RESTORE:
            frame->showNormal();
            break;
        // The attribute is set only for this show and then cleared, so later shows activate as
        // usual.
        case SW_SHOWNA:
        case SW_SHOWNOACTIVATE:
            frame->setAttribute(Qt::WA_ShowWithoutActivating, true);
            frame->show();
            frame->setAttribute(Qt::WA_ShowWithoutActivating, false);
            break;
        default:
            frame->show();
            break;
        }
        // Once shown, the frame is fitted to the outer size requested while it was hidden.
        if (show)
            FitToRequestedOuter(w);
        // A window that is active already is left so: on X11 an activation waits for the
        // server to answer, behind everything drawn before it.
        if (show && nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE && nCmdShow != SW_MINIMIZE &&
            nCmdShow != SW_SHOWMINNOACTIVE && nCmdShow != SW_SHOWMINIMIZED && !frame->isActiveWindow())
            frame->activateWindow();
        // The size is reported after layout, so WM_SIZE has the client area's final size.
        frame->layoutClient();
        NotifyClientSize(w);
    } else if (w->widget && !w->messageOnly && w->widget->parentWidget()) {
        w->widget->setVisible(show);
    }
    return wasVisible ? TRUE : FALSE;
}

// Paints at once, and only when the widget is visible.
BOOL WINAPI UpdateWindow(HWND hWnd)
{
    WindowPtr w = RequireWindow(hWnd);
    if (!w)
        return FALSE;
    if (w->widget && w->widget->isVisible())
        w->widget->repaint();
    return TRUE;
}

// Physical pixels become logical ones, and the exclusive right and bottom become inclusive
// corners: {10,10,30,20} at ratio 2 gives points (5,5) and (14,9), 10 by 5 logical pixels.
BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL /*bErase*/)
{
    WindowPtr w = RequireWindow(hWnd);
    if (!w || !w->widget)
        return FALSE;
    if (lpRect) {
        const double ratio = PixelRatio(w->widget);
        w->widget->update(QRect(QPoint(Logical(lpRect->left, ratio), Logical(lpRect->top, ratio)),
                                QPoint(Logical(lpRect->right, ratio) - 1, Logical(lpRect->bottom, ratio) - 1)));
    } else {
        w->widget->update();
    }
    return TRUE;
}

// WM_NCCREATE returns TRUE so creation goes on. WM_CLOSE destroys the window. The text messages
// work on the stored title, and every other message returns 0.
LRESULT WINAPI DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    switch (Msg) {
    case WM_NCCREATE:
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(hWnd);
        return 0;
    case WM_SETTEXT: {
        WindowPtr w = FindWindowRecord(hWnd);
        if (!w)
            return FALSE;
        const auto* text = reinterpret_cast<LPCWSTR>(lParam);
        w->title = text ? text : L"";
        if (w->frame)
            w->frame->setWindowTitle(brimvale::win32::detail::ToQString(w->title.c_str()));
        return TRUE;
    }
    case WM_GETTEXT: {
        WindowPtr w = FindWindowRecord(hWnd);
        auto* buffer = reinterpret_cast<LPWSTR>(lParam);
        if (!w || !buffer || wParam == 0)
            return 0;
        // At most wParam - 1 characters are copied and the buffer is always terminated; the result
        // is the count copied.
        const std::size_t n = std::min(w->title.size(), static_cast<std::size_t>(wParam - 1));
        std::memcpy(buffer, w->title.data(), n * sizeof(wchar_t));
        buffer[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: {
        WindowPtr w = FindWindowRecord(hWnd);
        return w ? static_cast<LRESULT>(w->title.size()) : 0;
    }
    default:
        return 0;
    }
}

// A null procedure returns 0 without any call.
LRESULT WINAPI CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (!lpPrevWndFunc)
        return 0;
    return lpPrevWndFunc(hWnd, Msg, wParam, lParam);
}

LONG_PTR WINAPI GetWindowLongPtrW(HWND hWnd, int nIndex)
{
    WindowPtr w = RequireWindow(hWnd);
    if (!w)
        return 0;
    switch (nIndex) {
    case GWLP_USERDATA:
        return w->userData;
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(w->parent);
    case GWLP_ID:
        return w->id;
    case GWL_STYLE:
        // Style values pass through LONG, so high bits are sign-extended as a 32-bit LONG would
        // be.
        return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(static_cast<LONG>(w->exStyle));
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

LONG_PTR WINAPI SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong)
{
    WindowPtr w = RequireWindow(hWnd);
    if (!w || !OnOwnThread(*w))
        return 0;
    LONG_PTR old = 0;
    // Cleared first so that a caller can tell an old value of 0 from a failure.
    SetLastError(ERROR_SUCCESS);
    switch (nIndex) {
    case GWLP_USERDATA:
        old = w->userData;
        w->userData = dwNewLong;
        break;
    case GWLP_WNDPROC:
        // The base procedure can be replaced but not cleared; subclasses still run before it.
        if (!dwNewLong) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        old = reinterpret_cast<LONG_PTR>(w->proc);
        w->proc = reinterpret_cast<WNDPROC>(dwNewLong);
        break;
    case GWLP_ID:
        old = w->id;
        w->id = dwNewLong;
        break;
    case GWL_STYLE:
        old = static_cast<LONG>(w->style);
        // WS_VISIBLE is kept as it was: setting a style without it leaves a visible window
        // visible, since only ShowWindow changes it.
        w->style = (w->style & WS_VISIBLE) | (static_cast<DWORD>(dwNewLong) & ~static_cast<DWORD>(WS_VISIBLE));
        break;
    case GWL_EXSTYLE:
        old = static_cast<LONG>(w->exStyle);
        w->exStyle = static_cast<DWORD>(dwNewLong);
        break;
    // GWLP_HINSTANCE and GWLP_HWNDPARENT can be read but not set here.
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return old;
}

HWND WINAPI SetParent(HWND hWndChild, HWND hWndNewParent)
{
    WindowPtr child = RequireWindow(hWndChild);
    if (!child || !OnOwnThread(*child))
        return nullptr;
    // Frames cannot become children, so only child and message-only windows are moved.
    if (child->frame) {
        // Top-level windows stay top-level here.
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    WindowPtr parent;
    if (hWndNewParent && hWndNewParent != HWND_MESSAGE) {
        parent = RequireWindow(hWndNewParent);
        if (!parent)
            return nullptr;
        // Walks up from the new parent; finding the child there would make a loop of parents.
        for (WindowPtr p = parent; p; p = p->isChild() ? FindWindowRecord(p->parent) : nullptr) {
            if (p == child) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return nullptr;
            }
        }
    }
    // A message-only window reports HWND_MESSAGE as its old parent.
    const HWND old = child->messageOnly ? HWND_MESSAGE : child->parent;
    QWidget* widget = child->widget;
    const QRect geometry = widget ? widget->geometry() : QRect();
    child->parent = parent ? parent->handle : nullptr;
    // A null parent or HWND_MESSAGE makes the window message-only. WS_CHILD is added with a parent
    // and is not taken away otherwise.
    child->messageOnly = !parent;
    if (parent)
        child->style |= WS_CHILD;
    if (widget) {
        widget->setParent(parent ? parent->widget.data() : nullptr);
        // The geometry is put back after the new parent is set, so the widget keeps its position
        // in the new parent.
        widget->setGeometry(geometry);
        // QWidget::setParent hides the widget, so a visible window is shown again.
        if (parent && (child->style & WS_VISIBLE))
            widget->show();
    }
    return old;
}

HWND WINAPI GetParent(HWND hWnd)
{
    WindowPtr w = RequireWindow(hWnd);
    if (!w)
        return nullptr;
    // For a top-level window this is the owner given at creation, or null.
    return w->parent;
}

HWND WINAPI GetAncestor(HWND hwnd, UINT gaFlags)
{
    WindowPtr w = RequireWindow(hwnd);
    if (!w)
        return nullptr;
    switch (gaFlags) {
    case GA_PARENT:
        // GA_PARENT gives null for a top-level window even when it has an owner.
        return w->isChild() ? w->parent : nullptr;
    case GA_ROOT:
    case GA_ROOTOWNER: {
        WindowPtr root = w;
        // Climbs parents while the window is a child, stopping if a parent's record is gone.
        while (root->isChild()) {
            WindowPtr up = FindWindowRecord(root->parent);
            if (!up)
                break;
            root = up;
        }
        if (gaFlags == GA_ROOTOWNER) {
            // GA_ROOTOWNER then follows owners from the root in the same way.
            while (root->parent) {
                WindowPtr owner = FindWindowRecord(root->parent);
                if (!owner)
                    break;
                root = owner;
            }
        }
        return root->handle;
    }
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

// The first match in creation order wins. A class name is compared without regard to case and a
// title exactly; null means any. No match returns null with ERROR_SUCCESS.
HWND WINAPI FindWindowW(LPCWSTR lpClassName, LPCWSTR lpWindowName)
{
    for (const auto& w : AllWindows()) {
        if (!w->isTopLevel() || w->destroying)
            continue;
        if (lpClassName &&
            (IS_INTRESOURCE(lpClassName) ? w->windowClass->atom != static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(lpClassName))
                                         : !EqualsIgnoringCase(w->windowClass->name, lpClassName)))
            continue;
        if (lpWindowName && w->title != lpWindowName)
            continue;
        return w->handle;
    }
    SetLastError(ERROR_SUCCESS);
    return nullptr;
}

BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint)
{
    // Same as SetWindowPos with no change of order and no activation; FALSE for bRepaint adds
    // SWP_NOREDRAW.
    return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight,
                        SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0u : static_cast<UINT>(SWP_NOREDRAW)));
}

BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags)
{
    WindowPtr w = RequireWindow(hWnd);
    if (!w || !OnOwnThread(*w))
        return FALSE;
    if (w->frame) {
        // Size limits are asked for again before a resize or a frame change.
        if (!(uFlags & SWP_NOSIZE) || (uFlags & SWP_FRAMECHANGED))
            ApplySizeLimits(w);
        FrameWindowWidget* frame = w->frame;
        // The WM_GETMINMAXINFO handler may have taken the frame away.
        if (!frame)
            return FALSE;
        // cx and cy are outer sizes, held within the window's limits first.
        if (!(uFlags & SWP_NOSIZE))
            ClampToTrackSize(*w, &cx, &cy);
        const double ratio = PixelRatio(frame);
        const QSize extra = FrameExtra(frame);
        if (!(uFlags & SWP_NOMOVE))
            frame->move(Logical(X, ratio), Logical(Y, ratio));
        // The frame widget is sized without decoration, so the decoration is taken off the outer
        // size.
        if (!(uFlags & SWP_NOSIZE))
            frame->resize(std::max(0, Logical(cx, ratio) - extra.width()),
                          std::max(0, Logical(cy, ratio) - extra.height()));
        frame->layoutClient();
        // While hidden the decoration is unknown, so the outer rectangle is kept for
        // FitToRequestedOuter. With SWP_NOSIZE the earlier pending size stays.
        if (!frame->isVisible()) {
            const QSize outer = (uFlags & SWP_NOSIZE) ? (w->pendingOuter ? w->pendingOuter->size() : frame->size())
                                                      : QSize(Logical(cx, ratio), Logical(cy, ratio));
            w->pendingOuter = QRect(frame->pos(), outer);
        } else {
            // A visible frame has taken the size now, so nothing is left pending.
            w->pendingOuter.reset();
        }
        // Only HWND_TOP and HWND_TOPMOST change the stacking, by raising the frame; other
        // insert-after values have no effect.
        if (!(uFlags & SWP_NOZORDER) && (hWndInsertAfter == HWND_TOP || hWndInsertAfter == HWND_TOPMOST))
            frame->raise();
    } else if (w->widget) {
        QWidget* widget = w->widget;
        const double ratio = PixelRatio(widget);
        const QRect before = widget->geometry();
        if (!(uFlags & SWP_NOMOVE))
            widget->move(Logical(X, ratio), Logical(Y, ratio));
        if (!(uFlags & SWP_NOSIZE))
            widget->resize(std::max(0, Logical(cx, ratio)), std::max(0, Logical(cy, ratio)));
        // A child window is raised among its siblings only for HWND_TOP.
        if (!(uFlags & SWP_NOZORDER) && hWndInsertAfter == HWND_TOP)
            widget->raise();
        // As on Windows, a window that neither moved nor changed size is not redrawn.
        if (!(uFlags & SWP_NOREDRAW) && widget->geometry() != before)
            widget->update();
    }
    // The new client size is reported before any show or hide that the flags ask for.
    NotifyClientSize(w);
    if (uFlags & SWP_SHOWWINDOW)
        ShowWindow(hWnd, (uFlags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    else if (uFlags & SWP_HIDEWINDOW)
        ShowWindow(hWnd, SW_HIDE);
    return TRUE;
}

BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect)
{
    WindowPtr w = RequireWindow(hWnd);
    if (!w || !lpRect)
        return FALSE;
    *lpRect = WindowRectOf(*w);
    return TRUE;
}

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect)
{
    WindowPtr w = RequireWindow(hWnd);
    if (!w || !lpRect)
        return FALSE;
    *lpRect = {};
    if (w->widget) {
        const double ratio = PixelRatio(w->widget);
        lpRect->right = Physical(w->widget->width(), ratio);
        lpRect->bottom = Physical(w->widget->height(), ratio);
    }
    return TRUE;
}

BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint)
{
    WindowPtr w = RequireWindow(hWnd);
    if (!w || !lpPoint || !w->widget)
        return FALSE;
    const double ratio = PixelRatio(w->widget);
    const QPoint origin = w->widget->mapToGlobal(QPoint(0, 0));
    // The widget's global origin is added to the point in place, in physical pixels.
    lpPoint->x += Physical(origin.x(), ratio);
    lpPoint->y += Physical(origin.y(), ratio);
    return TRUE;
}

// Focus is Qt's: the window's widget (or its focus proxy) takes it. A window that is not active
// keeps the request until it is activated; focus never activates a window by itself here, so
// a window that hands focus to its child on deactivation cannot pull itself to the front.
HWND WINAPI SetFocus(HWND hWnd)
{
    const HWND previous = GetFocus();
    // A null handle clears Qt's focus and returns the window that had it.
    if (!hWnd) {
        if (QWidget* f = QApplication::focusWidget())
            f->clearFocus();
        return previous;
    }
    WindowPtr w = RequireWindow(hWnd);
    if (!w || !OnOwnThread(*w) || !w->widget)
        return nullptr;
    // Focus goes to the widget even when its window is not active, per the rule above.
    w->widget->setFocus(Qt::OtherFocusReason);
    // The top-level widget is kept so GetFocus can answer while no window is active.
    lastFocusWindow = w->widget->window();
    return previous;
}

HWND WINAPI GetFocus(void)
{
    // When Qt has no focus widget, the active window's focus widget is used, and then that of the
    // last SetFocus window.
    QWidget* focus = QApplication::focusWidget();
    if (!focus) {
        QWidget* window = QApplication::activeWindow();
        if (!window)
            window = lastFocusWindow;
        if (window)
            focus = window->focusWidget();
    }
    // Focus on an inner Qt widget is reported as the window that holds it.
    return focus ? brimvale::win32::WindowFromWidget(focus) : nullptr;
}

HWND WINAPI GetActiveWindow(void)
{
    QWidget* window = QApplication::activeWindow();
    return window ? brimvale::win32::WindowFromWidget(window) : nullptr;
}

BOOL WINAPI SetForegroundWindow(HWND hWnd)
{
    // Only top-level windows can be brought forward.
    WindowPtr w = RequireWindow(hWnd);
    if (!w || !w->frame)
        return FALSE;
    w->frame->raise();
    w->frame->activateWindow();
    return TRUE;
}

BOOL WINAPI SetWindowTextW(HWND hWnd, LPCWSTR lpString)
{
    WindowPtr w = RequireWindow(hWnd);
    if (!w)
        return FALSE;
    // Goes through the message, so the window procedure and its subclasses see WM_SETTEXT;
    // DefWindowProcW stores the text.
    return SendMessageW(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)) ? TRUE : FALSE;
}

int WINAPI GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount)
{
    if (!lpString || nMaxCount <= 0)
        return 0;
    // The buffer starts empty, so a failure leaves an empty string.
    lpString[0] = 0;
    if (!RequireWindow(hWnd))
        return 0;
    // The text comes from WM_GETTEXT, so a window procedure may answer it.
    return static_cast<int>(SendMessageW(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount),
                                         reinterpret_cast<LPARAM>(lpString)));
}

int WINAPI GetWindowTextLengthW(HWND hWnd)
{
    if (!RequireWindow(hWnd))
        return 0;
    return static_cast<int>(SendMessageW(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

namespace {
// An atom name becomes a key of # and its number, so atom 5 gives L"#5"; a string name is its own
// key, compared exactly.
std::wstring PropKey(LPCWSTR name)
{
    if (IS_INTRESOURCE(name))
        return L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name));
    return name;
}
} // namespace

// Setting a name again replaces its value; new names keep their order of addition.
BOOL WINAPI SetPropW(HWND hWnd, LPCWSTR lpString, HANDLE hData)
{
    WindowPtr w = RequireWindow(hWnd);
    if (!w || !lpString)
        return FALSE;
    const std::wstring key = PropKey(lpString);
    for (auto& p : w->props) {
        if (p.first == key) {
            p.second = hData;
            return TRUE;
        }
    }
    w->props.emplace_back(key, hData);
    return TRUE;
}

HANDLE WINAPI GetPropW(HWND hWnd, LPCWSTR lpString)
{
    WindowPtr w = FindWindowRecord(hWnd);
    if (!w || !lpString)
        return nullptr;
    const std::wstring key = PropKey(lpString);
    for (const auto& p : w->props)
        if (p.first == key)
            return p.second;
    return nullptr;
}

// Returns the removed value; a name that is not set gives null.
HANDLE WINAPI RemovePropW(HWND hWnd, LPCWSTR lpString)
{
    WindowPtr w = FindWindowRecord(hWnd);
    if (!w || !lpString)
        return nullptr;
    const std::wstring key = PropKey(lpString);
    for (auto it = w->props.begin(); it != w->props.end(); ++it) {
        if (it->first == key) {
            HANDLE data = it->second;
            w->props.erase(it);
            return data;
        }
    }
    return nullptr;
}

// Only WH_CBT hooks are supported; the module handle is ignored.
HHOOK WINAPI SetWindowsHookExW(int idHook, HOOKPROC lpfn, HINSTANCE /*hmod*/, DWORD dwThreadId)
{
    if (idHook != WH_CBT || !lpfn) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::lock_guard lock(registryMutex);
    const HHOOK handle = reinterpret_cast<HHOOK>(nextHook);
    nextHook += 0x10;
    // Inserted at the front, so the newest hook runs first.
    hooks.insert(hooks.begin(), Hook{handle, idHook, lpfn, dwThreadId});
    return handle;
}

BOOL WINAPI UnhookWindowsHookEx(HHOOK hhk)
{
    std::lock_guard lock(registryMutex);
    const auto it = std::find_if(hooks.begin(), hooks.end(), [&](const Hook& h) { return h.handle == hhk; });
    if (it == hooks.end()) {
        SetLastError(ERROR_INVALID_HOOK_HANDLE);
        return FALSE;
    }
    hooks.erase(it);
    return TRUE;
}

// Finds the next older hook of the same kind for this thread, after hhk; an unknown hook or the
// end of the chain gives 0.
LRESULT WINAPI CallNextHookEx(HHOOK hhk, int nCode, WPARAM wParam, LPARAM lParam)
{
    HOOKPROC next = nullptr;
    {
        std::lock_guard lock(registryMutex);
        auto it = std::find_if(hooks.begin(), hooks.end(), [&](const Hook& h) { return h.handle == hhk; });
        if (it == hooks.end())
            return 0;
        const int id = it->id;
        for (++it; it != hooks.end(); ++it) {
            if (it->id == id && (it->thread == 0 || it->thread == GetCurrentThreadId())) {
                next = it->proc;
                break;
            }
        }
    }
    // Called outside the lock, like RunCbtHooks.
    return next ? next(nCode, wParam, lParam) : 0;
}

// The same procedure and id only update the reference data and keep their place. A new pair is
// appended and runs first from the next message on.
BOOL WINAPI SetWindowSubclass(HWND hWnd, SUBCLASSPROC pfnSubclass, UINT_PTR uIdSubclass, DWORD_PTR dwRefData)
{
    WindowPtr w = RequireWindow(hWnd);
    if (!w || !pfnSubclass || !OnOwnThread(*w))
        return FALSE;
    for (auto& s : w->subclasses) {
        if (s.proc == pfnSubclass && s.id == uIdSubclass) {
            s.refData = dwRefData;
            return TRUE;
        }
    }
    w->subclasses.push_back({pfnSubclass, uIdSubclass, dwRefData});
    return TRUE;
}

// Found only when both procedure and id match; pdwRefData may be null.
BOOL WINAPI GetWindowSubclass(HWND hWnd, SUBCLASSPROC pfnSubclass, UINT_PTR uIdSubclass, DWORD_PTR* pdwRefData)
{
    WindowPtr w = FindWindowRecord(hWnd);
    if (!w)
        return FALSE;
    for (const auto& s : w->subclasses) {
        if (s.proc == pfnSubclass && s.id == uIdSubclass) {
            if (pdwRefData)
                *pdwRefData = s.refData;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL WINAPI RemoveWindowSubclass(HWND hWnd, SUBCLASSPROC pfnSubclass, UINT_PTR uIdSubclass)
{
    WindowPtr w = FindWindowRecord(hWnd);
    if (!w)
        return FALSE;
    for (auto it = w->subclasses.begin(); it != w->subclasses.end(); ++it) {
        if (it->proc == pfnSubclass && it->id == uIdSubclass) {
            // The position is taken before the erase, to shift the frames of calls that are
            // running.
            const auto index = static_cast<std::size_t>(it - w->subclasses.begin());
            w->subclasses.erase(it);
            // Calls further down this window's chain keep their place.
            for (auto& frame : subclassFrames)
                if (frame.window == w.get() && frame.index > index)
                    --frame.index;
            return TRUE;
        }
    }
    return FALSE;
}

// Continues the innermost subclass call running on this thread for this window; with none running,
// the default procedure answers.
LRESULT WINAPI DefSubclassProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    for (auto it = subclassFrames.rbegin(); it != subclassFrames.rend(); ++it) {
        if (it->window->handle == hWnd) {
            WindowRecord* w = it->window;
            return CallFrom(*w, it->index, uMsg, wParam, lParam);
        }
    }
    return DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

} // extern "C"
