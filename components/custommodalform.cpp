#include "components/custommodalform.h"

#include <algorithm>

namespace varnhold {

namespace {
constexpr double panelBaseWidth = 400;
constexpr double bodyBaseWidth = 400;
constexpr double bodyMinHeight = 100;
constexpr double unmeasuredMaxHeight = 600;
constexpr double maxTextScale = 1.3;
} // namespace

// The body is narrowed to fit the panel instead of overflowing it (a 400-wide body and
// 15 on each side do not fit a 400-wide panel), and a small area never gives a maximum
// below the minimum height.
ModalFormSizes modalFormSizes(double platformScale, const QMarginsF& bodyMargin, const ModalFormMeasures& measured)
{
    ModalFormSizes s;
    s.textScale = std::min(platformScale, maxTextScale);
    const double margins = bodyMargin.left() + bodyMargin.right();
    const double panel = panelBaseWidth * s.textScale;
    s.bodyWidth = std::max(0.0, std::min(bodyBaseWidth, panel - margins));
    s.panelWidth = std::max(panel, s.bodyWidth + margins);
    s.bodyMinHeight = bodyMinHeight;
    const bool known = measured.areaHeight > 0 && measured.titleBarHeight > 0 && measured.buttonBarHeight > 0;
    s.bodyMaxHeight =
        known ? std::max(bodyMinHeight, measured.areaHeight - measured.titleBarHeight - measured.buttonBarHeight - 20)
              : unmeasuredMaxHeight;
    return s;
}

} // namespace varnhold
