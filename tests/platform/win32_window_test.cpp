// Windows of the Windows layer: classes, creation and destruction, the message queue, the
// messages Qt events become, placement, monitors, focus, text, subclasses and hooks.
#include "tests/support/win32_rects.h"
#include "platform/win32/machine.h"
#include "platform/win32/qtbridge.h"
#include "tests/support/test_support.h"

#include <commctrl.h>
#include <shellscalingapi.h>
#include <windows.h>

#include <QApplication>
#include <QFontDatabase>
#include <QMenuBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

// RECT is the API's own type: its comparison and printing live beside it.
inline bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// googletest calls this to print a RECT in failure messages as its four edges instead of raw
// bytes.
inline void PrintTo(const RECT& r, std::ostream* os)
{
    *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

using testsupport::ClientRect;
using testsupport::WindowRect;

// Every test window belongs to this class. SetUp registers it and TearDown unregisters it, so each
// test starts with no windows of it.
constexpr wchar_t kClass[] = L"LAYER_TEST_WINDOW";

// One message as the window procedure received it; entries are kept in call order.
struct Logged {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Every message sent to every window of the class, appended by RecordingProc. Tests clear it just
// before the step they check and filter it by window with Messages and Last.
std::vector<Logged> g_log;
// An optional answer set by each test. When it returns a value, that value becomes the message's
// result and DefWindowProcW is skipped; nullopt falls through to default handling.
std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> g_answer;
// The lpCreateParams seen in WM_NCCREATE, used to show that CreateWindowExW's last argument
// reaches the procedure.
void* g_createParam = nullptr;

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Logging comes before the answer, so messages that are refused or answered are still
    // recorded.
    g_log.push_back({window, message, wParam, lParam});
    if (message == WM_NCCREATE)
        g_createParam = reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams;
    if (g_answer)
        if (const auto result = g_answer(window, message, wParam, lParam))
            return *result;
    return DefWindowProcW(window, message, wParam, lParam);
}

// Qt deletes widgets later through DeferredDelete events. Sending the pending ones makes deleted
// widgets actually go, so QPointer checks and the next test see them gone.
void FlushDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Registers the recording class for each test and remembers the handles it made. TearDown undoes
// the shared state (class, monitor layout, cursor position, queued messages and pending deletions)
// so that no test affects the next.
class Win32WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_log.clear();
        // Reset before registering, so that no answer left by a previous test runs during this
        // one.
        g_answer = {};
        g_createParam = nullptr;
        WNDCLASSW wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kClass;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // A class left over from an earlier test would make this fail with
        // ERROR_CLASS_ALREADY_EXISTS.
        ASSERT_NE(RegisterClassW(&wc), 0);
    }

    void TearDown() override
    {
        // Cleared first because a failed ASSERT can return from a test while its answer still
        // refers to that test's locals. Destruction below then goes through default handling.
        g_answer = {};
        // Only live handles are destroyed: tests destroy some windows themselves, and IsWindow
        // rejects stale handles.
        for (HWND h : made_)
            if (IsWindow(h))
                DestroyWindow(h);
        // Unregistering fails while any window of the class exists, so this also checks that the
        // loop above left none.
        EXPECT_TRUE(UnregisterClassW(kClass, GetModuleHandleW(nullptr)));
        // Resets the monitor layout and cursor position that some tests set.
        brimvale::win32::SetMonitorLayout({});
        brimvale::win32::SetCursorPosition(std::nullopt);
        MSG m;
        // Drains the queue so that posted or quit messages from one test never reach the next
        // test's loop.
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        }
        FlushDeletions();
    }

    // Takes the rectangle as edges, while CreateWindowExW wants position and size, so {10, 20,
    // 310, 220} becomes x 10, y 20, 300 wide and 200 high. Only windows actually created are
    // remembered for TearDown.
    HWND Make(DWORD style = WS_OVERLAPPEDWINDOW, HWND parent = nullptr, RECT r = {10, 20, 310, 220},
              void* param = nullptr)
    {
        HWND h = CreateWindowExW(0, kClass, L"title", style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                                 nullptr, GetModuleHandleW(nullptr), param);
        if (h)
            made_.push_back(h);
        return h;
    }

    // The message numbers this window received, in order, taken from the global log.
    static std::vector<UINT> Messages(HWND h)
    {
        std::vector<UINT> out;
        for (const auto& l : g_log)
            if (l.window == h)
                out.push_back(l.message);
        return out;
    }

    // Searches from the end, so the result is the newest message of that kind for the window, or
    // nullopt if there is none.
    static std::optional<Logged> Last(HWND h, UINT message)
    {
        for (auto it = g_log.rbegin(); it != g_log.rend(); ++it)
            if (it->window == h && it->message == message)
                return *it;
        return std::nullopt;
    }

    std::vector<HWND> made_;
};

