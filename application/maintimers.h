#pragma once
// The root's periodic timers: every second a rebuild when the ad state changed, and on
// phones every five seconds a connectivity check.
#include <functional>
#include <qcoro/qcorotask.h>

namespace brimvale {

class MainTimers {
public:
    MainTimers() = delete;
    // Reads and clears adsData.fireadmobStateChange. When it was set, calls `rebuild` (the
    // root's build) and refreshes every live ad slot, and answers true.
    static bool timer1(const std::function<void()>& rebuild);
    // The connectivity flag the ad banner reads; on an error it keeps its last value.
    static QCoro::Task<> timer5CheckConnection();
};

} // namespace brimvale
