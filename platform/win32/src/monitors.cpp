// Monitors, their DPI and the pointer, in physical pixels. A monitor's DPI is 96 times its
// screen's pixel ratio, which is what a per-monitor aware Windows program sees.
#include "internal.h"
#include "platform/win32/machine.h"
#include "platform/win32/qtbridge.h"

#include <shellscalingapi.h>
#include <windows.h>

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <climits>
#include <cstring>
#include <mutex>

namespace {

// Guards both the described monitor layout and the described cursor position.
std::mutex monitorMutex;
// Once SetMonitorLayout stores a non-empty list, that list replaces Qt's screens for every
// function here; storing an empty list goes back to Qt.
std::vector<brimvale::win32::MonitorDescription> describedMonitors;
// When set, GetCursorPos returns this point without asking Qt, even before a Qt application
// exists.
std::optional<POINT> describedCursor;

// Both corners are scaled, rather than width and height, so adjoining screens keep a shared edge.
// At ratio 1.5, x 0 and width 1280 become left 0 and right 1920.
RECT Scaled(const QRect& r, double ratio)
{
    return {static_cast<LONG>(qRound(r.x() * ratio)), static_cast<LONG>(qRound(r.y() * ratio)),
            static_cast<LONG>(qRound((r.x() + r.width()) * ratio)),
            static_cast<LONG>(qRound((r.y() + r.height()) * ratio))};
}

// Returns a copy, and the lock is released before Qt is queried. Each caller indexes its own
// snapshot; a monitor handle is only a position in that list, so the same handle names whatever
// monitor holds that position in a later list.
std::vector<brimvale::win32::MonitorDescription> Monitors()
{
    {
        std::lock_guard lock(monitorMutex);
        if (!describedMonitors.empty())
            return describedMonitors;
    }
    std::vector<brimvale::win32::MonitorDescription> out;
    if (!brimvale::win32::EnsureQtApplication())
        return out;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (QScreen* screen : QGuiApplication::screens()) {
        const double ratio = screen->devicePixelRatio();
        brimvale::win32::MonitorDescription m;
        m.monitor = Scaled(screen->geometry(), ratio);
        m.work = Scaled(screen->availableGeometry(), ratio);
        // For example, ratio 1.25 gives 96 × 1.25 = 120 DPI.
        m.dpi = static_cast<UINT>(qRound(USER_DEFAULT_SCREEN_DPI * ratio));
        m.primary = screen == primary;
        out.push_back(m);
    }
    return out;
}

// The product is taken in 64 bits so large values do not overflow, and the result truncates. A
// value of 8 gives 10 at 120 DPI and 12 at 144 DPI.
int MulDivDpi(int value, UINT dpi)
{
    return static_cast<int>(static_cast<long long>(value) * dpi / USER_DEFAULT_SCREEN_DPI);
}

// The screen device context is a fixed token, not an object; GetDC hands it out, and ReleaseDC and
// GetDeviceCaps compare against it.
HDC ScreenDc()
{
    return reinterpret_cast<HDC>(static_cast<std::uintptr_t>(0xDC01));
}

// Handles are the index plus one, so the first monitor is never the null HMONITOR. IndexOf
// reverses this and rejects zero and any value past the end of the list.
HMONITOR HandleOf(std::size_t index)
{
    return reinterpret_cast<HMONITOR>(static_cast<std::uintptr_t>(index + 1));
}

bool IndexOf(HMONITOR monitor, const std::vector<brimvale::win32::MonitorDescription>& all, std::size_t* index)
{
    const auto value = reinterpret_cast<std::uintptr_t>(monitor);
    if (value == 0 || value > all.size())
        return false;
    *index = value - 1;
    return true;
}

// Rectangles are half-open, so a point on the right or bottom edge is one pixel outside. With
// right 1920, x 1920 gives dx 1; a point inside gives 0. Comparing squared distances gives the
// same order as true distances, without square roots.
long long DistanceSquared(const RECT& r, POINT p)
{
    const long long dx = p.x < r.left ? r.left - p.x : (p.x >= r.right ? p.x - r.right + 1 : 0);
    const long long dy = p.y < r.top ? r.top - p.y : (p.y >= r.bottom ? p.y - r.bottom + 1 : 0);
    return dx * dx + dy * dy;
}

// MONITOR_DEFAULTTOPRIMARY gives the primary monitor, or the first one if none is marked primary.
// Any other flag picks the nearest monitor; on ties the earliest wins, because only a strictly
// smaller distance replaces the best so far.
HMONITOR Fallback(const std::vector<brimvale::win32::MonitorDescription>& all, DWORD flags, POINT near)
{
    if (all.empty() || flags == MONITOR_DEFAULTTONULL)
        return nullptr;
    if (flags == MONITOR_DEFAULTTOPRIMARY) {
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].primary)
                return HandleOf(i);
        return HandleOf(0);
    }
    std::size_t best = 0;
    long long bestDistance = LLONG_MAX;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const long long d = DistanceSquared(all[i].monitor, near);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return HandleOf(best);
}

} // namespace

