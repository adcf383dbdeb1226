#include "components/vqicons.h"

#include "components/painting.h"
#include "core/numbertext.h"

#include <QPainter>
#include <cmath>

namespace varnhold {

QPointF iconGlyphOrigin(double side, const QSizeF& glyphSize)
{
    return {(side - std::ceil(glyphSize.width())) / 2, (side - std::ceil(glyphSize.height())) / 2};
}

vqIcons::vqIcons(const std::vector<vqIconObject>& icons, double size, QWidget* parent)
    : QWidget(parent)
    , m_icons(icons)
    , m_size(size)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void vqIcons::setProps(const std::vector<vqIconObject>& icons, double size)
{
    m_icons = icons;
    m_size = size;
    updateGeometry();
    update();
}

QSize vqIcons::sizeHint() const
{
    const int side = truncToInt(std::ceil(std::max(0.0, m_size)));
    return {side, side};
}

QSize vqIcons::minimumSizeHint() const
{
    return sizeHint();
}

void vqIcons::paintEvent(QPaintEvent*)
{
    // A font of pixel size 0 cannot be made: nothing to draw.
    if (!(m_size > 0))
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const vqIconObject& object : m_icons) {
        if (!object.icon)
            continue;
        const QFont font = IconFonts::font(*object.icon, std::max(1, qRound(m_size)));
        const TextBlock glyph(QString::fromUcs4(&object.icon->codePoint, 1), font, Qt::AlignLeft, 1);
        const QSizeF size = glyph.naturalSize();
        glyph.paint(painter, QRectF(iconGlyphOrigin(m_size, size), size), object.color, {});
    }
}

} // namespace varnhold