TEST_F(Win32WindowTest, CreationSendsWhatWindowsSendsInOrder)
{
    int marker = 0;
    HWND h = Make(WS_OVERLAPPEDWINDOW, nullptr, {10, 20, 310, 220}, &marker);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(g_createParam, &marker);
    // The sizing limits are asked for before non-client creation, then creation, then the first
    // size and move. No show message appears because WS_VISIBLE is absent.
    EXPECT_EQ(Messages(h), (std::vector<UINT>{WM_GETMINMAXINFO, WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}));
    ASSERT_TRUE(Last(h, WM_SIZE));
    // WM_SIZE carries the client width in the low word and the height in the high word: 300 and
    // 200, taken from the rectangle's edges.
    EXPECT_EQ(Last(h, WM_SIZE)->lParam, MAKELPARAM(300, 200));
    EXPECT_FALSE(IsWindowVisible(h));
    EXPECT_EQ(WindowRect(h), (RECT{10, 20, 310, 220}));
    EXPECT_EQ(ClientRect(h), (RECT{0, 0, 300, 200}));

    g_log.clear();
    // ShowWindow returns whether the window was visible before, so a first show gives FALSE.
    EXPECT_FALSE(ShowWindow(h, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(h));
    ASSERT_FALSE(Messages(h).empty());
    EXPECT_EQ(Messages(h).front(), static_cast<UINT>(WM_SHOWWINDOW));
    EXPECT_TRUE(brimvale::win32::FrameWidget(h)->isVisible());

    wchar_t name[64];
    EXPECT_EQ(GetClassNameW(h, name, 64), static_cast<int>(std::wcslen(kClass)));
    EXPECT_STREQ(name, kClass);
}

TEST_F(Win32WindowTest, RefusedCreationLeavesNoWindow)
{
    // Answering FALSE to WM_NCCREATE refuses creation. The window still receives WM_NCDESTROY, and
    // its handle is dead by the time CreateWindowExW returns null.
    g_answer = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_NCCREATE)
            return FALSE;
        return std::nullopt;
    };
    EXPECT_EQ(Make(), nullptr);
    ASSERT_FALSE(g_log.empty());
    EXPECT_EQ(g_log.back().message, static_cast<UINT>(WM_NCDESTROY));
    EXPECT_FALSE(IsWindow(g_log.back().window));

    g_log.clear();
    // Returning -1 from WM_CREATE refuses creation after the non-client part exists, so WM_DESTROY
    // arrives as well. Despite WS_VISIBLE, no show message is logged first.
    g_answer = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_CREATE)
            return -1;
        return std::nullopt;
    };
    EXPECT_EQ(Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE), nullptr);
    ASSERT_FALSE(g_log.empty());
    // The first logged message carries the handle the refused window had.
    const HWND gone = g_log.front().window;
    EXPECT_EQ(Messages(gone), (std::vector<UINT>{WM_GETMINMAXINFO, WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_FALSE(IsWindow(gone));
}

TEST_F(Win32WindowTest, DestroyingGoesParentFirstThenChildrenAndHandlesStayInvalid)
{
    HWND parent = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND child = Make(WS_CHILD | WS_VISIBLE, parent, {0, 0, 50, 50});
    ASSERT_TRUE(parent && child);
    EXPECT_EQ(GetParent(child), parent);
    EXPECT_EQ(GetAncestor(child, GA_ROOT), parent);
    // Posted now and looked for after destruction, to show that messages queued for a destroyed
    // window are dropped.
    ASSERT_TRUE(PostMessageW(parent, WM_APP, 0, 0));
    g_log.clear();

    EXPECT_TRUE(DestroyWindow(parent));
    std::vector<std::pair<HWND, UINT>> order;
    for (const auto& l : g_log)
        if (l.message == WM_DESTROY || l.message == WM_NCDESTROY)
            order.emplace_back(l.window, l.message);
    // WM_DESTROY goes parent first, then child, while WM_NCDESTROY goes child first, so the
    // parent's non-client stage ends after its children's.
    EXPECT_EQ(order, (std::vector<std::pair<HWND, UINT>>{
                         {parent, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}, {parent, WM_NCDESTROY}}));
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(child));

    // A stale handle is refused, never mistaken for a new window.
    RECT r;
    SetLastError(0);
    EXPECT_FALSE(GetWindowRect(parent, &r));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_FALSE(PostMessageW(parent, WM_APP, 0, 0));
    EXPECT_EQ(SendMessageW(child, WM_GETTEXTLENGTH, 0, 0), 0);
    // A new window must not reuse the dead handles; otherwise a stale handle would reach it.
    HWND next = Make();
    EXPECT_NE(next, parent);
    EXPECT_NE(next, child);

    // What was posted to it went with it.
    MSG m;
    EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_APP, WM_APP, PM_REMOVE));
    FlushDeletions();
}

