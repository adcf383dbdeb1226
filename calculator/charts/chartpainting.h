#pragma once
// Painting pieces the chart painters share.
#include <QPointF>
#include <QRgb>

class QPainter;
class QPainterPath;

namespace varnhold {

// One point of a series has no width to draw a line over: a narrow column from the
// base line up to it (at most 6 pixels wide, never wider than the plot), capped by
// the line colour.
void paintPointColumn(QPainter& painter, const QPointF& top, double baseY, double plotWidth, QRgb areaColor,
                      QRgb lineColor, double lineWidth);

// Fills the shape on the painting thread, in bands under the size at which Qt's raster
// engine splits a fill among its threads (paintUnsplit); the pixels are those of one fill.
void fillArea(QPainter& painter, const QPainterPath& shape, QRgb color);

} // namespace varnhold
