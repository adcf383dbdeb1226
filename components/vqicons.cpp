#include "components/vqicons.h"

#include "components/painting.h"
#include "core/numbertext.h"

#include <QIconEngine>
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

namespace {

QPixmap glyphPixmap(const vqIconData& icon, QRgb color, int side, qreal dpr)
{
    QPixmap pixmap(QSize(side, side) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintIconGlyph(painter, icon, color, side);
    return pixmap;
}

// Paints the glyph when the icon is first asked for at a scale, not when it is made: a
// window builds many icons it never shows (a large glyph is a path fill, and both scales
// cost a few milliseconds at start-up). What it hands out is the icon of pixmaps it always
// was: one at 1x, one at 2x once a 2x screen asks.
class GlyphIconEngine : public QIconEngine {
public:
    GlyphIconEngine(const vqIconData& icon, QRgb color, int side) : m_icon(icon), m_color(color), m_side(side) {}

    QIconEngine* clone() const override { return new GlyphIconEngine(*this); }
    QString key() const override { return QStringLiteral("glyph"); }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return built(1).actualSize(size, mode, state);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatio() : 1;
        built(dpr).paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return built(1).pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // `size` is in device pixels here.
        return built(scale).pixmap(size / scale, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return built(1).availableSizes(mode, state);
    }

private:
    const QIcon& built(qreal scale)
    {
        if (m_pixmaps.isNull())
            m_pixmaps.addPixmap(glyphPixmap(m_icon, m_color, m_side, 1.0));
        if (scale > 1 && !m_has2x) {
            m_pixmaps.addPixmap(glyphPixmap(m_icon, m_color, m_side, 2.0));
            m_has2x = true;
        }
        return m_pixmaps;
    }

    vqIconData m_icon;
    QRgb m_color;
    int m_side;
    QIcon m_pixmaps;
    bool m_has2x = false;
};

} // namespace

QIcon glyphIcon(const vqIconData& icon, QRgb color, int side)
{
    return QIcon(new GlyphIconEngine(icon, color, side));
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
