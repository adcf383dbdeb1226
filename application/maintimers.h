#pragma once
// The root's periodic timers: every second a rebuild when the ad state changed, and on
// phones every five seconds a connectivity check.
#include <qcoro/qcorotask.h>

namespace brimvale {

class myApp;

class MainTimers {
public:
    MainTimers() = delete;
    // Reads and clears adsData.fireadmobStateChange. True when it rebuilt the root (and
    // with it every live ad slot).
    static bool timer1(myApp* root);
    // The connectivity flag the ad banner reads; on an error it keeps its last value.
    static QCoro::Task<> timer5CheckConnection();
};

} // namespace brimvale
