/*
 * Draws the busy overlay: a CircularProgressIndicator whose AnimationController runs one turn
 * after another while it is shown, inside a BusyIndicator that resolves its phone or desktop Look
 * on each setProps. Shown with a barrier, the BusyIndicator installs an application-wide event
 * filter. It drops key events sent to covered widgets, moves the focus on along the focus chain
 * when it lands on a covered widget, and gives the focus back to where it was when the barrier
 * goes. The overlay stops presses and wheel turns; without a barrier it lets mouse events through
 * to what lies under it.
 */
#include "components/busyindicator.h"

#include "components/accessibility.h"
#include "components/animationcontroller.h"
#include "components/kit.h"
#include "components/theme.h"
#include "core/device.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>
#include <numbers>

namespace varnhold {

CircularProgressIndicator::CircularProgressIndicator(double strokeWidth, QRgb color, QWidget* parent)
    : QWidget(parent)
    , m_strokeWidth(strokeWidth)
    , m_color(color)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Presses fall through to the BusyIndicator behind it, which decides whether they are
    // swallowed.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spin = new AnimationController(periodMs, this);
    m_spin->setObjectName(QStringLiteral("spinController"));
    m_spin->ticked = [this](double) { update(); };
    m_spin->statusChanged = [this](AnimationController::Status status) {
        // Turns for as long as it is shown.
        if (status == AnimationController::Status::completed) {
            // Restarting from 0 on completion loops the turns; arcAt(1) and arcAt(0) draw the same
            // arc, so the restart does not jump.
            m_spin->reset();
            m_spin->forward();
        }
    };
}

void CircularProgressIndicator::setProps(double strokeWidth, QRgb color)
{
    m_strokeWidth = strokeWidth;
    m_color = color;
    update();
}

CircularProgressIndicator::Arc CircularProgressIndicator::arcAt(double t)
{
    // The arc grows and shrinks while it turns; a turn ends where the next one starts.
    const double grow = std::sin(std::numbers::pi * t);
    // Worked: t = 0 gives start 0, sweep 20; t = 0.5 gives start 180 + 180 = 360, sweep 270; t = 1
    // gives start 360 + 360 = 720 (0 once round), sweep 20, the same arc as at t = 0.
    return {360.0 * t + 180.0 * (1 - std::cos(std::numbers::pi * t)), 20.0 + 250.0 * grow * grow};
}

QSize CircularProgressIndicator::sizeHint() const
{
    return {side, side};
}

QSize CircularProgressIndicator::minimumSizeHint() const
{
    return sizeHint();
}

void CircularProgressIndicator::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A show while it is still turning does not restart the turn.
    if (!m_spin->isAnimating())
        m_spin->forward();
}

void CircularProgressIndicator::hideEvent(QHideEvent* event)
{
    m_spin->halt();
    QWidget::hideEvent(event);
}

void CircularProgressIndicator::paintEvent(QPaintEvent*)
{
    // A fully transparent colour or no stroke paints nothing.
    if (!qAlpha(m_color) || m_strokeWidth <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor::fromRgba(m_color), m_strokeWidth);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    // Half the stroke comes off each side because the pen is centred on the path, so the arc stays
    // inside the widget.
    const double inset = m_strokeWidth / 2;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    const Arc arc = arcAt(m_spin->value());
    // Qt counts sixteenths of a degree, anticlockwise from 3 o'clock.
    painter.drawArc(box, qRound((90 - arc.start) * 16), qRound(-arc.sweep * 16));
}

BusyIndicator::Look BusyIndicator::resolve(bool desktop)
{
    // The desktop form has no barrier and uses the fixed desktop stroke and colour; the phone form
    // takes its colour from the theme.
    if (desktop)
        return {.barrier = false, .strokeWidth = desktopStroke, .color = desktopColor};
    return {.barrier = true, .strokeWidth = phoneStroke, .color = theme().progressColor};
}

BusyIndicator::BusyIndicator(bool visible, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Made with the desktop look; setProps below gives it the look of the device in force.
    m_progress = new CircularProgressIndicator(desktopStroke, desktopColor, this);
    m_progress->setObjectName(QStringLiteral("progress"));
    layout->addWidget(m_progress, 0, Qt::AlignCenter);
    setAccessible(m_progress, {.role = QAccessible::ProgressBar});
    setProps(visible);
}

void BusyIndicator::setProps(bool visible)
{
    // The device is asked anew on each rebuild, so a change of form takes effect at the next
    // setProps.
    m_look = resolve(Device::isDesktop());
    // On the desktop the screen under it stays usable.
    setAttribute(Qt::WA_TransparentForMouseEvents, !m_look.barrier);
    m_progress->setProps(m_look.strokeWidth, m_look.color);
    applyVisible(this, visible);
    // Runs after applyVisible because blocking() reads isVisible().
    watchKeyboard(blocking());
    update();
}