TEST_F(Win32WindowTest, CloseButtonSendsWmCloseAndOnlyTheDefaultProcedureDestroys)
{
    HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // QPointer clears itself when its widget is deleted, which the last check relies on.
    QPointer<QWidget> frame = brimvale::win32::FrameWidget(h);
    ASSERT_TRUE(frame);

    g_answer = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Answering WM_CLOSE with 0 skips DefWindowProcW, so the window survives the close
        // request.
        if (m == WM_CLOSE)
            return 0; // refused
        return std::nullopt;
    };
    // Closing the Qt frame becomes WM_CLOSE to the procedure instead of closing the widget
    // directly.
    frame->close();
    EXPECT_TRUE(Last(h, WM_CLOSE));
    EXPECT_TRUE(IsWindow(h));
    EXPECT_TRUE(frame->isVisible());

    g_answer = {};
    // With no answer, WM_CLOSE reaches DefWindowProcW, which destroys the window before close
    // returns.
    frame->close();
    EXPECT_FALSE(IsWindow(h));
    // Qt deletes the widget later, so pending deletions are flushed before the check.
    FlushDeletions();
    EXPECT_FALSE(frame); // the widget went too
}

TEST_F(Win32WindowTest, ClassRegistryRefusesWhatWindowsRefuses)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = kClass;
    SetLastError(0);
    // SetUp already registered kClass, so a second registration fails.
    EXPECT_EQ(RegisterClassW(&wc), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));

    HWND h = Make();
    // The class cannot be unregistered while a window of it exists.
    EXPECT_FALSE(UnregisterClassW(kClass, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
    // Destroyed here so that TearDown's UnregisterClassW can succeed.
    DestroyWindow(h);

    EXPECT_FALSE(UnregisterClassW(L"NO_SUCH_CLASS", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
    EXPECT_EQ(CreateWindowExW(0, L"NO_SUCH_CLASS", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
    // A child style with no parent is refused.
    EXPECT_EQ(Make(WS_CHILD), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TLW_WITH_WSCHILD));

    WNDCLASSW info{};
    EXPECT_TRUE(GetClassInfoW(nullptr, L"layer_test_window", &info)); // names ignore case
    EXPECT_EQ(info.lpfnWndProc, &RecordingProc);
    FlushDeletions();
}

TEST_F(Win32WindowTest, QueueKeepsOrderAndQuitComesLast)
{
    HWND h = Make();
    g_log.clear();
    // The quit posted between the messages is held back: every other queued message is returned
    // first, even one posted after it, and WM_QUIT comes only when nothing else is queued.
    ASSERT_TRUE(PostMessageW(h, WM_APP + 1, 1, 0));
    ASSERT_TRUE(PostMessageW(h, WM_APP + 2, 2, 0));
    PostQuitMessage(3);
    ASSERT_TRUE(PostMessageW(h, WM_APP + 3, 3, 0));

    std::vector<UINT> seen;
    MSG m;
    BOOL got;
    // GetMessageW returns 0 for WM_QUIT and -1 on error, so testing > 0 ends the loop in both
    // cases.
    while ((got = GetMessageW(&m, nullptr, 0, 0)) > 0) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
        seen.push_back(m.message);
    }
    EXPECT_EQ(got, FALSE);
    EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
    // The exit code given to PostQuitMessage arrives in wParam.
    EXPECT_EQ(m.wParam, 3u);
    EXPECT_EQ(seen, (std::vector<UINT>{WM_APP + 1, WM_APP + 2, WM_APP + 3}));
    EXPECT_EQ(Messages(h), seen); // dispatched to the window procedure

    g_answer = [](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_APP)
            return static_cast<LRESULT>(w * 2);
        return std::nullopt;
    };
    // SendMessageW calls the procedure directly and returns its answer, 21 * 2.
    EXPECT_EQ(SendMessageW(h, WM_APP, 21, 0), 42);
    // A handle that names no window makes GetMessageW fail with -1 instead of waiting.
    EXPECT_EQ(GetMessageW(&m, reinterpret_cast<HWND>(0x7), 0, 0), -1); // not a window
}

TEST_F(Win32WindowTest, PostingFromAnotherThreadWakesTheWaitingLoop)
{
    const DWORD thread = GetCurrentThreadId();
    MSG m;
    // Peeking creates this thread's message queue, which PostThreadMessageW needs before the other
    // thread posts to it.
    PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE); // the thread's queue exists
    // Posts after a delay so that the main thread is already waiting in GetMessageW when the
    // message arrives.
    std::thread poster([thread] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        PostThreadMessageW(thread, WM_APP + 7, 7, 0);
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(GetMessageW(&m, nullptr, 0, 0));
    poster.join();
    EXPECT_EQ(m.message, static_cast<UINT>(WM_APP + 7));
    // A thread message belongs to no window.
    EXPECT_EQ(m.hwnd, nullptr);
    // The time bound shows that the post itself woke the waiting loop.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(Win32WindowTest, ResizeActivationAndFontChangesBecomeMessages)
{
    HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    QWidget* frame = brimvale::win32::FrameWidget(h);
    testsupport::spin(20);
    g_log.clear();

    // Resizing the Qt frame directly is reported to the procedure as WM_SIZE with the new client
    // size.
    frame->resize(400, 300);
    ASSERT_TRUE(Last(h, WM_SIZE));
    EXPECT_EQ(Last(h, WM_SIZE)->lParam, MAKELPARAM(400, 300));
    EXPECT_EQ(ClientRect(h), (RECT{0, 0, 400, 300}));

    HWND other = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    testsupport::spin(20);
    // Activating the other window first makes h's later activation a real change, so both windows
    // get WM_ACTIVATE.
    brimvale::win32::FrameWidget(other)->activateWindow();
    testsupport::spin(50);
    g_log.clear();
    frame->activateWindow();
    testsupport::spin(50);
    ASSERT_TRUE(Last(h, WM_ACTIVATE));
    EXPECT_EQ(LOWORD(Last(h, WM_ACTIVATE)->wParam), WA_ACTIVE);
    ASSERT_TRUE(Last(other, WM_ACTIVATE));
    EXPECT_EQ(LOWORD(Last(other, WM_ACTIVATE)->wParam), WA_INACTIVE);
    EXPECT_EQ(GetActiveWindow(), h);

    g_log.clear();
    // Adding and then removing an application font changes the font set, which reaches both
    // top-level windows as WM_FONTCHANGE.
    const int font = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"));
    ASSERT_GE(font, 0);
    QFontDatabase::removeApplicationFont(font);
    EXPECT_TRUE(Last(h, WM_FONTCHANGE));
    EXPECT_TRUE(Last(other, WM_FONTCHANGE));
}

TEST_F(Win32WindowTest, ChildWindowsFollowParentAndPlacement)
{
    HWND parent = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // With HWND_MESSAGE as parent the window is message-only: even with WS_VISIBLE it is not
    // visible until it gets a real parent.
    HWND child = Make(WS_CHILD | WS_VISIBLE, HWND_MESSAGE, {0, 0, 40, 30});
    ASSERT_TRUE(parent && child);
    EXPECT_FALSE(IsWindowVisible(child)); // waits for a parent

    // SetParent returns the previous parent.
    EXPECT_EQ(SetParent(child, parent), HWND_MESSAGE);
    EXPECT_TRUE(IsWindowVisible(child));
    g_log.clear();
    EXPECT_TRUE(MoveWindow(child, 5, 6, 200, 100, TRUE));
    ASSERT_TRUE(Last(child, WM_SIZE));
    EXPECT_EQ(Last(child, WM_SIZE)->lParam, MAKELPARAM(200, 100));
    EXPECT_EQ(ClientRect(child), (RECT{0, 0, 200, 100}));
    POINT origin{0, 0};
    ClientToScreen(parent, &origin);
    // A child's window rectangle is in screen coordinates: the parent's client origin plus the
    // position 5, 6, with a size of 200 by 100.
    EXPECT_EQ(WindowRect(child), (RECT{origin.x + 5, origin.y + 6, origin.x + 205, origin.y + 106}));
    // Reparenting also moves the child's Qt client widget under the parent's client widget.
    EXPECT_EQ(brimvale::win32::ClientWidget(child)->parentWidget(), brimvale::win32::ClientWidget(parent));

    // A menu bar sits outside the client area, as Windows draws menus.
    const RECT before = ClientRect(parent);
    g_log.clear();
    auto* menuBar = new QMenuBar;
    menuBar->addMenu(QStringLiteral("&Fichier"));
    // After the menu bar is set, the client area loses height only, and the procedure learns of it
    // through WM_SIZE.
    ASSERT_TRUE(brimvale::win32::SetWindowMenuBar(parent, menuBar));
    const RECT after = ClientRect(parent);
    EXPECT_EQ(after.right, before.right);
    EXPECT_LT(after.bottom, before.bottom);
    ASSERT_TRUE(Last(parent, WM_SIZE));
    EXPECT_EQ(Last(parent, WM_SIZE)->lParam, MAKELPARAM(after.right, after.bottom));
    // A child window cannot take a menu bar.
    EXPECT_FALSE(brimvale::win32::SetWindowMenuBar(child, nullptr));
}

TEST_F(Win32WindowTest, FocusFollowsSetFocus)
{
    HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND child = Make(WS_CHILD | WS_VISIBLE, h, {0, 0, 40, 30});
    testsupport::spin(20);
    SetFocus(h);
    EXPECT_EQ(GetFocus(), h);
    // SetFocus returns the window that had the focus before.
    EXPECT_EQ(SetFocus(child), h);
    EXPECT_EQ(GetFocus(), child);
    DestroyWindow(child);
    // Destroying the focused window moves the focus away from its handle.
    EXPECT_NE(GetFocus(), child);
    FlushDeletions();
}

// As on Windows, placing a child where it already is and at its size redraws nothing (the
// host does so once its window is ready; a repaint then would wait for the display).
TEST_F(Win32WindowTest, AChildPlacedWhereItIsIsNotRedrawn)
{
    HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND child = Make(WS_CHILD | WS_VISIBLE, h, {0, 0, 40, 30});
    QWidget* widget = brimvale::win32::ClientWidget(child);
    ASSERT_NE(widget, nullptr);
    testsupport::spin(20);
    testsupport::EventCounter paints{QEvent::Paint};
    paints.watch(widget);
    // These are the same position and size the child already has.
    ASSERT_TRUE(SetWindowPos(child, nullptr, 0, 0, 40, 30, SWP_NOZORDER));
    testsupport::spin(20);
    EXPECT_EQ(paints.count, 0);
    ASSERT_TRUE(SetWindowPos(child, nullptr, 0, 0, 60, 30, SWP_NOZORDER));
    // A real size change must repaint. The test waits for the paint rather than spinning a fixed
    // time, because the paint may come later.
    EXPECT_TRUE(testsupport::waitUntil([&] { return paints.count > 0; }));
    widget->removeEventFilter(&paints);
    DestroyWindow(h);
    FlushDeletions();
}

TEST_F(Win32WindowTest, MonitorsFromTheDescribedLayout)
{
    // Each entry gives the monitor rectangle, the work area, the DPI and whether the monitor is
    // primary. The second monitor sits to the right of the first and is taller.
    brimvale::win32::SetMonitorLayout({
        {{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 96, true},
        {{1920, 0, 4480, 1440}, {1920, 0, 4480, 1400}, 144, false},
    });
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    HMONITOR second = MonitorFromPoint({2000, 10}, MONITOR_DEFAULTTONULL);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(GetMonitorInfoW(second, &mi));
    EXPECT_EQ(mi.rcWork, (RECT{1920, 0, 4480, 1400}));
    // The flags are 0 because the second monitor is not the primary one.
    EXPECT_EQ(mi.dwFlags, 0u);
    UINT x = 0, y = 0;
    EXPECT_EQ(GetDpiForMonitor(second, MDT_EFFECTIVE_DPI, &x, &y), S_OK);
    EXPECT_EQ(x, 144u);

    EXPECT_EQ(MonitorFromPoint({9000, 10}, MONITOR_DEFAULTTONULL), nullptr);
    // A point to the right of every monitor gives null with DEFAULTTONULL, but the nearest monitor
    // with DEFAULTTONEAREST.
    EXPECT_EQ(MonitorFromPoint({9000, 10}, MONITOR_DEFAULTTONEAREST), second);
    // A point above and to the left of everything falls back to the primary monitor.
    HMONITOR primary = MonitorFromPoint({-50, -50}, MONITOR_DEFAULTTOPRIMARY);
    ASSERT_TRUE(GetMonitorInfoW(primary, &mi));
    EXPECT_EQ(mi.dwFlags, static_cast<DWORD>(MONITORINFOF_PRIMARY));
    EXPECT_EQ(mi.rcMonitor, (RECT{0, 0, 1920, 1080}));

    HWND h = Make(WS_OVERLAPPEDWINDOW, nullptr, {2000, 100, 2600, 500});
    EXPECT_EQ(MonitorFromWindow(h, MONITOR_DEFAULTTONEAREST), second);
    EXPECT_EQ(GetDpiForWindow(h), 144u);

    // A cbSize smaller than MONITORINFO is refused.
    mi.cbSize = 3;
    EXPECT_FALSE(GetMonitorInfoW(second, &mi));
    EXPECT_NE(GetDpiForMonitor(reinterpret_cast<HMONITOR>(99), MDT_EFFECTIVE_DPI, &x, &y), S_OK);

    // The virtual screen holds both; the screen's device context has the primary's DPI.
    EXPECT_EQ(GetSystemMetrics(SM_XVIRTUALSCREEN), 0);
    // The virtual screen spans from x 0 to 4480, and down to the taller monitor's bottom at 1440.
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 4480);
    EXPECT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), 1440);
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    // The screen's device context reports the primary's 96, not the second monitor's 144.
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
    // ReleaseDC returns 1 when it released the context.
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);

    // From here on GetCursorPos reports this position.
    brimvale::win32::SetCursorPosition(POINT{2100, 300});
    POINT p{};
    EXPECT_TRUE(GetCursorPos(&p));
    EXPECT_EQ(p.x, 2100);
    EXPECT_EQ(p.y, 300);
}

