#pragma once
// Helpers of the components tests.
#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>
#include <QImage>
#include <QRect>
#include <QWidget>

namespace kittest {

// Short double-tap and press-and-hold intervals while a fixture lives; the old ones come back after.
class ShortGestureIntervals {
public:
    static constexpr int doubleClickMs = 250;
    static constexpr int holdMs = 300;

    ShortGestureIntervals()
        : m_double(QGuiApplication::styleHints()->mouseDoubleClickInterval())
        , m_hold(QGuiApplication::styleHints()->mousePressAndHoldInterval())
    {
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(doubleClickMs);
        QGuiApplication::styleHints()->setMousePressAndHoldInterval(holdMs);
    }
    ~ShortGestureIntervals()
    {
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(m_double);
        QGuiApplication::styleHints()->setMousePressAndHoldInterval(m_hold);
    }
    ShortGestureIntervals(const ShortGestureIntervals&) = delete;
    ShortGestureIntervals& operator=(const ShortGestureIntervals&) = delete;

private:
    int m_double;
    int m_hold;
};

// A named part of a component (the components name their parts for tests).
template <typename T = QWidget>
T* part(const QObject* component, const char* name)
{
    return component->findChild<T*>(QString::fromLatin1(name));
}

// Deletes what deleteLater left for the event loop (a part a rebuild took away).
inline void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Whether the global environment found both icon font files.
bool& iconFontsLoaded();

// The widget painted offscreen, at one device pixel per logical pixel.
inline QImage grabImage(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// What the widget itself paints, on a transparent image (no window background).
inline QImage renderAlone(QWidget* widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Pixels of `rect` whose alpha is not zero.
inline int paintedPixels(const QImage& image, const QRect& rect)
{
    int n = 0;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += qAlpha(image.pixel(x, y)) != 0;
    return n;
}

} // namespace kittest
