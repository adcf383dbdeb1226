// The application library's entry: the engine runs it on the UI thread with the root it
// is handed. The entry arguments are not used.
#include "application/applog.h"
#include "application/phone/phoneentry.h"
#include "application/root.h"
#include "components/kit.h"
#include "core/assetloader.h"
#include "core/async.h"
#include "core/debuglog.h"
#include "core/device.h"
#include "core/storage/pathutils.h"
#include "platform/engine/app.h"
#include "platform/plugins/window_control/desktop_window_shell.h"

#include <QCoreApplication>
#include <QTimer>

extern "C" void brimvale_app_main(int, const char* const*)
{
    using namespace brimvale;
    // The application-support folder ends with the maker and product names from the start,
    // so the preferences read before the database opens are in the same folder.
    QCoreApplication::setOrganizationName(varnhold::pathUtils::companyName);
    QCoreApplication::setApplicationName(varnhold::pathUtils::productName);
    const QString assets = engine::assetBundlePath();
    if (!assets.isEmpty())
        varnhold::AssetLoader::setRoot(assets);
    varnhold::DevUtils::installUncaughtErrorLog();
    // The interface font now; the painting threads and the icon fonts (in data/ beside the
    // program) on a thread of their own meanwhile. The root waits for the fonts before it
    // makes a page that draws glyphs.
    varnhold::initKitTextFont();
    startKitOffThread();
    DesktopWindowShell::setLogSink(&varnhold::DevUtils::myDebugWriteLine);
    // The host stops its loop, then the program ends in the order endProgram gives.
    engine::atProgramEnd(endProgram);
    const auto run = [] {
        auto* root = new myApp();
        engine::runApp(root);
        root->build();
    };
    if (!varnhold::Device::isPhone()) {
        run();
        return;
    }
    varnhold::startDetached(phoneMain(run), QStringLiteral("phone entry"));
}
