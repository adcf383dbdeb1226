/*
 * Works out which device the layout questions answer for, and does so anew on each question. A
 * kind set through setOverride comes first, then the device environment variable, then the
 * platform fixed at compile time. Every is-question goes through effectiveOs, so all of them agree
 * on one device.
 */
#include "core/device.h"

#include <QByteArray>
#include <QtGlobal>
#include <atomic>
#include <cstdio>

namespace varnhold {

namespace {

std::optional<Device::Kind>& deviceOverride()
{
    static std::optional<Device::Kind> kind;
    return kind;
}

enum class RealOs { android, ios, windows, macos, linuxos, other };

constexpr RealOs realOs()
{
#if defined(Q_OS_ANDROID)
    return RealOs::android;
#elif defined(Q_OS_IOS)
    return RealOs::ios;
#elif defined(Q_OS_WIN)
    return RealOs::windows;
#elif defined(Q_OS_MACOS)
    return RealOs::macos;
#elif defined(Q_OS_LINUX)
    return RealOs::linuxos;
#else
    return RealOs::other;
#endif
}

// The operating system every question answers for.
RealOs effectiveOs()
{
    // An android or ios kind stands in for the real platform; Kind::real falls through to the
    // platform fixed at compile time.
    switch (Device::effectiveKind()) {
    case Device::Kind::android:
        return RealOs::android;
    case Device::Kind::ios:
        return RealOs::ios;
    case Device::Kind::real:
        break;
    }
    return realOs();
}

} // namespace

void Device::setOverride(std::optional<Kind> kind) { deviceOverride() = kind; }

Device::Kind Device::effectiveKind()
{
    // An override of Kind::real also wins here, so the variable is then never read.
    if (deviceOverride())
        return *deviceOverride();
    // The value is trimmed and lower-cased, so " iOS\n" still selects ios.
    const QByteArray env = qgetenv("BRIMVALE_DEVICE").trimmed().toLower();
    if (env == "android")
        return Kind::android;
    if (env == "ios")
        return Kind::ios;
    // A typo ("andriod") would otherwise run the desktop layout without a word.
    static std::atomic_bool reported = false;
    // The atomic exchange lets only the first unknown value print, once per process, across
    // threads and calls.
    if (!env.isEmpty() && !reported.exchange(true)) {
        std::fprintf(stderr, "BRIMVALE_DEVICE=%s is not a device (android, ios): the desktop is used\n",
                     env.constData());
        std::fflush(stderr);
    }
    return Kind::real;
}

bool Device::isAndroid() { return effectiveOs() == RealOs::android; }
bool Device::isIOS() { return effectiveOs() == RealOs::ios; }
bool Device::isWindows() { return effectiveOs() == RealOs::windows; }
bool Device::isMacOS() { return effectiveOs() == RealOs::macos; }
bool Device::isLinux() { return effectiveOs() == RealOs::linuxos; }

bool Device::isDesktop()
{
    const RealOs os = effectiveOs();
    // RealOs::other answers false here and in isPhone.
    return os == RealOs::macos || os == RealOs::windows || os == RealOs::linuxos;
}

bool Device::isPhone()
{
    const RealOs os = effectiveOs();
    return os == RealOs::android || os == RealOs::ios;
}

} // namespace varnhold