// A size from outside cannot make a window (and the backing store behind it) far larger than
// any screen: as on Windows, a top-level window is at most the virtual screen with its sizing
// frame unless it asks for more, and its minimum wins over its maximum; a minimum is never
// more than the virtual screen with its frame (three screens a side took seconds and
// hundreds of megabytes).
TEST_F(Win32WindowTest, TopLevelSizesStayWithinTheTrackingLimits)
{
    // With one monitor of 1280 by 1024, the largest tracking size is 16 more on each axis: 1296 by
    // 1040.
    brimvale::win32::SetMonitorLayout({{{0, 0, 1280, 1024}, {0, 0, 1280, 984}, 96, true}});
    ASSERT_EQ(GetSystemMetrics(SM_CXMAXTRACK), 1296);
    ASSERT_EQ(GetSystemMetrics(SM_CYMAXTRACK), 1040);
    // Each case gives the minimum and maximum the procedure writes into MINMAXINFO, the size
    // requested, and the outer size expected.
    const struct {
        const char* name;
        std::optional<POINT> minimum;
        std::optional<POINT> maximum;
        SIZE request;
        SIZE expected;
    } cases[] = {
        {"a huge size: the virtual screen with the frame", {}, {}, {100000, 100000}, {1296, 1040}},
        {"one huge side", {}, {}, {640, 32767}, {640, 1040}},
        {"an ordinary size stays", {}, {}, {300, 200}, {300, 200}},
        {"a window that asks for more gets it", {}, POINT{4000, 3000}, {100000, 100000}, {4000, 3000}},
        {"its minimum wins over its maximum", POINT{1200, 1000}, POINT{1000, 800}, {200, 100}, {1200, 1000}},
        {"a minimum of three screens is cut to one", POINT{3 * 1280, 3 * 1024}, {}, {200, 100}, {1296, 1040}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<POINT> offered;
        // Captures c and offered by reference, and is reset at the end of the loop so it never
        // runs with a later case. offered records the maximum the layer proposes before any
        // change, which must be 1296 by 1040 in every case.
        g_answer = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
            if (message != WM_GETMINMAXINFO)
                return std::nullopt;
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            offered = info->ptMaxTrackSize;
            if (c.minimum)
                info->ptMinTrackSize = *c.minimum;
            if (c.maximum)
                info->ptMaxTrackSize = *c.maximum;
            return 0;
        };
        // Made at the size, then sized again to it, each drawn.
        HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {0, 0, c.request.cx, c.request.cy});
        ASSERT_NE(h, nullptr);
        testsupport::spin(20);
        RECT r = WindowRect(h);
        EXPECT_EQ(r.right - r.left, c.expected.cx);
        EXPECT_EQ(r.bottom - r.top, c.expected.cy);
        // Shrinking first makes the next call a real size change, so the limits are shown to apply
        // on resize too, not only at creation.
        ASSERT_TRUE(SetWindowPos(h, nullptr, 0, 0, 50, 50, SWP_NOMOVE | SWP_NOZORDER));
        ASSERT_TRUE(SetWindowPos(h, nullptr, 0, 0, c.request.cx, c.request.cy, SWP_NOMOVE | SWP_NOZORDER));
        testsupport::spin(20);
        r = WindowRect(h);
        EXPECT_EQ(r.right - r.left, c.expected.cx);
        EXPECT_EQ(r.bottom - r.top, c.expected.cy);
        ASSERT_TRUE(offered);
        EXPECT_EQ(offered->x, 1296);
        EXPECT_EQ(offered->y, 1040);
        // Destroyed within the loop so that each case's window is gone before the next answer is
        // set.
        DestroyWindow(h);
        g_answer = {};
    }
}

