// The kit in a real X11 window (run under Xvfb): what the window does while it is idle.
#include "components/kit.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

using namespace varnhold;
using testsupport::waitUntil;

namespace {

// Grabs from the screen itself (window id 0) the rectangle the widget covers in global
// coordinates, so checks read what X11 shows; RGB32 makes pixel() comparable with qRgb.
QImage onScreen(const QWidget& w)
{
    const QPoint at = w.mapToGlobal(QPoint(0, 0));
    return w.screen()->grabWindow(0, at.x(), at.y(), w.width(), w.height()).toImage().convertToFormat(QImage::Format_RGB32);
}

// With autoFillBackground set, the Window colour covers every pixel of the widget.
void fill(QWidget& w, Qt::GlobalColor color)
{
    QPalette palette = w.palette();
    palette.setColor(QPalette::Window, color);
    w.setPalette(palette);
}

} // namespace

TEST(IdleWindow, HandsItsLastFrameBackAndKeepsItsPicture)
{
    // Stops at once unless Qt runs on X11, because every check reads the real screen.
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    QWidget window;
    window.setAutoFillBackground(true);
    fill(window, Qt::red);
    window.setGeometry(50, 50, 200, 120);
    window.show();
    // (100, 60) is the centre of the 200x120 window; this waits for the first frame to appear.
    ASSERT_TRUE(waitUntil([&] { return onScreen(window).pixel(100, 60) == qRgb(255, 0, 0); }));

    // Counts from here, so only a release after the red frame shows passes the wait.
    const int before = framesReleasedWhileIdle();
    ASSERT_TRUE(waitUntil([&] { return framesReleasedWhileIdle() > before; }));
    const QImage released = onScreen(window);
    EXPECT_EQ(released.pixel(100, 60), qRgb(255, 0, 0));
    // A corner pixel too, so the whole picture stays and not just the middle.
    EXPECT_EQ(released.pixel(0, 0), qRgb(255, 0, 0));

    // The next frame paints as any other.
    fill(window, Qt::blue);
    EXPECT_TRUE(waitUntil([&] { return onScreen(window).pixel(100, 60) == qRgb(0, 0, 255); }));
}

int main(int argc, char** argv)
{
    // The application must exist before the font is set up and before any test makes a widget.
    QApplication app(argc, argv);
    initKitTextFont();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
