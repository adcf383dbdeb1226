// The window-control plugin: the main window centred where the cursor is when it is made, and
// the application's requests through the desktop window shell and the private message.
#include "host/win32_window.h"
#include "host/window_control/window_control.h"
#include "platform/plugins/window_control/desktop_window_shell.h"
#include "platform/win32/machine.h"
#include "tests/plugins/plugin_fixture.h"
#include "tests/support/test_support.h"

#include <windows.h>

#include <QStringList>
#include <cstring>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// ExpectFreed really checks only when the build defines __SANITIZE_ADDRESS__. Otherwise it accepts
// any block.
#define BRIMVALE_CAN_SEE_FREES 1
#else
#define BRIMVALE_CAN_SEE_FREES 0
#endif

namespace {

using brimvale::DesktopWindowShell;
using brimvale::win32::MonitorDescription;
using plugintest::HostWindowTest;
using plugintest::WindowRect;

// Rectangles are compared as text, "left,top widthxheight", so a failed expectation prints
// something readable. For example, {448, 136, 1472, 904} becomes "448,136 1024x768".
std::string Text(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
           std::to_string(r.bottom - r.top);
}

POINT MinTrackSize(HWND window)
{
    MINMAXINFO info{};
    // The structure starts zeroed, so a minimum the window does not set reads as 0.
    SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    return info.ptMinTrackSize;
}

std::wstring Title(HWND window)
{
    wchar_t buffer[256] = {};
    // Reads at most 255 characters plus the terminator. GetWindowTextW always terminates the
    // buffer.
    GetWindowTextW(window, buffer, 256);
    return buffer;
}

// A freed block stays poisoned while the address sanitizer holds it in quarantine.
void ExpectFreed(const void* block, bool freed)
{
#if BRIMVALE_CAN_SEE_FREES
    // Under the address sanitizer, a block released by the host is still poisoned, while a block
    // it left alone is not.
    EXPECT_EQ(__asan_address_is_poisoned(block) != 0, freed);
#else
    (void)block;
    (void)freed;
#endif
}

// SetUp does not open the host, because several tests first set a monitor layout or cursor
// position. TearDown undoes every override a test may have set: the host lookup, the missing
// system functions and the log sink.
class WindowControlTest : public HostWindowTest {
protected:
    void SetUp() override { DesktopWindowShell::setHostLookupForTesting({}); }
    void TearDown() override
    {
        DesktopWindowShell::setHostLookupForTesting({});
        brimvale::win32::SetMissingSystemFunctions({});
        DesktopWindowShell::setLogSink({});
        HostWindowTest::TearDown();
    }
};

// Two monitors side by side, the second one higher than the first.
const MonitorDescription kLeft{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 96, true};
// The second monitor is 2560 x 1440 at top -200, with a work area 1400 high. The third field is
// its DPI.
const MonitorDescription kRight{{1920, -200, 4480, 1240}, {1920, -200, 4480, 1200}, 96, false};

TEST_F(WindowControlTest, TheMainWindowIsCentredOnTheWorkAreaOfTheMonitorUnderTheCursor)
{
    // Worked case, first monitor: the work area is 1920 x 1040 and the window 1024 x 768, so x =
    // (1920 - 1024) / 2 = 448 and y = (1040 - 768) / 2 = 136. Second monitor: x = 1920 + (2560 -
    // 1024) / 2 = 2688 and y = -200 + (1400 - 768) / 2 = 116. At 144 DPI: 1024 x 1.5 = 1536 and
    // 768 x 1.5 = 1152, then x = 3840 + (2560 - 1536) / 2 and y = (1400 - 1152) / 2 = 124.
    const MonitorDescription kLeftAt144{{0, 0, 3840, 2160}, {0, 0, 3840, 2120}, 144, true};
    const MonitorDescription kSmall{{0, 0, 800, 600}, {0, 0, 800, 560}, 96, true};
    const struct {
        const char* name;
        std::vector<MonitorDescription> monitors;
        POINT cursor;
        RECT expected;
    } cases[] = {
        {"cursor on the first monitor", {kLeft, kRight}, {500, 500}, {448, 136, 448 + 1024, 136 + 768}},
        {"cursor on the second monitor", {kLeft, kRight}, {3000, 0}, {2688, 116, 2688 + 1024, 116 + 768}},
        {"cursor beyond every monitor: the nearest", {kLeft, kRight}, {9000, 100}, {2688, 116, 2688 + 1024, 116 + 768}},
        // Made at the DPI of the monitor of its origin (144: 1536 x 1152), then centred.
        {"sized at 144 DPI", {kLeftAt144, {{3840, 0, 6400, 1440}, {3840, 0, 6400, 1400}, 96, false}}, {4000, 10},
         {3840 + 512, 124, 3840 + 512 + 1536, 124 + 1152}},
        // Windows makes it no larger than the virtual screen with the sizing frame (8 a side).
        {"larger than the screen: the screen's size, at its top-left corner", {kSmall}, {10, 10}, {0, 0, 816, 616}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The layout and cursor must be in place before OpenHost, because centring happens when
        // the window is made.
        brimvale::win32::SetMonitorLayout(c.monitors);
        brimvale::win32::SetCursorPosition(c.cursor);
        OpenHost();
        EXPECT_EQ(Text(WindowRect(Main())), Text(c.expected));
        // Dropping the window lets the next case make a new one under its own layout.
        window_.reset();
    }
}

TEST_F(WindowControlTest, OnlyTheHostsMainWindowClassIsCentred)
{
    brimvale::win32::SetMonitorLayout({kLeft, kRight});
    brimvale::win32::SetCursorPosition(POINT{3000, 0});
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = L"PLUGIN_TEST_OTHER_WINDOW";
    ASSERT_TRUE(RegisterClassW(&wc));
    // A window of another class keeps the place it was given, even with the cursor on the second
    // monitor.
    const HWND other = CreateWindowExW(0, wc.lpszClassName, L"", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr,
                                       nullptr, nullptr, nullptr);
    ASSERT_TRUE(other);
    EXPECT_EQ(Text(WindowRect(other)), Text({10, 10, 310, 210}));
    // No host was opened in this test, so there is no main window to report.
    EXPECT_EQ(brimvale::window_control::OperationTable().mainWindow(), nullptr);
    DestroyWindow(other);
    UnregisterClassW(wc.lpszClassName, nullptr);
}

TEST_F(WindowControlTest, TheShellsMinimumSizeSizeCentringAndTitleReachTheWindowScaledByItsDpi)
{
    // At 144 DPI every logical size is multiplied by 1.5. So 800 x 600 becomes 1200 x 900 and 1000
    // x 700 becomes 1500 x 1050.
    brimvale::win32::SetMonitorLayout({{{0, 0, 3840, 2160}, {0, 0, 3840, 2120}, 144, true}});
    brimvale::win32::SetCursorPosition(POINT{100, 100});
    OpenHost();
    ASSERT_TRUE(DesktopWindowShell::hasHost());
    EXPECT_EQ(DesktopWindowShell::nativeWindow(), Main());

    DesktopWindowShell::setMinimumSize({800, 600});
    const POINT minimum = MinTrackSize(Main());
    EXPECT_EQ(minimum.x, 1200);
    EXPECT_EQ(minimum.y, 900);

    DesktopWindowShell::setSize({1000, 700});
    const RECT sized = WindowRect(Main());
    EXPECT_EQ(sized.right - sized.left, 1500);
    EXPECT_EQ(sized.bottom - sized.top, 1050);

    DesktopWindowShell::setAlignment(DesktopWindowShell::Alignment::centre);
    // Centred in the 3840 x 2120 work area: (3840 - 1500) / 2 = 1170 and (2120 - 1050) / 2 = 535.
    EXPECT_EQ(Text(WindowRect(Main())), Text({1170, 535, 1170 + 1500, 535 + 1050}));
    // Aligned to the centre, a new size stays centred.
    DesktopWindowShell::setSize({1024, 768});
    // 1024 x 768 scales to 1536 x 1152, which centres at (3840 - 1536) / 2 = 1152 and (2120 -
    // 1152) / 2 = 484.
    EXPECT_EQ(Text(WindowRect(Main())), Text({1152, 484, 1152 + 1536, 484 + 1152}));

    DesktopWindowShell::setTitle(QStringLiteral("Intérêts composés \u2014 \U0001F4B6"));
    // The character beyond the Basic Multilingual Plane reaches the window as its UTF-16 surrogate
    // pair, 0xD83D 0xDCB6.
    EXPECT_EQ(Title(Main()), std::wstring(L"Int\u00e9r\u00eats compos\u00e9s \u2014 ") + wchar_t(0xD83D) + wchar_t(0xDCB6));

    DesktopWindowShell::show();
    EXPECT_TRUE(IsWindowVisible(Main()));
}

TEST_F(WindowControlTest, ZeroMinimumSizeRemovesTheLimitAndBadSizesAreRefused)
{
    OpenHost();
    const BrimvaleWindowControlApi& api = brimvale::window_control::OperationTable();
    ASSERT_TRUE(api.setMinimumSize(640, 480));
    EXPECT_EQ(MinTrackSize(Main()).x, 640);
    // A negative side and one past BRIMVALE_WC_MAX_LOGICAL are refused, and the earlier minimum of
    // 640 stays in force.
    EXPECT_FALSE(api.setMinimumSize(-1, 480));
    EXPECT_FALSE(api.setMinimumSize(640, BRIMVALE_WC_MAX_LOGICAL + 1));
    EXPECT_EQ(MinTrackSize(Main()).x, 640);
    ASSERT_TRUE(api.setMinimumSize(0, 0));
    EXPECT_EQ(MinTrackSize(Main()).x, 0);
}

// Blocks come from the process heap because the host frees the ones it accepts. The fields go in
// the order size, flags, x, y, width, height, while the arguments put width and height first.
BrimvaleWindowPlacement* NewPlacement(std::uint32_t flags, LONG width, LONG height, LONG x = 0, LONG y = 0)
{
    auto* block = static_cast<BrimvaleWindowPlacement*>(
        HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(BrimvaleWindowPlacement)));
    *block = {sizeof(BrimvaleWindowPlacement), flags, x, y, width, height};
    return block;
}

TEST_F(WindowControlTest, PlacementBlocksAreFreedWhetherAppliedOrRefused)
{
    OpenHost();
    const RECT before = WindowRect(Main());
    const struct {
        const char* name;
        std::uint32_t flags;
        LONG width, height, x, y;
        LRESULT answer;
    } cases[] = {
        {"move", BRIMVALE_WC_MOVE, 0, 0, 40, 50, BRIMVALE_WC_APPLIED},
        {"no request", 0, 0, 0, 0, 0, BRIMVALE_WC_REFUSED},
        {"an unknown request", BRIMVALE_WC_SIZE | 0x80, 500, 400, 0, 0, BRIMVALE_WC_REFUSED},
        {"an empty size", BRIMVALE_WC_SIZE, 0, 400, 0, 0, BRIMVALE_WC_REFUSED},
        {"a negative size", BRIMVALE_WC_SIZE, 500, -4, 0, 0, BRIMVALE_WC_REFUSED},
        {"an oversized size", BRIMVALE_WC_SIZE, BRIMVALE_WC_MAX_LOGICAL + 1, 400, 0, 0, BRIMVALE_WC_REFUSED},
        {"a position far away", BRIMVALE_WC_MOVE, 0, 0, -BRIMVALE_WC_MAX_LOGICAL - 1, 0, BRIMVALE_WC_REFUSED},
    };
    // Each row sends one block, and in every row the host frees that block, whether it applies the
    // request or refuses it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BrimvaleWindowPlacement* block = NewPlacement(c.flags, c.width, c.height, c.x, c.y);
        EXPECT_EQ(SendMessageW(Main(), BRIMVALE_WM_WINDOW_CONTROL, BRIMVALE_WC_PLACE, reinterpret_cast<LPARAM>(block)),
                  c.answer);
        ExpectFreed(block, true);
    }
    const RECT after = WindowRect(Main());
    // Only the move was applied, so the window ends at 40, 50 with the size it had before.
    EXPECT_EQ(Text(after), Text({40, 50, 40 + (before.right - before.left), 50 + (before.bottom - before.top)}));
}

