#include "components/vqgesturedetector.h"

#include "components/accessibility.h"
#include "components/vqcardcontainer.h"
#include "components/theme.h"
#include "core/ui/gfx.h"
#include "core/numbertext.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QStyleHints>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace varnhold {

VqGestureDetector::VqGestureDetector(QWidget* child, const Props& props, QWidget* parent)
    : QWidget(parent)
    , m_props(props)
    , m_child(child)
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(m_props.padding.toMargins());
    if (child)
        layout->addWidget(child);

    // First build: the colours come from the theme, the controllers are made.
    m_hoverColor = theme().hoverColor;
    m_splashColor = theme().splashColor;
    m_focusColor = theme().focusColor;
    m_ripple = new AnimationController(rippleDurationMs, this);
    m_fade = new AnimationController(fadeDurationMs, this);
    m_ripple->setObjectName(QStringLiteral("rippleController"));
    m_fade->setObjectName(QStringLiteral("fadeController"));
    m_ripple->ticked = [this](double v) {
        m_rippleRadius = v * feedbackRadius;
        Overflow::repaint(this);
    };
    m_ripple->statusChanged = [this](AnimationController::Status s) {
        if (s == AnimationController::Status::completed)
            resetFeedback();
    };
    m_fade->ticked = [this](double v) {
        m_circleAlpha = v * qAlpha(m_hoverColor);
        Overflow::repaint(this);
    };

    m_holdTimer.setSingleShot(true);
    m_doubleTimer.setSingleShot(true);
    connect(&m_holdTimer, &QTimer::timeout, this, &VqGestureDetector::reportLongPress);
    connect(&m_doubleTimer, &QTimer::timeout, this, [this] {
        // The first tap is reported: a press still held can no longer complete a double tap.
        m_secondPress = false;
        reportTap();
    });
    installKitAccessibility();
    applyTapPolicy();
    Overflow::refresh(this);
}

void VqGestureDetector::setProps(const Props& props)
{
    m_props = props;
    layout()->setContentsMargins(m_props.padding.toMargins());
    if (!longPressWanted())
        m_holdTimer.stop();
    applyTapPolicy();
    Overflow::refresh(this);
    Overflow::repaint(this);
}

void VqGestureDetector::setChild(QWidget* child)
{
    if (child == m_child)
        return;
    if (m_child) {
        layout()->removeWidget(m_child);
        m_child->deleteLater();
    }
    m_child = child;
    if (child)
        layout()->addWidget(child);
}

void VqGestureDetector::applyTapPolicy()
{
    // Tab only: a click must not take the focus from a field being edited.
    if (takesTaps()) {
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
        return;
    }
    if (hasFocus())
        clearFocus();
    setFocusPolicy(Qt::NoFocus);
    unsetCursor();
}

QPointF VqGestureDetector::feedbackCenter() const
{
    return m_props.centerEffect ? QRectF(rect()).center() : m_point;
}

bool VqGestureDetector::takesTaps() const
{
    return m_props.onTap || m_props.onPressed || m_props.onPressedPosition;
}

bool VqGestureDetector::longPressWanted() const
{
    return m_props.onLongPress || m_props.onLongPressPosition;
}

void VqGestureDetector::resetFeedback()
{
    m_ripple->reset();
    m_fade->reset();
}

void VqGestureDetector::startFeedback(QPointF point)
{
    if (!feedbackOn())
        return;
    m_point = QPointF(std::abs(point.x()), std::abs(point.y()));
    Overflow::repaint(this);
    m_ripple->forward();
    m_fade->forward();
}

void VqGestureDetector::tapDown(QMouseEvent* event)
{
    m_lastTapDown = event->globalPosition();
    startFeedback(event->position());
    m_pressing = true;
    m_cancelled = false;
    m_longPressed = false;
    m_pressPosition = event->position();
    // A press while a first tap waits for its partner may complete a double tap.
    m_secondPress = m_doubleTimer.isActive();
    if (longPressWanted())
        m_holdTimer.start(QGuiApplication::styleHints()->mousePressAndHoldInterval());
}

