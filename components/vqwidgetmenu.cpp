#include "components/vqwidgetmenu.h"

#include <algorithm>

namespace varnhold {

namespace {
constexpr double rowHeight = 50;
constexpr double iconBox = 50;
constexpr double rowRightPadding = 20;
constexpr double minWidth = 50;
constexpr double maxWidth = 300;

bool nameHas(vqMenuPosition position, const char* word) { return enumValueName(position).contains(QLatin1String(word)); }

QPointF anchorOf(const QRectF& child, vqMenuLocation location)
{
    QPointF p = child.topLeft();
    switch (location) {
    case vqMenuLocation::center:
    case vqMenuLocation::topcenter:
    case vqMenuLocation::bottomcenter:
        p.rx() += child.width() / 2;
        break;
    case vqMenuLocation::centerright:
    case vqMenuLocation::topright:
    case vqMenuLocation::bottomright:
        p.rx() += child.width();
        break;
    default:
        break;
    }
    switch (location) {
    case vqMenuLocation::center:
    case vqMenuLocation::centerleft:
    case vqMenuLocation::centerright:
        p.ry() += child.height() / 2;
        break;
    case vqMenuLocation::bottomleft:
    case vqMenuLocation::bottomcenter:
    case vqMenuLocation::bottomright:
        p.ry() += child.height();
        break;
    default:
        break;
    }
    return p;
}
} // namespace

MenuPlacement vqMenuPlacement(const MenuPlacementInput& in)
{
    const QMarginsF& w = in.padding;
    const QSizeF& m = in.area;

    double widest = 0;
    for (double label : in.labelWidths)
        widest = std::max(widest, label);
    double width = std::clamp(iconBox + rowRightPadding + widest, minWidth, maxWidth);
    if (width > m.width() - (w.left() + w.right()))
        width = m.width() - (w.left() + w.right()) - 20;
    width = std::max(0.0, width); // a window narrower than the margins

    const auto n = double(in.labelWidths.size());
    double height = n > 0 ? rowHeight * n + (n - 1) : rowHeight;
    bool scrolls = false;
    if (height > m.height() - (w.top() + w.bottom())) {
        height = std::max(0.0, m.height() - (w.top() + w.bottom()) - 20);
        scrolls = true;
    }

    const QPointF anchor = in.point.value_or(anchorOf(in.child, in.location));

    double x = anchor.x();
    if (nameHas(in.position, "left"))
        x -= width;
    else if (in.position == vqMenuPosition::center || in.position == vqMenuPosition::abovecenter
             || in.position == vqMenuPosition::belowcenter)
        x -= width / 2;
    if (x < w.left())
        x = w.left() + 10;
    if (x + width > m.width())
        x = m.width() - width - 10;

    double y = anchor.y();
    if (nameHas(in.position, "above"))
        y -= height;
    else if (in.position == vqMenuPosition::center || in.position == vqMenuPosition::centerleft
             || in.position == vqMenuPosition::centerright)
        y -= height / 2;
    if (y < w.top())
        y = w.top() + 10;
    if (y + height > m.height())
        y = m.height() - height - 10;

    return {QRectF(x, y, width, height), scrolls};
}

} // namespace varnhold
