/*
 * Provides the duration of the chart animation, with a test override, and the bounce-eased
 * progress curve.
 */
#include "calculator/charts/chartanimation.h"

#include <QEasingCurve>
#include <algorithm>

namespace varnhold {

namespace {
std::optional<int>& durationOverride()
{
    static std::optional<int> ms;
    return ms;
}
} // namespace

int ChartAnimation::durationMs()
{
    // A negative override clamps to 0, which jumps straight to the end.
    return std::max(0, durationOverride().value_or(defaultDurationMs));
}

void ChartAnimation::setDurationForTests(std::optional<int> ms)
{
    durationOverride() = ms;
}

double ChartAnimation::eased(double progress)
{
    static const QEasingCurve curve(QEasingCurve::InOutBounce);
    return curve.valueForProgress(std::clamp(progress, 0.0, 1.0));
}

} // namespace varnhold
