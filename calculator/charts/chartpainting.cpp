#include "calculator/charts/chartpainting.h"

#include <QPainter>
#include <QPainterPath>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <cmath>

namespace varnhold {

void paintPointColumn(QPainter& painter, const QPointF& top, double baseY, double plotWidth, QRgb areaColor,
                      QRgb lineColor, double lineWidth)
{
    const double w = std::clamp(plotWidth, 0.0, 6.0);
    painter.save();
    painter.fillRect(QRectF(top.x() - w / 2, std::min(top.y(), baseY), w, std::abs(baseY - top.y())),
                     QColor::fromRgba(areaColor));
    painter.setPen(QPen(QColor::fromRgba(lineColor), lineWidth, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(top.x() - w / 2, top.y()), QPointF(top.x() + w / 2, top.y()));
    painter.restore();
}

namespace {

constexpr double kBandRows = 10;

bool onFillThread()
{
    return QThreadPool::globalInstance()->contains(QThread::currentThread());
}

} // namespace

void fillArea(QPainter& painter, const QPainterPath& shape, QRgb color)
{
    const QColor c = QColor::fromRgba(color);
    if (onFillThread()) {
        painter.fillPath(shape, c);
        return;
    }
    const QRectF bounds = shape.boundingRect();
    for (double y = std::floor(bounds.top()); y < bounds.bottom(); y += kBandRows) {
        painter.save();
        painter.setClipRect(QRectF(bounds.left() - 1, y, bounds.width() + 2, kBandRows), Qt::IntersectClip);
        painter.fillPath(shape, c);
        painter.restore();
    }
}

void paintWithFillsInline(const std::function<void()>& paint)
{
    if (onFillThread()) {
        paint();
        return;
    }
    QSemaphore done;
    const bool started = QThreadPool::globalInstance()->tryStart([&] {
        paint();
        done.release();
    });
    if (started)
        done.acquire();
    else
        paint();
}

} // namespace varnhold
