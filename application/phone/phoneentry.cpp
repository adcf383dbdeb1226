#include "application/phone/phoneentry.h"

#include "application/root.h"
#include "platform/services/phone/phoneservices.h"

namespace brimvale {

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