namespace brimvale::win32 {

void SetMonitorLayout(std::vector<MonitorDescription> monitors)
{
    std::lock_guard lock(monitorMutex);
    describedMonitors = std::move(monitors);
}

std::vector<MonitorDescription> MonitorLayout()
{
    return Monitors();
}

void SetCursorPosition(std::optional<POINT> position)
{
    std::lock_guard lock(monitorMutex);
    describedCursor = position;
}

} // namespace brimvale::win32

extern "C" {

HMONITOR WINAPI MonitorFromPoint(POINT pt, DWORD dwFlags)
{
    const auto all = Monitors();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const RECT& r = all[i].monitor;
        // The test is half-open, and where monitors overlap, the first in list order wins.
        if (pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom)
            return HandleOf(i);
    }
    return Fallback(all, dwFlags, pt);
}

HMONITOR WINAPI MonitorFromRect(LPCRECT lprc, DWORD dwFlags)
{
    if (!lprc)
        return nullptr;
    const auto all = Monitors();
    long long bestArea = 0;
    HMONITOR best = nullptr;
    // The monitor with the largest intersection area wins, the earliest one on ties. An empty or
    // non-overlapping rectangle falls through to Fallback at its centre.
    for (std::size_t i = 0; i < all.size(); ++i) {
        const RECT& r = all[i].monitor;
        const long long w = std::min(r.right, lprc->right) - std::max(r.left, lprc->left);
        const long long h = std::min(r.bottom, lprc->bottom) - std::max(r.top, lprc->top);
        if (w > 0 && h > 0 && w * h > bestArea) {
            bestArea = w * h;
            best = HandleOf(i);
        }
    }
    if (best)
        return best;
    // The centre uses integer halving: left 100 and right 301 give x 250.
    const POINT centre{lprc->left + (lprc->right - lprc->left) / 2, lprc->top + (lprc->bottom - lprc->top) / 2};
    return Fallback(all, dwFlags, centre);
}

HMONITOR WINAPI MonitorFromWindow(HWND hwnd, DWORD dwFlags)
{
    RECT r{};
    // A window without a rectangle has nothing to be near, so a nearest request falls back to the
    // primary monitor. Only MONITOR_DEFAULTTONULL still yields null.
    if (!GetWindowRect(hwnd, &r))
        return Fallback(Monitors(), dwFlags == MONITOR_DEFAULTTONULL ? MONITOR_DEFAULTTONULL : MONITOR_DEFAULTTOPRIMARY,
                        {0, 0});
    // A window with zero width or height has no area to intersect, so its top-left corner is used
    // instead.
    if (r.right <= r.left || r.bottom <= r.top)
        return MonitorFromPoint({r.left, r.top}, dwFlags);
    return MonitorFromRect(&r, dwFlags);
}

BOOL WINAPI GetMonitorInfoW(HMONITOR hMonitor, LPMONITORINFO lpmi)
{
    const auto all = Monitors();
    std::size_t index = 0;
    // cbSize must equal one of the two structure sizes exactly. Only the extended structure
    // receives a device name.
    if (!lpmi || !IndexOf(hMonitor, all, &index) ||
        (lpmi->cbSize != sizeof(MONITORINFO) && lpmi->cbSize != sizeof(MONITORINFOEXW))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto& m = all[index];
    lpmi->rcMonitor = m.monitor;
    lpmi->rcWork = m.work;
    lpmi->dwFlags = m.primary ? MONITORINFOF_PRIMARY : 0;
    if (lpmi->cbSize == sizeof(MONITORINFOEXW)) {
        auto* ex = reinterpret_cast<LPMONITORINFOEXW>(lpmi);
        // Device names count from one in list order, so index 0 becomes \\.\DISPLAY1.
        const std::wstring name = L"\\\\.\\DISPLAY" + std::to_wstring(index + 1);
        std::memcpy(ex->szDevice, name.c_str(), (name.size() + 1) * sizeof(wchar_t));
    }
    return TRUE;
}

// The DPI type is ignored: every type gives the monitor's one value, the same for x and y.
HRESULT WINAPI GetDpiForMonitor(HMONITOR hmonitor, MONITOR_DPI_TYPE /*dpiType*/, UINT* dpiX, UINT* dpiY)
{
    const auto all = Monitors();
    std::size_t index = 0;
    if (!dpiX || !dpiY || !IndexOf(hmonitor, all, &index))
        return E_INVALIDARG;
    *dpiX = all[index].dpi;
    *dpiY = all[index].dpi;
    return S_OK;
}

UINT WINAPI GetDpiForWindow(HWND hwnd)
{
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    UINT x = USER_DEFAULT_SCREEN_DPI;
    UINT y = USER_DEFAULT_SCREEN_DPI;
    // If the nearest monitor cannot be read, the default 96 DPI is the answer.
    if (FAILED(GetDpiForMonitor(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), MDT_EFFECTIVE_DPI, &x, &y)))
        return USER_DEFAULT_SCREEN_DPI;
    return x;
}

