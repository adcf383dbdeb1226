#pragma once
// The kit's single entry point for taps, double taps, long presses, right clicks and
// pointer enter and exit, with a fading circle and a growing ripple as touch feedback.
// With a tap callback it is also the keyboard's way in: it takes Tab focus, shows it with
// a mark fitted to its box (the theme's focus colour and a dark ring), and Space and Return
// tap it.
#include "components/animationcontroller.h"
#include "components/overflow.h"
#include "components/painting.h"

#include <QMarginsF>
#include <QRectF>
#include <QPointF>
#include <QPointer>
#include <QRgb>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace varnhold {

// Pointer enter and exit.
struct PointerEvent {
    QPointF globalPosition{};
    QPointF localPosition{};
};

// A secondary-button press.
struct TapDownDetails {
    QPointF globalPosition{};
    QPointF localPosition{};
};

// The named parameters of VqGestureDetector, in alphabetical order.
struct VqGestureDetectorProps {
    bool centerEffect = true;
    bool circleRippleVisible = true;
    bool circleVisible = true;
    std::function<void()> onDoubleTap{};
    std::function<void(const PointerEvent&)> onEnter{};
    std::function<void(const PointerEvent&)> onExit{};
    std::function<void()> onLongPress{};
    std::function<void(QPointF)> onLongPressPosition{};
    std::function<void()> onPressed{};
    std::function<void(QPointF)> onPressedPosition{};
    std::function<void(const TapDownDetails&)> onRightClick{};
    std::function<void()> onTap{};
    QMarginsF padding{};
};

// The feedback is painted behind the child and is not cut at the detector's edges: the
// circle of radius 50 may reach 50 beyond them (see overflow.h).
class VqGestureDetector : public QWidget, public Overflowing {
    Q_OBJECT
public:
    using Props = VqGestureDetectorProps;

    static constexpr double feedbackRadius = 50;
    static constexpr int rippleDurationMs = 800;
    static constexpr int fadeDurationMs = 300;

    // The child (may be null) becomes the detector's child, inside `padding`.
    explicit VqGestureDetector(QWidget* child, const Props& props = {}, QWidget* parent = nullptr);

    // A rebuild: new values, same feedback state and running animations.
    void setProps(const Props& props);
    const Props& props() const { return m_props; }
    QWidget* child() const { return m_child; }

    // A tap callback is given: the detector takes Tab focus, answers Space and Return and
    // shows a pointing hand.
    bool takesTaps() const;

    // A tap at the centre, reported at once (the keys' and assistive technology's tap),
    // and a right click there (the context-menu key's). Nothing without the callback.
    void tap();
    void rightClickAtCentre();

    // The feedback state, as the painter sees it.
    QPointF feedbackPoint() const { return m_point; }
    QPointF feedbackCenter() const;
    double rippleRadius() const { return m_rippleRadius; }
    double circleAlpha() const { return m_circleAlpha; }
    QRgb hoverColor() const { return m_hoverColor; }
    QRgb splashColor() const { return m_splashColor; }
    QPointF lastTapDownPosition() const { return m_lastTapDown; }

    // The keyboard focus's mark, fitted to `box` (the control): a tint and a ring.
    static constexpr QRgb focusRingColor = varnhold::focusRingColor;
    static void paintFocusMark(QPainter& painter, const QRectF& box, QRgb tint);

    Layer overflowLayer() const override { return Layer::feedback; }
    double overflowReach() const override;
    void paintOverflow(QPainter& painter) const override;

protected:
    // For components that are a detector around a child they build themselves.
    void setChild(QWidget* child);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool feedbackOn() const { return m_props.circleVisible || m_props.circleRippleVisible; }
    bool longPressWanted() const;
    void applyTapPolicy();
    void startFeedback(QPointF point);
    void tapDown(QMouseEvent* event);
    void activate();
    void reportRightClick(const TapDownDetails& details);
    void reportTap();
    void reportLongPress();
    void resetFeedback();

    Props m_props;
    QPointer<QWidget> m_child;
    QPointF m_lastTapDown;
    QPointF m_point;
    double m_rippleRadius = 0;
    double m_circleAlpha = 0;
    QRgb m_hoverColor = 0xFFFFFFFF;
    QRgb m_splashColor = 0xFFFFFFFF;
    QRgb m_focusColor = 0x00000000;
    // Named "rippleController" and "fadeController".
    AnimationController* m_ripple = nullptr;
    AnimationController* m_fade = nullptr;

    // Gesture recognition.
    QTimer m_holdTimer;     // press-and-hold: a long press
    QTimer m_doubleTimer;   // a tap waits this long for a second one
    QPointF m_pressPosition;
    bool m_pressing = false;
    bool m_cancelled = false;
    bool m_longPressed = false;
    bool m_secondPress = false;
    bool m_rightPressing = false;
    bool m_menuKeyDown = false; // the context-menu key reported its right click already
};

} // namespace varnhold
