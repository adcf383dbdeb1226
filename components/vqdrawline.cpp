/*
 * Draws a horizontal or vertical line, solid or dashed, centred in a box derived from the padding
 * and the width and height props. The segment arithmetic lives in free functions, and paintEvent
 * maps each segment onto the box's centre line.
 */
#include "components/vqdrawline.h"

#include "core/numbertext.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace varnhold {

QString toString(vqLineStyles value)
{
    return enumText(value);
}

QString toString(vqOrientations value)
{
    return enumText(value);
}

// Inset by half the thickness at each end because the square cap extends each end by half the pen
// width. Example: length 100 and thickness 4 give 2 to 98, which draws 0 to 100.
LineSegment solidSegment(double length, double thickness)
{
    return {thickness / 2, length - thickness / 2};
}

// Example: length 20, thickness 2, dash 3, space 2 give e 2 and step 12, so the segments are [1,6]
// and [13,18]. A thickness of 1 or less makes e 0. The step is at least 1, so the loop ends even
// when every value is 0.
std::vector<LineSegment> dashSegments(double length, double thickness, double dashWidth, double dashSpace)
{
    const double dash = std::max(0.0, dashWidth);
    const double space = std::max(0.0, dashSpace);
    const double e = thickness > 1 ? thickness : 0;
    // The gap between two dashes is space + dash + e: odd, but that is the look.
    const double step = std::max(1.0, (dash + e) + (space + dash + e));
    std::vector<LineSegment> segments;
    // A non-positive or NaN length gives no segments.
    if (!(length > 0))
        return segments;
    for (double p = e / 2; p < length; p += step)
        segments.push_back({p, p + dash + e});
    return segments;
}

VqDrawLine::VqDrawLine(QRgb color, double thickness, const Props& props, QWidget* parent)
    : QWidget(parent)
    , m_color(color)
    , m_thickness(thickness)
    , m_props(props)
{
    applyPolicy();
}

void VqDrawLine::setProps(QRgb color, double thickness, const Props& props)
{
    m_color = color;
    m_thickness = thickness;
    m_props = props;
    applyPolicy();
    updateGeometry();
    update();
}

void VqDrawLine::applyPolicy()
{
    // Horizontal lines take the whole width; vertical ones are centred in what they get.
    setSizePolicy(m_props.lineOrientation == vqOrientations::horizontal ? QSizePolicy::Expanding : QSizePolicy::Preferred,
                  QSizePolicy::Fixed);
}

// A horizontal line spans the whole inner width, with the given height centred vertically. A
// vertical one is a width×height box centred both ways.
QRectF VqDrawLine::drawingBox() const
{
    const QRectF inner = QRectF(rect()).marginsRemoved(m_props.padding);
    const double h = std::max(0.0, m_props.height);
    if (m_props.lineOrientation == vqOrientations::horizontal)
        return QRectF(inner.left(), inner.top() + (inner.height() - h) / 2, std::max(0.0, inner.width()), h);
    const double w = std::max(0.0, m_props.width);
    return QRectF(inner.left() + (inner.width() - w) / 2, inner.top() + (inner.height() - h) / 2, w, h);
}

// A horizontal line asks for no width beyond its padding, since its Expanding policy fills the
// row. Both sizes are ceiled.
QSize VqDrawLine::sizeHint() const
{
    const QMarginsF& p = m_props.padding;
    const double w = m_props.lineOrientation == vqOrientations::horizontal ? 0.0 : std::max(0.0, m_props.width);
    return QSize(truncToInt(std::ceil(w + p.left() + p.right())),
                 truncToInt(std::ceil(std::max(0.0, m_props.height) + p.top() + p.bottom())));
}

QSize VqDrawLine::minimumSizeHint() const
{
    // The minimum equals the hint, so a layout cannot shrink the line below its padding and
    // thickness box.
    return sizeHint();
}

void VqDrawLine::paintEvent(QPaintEvent*)
{
    const QRectF box = drawingBox();
    // An empty box or a fully transparent colour draws nothing.
    if (box.isEmpty() || qAlpha(m_color) == 0)
        return;
    QPainter painter(this);
    QPen pen(QColor::fromRgba(m_color), std::max(0.0, m_thickness));
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    const bool horizontal = m_props.lineOrientation == vqOrientations::horizontal;
    const double length = horizontal ? box.width() : box.height();
    auto draw = [&](const LineSegment& s) {
        if (horizontal)
            painter.drawLine(QPointF(box.left() + s.start, box.center().y()), QPointF(box.left() + s.end, box.center().y()));
        else
            painter.drawLine(QPointF(box.center().x(), box.top() + s.start), QPointF(box.center().x(), box.top() + s.end));
    };
    // The fill style draws a single solid segment; every other style takes the dash loop below.
    if (m_props.lineStyle == vqLineStyles::fill) {
        draw(solidSegment(length, m_thickness));
        return;
    }
    for (const LineSegment& s : dashSegments(length, m_thickness, m_props.lineDashWidth, m_props.lineDashSpace))
        draw(s);
}

} // namespace varnhold
