/*
 * Two fill helpers for the chart painters: a capped column that stands in for a series of a single
 * point, and an area fill handed to paintUnsplit together with the shape's bounding box.
 */
#include "calculator/charts/chartpainting.h"

#include "components/painting.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace varnhold {

void paintPointColumn(QPainter& painter, const QPointF& top, double baseY, double plotWidth, QRgb areaColor,
                      QRgb lineColor, double lineWidth)
{
    // The column is at most 6 pixels wide and shrinks with a narrower plot; a negative plot width
    // gives a column of width 0.
    const double w = std::clamp(plotWidth, 0.0, 6.0);
    painter.save();
    // The top and height come from min and abs, so a point below the base line still gets its
    // column.
    painter.fillRect(QRectF(top.x() - w / 2, std::min(top.y(), baseY), w, std::abs(baseY - top.y())),
                     QColor::fromRgba(areaColor));
    painter.setPen(QPen(QColor::fromRgba(lineColor), lineWidth, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(top.x() - w / 2, top.y()), QPointF(top.x() + w / 2, top.y()));
    painter.restore();
}

void fillArea(QPainter& painter, const QPainterPath& shape, QRgb color)
{
    // An antialiased curve's row: its two edges, a pixel or two each, and the run between.
    constexpr int kSpansPerRow = 8;
    const QColor c = QColor::fromRgba(color);
    paintUnsplit(painter, shape.boundingRect(), kSpansPerRow, [&] { painter.fillPath(shape, c); });
}

} // namespace varnhold
