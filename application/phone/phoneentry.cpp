#include "application/phone/phoneentry.h"

#include "application/appinit.h"
#include "calculator/ads/adsdata.h"
#include "core/async.h"
#include "platform/services/phone/phoneservices.h"

#include <iostream>

namespace brimvale {

namespace {

// The guard: every error nothing handled (a task started without being awaited) is printed
// and goes to the crash reporting service; the ad identifiers and the ad network start
// without being awaited.
void startPhoneServices()
{
    varnhold::setUncaughtErrorSink([](const QString& what, const QString& error) {
        std::cout << "runZonedGuarded: Caught error in my root zone." << std::endl;
        varnhold::PhoneServices::crashReporter().recordUncaught(what, error);
    });
    varnhold::startDetached(app::setAdmobId(), QStringLiteral("ad identifiers"));
    varnhold::startDetached(varnhold::adMobNAF::init(), QStringLiteral("ad network"));
}

} // namespace

QCoro::Task<> phoneMain(std::function<void()> runApplication)
{
    co_await varnhold::PhoneServices::crashReporter().initialise();
    co_await varnhold::PhoneServices::crashReporter().setCollectionEnabled(true);
    varnhold::routeToolkitErrorsToCrashReporter();
    startPhoneServices();
    if (runApplication)
        runApplication();
}

} // namespace brimvale