void VqGestureDetector::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        event->accept();
        tapDown(event);
        return;
    }
    if (event->button() == Qt::RightButton && m_props.onRightClick) {
        event->accept();
        m_rightPressing = true;
        reportRightClick(TapDownDetails{event->globalPosition(), event->position()});
        return;
    }
    event->ignore();
}

void VqGestureDetector::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The platform turns the second press of a quick pair into this event.
    mousePressEvent(event);
}

void VqGestureDetector::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressing) {
        event->ignore();
        return;
    }
    const QPointF moved = event->position() - m_pressPosition;
    if (moved.manhattanLength() > QGuiApplication::styleHints()->startDragDistance()) {
        m_cancelled = true;
        m_holdTimer.stop();
    }
}

void VqGestureDetector::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton && m_rightPressing) {
        m_rightPressing = false;
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton || !m_pressing) {
        event->ignore();
        return;
    }
    event->accept();
    m_pressing = false;
    m_holdTimer.stop();
    if (feedbackOn()) {
        Overflow::repaint(this);
        if (m_rippleRadius == feedbackRadius)
            resetFeedback();
    }
    const bool second = m_secondPress;
    m_secondPress = false;
    if (m_cancelled || m_longPressed)
        return;
    if (second && m_props.onDoubleTap) {
        m_doubleTimer.stop();
        const auto callback = m_props.onDoubleTap;
        callback();
        return;
    }
    if (m_props.onDoubleTap) {
        // The tap is reported only once no second tap has come.
        m_doubleTimer.start(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        return;
    }
    reportTap();
}

void VqGestureDetector::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    // The context-menu key, or Shift+F10 on keyboards without one.
    const bool menuKey = key == Qt::Key_Menu || (key == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (menuKey && m_props.onRightClick) {
        event->accept();
        if (!event->isAutoRepeat()) {
            m_menuKeyDown = key == Qt::Key_Menu;
            rightClickAtCentre();
        }
        return;
    }
    if (plain && takesTaps() && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        event->accept();
        if (!event->isAutoRepeat())
            activate();
        return;
    }
    QWidget::keyPressEvent(event);
}

void VqGestureDetector::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Menu && !event->isAutoRepeat())
        m_menuKeyDown = false;
    QWidget::keyReleaseEvent(event);
}

void VqGestureDetector::contextMenuEvent(QContextMenuEvent* event)
{
    // A pointer's right click came as a press; the platforms that turn the context-menu key
    // into this event may also have sent the key itself.
    if (event->reason() == QContextMenuEvent::Mouse || !m_props.onRightClick) {
        event->ignore();
        return;
    }
    event->accept();
    if (!m_menuKeyDown)
        reportRightClick(TapDownDetails{QPointF(event->globalPos()), QPointF(event->pos())});
}

void VqGestureDetector::tap()
{
    if (takesTaps())
        activate();
}

void VqGestureDetector::rightClickAtCentre()
{
    if (!m_props.onRightClick)
        return;
    const QPointF centre = QRectF(rect()).center();
    reportRightClick(TapDownDetails{mapToGlobal(centre), centre});
}

void VqGestureDetector::activate()
{
    // A tap at the centre, reported at once: a key has no double tap to wait for.
    const QPointF centre = QRectF(rect()).center();
    m_lastTapDown = mapToGlobal(centre);
    startFeedback(centre);
    reportTap();
}

void VqGestureDetector::reportRightClick(const TapDownDetails& details)
{
    const auto callback = m_props.onRightClick;
    callback(details);
}

void VqGestureDetector::reportTap()
{
    // Callbacks may rebuild or delete this detector: copy them and watch for deletion.
    const Props props = m_props;
    const QPointer<VqGestureDetector> alive(this);
    if (props.onPressed) {
        props.onPressed();
        if (!alive)
            return;
    }
    if (props.onPressedPosition) {
        props.onPressedPosition(m_lastTapDown);
        if (!alive)
            return;
    }
    if (props.onTap)
        props.onTap();
}