bool BusyIndicator::blocking() const
{
    // isVisible is false while any ancestor is hidden, so a barrier inside a hidden screen does
    // not hold the keyboard.
    return m_look.barrier && isVisible();
}

bool BusyIndicator::covers(const QWidget* widget) const
{
    const QWidget* area = parentWidget();
    // Only widgets inside the parent area count, and never the overlay, its area or its own parts
    // such as the spinner.
    if (!blocking() || !widget || !area || widget == this || widget == area || isAncestorOf(widget)
        || !area->isAncestorOf(widget))
        return false;
    // Climbs to the child of the area that holds the widget.
    const QWidget* top = widget;
    while (top->parentWidget() != area)
        top = top->parentWidget();
    // Qt stacks siblings in the order of the parent's children, later ones on top; a holder listed
    // before the overlay lies under it and is covered, one raised above it is not.
    const QObjectList& stack = area->children();
    return stack.indexOf(const_cast<QWidget*>(top)) < stack.indexOf(const_cast<BusyIndicator*>(this));
}

// While the barrier shows, the keyboard leaves what it covers: the focus goes to the
// barrier itself, Tab passes over the covered controls and their keys are dropped.
void BusyIndicator::watchKeyboard(bool on)
{
    // A repeated call with the same state does nothing, so the filter is installed once and
    // removed once.
    if (on == m_watching)
        return;
    m_watching = on;
    if (on) {
        qApp->installEventFilter(this);
        QWidget* focused = QApplication::focusWidget();
        // The focus is taken only from a covered widget; focus on a widget stacked above the
        // barrier stays where it is.
        if (covers(focused)) {
            m_focusBefore = focused;
            setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    qApp->removeEventFilter(this);
    // The keyboard comes back where it was, unless it has moved on meanwhile.
    QWidget* focused = QApplication::focusWidget();
    // Restored only when the focus is nowhere or still on the barrier and the old widget still
    // shows; the QPointer is null if that widget was deleted.
    if (m_focusBefore && (!focused || focused == this) && m_focusBefore->isVisible())
        m_focusBefore->setFocus(Qt::OtherFocusReason);
    m_focusBefore = nullptr;
}

void BusyIndicator::moveFocusOut(QWidget* from, bool forward)
{
    // Walks the focus chain in the Tab direction until it comes round to `from`, taking the first
    // visible, enabled, Tab-reachable widget of the same window that the barrier does not cover.
    for (QWidget* w = forward ? from->nextInFocusChain() : from->previousInFocusChain(); w && w != from;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (w->window() == from->window() && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()
            && !covers(w)) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
    // When no such widget exists, the barrier keeps the focus itself.
    setFocus(Qt::OtherFocusReason);
}

bool BusyIndicator::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // Accepted and filtered out, a key never reaches a covered widget; keys sent to the
        // barrier itself go to keyPressEvent.
        if (covers(widget)) {
            event->accept();
            return true;
        }
        break;
    case QEvent::FocusIn:
        if (covers(widget)) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            QPointer<QWidget> from(widget);
            // Queued so the move happens after Qt has finished this focus change.
            QMetaObject::invokeMethod(
                this,
                [this, from, reason] {
                    // Checked again because, by the time the queued call runs, the widget may be
                    // gone, may have lost the focus or may no longer be under the barrier.
                    if (from && from->hasFocus() && covers(from))
                        moveFocusOut(from, reason != Qt::BacktabFocusReason);
                },
                Qt::QueuedConnection);
        }
        break;
    default:
        break;
    }
    // Every other event goes on to its target.
    return false;
}

void BusyIndicator::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    watchKeyboard(blocking());
}

void BusyIndicator::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Hiding always lets the keyboard go, whatever the look.
    watchKeyboard(false);
}

void BusyIndicator::keyPressEvent(QKeyEvent* event)
{
    // Held by the barrier, the keyboard does nothing but Tab out of it.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        // The base handling moves the focus along the chain; the filter then moves it off any
        // covered widget it lands on.
        QWidget::keyPressEvent(event);
        return;
    }
    // Accepted here, other keys do not travel on to the parent.
    event->accept();
}

void BusyIndicator::mousePressEvent(QMouseEvent* event)
{
    // Accepting stops the press from reaching the parent; on the desktop the overlay is
    // transparent for mouse events and never receives it.
    event->accept();
}

void BusyIndicator::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void BusyIndicator::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void BusyIndicator::wheelEvent(QWheelEvent* event)
{
    event->accept();
}

void BusyIndicator::paintEvent(QPaintEvent*)
{
    // Only the phone form dims the screen.
    if (!m_look.barrier)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(phoneBarrierColor));
}

BusyIndicator* busyIndicator(bool visible, QWidget* parent)
{
    return new BusyIndicator(visible, parent);
}

} // namespace varnhold
