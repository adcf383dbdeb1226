/*
 * Runs the root's timer bodies. timer1 logs the ad flags, then turns a pending ad-state change
 * into a rebuild and a refresh of the banners. timer5CheckConnection stores the result of an
 * asynchronous data-connection check in the shared flag. Both are static and keep no state beyond
 * the flags they read and write.
 */
#include "application/maintimers.h"

#include "calculator/ads/adsdata.h"
#include "calculator/ads/banneradwidget.h"
#include "core/connectivity.h"
#include "core/debuglog.h"

namespace brimvale {

using varnhold::adsData;
using varnhold::DevUtils;

bool MainTimers::timer1(const std::function<void()>& rebuild)
{
    if (!adsData::fireadmobStateChange)
        return false;
    const auto flag = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    DevUtils::myDebugWriteLine(QString(74, u'-'));
    DevUtils::myDebugWriteLine(QStringLiteral("timer1 => adsData.fireadmobStateChange=") +
                               flag(adsData::fireadmobStateChange));
    DevUtils::myDebugWriteLine(QStringLiteral("timer1 => adsData.fireadmobVisible=") + flag(adsData::fireadmobVisible));
    DevUtils::myDebugWriteLine(QStringLiteral("timer1 => adsData.isVisible=") + flag(adsData::isVisible));
    // Cleared before the rebuild, so a change raised during it stays set for the next tick.
    adsData::fireadmobStateChange = false;
    if (rebuild)
        rebuild();
    // The slots are widgets of their own: the root's build does not reach them.
    varnhold::AdBanner::refreshAll();
    return true;
}

QCoro::Task<> MainTimers::timer5CheckConnection()
{
    try {
        varnhold::Internet::asDataConnection = co_await varnhold::Internet::checkDatasConnectionAsync();
    } catch (const std::exception&) {
        // The last value stands; the next tick tries again.
    }
}

} // namespace brimvale