void VqGestureDetector::reportLongPress()
{
    if (!m_pressing || m_cancelled)
        return;
    m_longPressed = true;
    const Props props = m_props;
    const QPointer<VqGestureDetector> alive(this);
    if (props.onLongPress) {
        props.onLongPress();
        if (!alive)
            return;
    }
    if (props.onLongPressPosition)
        props.onLongPressPosition(m_lastTapDown);
}

void VqGestureDetector::enterEvent(QEnterEvent* event)
{
    if (m_props.onEnter) {
        const auto callback = m_props.onEnter;
        callback(PointerEvent{event->globalPosition(), event->position()});
    }
    QWidget::enterEvent(event);
}

void VqGestureDetector::leaveEvent(QEvent* event)
{
    if (m_props.onExit) {
        const QPointF global = QCursor::pos();
        const auto callback = m_props.onExit;
        callback(PointerEvent{global, mapFromGlobal(global)});
    }
    QWidget::leaveEvent(event);
}

void VqGestureDetector::focusInEvent(QFocusEvent* event)
{
    Overflow::repaint(this);
    QWidget::focusInEvent(event);
}

void VqGestureDetector::focusOutEvent(QFocusEvent* event)
{
    Overflow::repaint(this);
    QWidget::focusOutEvent(event);
}

double VqGestureDetector::overflowReach() const
{
    return feedbackOn() || takesTaps() ? feedbackRadius : 0;
}

void VqGestureDetector::paintFocusMark(QPainter& painter, const QRectF& box, QRgb tint)
{
    // On the control, inside its own box: it shows over the control's own background and
    // never over a neighbour. A roughly square control gets a disc, a wide or tall one a
    // rounded outline; a tint and a dark ring keep it visible on light and dark faces.
    if (box.width() < 4 || box.height() < 4)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double ring = 2;
    const bool disc = std::abs(box.width() - box.height()) <= 4;
    QPainterPath shape;
    const QRectF inner = box.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2);
    if (disc) {
        const double r = std::min(inner.width(), inner.height()) / 2;
        shape.addEllipse(inner.center(), r, r);
    } else {
        const double r = std::min(inner.height() / 2, 8.0);
        shape.addRoundedRect(inner, r, r);
    }
    // A tall control (a whole panel) gets the ring alone: a tint would change its look.
    if (box.height() <= 64)
        painter.fillPath(shape, QColor::fromRgba(tint));
    painter.setPen(QPen(QColor::fromRgba(focusRingColor), ring));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
    painter.restore();
}

void VqGestureDetector::paintOverflow(QPainter& painter) const
{
    if (hasFocus()) {
        // A small margin around the control, kept inside the nearest card's box (the mark
        // shrinks to it, so that its ring always shows).
        constexpr double margin = 3;
        QRectF mark = QRectF(rect()).adjusted(-margin, -margin, margin, margin);
        painter.save();
        for (const QWidget* w = parentWidget(); w && !w->isWindow(); w = w->parentWidget())
            if (const auto* card = qobject_cast<const VqCardContainer*>(w)) {
                if (const QWidget* box = card->box()) {
                    const QRect inBox(mapFrom(box, QPoint()), box->size());
                    mark &= QRectF(inBox);
                    painter.setClipRect(inBox, Qt::IntersectClip);
                }
                break;
            }
        paintFocusMark(painter, mark, m_focusColor);
        painter.restore();
    }
    const QPointF center = feedbackCenter();
    if (m_props.circleVisible)
        skiaDraw::circle(painter, center, feedbackRadius,
                         gfxColor::changeAlpha(m_hoverColor, truncToInt(m_circleAlpha)));
    if (m_props.circleRippleVisible)
        skiaDraw::circle(painter, center, m_rippleRadius, m_splashColor);
}

void VqGestureDetector::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    Overflow::paintPart(this, painter, event->region());
}

} // namespace varnhold
