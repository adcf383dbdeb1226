#pragma once
// Helpers of the components tests.
#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>
#include <QImage>
#include <QRect>
#include <QScreen>
#include <QStringList>
#include <QPalette>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <memory>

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

// A white window at (100, 200) holding components in a column without margins.
class Sheet {
public:
    Sheet()
        : host(std::make_unique<QWidget>())
    {
        host->setAutoFillBackground(true);
        QPalette pal = host->palette();
        pal.setColor(QPalette::Window, Qt::white);
        host->setPalette(pal);
        column = new QVBoxLayout(host.get());
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
    }
    template <typename W>
    W* add(W* widget, Qt::Alignment align = {})
    {
        column->addWidget(widget, 0, align);
        return widget;
    }
    // Shows the window, active, with the focus on nothing.
    bool show(int width = 300, int minHeight = 100)
    {
        column->addStretch();
        host->setGeometry(100, 200, width, std::max(minHeight, host->sizeHint().height()));
        host->show();
        host->activateWindow();
        if (!QTest::qWaitForWindowExposed(host.get()))
            return false;
        QCoreApplication::processEvents();
        // The window gives its first Tab stop the focus; tests start from the rest state.
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        return true;
    }

    std::unique_ptr<QWidget> host;
    QVBoxLayout* column = nullptr;
};

// Qt's messages while it lives, in place of printing them.
class CollectMessages {
public:
    CollectMessages()
        : m_before(qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { list() << m; }))
    {
        list().clear();
    }
    ~CollectMessages() { qInstallMessageHandler(m_before); }
    CollectMessages(const CollectMessages&) = delete;
    CollectMessages& operator=(const CollectMessages&) = delete;

    const QStringList& all() const { return list(); }

private:
    static QStringList& list()
    {
        static QStringList messages;
        return messages;
    }
    QtMessageHandler m_before;
};

// Whether the global environment found both icon font files.
bool& iconFontsLoaded();

// The widget painted offscreen, at one device pixel per logical pixel.
inline QImage grabImage(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// The window as it is on screen (what its backing store holds), at one device pixel per
// logical pixel.
inline QImage windowImage(QWidget* window)
{
    QCoreApplication::processEvents();
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_ARGB32);
}

// What the widget itself paints, on a transparent image (no window background).
inline QImage renderAlone(QWidget* widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image.convertToFormat(QImage::Format_ARGB32);
}

// `color` drawn over an opaque `base`.
inline QRgb over(QRgb color, QRgb base)
{
    const int a = qAlpha(color);
    auto mix = [a](int c, int b) { return (c * a + b * (255 - a) + 127) / 255; };
    return qRgb(mix(qRed(color), qRed(base)), mix(qGreen(color), qGreen(base)), mix(qBlue(color), qBlue(base)));
}

// Equal but for the rounding of blending (one step per channel).
inline bool nearColor(QRgb actual, QRgb expected)
{
    return qAlpha(actual) == qAlpha(expected) && std::abs(qRed(actual) - qRed(expected)) <= 1 &&
           std::abs(qGreen(actual) - qGreen(expected)) <= 1 && std::abs(qBlue(actual) - qBlue(expected)) <= 1;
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
