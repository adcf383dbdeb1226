/*
 * Draws an icon widget rotated between beginAngle and endAngle as an AnimationController runs,
 * easing the controller's value through a cubic Bézier curve. The icon stays hidden and is
 * rendered into a cached pixmap. That pixmap is dropped when the icon, font, palette, style or
 * font database changes, and rebuilt at the next paint. setProps starts the controller forward or
 * back only when the flag changes, and each tick repaints.
 */
#include "components/velqanimatedrotation.h"

#include "components/animationcontroller.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

namespace varnhold {

QEasingCurve velqAnimatedRotation::easeCurve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The segment ends at (1, 1) from the implicit start (0, 0); the two control points give the
    // ease its shape.
    curve.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1.0, 1.0));
    return curve;
}

velqAnimatedRotation::velqAnimatedRotation(OwnedWidget icon, bool flag, QWidget* parent)
    : QWidget(parent)
    , m_curve(easeCurve())
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_controller = new AnimationController(durationMs, this);
    m_controller->setObjectName(QStringLiteral("controller"));
    m_controller->ticked = [this](double) { update(); };
    // An icon font registered later draws another glyph.
    connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, this, [this] {
        m_picture = {};
        update();
    });
    setProps(std::move(icon), flag);
}

void velqAnimatedRotation::setProps(OwnedWidget icon, bool flag)
{
    if (icon)
        setIcon(std::move(icon));
    // m_lastFlag starts false, so a true flag at construction runs forward, while a false one
    // leaves the controller where it stands.
    if (flag != m_lastFlag) {
        m_lastFlag = flag;
        if (flag)
            m_controller->forward();
        else
            m_controller->reverse();
    }
    update();
}

void velqAnimatedRotation::setIcon(OwnedWidget icon)
{
    if (m_icon)
        m_icon->deleteLater();
    // Needs a non-empty holder: setProps checks this before calling, and the constructor goes
    // through setProps.
    m_icon = icon.release();
    m_icon->setObjectName(QStringLiteral("icon"));
    m_icon->setParent(this);
    m_icon->hide();
    m_icon->resize(m_icon->sizeHint());
    m_picture = {};
    updateGeometry();
}

void velqAnimatedRotation::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        m_picture = {};
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

double velqAnimatedRotation::angle() const
{
    return beginAngle + (endAngle - beginAngle) * m_curve.valueForProgress(m_controller->value());
}

QSize velqAnimatedRotation::sizeHint() const
{
    return m_icon ? m_icon->sizeHint() : QSize(0, 0);
}

QSize velqAnimatedRotation::minimumSizeHint() const
{
    return sizeHint();
}

void velqAnimatedRotation::paintEvent(QPaintEvent*)
{
    if (!m_icon)
        return;
    const QSize size = m_icon->sizeHint();
    if (size.isEmpty())
        return;
    // Resized to the current hint before rendering, since the hint may have changed since setIcon.
    m_icon->resize(size);
    // The icon is drawn into a picture first: a widget cannot be shown turned.
    const qreal dpr = devicePixelRatioF();
    // Rendered at device pixels so the turned image stays sharp on dense screens. For example,
    // 24×24 at a ratio of 2 renders 48×48.
    if (m_picture.isNull() || m_picture.size() != size * dpr || m_picture.devicePixelRatio() != dpr) {
        m_picture = QPixmap(size * dpr);
        m_picture.setDevicePixelRatio(dpr);
        m_picture.fill(Qt::transparent);
        m_icon->render(&m_picture, QPoint(), QRegion(), QWidget::DrawChildren);
    }

    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.rotate(angle());
    // Drawn centred on the origin, which was moved to the widget's centre, so the icon turns about
    // its own middle.
    painter.drawPixmap(QPointF(-size.width() / 2.0, -size.height() / 2.0), m_picture);
}

} // namespace varnhold
