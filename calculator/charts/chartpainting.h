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

// Fills the shape. Qt's raster engine hands the spans of one fill to worker threads once
// there are about a hundred of them. Waking them costs more than a small graph's fill, and
// on a busy machine the frame then waits for threads that are not running: every shape is
// filled in bands of a few rows, each under that count, on the painting thread. The
// pixels are the same.
void fillArea(QPainter& painter, const QPainterPath& shape, QRgb color);

} // namespace varnhold
