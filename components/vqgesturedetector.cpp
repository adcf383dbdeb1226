#include "components/vqgesturedetector.h"

#include "components/theme.h"
#include "core/gfx.h"
#include "core/numbertext.h"

#include <QCursor>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QVBoxLayout>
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
    m_ripple = new AnimationController(rippleDurationMs, this);
    m_fade = new AnimationController(fadeDurationMs, this);
    m_ripple->ticked = [this](double v) {
        m_rippleRadius = v * feedbackRadius;
        update();
    };
    m_ripple->statusChanged = [this](AnimationController::Status s) {
        if (s == AnimationController::Status::completed)
            resetFeedback();
    };
    m_fade->ticked = [this](double v) {
        m_circleAlpha = v * qAlpha(m_hoverColor);
        update();
    };

    m_holdTimer.setSingleShot(true);
    m_doubleTimer.setSingleShot(true);
    connect(&m_holdTimer, &QTimer::timeout, this, &VqGestureDetector::reportLongPress);
    connect(&m_doubleTimer, &QTimer::timeout, this, [this] {
        // The first tap is reported: a press still held can no longer complete a double tap.
        m_secondPress = false;
        reportTap();
    });
}

void VqGestureDetector::setProps(const Props& props)
{
    m_props = props;
    layout()->setContentsMargins(m_props.padding.toMargins());
    if (!longPressWanted())
        m_holdTimer.stop();
    update();
}

QPointF VqGestureDetector::feedbackCenter() const
{
    return m_props.centerEffect ? QRectF(rect()).center() : m_point;
}

bool VqGestureDetector::tapWanted() const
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

void VqGestureDetector::tapDown(QMouseEvent* event)
{
    m_lastTapDown = event->globalPosition();
    if (feedbackOn()) {
        const QPointF p = event->position();
        m_point = QPointF(std::abs(p.x()), std::abs(p.y()));
        update();
        m_ripple->forward();
        m_fade->forward();
    }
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
        const auto callback = m_props.onRightClick;
        callback(TapDownDetails{event->globalPosition(), event->position()});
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
        update();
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

void VqGestureDetector::paintEvent(QPaintEvent*)
{
    if (!feedbackOn())
        return;
    QPainter painter(this);
    const QPointF center = feedbackCenter();
    if (m_props.circleVisible)
        skiaDraw::circle(painter, center, feedbackRadius,
                         gfxColor::changeAlpha(m_hoverColor, truncToInt(m_circleAlpha)));
    if (m_props.circleRippleVisible)
        skiaDraw::circle(painter, center, m_rippleRadius, m_splashColor);
}

void wrapInDetector(QBoxLayout* box, QWidget* content, QPointer<VqGestureDetector>& detector,
                    const std::optional<VqGestureDetectorProps>& props, QWidget* owner)
{
    if (props) {
        if (detector) {
            detector->setProps(*props);
            return;
        }
        box->removeWidget(content);
        detector = new VqGestureDetector(content, *props, owner);
        box->addWidget(detector);
        content->show();
        return;
    }
    if (!detector)
        return;
    detector->layout()->removeWidget(content);
    content->setParent(owner);
    box->addWidget(content);
    content->show();
    detector->hide();
    detector->deleteLater();
    detector = nullptr;
}

} // namespace varnhold
