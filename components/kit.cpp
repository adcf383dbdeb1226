#include "components/kit.h"

#include "components/iconfont.h"
#include "components/popupplacement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBackingStore>
#include <QBoxLayout>
#include <QGraphicsEffect>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>
#include <QKeyEvent>
#include <QPointer>
#include <QDir>
#include <QFont>
#include <QTextDocument>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#ifdef Q_OS_UNIX
#include <sys/mman.h>
#include <unistd.h>
#endif
#include <limits>
#include <optional>
#include <vector>

namespace varnhold {

namespace {
double platformFactor = 1.0;
int idleFramesHandedBack = 0;
constexpr const char* limitProperty = "varnholdTextScaleLimit";
// The smallest limit ever set: while the platform's factor is at or under it, no limit can
// lower it, and a text need not look up its parents (that walk runs at each measure).
double smallestLimit = std::numeric_limits<double>::infinity();

void relayout(QWidget* root)
{
    const auto widgets = root ? root->findChildren<QWidget*>() : QApplication::allWidgets();
    for (QWidget* w : widgets) {
        w->updateGeometry();
        w->update();
    }
    if (root) {
        root->updateGeometry();
        root->update();
    }
}

// A window paints its frame with its layouts settled: a text that changed is shown at its
// new size in the frame that shows it, not at its old size and then again.
//
// On X11 a window's picture lies in memory shared with the X server, which reads it after
// each frame. Before painting where the server last read, Qt waits for it (a round trip).
// Once the window has been idle for a moment, that wait is taken here, so that the next
// frame (a keystroke's) starts painting at once: a paint of one pixel is announced and
// nothing drawn. The pixel is one the last frame painted, after any scroll, and with no
// frame pending since: it is in our memory as it is on the screen, so the announcement
// changes nothing the backing store keeps track of (a scroll keeps its picture on the
// server, and a pixel there would not be).
class FrameFilter : public QObject {
public:
    FrameFilter()
    {
        m_sharedWithServer = QGuiApplication::platformName() == QLatin1String("xcb");
        m_idle.setSingleShot(true);
        m_idle.setInterval(40);
        QObject::connect(&m_idle, &QTimer::timeout, this, [this] { handBackIdleFrame(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::UpdateRequest:
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
                settleLayouts();
                if (m_sharedWithServer)
                    frameBegins(static_cast<QWidget*>(watched));
            }
            break;
        case QEvent::Expose:
            // The frame an exposure paints may be the first into a new picture.
            m_newPicture = m_sharedWithServer;
            break;
        case QEvent::Paint:
            if (!watched->isWidgetType()) // a window of its own painting (QPaintDeviceWindow)
                break;
            if (m_newPicture)
                preparePicture(static_cast<QWidget*>(watched)->window());
            if (m_awaitingPaint)
                notePaint(static_cast<QWidget*>(watched), *static_cast<QPaintEvent*>(event));
            break;
        case QEvent::LayoutRequest:
            ++m_layoutRequests;
            break;
        default:
            break;
        }
        return false;
    }

private:
    void settleLayouts()
    {
        // Each pass settles one level: a layout that changes size asks its parent's in
        // an event of its own, posted after the pass began.
        for (int level = 0; level < 32; ++level) {
            const int before = m_layoutRequests;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            if (m_layoutRequests == before)
                break;
        }
    }

    // A window's picture is memory shared with the X server. When the backing store makes a
    // new one (the first frame, a larger window), its pages are put in place in one call
    // before anything paints into it, not one fault at a time under the paint (each fault
    // costs much under a hypervisor, and a window has hundreds of pages).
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
        ++idleFramesHandedBack;
    }

