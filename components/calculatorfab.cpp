#include "components/calculatorfab.h"

#include "components/accessibility.h"
#include "components/iconfont.h"
#include "components/kit.h"
#include "components/painting.h"
#include "components/theme.h"

#include <QKeyEvent>
#include <QPainter>
#include <cmath>

namespace varnhold {

namespace {
constexpr QRgb kWhite = 0xFFFFFFFF;
} // namespace

CalculatorFab::CalculatorFab(QWidget* parent, double diameter, double glyphSize)
    : QAbstractButton(parent), m_side(diameter), m_iconSize(glyphSize)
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
    return {int(m_side), int(m_side)};
}

bool CalculatorFab::hitButton(const QPoint& pos) const
{
    const QPointF c(m_side / 2, m_side / 2);
    const QPointF d = QPointF(pos) - c;
    return d.x() * d.x() + d.y() * d.y() <= m_side * m_side / 4;
}

void CalculatorFab::keyPressEvent(QKeyEvent* event)
{
    if (!clickOnReturn(this, event))
        QAbstractButton::keyPressEvent(event);
}

void CalculatorFab::paintEvent(QPaintEvent*)
{
    const QRgb tint = isDown() ? theme().buttonSplashColor
                      : hasFocus() ? theme().focusColor
                      : underMouse() ? theme().buttonHoverColor
                                     : 0;
    QPainter painter(this);
    // The icon's font changes when the icon fonts are registered after the first frame.
    const Look look{tint, theme().primaryColor, m_icon, IconFonts::font(IconFonts::solid(m_icon), int(m_iconSize)),
                    painter.device()->devicePixelRatioF()};
    // Drawn once for each look and kept: a repaint of what lies under it (a card changed
    // by a keystroke) copies the picture instead of drawing discs and a glyph again.
    if (look != m_pictureLook) { // never at first: no device has a ratio of 0
        const int pixels = int(std::ceil(m_side * look.dpr));
        m_picture = QImage(QSize(pixels, pixels), QImage::Format_ARGB32_Premultiplied);
        m_picture.setDevicePixelRatio(look.dpr);
        m_picture.fill(Qt::transparent);
        QPainter p(&m_picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        const QRectF disc(1, 1, m_side - 2, m_side - 2);
        // A soft shadow under the disc, inside the button's box.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(0x33000000));
        p.drawEllipse(disc.translated(0, 1));
        p.setBrush(QColor::fromRgba(look.face));
        p.drawEllipse(disc.adjusted(0, 0, 0, -1));
        if (qAlpha(look.tint)) {
            p.setBrush(QColor::fromRgba(look.tint));
            p.drawEllipse(disc.adjusted(0, 0, 0, -1));
        }
        p.setPen(QColor::fromRgba(kWhite));
        p.setFont(look.iconFont);
        p.drawText(disc.adjusted(0, 0, 0, -1), Qt::AlignCenter, QString::fromUcs4(&look.icon, 1));
        m_pictureLook = look;
    }
    painter.drawImage(QPointF(0, 0), m_picture);
    // The tint alone hardly shows on the blue face: a dark ring around it.
    if (hasFocus() && !isDown())
        paintFocusRing(painter, QRectF(1, 1, side - 2, side - 3));
}

} // namespace varnhold