// A placement of 100 000 x 100 000 made the window 32767 x 32767 and froze the UI thread for a
// minute. Sizes beyond three virtual screens a side (once scaled) are refused, and an accepted
// one stays within the screen with its frame.
TEST_F(WindowControlTest, HugeSizesAreRefusedAndTheWindowStaysWithinTheScreen)
{
    brimvale::win32::SetMonitorLayout({{{0, 0, 1280, 1024}, {0, 0, 1280, 984}, 96, true}});
    OpenHost();
    const BrimvaleWindowControlApi& api = brimvale::window_control::OperationTable();
    // On a 1280 x 1024 screen, 3 x 1024 + 1 = 3073 is the first refused height, and 30000 is far
    // past the limit. Since no minimum is accepted, the minimum stays at 0.
    EXPECT_FALSE(api.setMinimumSize(30000, 30000));
    EXPECT_FALSE(api.setMinimumSize(640, 3 * 1024 + 1));
    EXPECT_EQ(MinTrackSize(Main()).x, 0);
    // These sizes are refused even with centring requested, so the width stays at its default of
    // 1024.
    for (const SIZE size : {SIZE{BRIMVALE_WC_MAX_LOGICAL, BRIMVALE_WC_MAX_LOGICAL}, SIZE{30000, 30000},
                            SIZE{3 * 1280 + 1, 768}}) {
        SCOPED_TRACE(std::to_string(size.cx) + "x" + std::to_string(size.cy));
        BrimvaleWindowPlacement* block = NewPlacement(BRIMVALE_WC_SIZE | BRIMVALE_WC_CENTRE, size.cx, size.cy);
        EXPECT_EQ(SendMessageW(Main(), BRIMVALE_WM_WINDOW_CONTROL, BRIMVALE_WC_PLACE, reinterpret_cast<LPARAM>(block)),
                  BRIMVALE_WC_REFUSED);
    }
    EXPECT_EQ(WindowRect(Main()).right - WindowRect(Main()).left, 1024);

    // 3840 x 3072 is exactly three screens a side, so it is accepted, but it is cut to the 1280 x
    // 984 work area.
    BrimvaleWindowPlacement* block = NewPlacement(BRIMVALE_WC_SIZE, 3 * 1280, 3 * 1024);
    EXPECT_EQ(SendMessageW(Main(), BRIMVALE_WM_WINDOW_CONTROL, BRIMVALE_WC_PLACE, reinterpret_cast<LPARAM>(block)),
              BRIMVALE_WC_APPLIED);
    testsupport::spin(20);
    const RECT r = WindowRect(Main());
    EXPECT_EQ(r.right - r.left, 1280); // the work area
    EXPECT_EQ(r.bottom - r.top, 984);

    // An accepted minimum of three screens a side is cut to what the screen can show.
    ASSERT_TRUE(api.setMinimumSize(3 * 1280, 3 * 1024));
    EXPECT_EQ(MinTrackSize(Main()).x, 1280);
    EXPECT_EQ(MinTrackSize(Main()).y, 984);
}

