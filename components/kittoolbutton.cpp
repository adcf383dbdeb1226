/*
 * A borderless tool button that shows one glyph. setLook sets its icon, fixed size, tooltip and
 * accessible name, and setHoverTint switches painting to a round hover disc of its own. A focused
 * button gets a filled focus circle and a ring over whatever was painted.
 */
#include "components/kittoolbutton.h"

#include "components/accessibility.h"
#include "components/kit.h"
#include "components/painting.h"
#include "components/theme.h"
#include "components/vqicons.h"

#include <QKeyEvent>
#include <QPainter>

namespace varnhold {

KitToolButton::KitToolButton(QWidget* parent)
    : QToolButton(parent)
{
    setAutoRaise(true);
    // Tab only: a click must not take the focus from a field being edited.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
}

void KitToolButton::setLook(const vqIconData& icon, QRgb color, int side, int padding, const QString& tooltip)
{
    setIcon(glyphIcon(icon, color, side));
    setIconSize(QSize(side, side));
    // Padding is added on each side, so side 24 with padding 8 gives a 40 × 40 button.
    setFixedSize(side + 2 * padding, side + 2 * padding);
    setToolTip(plainToolTip(tooltip));
    // Without a tooltip a screen reader hears what the glyph shows.
    setAccessible(this, {.role = QAccessible::Button, .name = tooltip.isEmpty() ? glyphMeaning(icon) : tooltip});
}

void KitToolButton::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter click the button, and every other key goes to the base class.
    if (!clickOnReturn(this, event))
        QToolButton::keyPressEvent(event);
}

void KitToolButton::setHoverTint(QRgb tint)
{
    // Setting a tint switches to the painting below, and later calls only change its colour.
    m_ownHover = true;
    m_hoverTint = tint;
    update();
}

void KitToolButton::paintEvent(QPaintEvent* event)
{
    if (m_ownHover) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The disc shows on hover or while pressed, and never while the button is disabled.
        if ((underMouse() || isDown()) && isEnabled()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgba(m_hoverTint));
            painter.drawEllipse(QRectF(rect()));
        }
        const QSize side = iconSize();
        const QRect box(QPoint((width() - side.width()) / 2, (height() - side.height()) / 2), side);
        icon().paint(&painter, box, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    } else {
        QToolButton::paintEvent(event);
    }
    // Focus, which comes by Tab only, is drawn over the button as a disc in the theme's focus
    // colour, then the ring.
    if (!hasFocus())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(theme().focusColor));
    painter.drawEllipse(QRectF(rect()));
    paintFocusRing(painter, QRectF(rect()));
}

} // namespace varnhold
