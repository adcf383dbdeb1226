/*
 * Holds the process-wide ad network and the banner controller that the diagnostics page reads,
 * picks the identifiers for the current platform, maps banner sizes to pixels, and starts the
 * network. Both holders are function-local statics, so each is built on its first call. network()
 * always has an object, because its holder starts with the null network and setNetwork replaces a
 * null argument with one. The slots read fireadmobInitialised, and init sets it only after the
 * network's initialize has finished.
 */
#include "calculator/ads/adsdata.h"

#include "core/connectivity.h"
#include "core/device.h"
#include "core/globalstate.h"

namespace varnhold {

namespace {

std::unique_ptr<AdNetwork>& currentNetwork()
{
    static std::unique_ptr<AdNetwork> network = std::make_unique<NullAdNetwork>();
    return network;
}

std::unique_ptr<AdBannerController>& sharedController()
{
    static std::unique_ptr<AdBannerController> controller;
    return controller;
}

} // namespace

QString adsData::getBannerId()
{
    return Device::isIOS() ? iosBannerId : androidBannerId;
}

QString adsData::getAppId()
{
    return Device::isIOS() ? iosAppId : androidAppId;
}

void adsData::addDebug(const QString& text)
{
    // The separator goes only between entries: adding "a" and then "b" gives "a\nb", with no
    // leading newline.
    if (!debug.isEmpty())
        debug += u'\n';
    debug += text;
}

void adsData::resetForTests()
{
    fireadmobVisible = false;
    fireadmobStateChange = false;
    fireadmobInitialised = false;
    asBuilder = false;
    androidAppId.clear();
    iosAppId.clear();
    androidBannerId.clear();
    iosBannerId.clear();
    debug.clear();
    disable = false;
    fireadmobLoaded = false;
    controlerlisten = false;
    isVisible = false;
}

QString toString(AdsBannerSize size)
{
    return enumText(size);
}

QSize adSizeConvert(AdsBannerSize size)
{
    switch (size) {
    case AdsBannerSize::banner:
        return {320, 50};
    case AdsBannerSize::largeBanner:
        return {320, 100};
    case AdsBannerSize::mediumRectangle:
        return {320, 250};
    case AdsBannerSize::fullBanner:
        return {468, 60};
    case AdsBannerSize::leaderboard:
        return {728, 90};
    case AdsBannerSize::adaptive:
        return {-1, -1};
    }
    // Reached only for a value outside the listed enumerators, which falls back to the standard
    // 320 x 50 banner.
    return {320, 50};
}

AdNetwork& adMobNAF::network()
{
    return *currentNetwork();
}

std::unique_ptr<AdNetwork> adMobNAF::setNetwork(std::unique_ptr<AdNetwork> network)
{
    if (!network)
        network = std::make_unique<NullAdNetwork>();
    // After the swap the argument holds the previous network, which goes back to the caller.
    std::swap(network, currentNetwork());
    return network;
}

QStringList adMobNAF::testDeviceIds()
{
    return {};
}

QCoro::Task<void> adMobNAF::init()
{
    if (!Device::isPhone())
        co_return;
    AdNetwork& net = network();
    // If initialize ends with an error, the task stops here: the unit ids are not set and the flag
    // stays false.
    co_await net.initialize();
    net.setTestDeviceIds(testDeviceIds());
    net.setAppOpenUnitId(adsData::getAppId());
    net.setBannerUnitId(adsData::getBannerId());
    adsData::fireadmobInitialised = true;
}

AdBannerController& adMobNAF::bannerController()
{
    auto& controller = sharedController();
    if (!controller)
        controller = network().createBannerController();
    return *controller;
}

void adMobNAF::resetBannerControllerForTests()
{
    sharedController().reset();
}

} // namespace varnhold
