#include "components/calculatorfab.h"

#include "components/accessibility.h"
#include "components/iconfont.h"
#include "components/kit.h"
#include "components/theme.h"

#include <QKeyEvent>
#include <QPainter>

namespace varnhold {

namespace {
constexpr QRgb kWhite = 0xFFFFFFFF;
} // namespace

CalculatorFab::CalculatorFab(QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void CalculatorFab::setProps(char32_t iconCode, const QString& tooltip)
{
    // Each rebuild of the calculator sets it: only a change is painted.
    if (iconCode == m_icon && tooltip == m_tooltip)
        return;
    m_icon = iconCode;
    m_tooltip = tooltip;
    setToolTip(plainToolTip(tooltip));
    setAccessible(this, {.role = QAccessible::Button, .name = tooltip});
    update();
}

QSize CalculatorFab::sizeHint() const
{
    return {int(side), int(side)};
}

bool CalculatorFab::hitButton(const QPoint& pos) const
{
    const QPointF c(side / 2, side / 2);
    const QPointF d = QPointF(pos) - c;
    return d.x() * d.x() + d.y() * d.y() <= side * side / 4;
}

void CalculatorFab::keyPressEvent(QKeyEvent* event)
{
    if (!clickOnReturn(this, event))
        QAbstractButton::keyPressEvent(event);
}

void CalculatorFab::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(1, 1, side - 2, side - 2);
    // A soft shadow under the disc, inside the button's box.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(0x33000000));
    painter.drawEllipse(disc.translated(0, 1));
    painter.setBrush(QColor::fromRgba(theme().primaryColor));
    painter.drawEllipse(disc.adjusted(0, 0, 0, -1));
    const QRgb tint = isDown() ? theme().buttonSplashColor
                      : hasFocus() ? theme().focusColor
                      : underMouse() ? theme().buttonHoverColor
                                     : 0;
    if (qAlpha(tint)) {
        painter.setBrush(QColor::fromRgba(tint));
        painter.drawEllipse(disc.adjusted(0, 0, 0, -1));
    }
    painter.setPen(QColor::fromRgba(kWhite));
    painter.setFont(IconFonts::font(IconFonts::solid(m_icon), int(iconSize)));
    painter.drawText(disc.adjusted(0, 0, 0, -1), Qt::AlignCenter, QString::fromUcs4(&m_icon, 1));
}

} // namespace varnhold
