/*
 * Paints one fixed caption and sizes itself around it. The size hint is the caption's measured
 * size plus the padding, rounded up, and is also the minimum. Painting places the caption's box at
 * the padding's top-left corner.
 */
#include "components/vqdrawtext.h"

#include "core/ui/gfx.h"
#include "core/numbertext.h"

#include <QPainter>
#include <cmath>

namespace varnhold {

const QString VqDrawText::caption = QStringLiteral("Google AdMob");

VqDrawText::VqDrawText(const QMarginsF& padding, QWidget* parent)
    : QWidget(parent)
    , m_padding(padding)
{
    // Fixed on both axes, so the widget keeps exactly its size hint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void VqDrawText::setProps(const QMarginsF& padding)
{
    m_padding = padding;
    // updateGeometry makes the layout ask again for the size hint, which the new padding changes;
    // update repaints the caption at its new offset.
    updateGeometry();
    update();
}

QSizeF VqDrawText::captionSize()
{
    return gfxUtils::textSize(caption, fontAtPixelSize(fontSize, fontWeight));
}

QSize VqDrawText::sizeHint() const
{
    const QSizeF s = captionSize();
    // Rounded up so the caption never clips: a caption 80.3 wide with 4 of padding at each side
    // gives ceil(88.3) = 89.
    return QSize(truncToInt(std::ceil(s.width() + m_padding.left() + m_padding.right())),
                 truncToInt(std::ceil(s.height() + m_padding.top() + m_padding.bottom())));
}

QSize VqDrawText::minimumSizeHint() const
{
    return sizeHint();
}

void VqDrawText::paintEvent(QPaintEvent*)
{
    // Measured at weight 700, drawn by textRect at 400: the caption sits in a roomy box.
    QPainter painter(this);
    const QSizeF s = captionSize();
    skiaDraw::textRect(painter, vqRectangle{m_padding.left(), m_padding.top(), s.width(), s.height()}, caption, color,
                       fontSize);
}

} // namespace varnhold