// The program's 1024 x 768 at twice the scale (192 DPI) on a 1600 x 1000 screen: its minimum
// and its size are cut to the work area, so the whole window, with the buttons at its foot,
// is on the screen; it is centred there.
TEST_F(WindowControlTest, AWindowLargerThanTheScreenIsCutToItsWorkArea)
{
    // At 192 DPI the 1024 x 768 program becomes 2048 x 1536, larger than the 1600 x 960 work area.
    // Both its minimum and its size are therefore cut to the work area.
    brimvale::win32::SetMonitorLayout({{{0, 0, 1600, 1000}, {0, 0, 1600, 960}, 192, true}});
    brimvale::win32::SetCursorPosition(POINT{100, 100});
    OpenHost();
    DesktopWindowShell::setMinimumSize({1024, 768});
    EXPECT_EQ(MinTrackSize(Main()).x, 1600);
    EXPECT_EQ(MinTrackSize(Main()).y, 960);
    DesktopWindowShell::setSize({1024, 768});
    DesktopWindowShell::setAlignment(DesktopWindowShell::Alignment::centre);
    testsupport::spin(20);
    const RECT r = WindowRect(Main());
    EXPECT_EQ(Text(r), Text({0, 0, 1600, 960}));
    // The user cannot make it smaller than the screen shows it, nor larger.
    ASSERT_TRUE(SetWindowPos(Main(), nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER));
    testsupport::spin(20);
    EXPECT_EQ(Text(WindowRect(Main())), Text({0, 0, 1600, 960}));
}

