// The host's window base: DPI scaling, the window class's life, its message handling.
#include "tests/support/win32_rects.h"
#include "host/win32_window.h"
#include "platform/win32/machine.h"
#include "platform/win32/qtbridge.h"
#include "tests/support/test_support.h"

#include <windows.h>

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

using testsupport::ClientRect;
using testsupport::WindowRect;

// The class name Win32Window registers under; HostClassAtom looks it up to see whether the class
// exists at that moment.
constexpr wchar_t kHostClass[] = L"HOST_RUNNER_WIN32_WINDOW";

// Records every message that reaches HandleMessage, in order, so a test can see which messages
// arrived after the object was bound to its window.
class PlainWindow : public brimvale::Win32Window {
public:
    std::vector<UINT> handled;

protected:
    // Records the message and then forwards it, so the base class's handling is unchanged.
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept override
    {
        handled.push_back(message);
        return Win32Window::HandleMessage(window, message, wparam, lparam);
    }
};

// While the class is registered in the program's own module, GetClassInfoW gives a nonzero value,
// and 0 otherwise. Tests compare the value across windows to tell a new registration from the old
// one.
ATOM HostClassAtom()
{
    WNDCLASSW info{};
    return static_cast<ATOM>(GetClassInfoW(GetModuleHandleW(nullptr), kHostClass, &info));
}

