#pragma once
// The run's advertising state, the banner sizes, and the start of the advertising network.
#include "core/enums.h"
#include "platform/services/ads/adnetwork.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <qcoro/qcorotask.h>

namespace varnhold {

class adsData {
public:
    adsData() = delete;

    static inline bool fireadmobVisible = false;     // banners may be shown; only the diagnostics page sets it
    static inline bool fireadmobStateChange = false; // a banner was built; the timers that see it rebuild and clear it
    static inline bool fireadmobInitialised = false; // the network has started
    static inline bool asBuilder = false;            // the network has built a banner at least once
    static inline QString androidAppId;
    static inline QString iosAppId;
    static inline QString androidBannerId;
    static inline QString iosBannerId;
    static inline QString debug;
    // Shown by the diagnostics page; nothing changes them.
    static inline bool disable = false;
    static inline bool fireadmobLoaded = false;
    static inline bool controlerlisten = false;
    static inline bool isVisible = false;

    // The iOS identifier on iOS, the Android one everywhere else.
    static QString getBannerId();
    static QString getAppId();
    // Appends a line to `debug`.
    static void addDebug(const QString& text);

    // Tests: every field back to its start value.
    static void resetForTests();
};

enum class AdsBannerSize { banner, largeBanner, mediumRectangle, fullBanner, leaderboard, adaptive };

template <>
struct EnumInfo<AdsBannerSize> {
    static constexpr const char* name = "AdsBannerSize";
    static constexpr std::array<const char*, 6> values{"banner",     "largeBanner", "mediumRectangle",
                                                       "fullBanner", "leaderboard", "adaptive"};
};
static_assert(namesEveryValue<AdsBannerSize, AdsBannerSize::adaptive>());

QString toString(AdsBannerSize size);

// Width and height in logical pixels; adaptive is -1 x -1 (the network's own size), any
// value outside the list 320 x 50.
QSize adSizeConvert(AdsBannerSize size);

class adMobNAF {
public:
    adMobNAF() = delete;

    // The network every slot talks to: the null network unless one was put in.
    static AdNetwork& network();
    // Puts another network in and returns the previous one; null restores the null network.
    static std::unique_ptr<AdNetwork> setNetwork(std::unique_ptr<AdNetwork> network);

    // Test devices registered with the network; the maker's test phones, none here.
    static QStringList testDeviceIds();

    // Starts the network on phones (returns at once elsewhere) and sets
    // fireadmobInitialised. A failure ends the task with the network's error; the flag
    // then stays clear and enabled slots show their placeholder.
    static QCoro::Task<void> init();

    // One more controller, made at first use, that only the diagnostics page reads.
    static AdBannerController& bannerController();
    // Tests: forgets that controller.
    static void resetBannerControllerForTests();
};

} // namespace varnhold