// GetDpiForWindow came with Windows 10 (1607) and GetDpiForMonitor with 8.1: on older systems
// the sizes follow the monitor's DPI, or the screen's.
TEST_F(WindowControlTest, WithoutTheNewerDpiFunctionsSizesFollowTheMonitorOrTheScreen)
{
    // The window is made on the 144 DPI monitor, and the first monitor runs at 120. So 1000
    // logical pixels are 1000 x 144 / 96 = 1500 through the window or the monitor, and 1000 x 120
    // / 96 = 1250 through the screen.
    brimvale::win32::SetMonitorLayout(
        {{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 120, true}, {{1920, 0, 4480, 1440}, {1920, 0, 4480, 1400}, 144, false}});
    brimvale::win32::SetCursorPosition(POINT{3000, 500}); // the window is made on the second monitor
    OpenHost();
    const BrimvaleWindowControlApi& api = brimvale::window_control::OperationTable();
    const struct {
        const char* name;
        std::vector<std::string> missing;
        LONG minimumWidth;
    } cases[] = {
        {"the window's DPI", {}, 1500},
        {"no GetDpiForWindow: the monitor's", {"GetDpiForWindow"}, 1500},
        {"neither: the screen's", {"GetDpiForWindow", "GetDpiForMonitor"}, 1250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The names listed here are reported as unavailable until TearDown clears them.
        brimvale::win32::SetMissingSystemFunctions(c.missing);
        ASSERT_TRUE(api.setMinimumSize(1000, 500));
        EXPECT_EQ(MinTrackSize(Main()).x, c.minimumWidth);
    }
}

TEST_F(WindowControlTest, TitleBlocksAndTheirTextAreFreedWhetherAppliedOrRefused)
{
    OpenHost();
    SetWindowTextW(Main(), L"before");
    // One byte past BRIMVALE_WC_MAX_TITLE, the shortest text that is too long.
    const std::string tooLong(BRIMVALE_WC_MAX_TITLE + 1, 'a');
    const struct {
        const char* name;
        std::string text;
        LRESULT answer;
        std::wstring title;
    } cases[] = {
        {"UTF-8", "\xC3\x89t\xC3\xA9 \xE2\x9C\x93", BRIMVALE_WC_APPLIED, L"\u00C9t\u00E9 \u2713"},
        {"empty", "", BRIMVALE_WC_APPLIED, L""},
        {"invalid UTF-8", "ab\xC3\x28", BRIMVALE_WC_REFUSED, L""},
        {"longer than the limit", tooLong, BRIMVALE_WC_REFUSED, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The text is heap-allocated one byte longer than its content, and HEAP_ZERO_MEMORY makes
        // that last byte its terminator.
        auto* text = static_cast<char*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, c.text.size() + 1));
        std::memcpy(text, c.text.data(), c.text.size());
        auto* block =
            static_cast<BrimvaleWindowTitle*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(BrimvaleWindowTitle)));
        *block = {sizeof(BrimvaleWindowTitle), text};
        EXPECT_EQ(SendMessageW(Main(), BRIMVALE_WM_WINDOW_CONTROL, BRIMVALE_WC_SET_TITLE, reinterpret_cast<LPARAM>(block)),
                  c.answer);
        // The host frees both the block and the text it points to, for every row.
        ExpectFreed(block, true);
        ExpectFreed(text, true);
        // The title is read after each row. The "before" title set above is already replaced by
        // the first row.
        EXPECT_EQ(Title(Main()), c.title); // a refused title leaves the one before (empty here)
    }
}

