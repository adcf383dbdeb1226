#include "components/vqicons.h"

#include "components/painting.h"
#include "core/numbertext.h"

#include <QPainter>
#include <QPixmap>
#include <cmath>

namespace varnhold {

QPointF iconGlyphOrigin(double side, const QSizeF& glyphSize)
{
    return {(side - std::ceil(glyphSize.width())) / 2, (side - std::ceil(glyphSize.height())) / 2};
}

void paintIconGlyph(QPainter& painter, const vqIconData& icon, QRgb color, double side, QPointF topLeft)
{
    // A font of pixel size 0 cannot be made: nothing to draw.
    if (!(side > 0))
        return;
    const QFont font = IconFonts::font(icon, std::max(1, qRound(side)));
    const TextBlock glyph(QString::fromUcs4(&icon.codePoint, 1), font, Qt::AlignLeft, 1);
    const QSizeF size = glyph.naturalSize();
    glyph.paint(painter, QRectF(topLeft + iconGlyphOrigin(side, size), size), color, {});
}

QIcon glyphIcon(const vqIconData& icon, QRgb color, int side)
{
    QIcon result;
    for (const qreal dpr : {1.0, 2.0}) {
        QPixmap pixmap(QSize(side, side) * dpr);
        pixmap.setDevicePixelRatio(dpr);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::TextAntialiasing);
        paintIconGlyph(painter, icon, color, side);
        painter.end();
        result.addPixmap(pixmap);
    }
    return result;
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
    if (!(m_size > 0))
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const vqIconObject& object : m_icons)
        if (object.icon)
            paintIconGlyph(painter, *object.icon, object.color, m_size);
}

} // namespace varnhold
