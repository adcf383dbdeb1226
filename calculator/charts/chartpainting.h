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
// there are about a hundred of them; for a shape of a few dozen rows (a small graph in a
// list row) waking the threads costs many times the fill itself. Such shapes are filled
// in bands of a few rows, each under that count; the pixels are the same.
void fillArea(QPainter& painter, const QPainterPath& shape, QRgb color);

} // namespace varnhold