TEST_F(Win32WindowTest, TextGoesThroughTheWindowProcedure)
{
    HWND h = Make();
    g_log.clear();
    // Setting the text goes through WM_SETTEXT, and the frame widget's title follows it.
    EXPECT_TRUE(SetWindowTextW(h, L"Calculette"));
    EXPECT_TRUE(Last(h, WM_SETTEXT));
    EXPECT_EQ(brimvale::win32::FrameWidget(h)->windowTitle(), QStringLiteral("Calculette"));
    wchar_t text[5];
    // The buffer holds 5 characters including the zero, so 4 are copied and the count excludes the
    // zero; the full length stays 10.
    EXPECT_EQ(GetWindowTextW(h, text, 5), 4);
    EXPECT_STREQ(text, L"Calc");
    EXPECT_EQ(GetWindowTextLengthW(h), 10);
    // FindWindowW matches both the class and the exact title.
    EXPECT_EQ(FindWindowW(kClass, L"Calculette"), h);

    int value = 0;
    // A property holds a pointer, which Get returns unchanged; RemovePropW returns it and deletes
    // the entry.
    EXPECT_TRUE(SetPropW(h, L"state", &value));
    EXPECT_EQ(GetPropW(h, L"state"), &value);
    EXPECT_EQ(RemovePropW(h, L"state"), &value);
    EXPECT_EQ(GetPropW(h, L"state"), nullptr);

    // Returns the previous value, which is 0 for a new window.
    EXPECT_EQ(SetWindowLongPtrW(h, GWLP_USERDATA, 77), 0);
    EXPECT_EQ(GetWindowLongPtrW(h, GWLP_USERDATA), 77);
}