TEST_F(WindowControlTest, BlocksTheHostDoesNotKnowStayWithTheSender)
{
    OpenHost();
    BrimvaleWindowPlacement* block = NewPlacement(BRIMVALE_WC_SIZE, 500, 400);
    // A size field that does not match the structure makes the block unknown. The host answers 0
    // and leaves it with the sender.
    block->size = 4;
    EXPECT_EQ(SendMessageW(Main(), BRIMVALE_WM_WINDOW_CONTROL, BRIMVALE_WC_PLACE, reinterpret_cast<LPARAM>(block)), 0);
    ExpectFreed(block, false);
    block->size = sizeof(BrimvaleWindowPlacement);
    // An unknown request code is treated the same way: answer 0, and the block is not freed.
    EXPECT_EQ(SendMessageW(Main(), BRIMVALE_WM_WINDOW_CONTROL, 99, reinterpret_cast<LPARAM>(block)), 0);
    ExpectFreed(block, false);
    // A null block is answered with 0 as well.
    EXPECT_EQ(SendMessageW(Main(), BRIMVALE_WM_WINDOW_CONTROL, BRIMVALE_WC_PLACE, 0), 0);
    // None of the calls above took the block, so the sender frees it.
    HeapFree(GetProcessHeap(), 0, block);
}