    int m_layoutRequests = 0;
    bool m_sharedWithServer = false;
    int m_frames = 0;
    QPointer<QWidget> m_window;
    std::optional<QPoint> m_pixel;
    bool m_awaitingPaint = false;
    QTimer m_idle;
    const uchar* m_prepared = nullptr;
    bool m_newPicture = false;
};

} // namespace

void settleLayoutsBeforePaint()
{
    static QPointer<FrameFilter> filter;
    if (filter || !qApp)
        return;
    filter = new FrameFilter;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}

int framesHandedBackWhileIdle()
{
    return idleFramesHandedBack;
}

QString kitFontsDir(const QString& dataDir)
{
    const QString data = dataDir.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/data") : dataDir;
    return QDir(data).filePath(QStringLiteral("fonts"));
}

void initKitTextFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    QApplication::setFont(font);
    keepToolTipsInsideWindows();
    settleLayoutsBeforePaint();
}

bool initKitIconFonts(const QString& dataDir)
{
    static std::optional<bool> loaded;
    if (!loaded)
        loaded = IconFonts::loadDefaults(kitFontsDir(dataDir));
    return *loaded;
}

void startPaintingThreads()
{
    // Tall enough for the raster engine to split a blend among its threads, narrow so that it
    // costs nothing but their start. (An opaque fill is a plain memory fill, kept on the
    // painting thread.)
    QImage strip(4, 1024, QImage::Format_ARGB32_Premultiplied);
    strip.fill(0);
    QPainter painter(&strip);
    painter.fillRect(strip.rect(), QColor::fromRgba(0x80000000));
}

bool initKit(const QString& dataDir)
{
    initKitTextFont();
    return IconFonts::loadDefaults(kitFontsDir(dataDir));
}

void applyVisible(QWidget* widget, bool visible)
{
    constexpr const char* hiddenProperty = "varnholdHiddenByProps";
    if (!visible) {
        widget->setProperty(hiddenProperty, true);
        widget->hide();
    } else if (widget->property(hiddenProperty).toBool()) {
        widget->setProperty(hiddenProperty, false);
        widget->show();
    }
}

void setLayoutAlignment(QLayout* layout, QWidget* widget, Qt::Alignment alignment)
{
    const QLayoutItem* item = layout->itemAt(layout->indexOf(widget));
    if (!item || item->alignment() != alignment)
        layout->setAlignment(widget, alignment);
}

void setLayoutStretch(QBoxLayout* layout, QWidget* widget, int stretch)
{
    const int at = layout->indexOf(widget);
    if (at < 0 || layout->stretch(at) != stretch)
        layout->setStretchFactor(widget, stretch);
}

void keepTabPlace(QWidget* part, QWidget* component)
{
    if (!(part->focusPolicy() & Qt::TabFocus) || component->isWindow())
        return;
    // The window's Tab stops in order, with the part moved to where the component stands.
    std::vector<QWidget*> stops;
    std::optional<std::size_t> at;
    QWidget* window = component->window();
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (w == component)
            at = stops.size();
        if (w != part && (w->focusPolicy() & Qt::TabFocus))
            stops.push_back(w);
    }
    if (!at)
        return;
    stops.insert(stops.begin() + std::ptrdiff_t(*at), part);
    for (std::size_t i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1], stops[i]);
}

bool clickOnReturn(QAbstractButton* button, QKeyEvent* event)
{
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!plain || (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter))
        return false;
    event->accept();
    if (!event->isAutoRepeat())
        button->click();
    return true;
}

QString plainToolTip(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

double TextScale::platform()
{
    return platformFactor;
}

void TextScale::setPlatform(double factor)
{
    platformFactor = factor > 0 ? factor : 1.0;
    relayout(nullptr);
}

void TextScale::limitSubtree(QWidget* root, double maxFactor)
{
    if (!root)
        return;
    root->setProperty(limitProperty, maxFactor);
    smallestLimit = std::min(smallestLimit, maxFactor);
    relayout(root);
}

double TextScale::effective(const QWidget* widget)
{
    double factor = platformFactor;
    if (factor <= smallestLimit)
        return factor;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant limit = w->property(limitProperty);
        if (limit.isValid())
            factor = std::min(factor, limit.toDouble());
    }
    return factor;
}

} // namespace varnhold