// The virtual screen is the rectangle around every monitor. A top-level window's default
// maximum tracking size is that plus its sizing frame on both sides, as on Windows.
int WINAPI GetSystemMetrics(int nIndex)
{
    const auto all = Monitors();
    RECT virtualScreen{};
    UINT systemDpi = USER_DEFAULT_SCREEN_DPI;
    // The virtual screen is the bounding box of every monitor; with no monitors it stays all zero.
    // The system DPI is the primary monitor's, or 96 when none is marked primary.
    for (std::size_t i = 0; i < all.size(); ++i) {
        const RECT& r = all[i].monitor;
        if (i == 0) {
            virtualScreen = r;
        } else {
            virtualScreen.left = std::min(virtualScreen.left, r.left);
            virtualScreen.top = std::min(virtualScreen.top, r.top);
            virtualScreen.right = std::max(virtualScreen.right, r.right);
            virtualScreen.bottom = std::max(virtualScreen.bottom, r.bottom);
        }
        if (all[i].primary)
            systemDpi = all[i].dpi;
    }
    constexpr int kSizingFrame = 8; // border and padding of a sizable frame, at 96 DPI
    // Example: at 144 DPI each frame is 12, so frames is 24, and a 3840-wide virtual screen gives
    // SM_CXMAXTRACK 3864.
    const int frames = 2 * MulDivDpi(kSizingFrame, systemDpi);
    switch (nIndex) {
    case SM_XVIRTUALSCREEN:
        return virtualScreen.left;
    case SM_YVIRTUALSCREEN:
        return virtualScreen.top;
    case SM_CXVIRTUALSCREEN:
        return virtualScreen.right - virtualScreen.left;
    case SM_CYVIRTUALSCREEN:
        return virtualScreen.bottom - virtualScreen.top;
    case SM_CXMAXTRACK:
        return virtualScreen.right - virtualScreen.left + frames;
    case SM_CYMAXTRACK:
        return virtualScreen.bottom - virtualScreen.top + frames;
    // Any metric not handled here answers 0.
    default:
        return 0;
    }
}

// The screen's device context: what it tells is the system DPI (the primary monitor's).
HDC WINAPI GetDC(HWND hWnd)
{
    // Only the screen's device context (a null window) can be had; a window's own DC is refused.
    if (hWnd) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    return ScreenDc();
}

int WINAPI ReleaseDC(HWND /*hWnd*/, HDC hDC)
{
    // Returns 1 only for the screen token and 0 for anything else.
    return hDC == ScreenDc() ? 1 : 0;
}

int WINAPI GetDeviceCaps(HDC hdc, int index)
{
    if (hdc != ScreenDc() || (index != LOGPIXELSX && index != LOGPIXELSY))
        return 0;
    const auto all = Monitors();
    for (const auto& m : all)
        if (m.primary)
            return static_cast<int>(m.dpi);
    // With no primary monitor the first monitor's DPI is used; with no monitors, 96.
    return all.empty() ? USER_DEFAULT_SCREEN_DPI : static_cast<int>(all.front().dpi);
}

BOOL WINAPI GetCursorPos(LPPOINT lpPoint)
{
    if (!lpPoint) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    {
        std::lock_guard lock(monitorMutex);
        if (describedCursor) {
            *lpPoint = *describedCursor;
            return TRUE;
        }
    }
    if (!brimvale::win32::EnsureQtApplication())
        return FALSE;
    const QPoint p = QCursor::pos();
    const QScreen* screen = QGuiApplication::screenAt(p);
    // QCursor::pos is in logical pixels. It is scaled by the ratio of the screen under it, or by 1
    // when it is off every screen; at ratio 2, (100, 50) becomes (200, 100).
    const double ratio = screen ? screen->devicePixelRatio() : 1.0;
    *lpPoint = {static_cast<LONG>(qRound(p.x() * ratio)), static_cast<LONG>(qRound(p.y() * ratio))};
    return TRUE;
}

} // extern "C"
