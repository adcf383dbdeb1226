/*
 * Implements the two URL launchers: the null one refuses every address, and the desktop one passes
 * a valid address to Qt's desktop services.
 */
#include "platform/services/phone/urllauncher.h"

#include <QDesktopServices>

namespace varnhold {

QCoro::Task<bool> NullUrlLauncher::launch(QUrl)
{
    co_return false;
}

QCoro::Task<bool> DesktopUrlLauncher::launch(QUrl url)
{
    // Because of the short-circuit, an invalid address never reaches openUrl and answers false.
    co_return url.isValid() && QDesktopServices::openUrl(url);
}

} // namespace varnhold
