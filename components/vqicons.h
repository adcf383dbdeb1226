#pragma once
// Icon glyphs painted in a square, all on the same spot, the later over the earlier.
#include "components/iconfont.h"
#include "core/enums.h"

#include <QIcon>
#include <QPointF>
#include <QRgb>
#include <QSizeF>
#include <QWidget>
#include <optional>
#include <vector>

class QPainter;

namespace varnhold {

// One glyph and its colour. Size, offset and alignment are fixed.
struct vqIconObject {
    std::optional<vqIconData> icon{};
    QRgb color = 0xFF000000;

    static constexpr double size = -1;
    static constexpr QPointF offset{0, 0};
    static constexpr vqAlignment alignment = vqAlignment::middlecenter;
};

// Where a glyph of that laid-out size is drawn in a square of that side:
// ((side - ceil(width)) / 2, (side - ceil(height)) / 2).
QPointF iconGlyphOrigin(double side, const QSizeF& glyphSize);

// Draws the glyph in the square of that side whose top-left corner is `topLeft`.
void paintIconGlyph(QPainter& painter, const vqIconData& icon, QRgb color, double side, QPointF topLeft = {});

// The glyph as an icon of the platform's buttons and menus (a square of `side`).
QIcon glyphIcon(const vqIconData& icon, QRgb color, int side);

class vqIcons : public QWidget {
    Q_OBJECT
public:
    vqIcons(const std::vector<vqIconObject>& icons, double size, QWidget* parent = nullptr);

    void setProps(const std::vector<vqIconObject>& icons, double size);
    const std::vector<vqIconObject>& icons() const { return m_icons; }
    double side() const { return m_size; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<vqIconObject> m_icons;
    double m_size;
};

} // namespace varnhold
