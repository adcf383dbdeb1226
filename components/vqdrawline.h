#pragma once
// A solid or dashed line painted through the middle of its box.
#include "components/enumnames.h"
#include "core/enums.h"

#include <QMarginsF>
#include <QRgb>
#include <QWidget>
#include <vector>

namespace varnhold {

enum class vqLineStyles { fill, dash };
enum class vqOrientations { vertical, horizontal };

template <>
struct EnumInfo<vqLineStyles> {
    static constexpr const char* name = "vqLineStyles";
    static constexpr std::array<const char*, 2> values{"fill", "dash"};
};
static_assert(namesEveryValue<vqLineStyles, vqLineStyles::dash>());
template <>
struct EnumInfo<vqOrientations> {
    static constexpr const char* name = "vqOrientations";
    static constexpr std::array<const char*, 2> values{"vertical", "horizontal"};
};
static_assert(namesEveryValue<vqOrientations, vqOrientations::horizontal>());
QString toString(vqLineStyles value);
QString toString(vqOrientations value);

// A piece of the line along its length (the stroke's square caps add t/2 at each end).
struct LineSegment {
    double start = 0;
    double end = 0;

    bool operator==(const LineSegment&) const = default;
};

// The solid line of a box of that length: from t/2 to length - t/2.
LineSegment solidSegment(double length, double thickness);

// The dashes of a box of that length. With e = t when t > 1 (else 0), dashes start at
// e/2 and run dash + e; the next starts (dash + e) + (space + dash + e) further on, and
// dashes are drawn while their start lies inside the length. Negative lengths count as 0
// and every step advances at least one pixel.
std::vector<LineSegment> dashSegments(double length, double thickness, double dashWidth, double dashSpace);

// The named parameters of VqDrawLine, in alphabetical order.
struct VqDrawLineProps {
    double height = 10;
    double lineDashSpace = 5;
    double lineDashWidth = 5;
    vqOrientations lineOrientation = vqOrientations::horizontal;
    vqLineStyles lineStyle = vqLineStyles::fill;
    QMarginsF padding{};
    double width = 10;
};

class VqDrawLine : public QWidget {
    Q_OBJECT
public:
    using Props = VqDrawLineProps;

    VqDrawLine(QRgb color, double thickness, const Props& props = {}, QWidget* parent = nullptr);

    void setProps(QRgb color, double thickness, const Props& props);
    QRgb color() const { return m_color; }
    double thickness() const { return m_thickness; }
    const Props& props() const { return m_props; }

    // The drawing box inside the widget: the whole width (horizontal) or width x height
    // centred across (vertical), inside the padding.
    QRectF drawingBox() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyPolicy();

    QRgb m_color;
    double m_thickness;
    Props m_props;
};

} // namespace varnhold
