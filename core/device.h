#pragma once
// The device kind every layout question answers for.
#include <optional>

namespace varnhold {

// The device kind, computed on each read. The real platform answers unless an override
// is in force: the setter, else the environment variable BRIMVALE_DEVICE ("android" or
// "ios"), which runs the phone layout on this machine; any other value is reported once
// on the standard error and the real platform answers. Every question answers for the
// same device. Paths and the SQLite library still follow the real operating system.
class Device {
public:
    Device() = delete;

    enum class Kind { real, android, ios };
    // nullopt: follow BRIMVALE_DEVICE; Kind::real: the machine's own answers whatever
    // the environment says.
    static void setOverride(std::optional<Kind> kind);
    static Kind effectiveKind();

    static bool isAndroid();
    static bool isIOS();
    static bool isWindows();
    static bool isMacOS();
    static bool isLinux();
    static bool isDesktop(); // macOS, Windows, Linux
    static bool isPhone();   // Android, iOS
    static bool isTablet() { return false; }
    static bool paysage() { return isDesktop(); } // landscape layout
};

} // namespace varnhold