TEST_F(WindowControlTest, ReadyCallbacksRunAfterTheFirstFrameOnceShowingIsAllowed)
{
    OpenHost();
    bool allowedWhenRun = false;
    int runs = 0;
    // The callback records whether showing was already allowed when it ran.
    DesktopWindowShell::whenReady([&] {
        allowedWhenRun = brimvale::window_control::CanBeShown();
        ++runs;
    });
    // whenReady never runs its callback while it is still being called.
    EXPECT_EQ(runs, 0); // never at once
    ASSERT_TRUE(testsupport::waitUntil([&] { return runs == 1; }));
    EXPECT_TRUE(allowedWhenRun);

    // After the first frame: on the next turn of the loop, once.
    DesktopWindowShell::whenReady([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    ASSERT_TRUE(testsupport::waitUntil([&] { return runs == 2; }));
    // The spin checks that the second callback does not run a second time.
    testsupport::spin(100); // nothing more runs meanwhile
    EXPECT_EQ(runs, 2);
}

TEST_F(WindowControlTest, WithoutAHostTheShellDoesNothingAndSaysSoOnce)
{
    OpenHost();
    SetWindowTextW(Main(), L"as it was");
    const RECT before = WindowRect(Main());
    QStringList log;
    DesktopWindowShell::setLogSink([&log](const QString& line) { log.append(line); });
    // A lookup that returns null makes the shell behave as if there were no host at all.
    DesktopWindowShell::setHostLookupForTesting([] { return static_cast<const BrimvaleWindowControlApi*>(nullptr); });

    bool ran = false;
    DesktopWindowShell::whenReady([&] { ran = true; });
    DesktopWindowShell::setMinimumSize({2000, 2000});
    DesktopWindowShell::setSize({500, 400});
    DesktopWindowShell::setAlignment(DesktopWindowShell::Alignment::centre);
    DesktopWindowShell::setTitle(QStringLiteral("changed"));
    DesktopWindowShell::show();
    EXPECT_FALSE(DesktopWindowShell::hasHost());
    EXPECT_EQ(DesktopWindowShell::nativeWindow(), nullptr);
    testsupport::spin(200); // nothing runs meanwhile

    EXPECT_FALSE(ran);
    EXPECT_EQ(Title(Main()), L"as it was");
    EXPECT_EQ(Text(WindowRect(Main())), Text(before));
    EXPECT_EQ(MinTrackSize(Main()).x, 0);
    // All six calls, each without a host, produce a single log line.
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log.front().contains(QStringLiteral("no host")));
}

} // namespace
