// The road the application takes: a library loaded by the engine finds the host's table in the
// process, sets the window up through the shell once its first frame is drawn, and sends its
// menus.
#include "host/window_control/window_control.h"
#include "tests/support/test_support.h"
#include "platform/win32/machine.h"
#include "platform/win32/qtbridge.h"
#include "tests/plugins/plugin_fixture.h"

#include <QAction>
#include <QMenuBar>
#include <QWidget>

namespace {

using plugintest::HostWindowTest;
using plugintest::WindowRect;

class TestApplicationTest : public HostWindowTest {};

TEST_F(TestApplicationTest, WindowIsCentredTitledShownAndHasTheTwoMenus)
{
    brimvale::win32::SetMonitorLayout({{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 96, true},
                                       {{1920, 0, 3200, 1024}, {1920, 0, 3200, 1000}, 96, false}});
    brimvale::win32::SetCursorPosition(POINT{2000, 500});
    OpenHost(QStringLiteral(BRIMVALE_TESTAPP_LIBRARY));

    const auto title = [&] {
        wchar_t buffer[64] = {};
        GetWindowTextW(Main(), buffer, 64);
        return std::wstring(buffer);
    };
    const auto menus = [&] {
        QStringList out;
        for (QMenuBar* bar : brimvale::win32::FrameWidget(Main())->findChildren<QMenuBar*>())
            for (QAction* a : bar->actions())
                out << a->text();
        return out;
    };
    ASSERT_TRUE(testsupport::waitUntil([&] { return title() == L"brimvale test application"; }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return menus().size() == 2; }));
    EXPECT_EQ(menus(), (QStringList{QStringLiteral("Fichier"), QStringLiteral("?")}));
    EXPECT_TRUE(brimvale::window_control::CanBeShown());
    EXPECT_TRUE(IsWindowVisible(Main()));

    // 1024 x 768 at least and at most, centred on the second monitor's work area.
    MINMAXINFO info{};
    SendMessageW(Main(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 1024);
    EXPECT_EQ(info.ptMinTrackSize.y, 768);
    const RECT r = WindowRect(Main());
    EXPECT_EQ(r.left, 1920 + 128);
    EXPECT_EQ(r.top, 116);
    EXPECT_EQ(r.right - r.left, 1024);
    EXPECT_EQ(r.bottom - r.top, 768);
}

} // namespace