class HostWindowTest : public ::testing::Test {
protected:
    // Clears the monitor layout a test may have set and runs pending deleteLater deletions, so the
    // Qt objects behind closed windows are gone before the next test.
    void TearDown() override
    {
        brimvale::win32::SetMonitorLayout({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(HostWindowTest, OriginAndSizeAreScaledByTheMonitorsDpiAndCut)
{
    struct Case {
        UINT dpi;
        unsigned int origin;
        unsigned int width;
        unsigned int height;
        RECT expected;
    };
    // Position and size are multiplied by dpi/96 and the fraction is dropped. At 120 the factor is
    // 1.25, so 10 gives 12.5 and then 12. At 144 it is 1.5, so 11 gives 16.5 then 16, 1023 gives
    // 1534 and 767 gives 1150.
    const Case cases[] = {
        {96, 10, 1024, 768, {10, 10, 10 + 1024, 10 + 768}},
        {120, 10, 1024, 768, {12, 12, 12 + 1280, 12 + 960}}, // 12.5 gives 12
        {144, 10, 1024, 768, {15, 15, 15 + 1536, 15 + 1152}},
        {144, 11, 1023, 767, {16, 16, 16 + 1534, 16 + 1150}}, // 16.5, 1534.5, 1150.5
    };
    for (const Case& c : cases) {
        // A single 3840 by 2400 monitor at the case's DPI is described before the window opens,
        // and each case makes a fresh window.
        brimvale::win32::SetMonitorLayout({{{0, 0, 3840, 2400}, {0, 0, 3840, 2360}, c.dpi, true}});
        PlainWindow window;
        ASSERT_TRUE(window.Open(L"", {c.origin, c.origin}, {c.width, c.height}));
        const RECT r = WindowRect(window.Handle());
        EXPECT_EQ(r.left, c.expected.left) << c.dpi;
        EXPECT_EQ(r.top, c.expected.top) << c.dpi;
        EXPECT_EQ(r.right - r.left, c.expected.right - c.expected.left) << c.dpi;
        EXPECT_EQ(r.bottom - r.top, c.expected.bottom - c.expected.top) << c.dpi;
    }
}

TEST_F(HostWindowTest, ClassIsRegisteredOnceAndGoesWithTheLastWindowObject)
{
    ASSERT_EQ(HostClassAtom(), 0);
    ATOM first = 0;
    {
        PlainWindow a;
        ASSERT_TRUE(a.Open(L"", {10, 10}, {300, 200}));
        first = HostClassAtom();
        ASSERT_NE(first, 0);

        WNDCLASSW info{};
        GetClassInfoW(nullptr, kHostClass, &info);
        EXPECT_EQ(info.style, 3u);
        EXPECT_NE(info.hIcon, nullptr); // the program's icon 101
        EXPECT_NE(info.hCursor, nullptr);
        // The background brush is null, so the class paints no background of its own.
        EXPECT_EQ(info.hbrBackground, nullptr);
        EXPECT_FALSE(brimvale::win32::FrameWidget(a.Handle())->windowIcon().isNull());
        {
            PlainWindow b;
            ASSERT_TRUE(b.Open(L"", {20, 20}, {300, 200}));
            EXPECT_EQ(HostClassAtom(), first);
        }
        EXPECT_EQ(HostClassAtom(), first); // a still lives
        // Closing destroys the window but not the object, and the class follows the object, so it
        // stays registered here.
        a.Close();
        EXPECT_EQ(HostClassAtom(), first);
    }
    EXPECT_EQ(HostClassAtom(), 0);
    {
        PlainWindow c;
        ASSERT_TRUE(c.Open(L"", {10, 10}, {300, 200}));
        EXPECT_NE(HostClassAtom(), 0);
        EXPECT_NE(HostClassAtom(), first); // registered anew
    }
    EXPECT_EQ(HostClassAtom(), 0);
}

TEST_F(HostWindowTest, MessagesBeforeTheObjectIsBoundGoToTheDefaultProcedure)
{
    PlainWindow window;
    ASSERT_TRUE(window.Open(L"", {10, 10}, {300, 200}));
    // Open has already sent messages by now, but only those sent after binding reach
    // HandleMessage.
    ASSERT_FALSE(window.handled.empty());
    EXPECT_EQ(window.handled.front(), static_cast<UINT>(WM_CREATE)); // WM_GETMINMAXINFO came first

    // A window that carries no object: the class's procedure answers as the default one.
    WNDCLASSW info{};
    ASSERT_TRUE(GetClassInfoW(nullptr, kHostClass, &info));
    WNDCLASSW plain{};
    plain.lpfnWndProc = DefWindowProcW;
    plain.lpszClassName = L"PLAIN_TEST_WINDOW";
    ASSERT_NE(RegisterClassW(&plain), 0);
    // A window of another class that carries no object, used to call the host's procedure
    // directly.
    HWND unbound = CreateWindowExW(0, L"PLAIN_TEST_WINDOW", L"", 0, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(unbound, nullptr);
    // With no object bound, the host procedure behaves as DefWindowProcW: WM_SETTEXT returns TRUE
    // and really sets the text, and WM_SIZE returns 0.
    EXPECT_EQ(info.lpfnWndProc(unbound, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"by default")), TRUE);
    wchar_t text[32];
    GetWindowTextW(unbound, text, 32);
    EXPECT_STREQ(text, L"by default");
    EXPECT_EQ(info.lpfnWndProc(unbound, WM_SIZE, 0, MAKELPARAM(1, 1)), 0);
    DestroyWindow(unbound);
    // UnregisterClassW only succeeds once no window of the class is left, which is why the helper
    // window is destroyed first; this lets later tests register the name again.
    EXPECT_TRUE(UnregisterClassW(L"PLAIN_TEST_WINDOW", nullptr));
}

TEST_F(HostWindowTest, DpiChangeMovesAndSizesToTheSuggestedRectangle)
{
    PlainWindow window;
    ASSERT_TRUE(window.Open(L"", {10, 10}, {400, 300}));
    RECT suggested{100, 120, 900, 720};
    // WM_DPICHANGED carries the new DPI in both halves of wParam and a suggested window rectangle
    // in lParam. The window takes that rectangle exactly, and the message returns 0.
    EXPECT_EQ(SendMessageW(window.Handle(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested)), 0);
    const RECT r = WindowRect(window.Handle());
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 120);
    EXPECT_EQ(r.right, 900);
    EXPECT_EQ(r.bottom, 720);
}

TEST_F(HostWindowTest, ContentFillsTheClientAreaAndTakesTheFocusOnActivation)
{
    PlainWindow window;
    ASSERT_TRUE(window.Open(L"", {10, 10}, {400, 300}));
    WNDCLASSW plain{};
    plain.lpfnWndProc = DefWindowProcW;
    plain.lpszClassName = L"CONTENT_TEST_WINDOW";
    ASSERT_NE(RegisterClassW(&plain), 0);
    // The content starts as a message-only window, so the checks below show that AttachContent
    // itself reparents it, sizes it to the client area and gives it the focus.
    HWND content = CreateWindowExW(0, L"CONTENT_TEST_WINDOW", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, HWND_MESSAGE,
                                   nullptr, nullptr, nullptr);
    window.AttachContent(content);
    EXPECT_EQ(GetParent(content), window.Handle());
    EXPECT_EQ(ClientRect(content).right, ClientRect(window.Handle()).right);
    EXPECT_EQ(ClientRect(content).bottom, ClientRect(window.Handle()).bottom);
    EXPECT_EQ(GetFocus(), content);

    // A resize carries the content along: its client area keeps matching the frame's and grows
    // past 600.
    MoveWindow(window.Handle(), 30, 40, 640, 480, TRUE);
    EXPECT_EQ(WindowRect(window.Handle()).right - WindowRect(window.Handle()).left, 640);
    EXPECT_EQ(ClientRect(content).right, ClientRect(window.Handle()).right);
    EXPECT_EQ(ClientRect(content).bottom, ClientRect(window.Handle()).bottom);
    EXPECT_GT(ClientRect(content).right, 600);

    SetFocus(window.Handle());
    EXPECT_EQ(GetFocus(), window.Handle());
    // Focus that was moved to the frame goes back to the content when the frame is activated.
    SendMessageW(window.Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(GetFocus(), content);
    // Closing destroys the content with its parent, which is what lets its class be unregistered.
    window.Close();
    EXPECT_TRUE(UnregisterClassW(L"CONTENT_TEST_WINDOW", nullptr));
}

TEST_F(HostWindowTest, ClosingEndsTheLoopWithZero)
{
    PlainWindow window;
    ASSERT_TRUE(window.Open(L"", {10, 10}, {400, 300}));
    window.SetQuitWhenClosed(true);
    PostMessageW(window.Handle(), WM_CLOSE, 0, 0);
    MSG msg;
    int dispatched = 0;
    BOOL got;
    // GetMessageW returns 0 for WM_QUIT and -1 on error; the loop ends on either, and got tells
    // which one happened.
    while ((got = GetMessageW(&msg, nullptr, 0, 0)) > 0) {
        DispatchMessageW(&msg);
        ++dispatched;
    }
    EXPECT_EQ(got, FALSE);
    EXPECT_EQ(msg.wParam, 0u);
    // Only WM_CLOSE is dispatched: closing ends the loop with a quit message carrying exit code 0,
    // and the window's handle is cleared.
    EXPECT_EQ(dispatched, 1);
    EXPECT_EQ(window.Handle(), nullptr);
}

} // namespace
