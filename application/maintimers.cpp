#include "application/maintimers.h"

#include "application/root.h"
#include "core/connectivity.h"
#include "core/debuglog.h"

namespace brimvale {

using varnhold::DevUtils;

AdStateFlags& adStateFlags()
{
    static AdStateFlags flags;
    return flags;
}

bool MainTimers::timer1(myApp* root)
{
    AdStateFlags& ads = adStateFlags();
    if (!ads.fireadmobStateChange)
        return false;
    const auto flag = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    DevUtils::myDebugWriteLine(QString(74, u'-'));
    DevUtils::myDebugWriteLine(QStringLiteral("timer1 => adsData.fireadmobStateChange=") + flag(ads.fireadmobStateChange));
    DevUtils::myDebugWriteLine(QStringLiteral("timer1 => adsData.fireadmobVisible=") + flag(ads.fireadmobVisible));
    DevUtils::myDebugWriteLine(QStringLiteral("timer1 => adsData.isVisible=") + flag(ads.isVisible));
    ads.fireadmobStateChange = false;
    if (root)
        root->build();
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
