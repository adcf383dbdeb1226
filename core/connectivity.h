#pragma once
// Whether the machine is online, as the platform's connectivity service says.
#include <functional>
#include <qcoro/qcorotask.h>
#include <stdexcept>

namespace varnhold {

// What the platform's connectivity service reports.
enum class ConnectionKind { none, wifi, mobile, ethernet, bluetooth, vpn, other };

// An error of the connectivity service itself (no backend, service unavailable).
class PlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The connectivity service. By default it asks the platform's network information
// (no network traffic); tests put a probe of their own in its place.
class Connectivity {
public:
    Connectivity() = delete;
    using Probe = std::function<QCoro::Task<ConnectionKind>()>;
    // Returns the previous probe; an empty probe restores the platform's.
    static Probe setProbe(Probe probe);
    static QCoro::Task<ConnectionKind> checkConnectivity();
    static int checkCount(); // how often the service was asked
};

class Internet {
public:
    Internet() = delete;
    // Written by the phone layout's 5-second timer, read by the ad banner.
    static inline bool asDataConnection = false;
    // True for Wi-Fi or mobile data; false for any other kind and on a platform error.
    static QCoro::Task<bool> checkConnectivityAsync();
    static QCoro::Task<bool> checkDatasConnectionAsync();
};

} // namespace varnhold
