#pragma once
// Painting pieces the chart painters share.
#include <QPointF>
#include <QRgb>

class QPainter;

namespace varnhold {

// One point of a series has no width to draw a line over: a narrow column from the
// base line up to it (at most 6 pixels wide, never wider than the plot), capped by
// the line colour.
void paintPointColumn(QPainter& painter, const QPointF& top, double baseY, double plotWidth, QRgb areaColor,
                      QRgb lineColor, double lineWidth);

} // namespace varnhold
