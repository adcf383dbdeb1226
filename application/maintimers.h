#pragma once
// The root's periodic timers: every second a rebuild when the ad state changed, and on
// phones every five seconds a connectivity check.
#include <qcoro/qcorotask.h>

namespace brimvale {

class myApp;

// The ad state the timers watch. The desktop never sets the change flag.
struct AdStateFlags {
    bool fireadmobStateChange = false;
    bool fireadmobVisible = false;
    bool isVisible = false;
};
AdStateFlags& adStateFlags();

class MainTimers {
public:
    MainTimers() = delete;
    // True when it rebuilt the root.
    static bool timer1(myApp* root);
    // The connectivity flag the ad banner reads; on an error it keeps its last value.
    static QCoro::Task<> timer5CheckConnection();
};

} // namespace brimvale
