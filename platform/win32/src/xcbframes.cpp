#include "platform/win32/xcbframes.h"

#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QPaintEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <optional>
#include <sys/mman.h>
#include <unistd.h>

namespace brimvale::win32 {

namespace {

// Before painting where the server last read, Qt waits for it (a round trip). Once the window
// has been idle for a moment that wait is taken here: a paint of one pixel is announced and
// nothing drawn. The pixel is one the last frame painted, after any scroll, and with no frame
// pending since: it is in our memory as it is on the screen, so the announcement changes
// nothing the backing store keeps track of (a scroll keeps its picture on the server, and a
// pixel there would not be).
class FrameWatch : public QObject {
public:
    explicit FrameWatch(XcbFrames* owner) : QObject(owner), m_owner(owner)
    {
        m_idle.setSingleShot(true);
        m_idle.setInterval(40);
        QObject::connect(&m_idle, &QTimer::timeout, this, [this] { handBackIdleFrame(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::UpdateRequest:
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
                frameBegins(static_cast<QWidget*>(watched));
            break;
        case QEvent::Expose:
            // The frame an exposure paints may be the first into a new picture.
            m_newPicture = true;
            break;
        case QEvent::Paint:
            if (!watched->isWidgetType()) // a window of its own painting (QPaintDeviceWindow)
                break;
            if (m_newPicture)
                preparePicture(static_cast<QWidget*>(watched)->window());
            if (m_awaitingPaint)
                notePaint(static_cast<QWidget*>(watched), *static_cast<QPaintEvent*>(event));
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Its pages put in place in one call (each fault costs much under a hypervisor, and a
    // window has hundreds of pages).
    void preparePicture(QWidget* window)
    {
        m_newPicture = false;
        QBackingStore* store = window->backingStore();
        const auto* image = store ? dynamic_cast<const QImage*>(store->paintDevice()) : nullptr;
        if (!image || image->isNull() || image->constBits() == m_prepared)
            return;
        m_prepared = image->constBits();
#ifdef MADV_POPULATE_WRITE
        // It writes nothing: on an older kernel it fails, and the paint faults the pages in.
        const auto page = uintptr_t(sysconf(_SC_PAGESIZE));
        const auto begin = uintptr_t(image->constBits()) & ~(page - 1);
        const auto end = uintptr_t(image->constBits()) + uintptr_t(image->sizeInBytes());
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#endif
    }

    void frameBegins(QWidget* window)
    {
        if (QBackingStore* store = window->backingStore(); store && store->size() != window->size())
            m_newPicture = true;
        ++m_frames;
        m_window = window;
        m_pixel.reset();
        m_awaitingPaint = true;
        m_idle.start();
    }

    void notePaint(QWidget* widget, const QPaintEvent& event)
    {
        // Only a paint into the window's picture: not a hidden widget drawn into an image,
        // nor one drawn through an effect (its own region is not what reaches the window).
        if (!widget->isVisible() || widget->window() != m_window || event.region().isEmpty())
            return;
        for (const QWidget* w = widget; w; w = w->parentWidget()) {
            if (w->graphicsEffect())
                return;
        }
        m_pixel = widget->mapTo(m_window.data(), event.region().begin()->center());
        m_awaitingPaint = false;
    }

    void handBackIdleFrame()
    {
        QWidget* window = m_window;
        if (!window || !m_pixel)
            return;
        // A frame still to come (a scroll's) is painted first, and starts the wait again.
        const int frames = m_frames;
        QCoreApplication::sendPostedEvents(window, QEvent::UpdateRequest);
        if (m_frames != frames || !m_window)
            return;
        // A translucent window's paint clears what it announces: only opaque ones.
        if (!window->isVisible() || window->testAttribute(Qt::WA_TranslucentBackground) ||
            !window->windowHandle() || window->windowHandle()->format().hasAlpha())
            return;
        QBackingStore* store = window->backingStore();
        if (!store || !QRect(QPoint(), store->size()).contains(*m_pixel))
            return;
        store->beginPaint(QRegion(QRect(*m_pixel, QSize(1, 1))));
        store->endPaint();
        m_pixel.reset();
        emit m_owner->idleFrameHandedBack();
    }

    XcbFrames* m_owner;
    int m_frames = 0;
    QPointer<QWidget> m_window;
    std::optional<QPoint> m_pixel;
    bool m_awaitingPaint = false;
    QTimer m_idle;
    const uchar* m_prepared = nullptr;
    bool m_newPicture = false;
};

} // namespace

XcbFrames::XcbFrames(QObject* parent) : QObject(parent) {}

XcbFrames* XcbFrames::install(QApplication* app)
{
    if (!app || QGuiApplication::platformName() != QLatin1String("xcb") || qgetenv("BRIMVALE_XCB_FRAMES") == "0")
        return nullptr;
    if (auto* existing = app->findChild<XcbFrames*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    auto* frames = new XcbFrames(app);
    app->installEventFilter(new FrameWatch(frames));
    return frames;
}

} // namespace brimvale::win32
