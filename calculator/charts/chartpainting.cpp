#include "calculator/charts/chartpainting.h"

#include <QPainter>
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

} // namespace varnhold
