// Qt events of the widgets behind windows, turned into window messages.
#include "widgets.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace brimvale::win32::detail {

namespace {

// A top-level window is a frame to a screen reader, named by its title (or, untitled, by
// the program's name), as the platform's main window is.
class FrameAccessible : public QAccessibleWidget {
public:
    // Reports the frame with the Window role.
    explicit FrameAccessible(QWidget* frame) : QAccessibleWidget(frame, QAccessible::Window) {}

    // Only an empty Name falls back to the application display name; every other text and a
    // non-empty title pass through unchanged.
    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty())
            text = QGuiApplication::applicationDisplayName();
        return text;
    }
};

// Registered once from the FrameWindowWidget constructor. For any object that is not a frame it
// returns null, so Qt's other factories and defaults still apply.
QAccessibleInterface* frameFactory(const QString&, QObject* object)
{
    auto* frame = dynamic_cast<FrameWindowWidget*>(object);
    return frame ? new FrameAccessible(frame) : nullptr;
}

} // namespace

// A child of the frame widget, sized by layoutClient below the menu bar.
ClientAreaWidget::ClientAreaWidget(HWND handle, QWidget* frame) : QWidget(frame), WindowWidget(handle) {}

// Every resize tries to send WM_SIZE; NotifyClientSize sends nothing when the size in physical
// pixels is unchanged.
void ClientAreaWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (WindowPtr w = FindWindowRecord(handle()))
        NotifyClientSize(w);
}

// The frame has no Qt parent and makes its own client area; the two share the window's handle.
FrameWindowWidget::FrameWindowWidget(HWND handle)
    : QWidget(nullptr), WindowWidget(handle), client_(new ClientAreaWidget(handle, this))
{
    // Closing a frame never ends the Qt application by itself; the program decides through its
    // window messages.
    setAttribute(Qt::WA_QuitOnClose, false);
    // A function-local static, so the accessibility factory is installed only once, however many
    // frames are made.
    static const bool accessible = [] {
        QAccessible::installFactory(frameFactory);
        return true;
    }();
    (void)accessible;
}

// Setting the same bar again does nothing. The old bar is deleted later, and the new one is
// reparented into the frame and shown.
void FrameWindowWidget::setMenuBar(QWidget* menuBar)
{
    if (menuBar_ == menuBar)
        return;
    if (menuBar_)
        menuBar_->deleteLater();
    menuBar_ = menuBar;
    if (menuBar) {
        menuBar->setParent(this);
        menuBar->show();
    }
    layoutClient();
}

// The bar takes the height of its size hint across the full width; the client area gets the rest,
// never a negative height.
void FrameWindowWidget::layoutClient()
{
    int top = 0;
    if (menuBar_) {
        top = menuBar_->sizeHint().height();
        menuBar_->setGeometry(0, 0, width(), top);
    }
    client_->setGeometry(0, top, width(), std::max(0, height() - top));
}

// The close button: Windows sends WM_CLOSE, and the window closes only if its procedure
// destroys it (DefWindowProc does).
void FrameWindowWidget::closeEvent(QCloseEvent* event)
{
    // Ignored so that Qt does not hide the frame; it goes away only through the window procedure's
    // answer to WM_CLOSE.
    event->ignore();
    WindowPtr w = FindWindowRecord(handle());
    // No WM_CLOSE goes to a window that is still being made or is being destroyed.
    if (w && w->created && !w->destroying)
        Deliver(w, WM_CLOSE, 0, 0);
}

void FrameWindowWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    WindowPtr w = FindWindowRecord(handle());
    if (!w || !w->created || w->destroying)
        return;
    // Activation becomes WM_ACTIVATE with WA_ACTIVE or WA_INACTIVE, taken from Qt's current state.
    if (event->type() == QEvent::ActivationChange) {
        Deliver(w, WM_ACTIVATE, isActiveWindow() ? WA_ACTIVE : WA_INACTIVE, 0);
    } else if (event->type() == QEvent::WindowStateChange) {
        // Clearing the last sent width forces a WM_SIZE even when the size is unchanged, so the
        // new kind, such as minimized or maximized, is reported.
        w->sentWidth = -1;
        NotifyClientSize(w);
    }
}

void FrameWindowWidget::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    WindowPtr w = FindWindowRecord(handle());
    if (!w || !w->created || w->destroying)
        return;
    // WM_MOVE carries the screen position of the client area in physical pixels, not the position
    // of the frame.
    const double ratio = PixelRatio(this);
    const QPoint origin = client_->mapToGlobal(QPoint(0, 0));
    Deliver(w, WM_MOVE, 0, MAKELPARAM(qRound(origin.x() * ratio), qRound(origin.y() * ratio)));
}

void FrameWindowWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Relays out the menu bar and client area; the client's own resizeEvent then reports WM_SIZE.
    layoutClient();
}

// A move to a screen of another scale is WM_DPICHANGED with the suggested rectangle.
void FrameWindowWidget::showEvent(QShowEvent* event)
{
    // The native window exists only once the frame is shown, so the screen signals are connected
    // on the first show; screenWatched_ keeps them from being connected twice.
    QWidget::showEvent(event);
    if (screenWatched_ || !windowHandle())
        return;
    screenWatched_ = true;
    const HWND h = handle();
    connect(windowHandle(), &QWindow::screenChanged, this, [h](QScreen*) { NotifyScreenChange(h); });
    // The DPI signal is connected to the screen the frame had at its first show.
    if (QScreen* s = windowHandle()->screen())
        connect(s, &QScreen::logicalDotsPerInchChanged, this, [h] { NotifyScreenChange(h); });
}

// A child window's widget sits inside its parent's client widget, or has no parent at all for a
// message-only window.
ChildWindowWidget::ChildWindowWidget(HWND handle, QWidget* parent) : QWidget(parent), WindowWidget(handle) {}

// Reports WM_SIZE as the client area does; the size of a child window is its whole widget.
void ChildWindowWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (WindowPtr w = FindWindowRecord(handle()))
        NotifyClientSize(w);
}

} // namespace brimvale::win32::detail