// The order in which the subclass procedures handled WM_APP.
std::vector<int> g_chain;

LRESULT CALLBACK FirstSubclass(HWND h, UINT m, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR)
{
    if (m == WM_APP)
        g_chain.push_back(1);
    // DefSubclassProc passes the message to the next older subclass, and after the last one to the
    // window procedure.
    return DefSubclassProc(h, m, w, l);
}

// ref is the data given to SetWindowSubclass; when it is 1, this procedure answers WM_APP itself.
LRESULT CALLBACK SecondSubclass(HWND h, UINT m, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR ref)
{
    if (m == WM_APP) {
        g_chain.push_back(2);
        if (ref == 1)
            return 5; // answered here: nothing further runs
    }
    return DefSubclassProc(h, m, w, l);
}

TEST_F(Win32WindowTest, SubclassesRunNewestFirstDownToTheWindowProcedure)
{
    HWND h = Make();
    g_chain.clear();
    // Subclasses are told apart by their procedure and id.
    ASSERT_TRUE(SetWindowSubclass(h, FirstSubclass, 1, 0));
    ASSERT_TRUE(SetWindowSubclass(h, SecondSubclass, 2, 0));
    g_log.clear();
    SendMessageW(h, WM_APP, 0, 0);
    EXPECT_EQ(g_chain, (std::vector<int>{2, 1}));
    EXPECT_TRUE(Last(h, WM_APP));

    g_chain.clear();
    g_log.clear();
    // The same procedure and id replace the reference data rather than adding a second entry,
    // which is why 2 is logged only once.
    ASSERT_TRUE(SetWindowSubclass(h, SecondSubclass, 2, 1));
    EXPECT_EQ(SendMessageW(h, WM_APP, 0, 0), 5);
    EXPECT_EQ(g_chain, (std::vector<int>{2}));
    // SecondSubclass answered WM_APP itself, so RecordingProc never saw it.
    EXPECT_FALSE(Last(h, WM_APP));

    // Only FirstSubclass remains after this.
    ASSERT_TRUE(RemoveWindowSubclass(h, SecondSubclass, 2));
    g_chain.clear();
    SendMessageW(h, WM_APP, 0, 0);
    EXPECT_EQ(g_chain, (std::vector<int>{1}));
}

