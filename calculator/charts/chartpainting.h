#pragma once
// Painting pieces the chart painters share.
#include <QPointF>
#include <QRgb>
#include <functional>

class QPainter;
class QPainterPath;

namespace varnhold {

// One point of a series has no width to draw a line over: a narrow column from the
// base line up to it (at most 6 pixels wide, never wider than the plot), capped by
// the line colour.
void paintPointColumn(QPainter& painter, const QPointF& top, double baseY, double plotWidth, QRgb areaColor,
                      QRgb lineColor, double lineWidth);

// Fills the shape. Qt's raster engine hands the spans of one fill to its global thread pool
// once there are about a hundred of them, and waits. Waking those threads costs more than
// the fill, and on a busy machine the frame then waits for threads that are not running.
// Inside paintWithFillsInline the shape is filled at once; elsewhere in bands of a few rows,
// each under that count, on the painting thread. The pixels are the same.
void fillArea(QPainter& painter, const QPainterPath& shape, QRgb color);

// Runs `paint` (fills through a painter the caller holds) on one of that pool's own threads
// and waits for it: the raster engine keeps the fills of a pool thread on that thread, so a
// chart's batch of large fills costs one hand-off, not a few a fill. The painter is used
// by one thread at a time. With no idle pool thread, `paint` runs on the caller's thread.
void paintWithFillsInline(const std::function<void()>& paint);

} // namespace varnhold
