#pragma once
// An icon that turns half a turn when its flag becomes true and back when it becomes
// false, over one second along the ease curve.
#include "components/ownedwidget.h"

#include <QEasingCurve>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace varnhold {

class AnimationController;

class velqAnimatedRotation : public QWidget {
    Q_OBJECT
public:
    static constexpr double beginAngle = 0;
    static constexpr double endAngle = 180;
    static constexpr int durationMs = 1000;
    // The standard "ease" curve: the cubic Bézier (0.25, 0.1) (0.25, 1.0).
    static QEasingCurve easeCurve();

    // The icon becomes the rotation's; it is drawn turned, never shown as a widget of its own.
    // A flag that is true at creation turns the icon during the first second.
    velqAnimatedRotation(OwnedWidget icon, bool flag, QWidget* parent = nullptr);

    // A rebuild: runs forward (true) or back (false) only when the flag differs from the
    // last one seen, from wherever the turn stands. An empty holder keeps the icon it has
    // (the turn goes on with it); another icon takes its place.
    void setProps(OwnedWidget icon, bool flag);

    // The current turn, in degrees.
    double angle() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setIcon(OwnedWidget icon);

    QPointer<QWidget> m_icon;
    // Named "controller".
    AnimationController* m_controller = nullptr;
    QEasingCurve m_curve;
    bool m_lastFlag = false;
    // The icon as last drawn: the card around the arrow repaints on every change inside it,
    // and rendering the icon widget again each time costs more than the turned draw itself.
    QPixmap m_picture;
};

} // namespace varnhold
