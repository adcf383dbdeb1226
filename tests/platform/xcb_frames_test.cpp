// Frame timing in a real X11 window (run under Xvfb): what a window does while it is idle.
#include "platform/win32/xcbframes.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

using brimvale::win32::XcbFrames;
using testsupport::waitUntil;

namespace {

QImage onScreen(const QWidget& w)
{
    const QPoint at = w.mapToGlobal(QPoint(0, 0));
    return w.screen()->grabWindow(0, at.x(), at.y(), w.width(), w.height()).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage ownPicture(QWidget& w)
{
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void fill(QWidget& w, Qt::GlobalColor color)
{
    QPalette palette = w.palette();
    palette.setColor(QPalette::Window, color);
    w.setPalette(palette);
}

XcbFrames* frames = nullptr;

// Waits for the next hand-back of an idle window's frame.
bool handedBack()
{
    bool seen = false;
    const QMetaObject::Connection c = QObject::connect(frames, &XcbFrames::idleFrameHandedBack, [&] { seen = true; });
    const bool ok = waitUntil([&] { return seen; });
    QObject::disconnect(c);
    return ok;
}

// Horizontal stripes of 7 colours, 10 px each: a scroll that puts back stale pixels shows.
class Stripes : public QWidget {
public:
    Stripes()
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFixedSize(160, 2000);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        static const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta, Qt::yellow, Qt::black};
        QPainter painter(this);
        const QRect area = event->rect();
        for (int y = area.top() / 10 * 10; y <= area.bottom(); y += 10)
            painter.fillRect(QRect(0, y, width(), 10), colours[(y / 10) % 7]);
    }
};

} // namespace

TEST(IdleWindow, HandsItsLastFrameBackAndKeepsItsPicture)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    QWidget window;
    window.setAutoFillBackground(true);
    fill(window, Qt::red);
    window.setGeometry(50, 50, 200, 120);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return onScreen(window).pixel(100, 60) == qRgb(255, 0, 0); }));

    ASSERT_TRUE(handedBack());
    const QImage handedBack = onScreen(window);
    EXPECT_EQ(handedBack.pixel(100, 60), qRgb(255, 0, 0));
    EXPECT_EQ(handedBack.pixel(0, 0), qRgb(255, 0, 0));

    // The next frame paints as any other.
    fill(window, Qt::blue);
    EXPECT_TRUE(waitUntil([&] { return onScreen(window).pixel(100, 60) == qRgb(0, 0, 255); }));
}

// Qt scrolls a window's picture on the server's copy; a scroll after a hand-back must still
// show what the widget paints.
TEST(IdleWindow, AScrollAfterAHandBackShowsTheWidgetsOwnPicture)
{
    QScrollArea area;
    area.setFrameShape(QFrame::NoFrame);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.setWidget(new Stripes);
    area.setGeometry(300, 50, 180, 200);
    area.show();
    QWidget* viewport = area.viewport();
    ASSERT_TRUE(waitUntil([&] { return onScreen(*viewport) == ownPicture(*viewport); }));

    for (const int step : {13, 27, 6, 41, 9}) {
        ASSERT_TRUE(handedBack()) << "before the scroll by " << step;
        area.verticalScrollBar()->setValue(area.verticalScrollBar()->value() + step);
        QImage shown;
        const bool same = waitUntil([&] {
            shown = onScreen(*viewport);
            return shown == ownPicture(*viewport);
        });
        EXPECT_TRUE(same) << "after the scroll by " << step;
    }
}

// A window whose first paint reads how much of its picture's memory is in place already.
class PictureProbe : public QWidget {
public:
    PictureProbe() { setAttribute(Qt::WA_OpaquePaintEvent); }
    std::optional<double> residentAtFirstPaint;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!residentAtFirstPaint) {
            const auto* image = dynamic_cast<const QImage*>(backingStore()->paintDevice());
            residentAtFirstPaint = image ? residentShare(image->constBits(), size_t(image->sizeInBytes())) : 0.0;
        }
        QPainter(this).fillRect(rect(), Qt::darkCyan);
    }

private:
    static double residentShare(const uchar* bits, size_t length)
    {
        const auto page = uintptr_t(sysconf(_SC_PAGESIZE));
        const uintptr_t begin = uintptr_t(bits) & ~(page - 1);
        const size_t pages = (uintptr_t(bits) + length - begin + page - 1) / page;
        std::vector<unsigned char> in(pages);
        if (mincore(reinterpret_cast<void*>(begin), pages * page, in.data()) != 0)
            return 0;
        return double(std::count_if(in.begin(), in.end(), [](unsigned char c) { return c & 1; })) / double(pages);
    }
};

// The memory a window's picture is shared with the server in is in place before the first
// frame paints into it (in one call, not a page fault at a time under the paint).
TEST(FirstFrame, TheWindowsPictureIsInPlaceBeforeItPaints)
{
    PictureProbe window;
    window.setGeometry(60, 60, 600, 400);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return window.residentAtFirstPaint.has_value(); }));
    EXPECT_EQ(*window.residentAtFirstPaint, 1.0);
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    frames = XcbFrames::install(&app);
    if (!frames) {
        std::fprintf(stderr, "not on X11, or switched off\n");
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
