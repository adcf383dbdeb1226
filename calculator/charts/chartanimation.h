#pragma once
// How the charts animate a change of their data: 550 ms along an in-out bounce.
#include <optional>

namespace varnhold {

class ChartAnimation {
public:
    ChartAnimation() = delete;

    static constexpr int defaultDurationMs = 550;

    // The duration a chart made now animates for.
    static int durationMs();
    // Tests: charts made afterwards animate for `ms` (0 jumps to the end at once);
    // nullopt restores the default.
    static void setDurationForTests(std::optional<int> ms);

    // The eased share of the change at `progress` (0 to 1) of the animation's time.
    static double eased(double progress);
};

} // namespace varnhold