// Kept global so that CreationHook can pass calls on with CallNextHookEx.
HHOOK g_hook = nullptr;
std::vector<std::wstring> g_hookedClasses;

// Records the class of each window about to be created. A window titled "refuse" is refused by
// returning nonzero; any other one is moved to 111, 222 by editing the CREATESTRUCTW before
// creation uses it.
LRESULT CALLBACK CreationHook(int code, WPARAM w, LPARAM l)
{
    if (code == HCBT_CREATEWND) {
        auto* cbt = reinterpret_cast<CBT_CREATEWNDW*>(l);
        g_hookedClasses.emplace_back(cbt->lpcs->lpszClass);
        if (std::wstring(cbt->lpcs->lpszName) == L"refuse")
            return 1;
        cbt->lpcs->x = 111; // the hook may place the window
        cbt->lpcs->y = 222;
    }
    return CallNextHookEx(g_hook, code, w, l);
}

TEST_F(Win32WindowTest, CreationHookSeesAndPlacesNewWindows)
{
    // Installed for this thread only.
    g_hook = SetWindowsHookExW(WH_CBT, CreationHook, nullptr, GetCurrentThreadId());
    ASSERT_NE(g_hook, nullptr);
    g_hookedClasses.clear();
    HWND h = Make();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(WindowRect(h).left, 111);
    EXPECT_EQ(WindowRect(h).top, 222);
    // Exactly one creation was seen, the one made by Make.
    EXPECT_EQ(g_hookedClasses, std::vector<std::wstring>{kClass});
    // The hook refuses it, so the call returns null and Make's list never holds it.
    EXPECT_EQ(CreateWindowExW(0, kClass, L"refuse", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_TRUE(UnhookWindowsHookEx(g_hook));
    // A second unhook of the same handle fails.
    EXPECT_FALSE(UnhookWindowsHookEx(g_hook));
    g_hook = nullptr;
}

} // namespace
