// Shows the calculator with the default values in a top-level window and writes what it
// shows to a PNG: calculator_window <out.png> [--banners]. 1024 x 768, or 360 x 640 in the
// phone form (BRIMVALE_DEVICE=android). With --banners the ad slots are enabled (the null
// network never starts, so they show their placeholder). Under a real display server
// (Xvfb) the picture is the screen's; offscreen it is the window's own rendering.
#include "calculator/view/compoundinterestview.h"
#include "components/kit.h"
#include "core/assetloader.h"
#include "core/device.h"
#include "core/globalstate.h"
#include "calculator/ads/adsdata.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <cstdio>

using namespace varnhold;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: calculator_window <out.png> [--banners]\n");
        return 2;
    }
    initKit(QStringLiteral(BRIMVALE_DATA_DIR));
    AssetLoader::setRoot(QStringLiteral(BRIMVALE_ASSET_DIR));
    if (args.contains(QStringLiteral("--banners"))) {
        adsData::fireadmobVisible = true;
        globalVar::initAppPerform = true;
    }

    const bool phone = Device::isPhone();
    auto values = std::make_shared<dataCompoundInterestValues>();
    CompoundInterest view(values, true, [](dataCompoundInterestValues&) {}, [](bool) {}, [](bool) {}, false,
                          {.id = -1, .onNew = [] {}, .onSave = [](dataCompoundInterestValues) -> QCoro::Task<bool> { co_return true; }});
    view.setWindowTitle(QStringLiteral("Calculator"));
    view.resize(phone ? QSize(360, 640) : QSize(1024, 768));
    view.show();

    // The section opens over a second and the charts animate: wait for both to settle.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 2000)
        app.processEvents(QEventLoop::AllEvents, 20);

    QPixmap shot;
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        shot = view.grab();
    else
        shot = view.screen()->grabWindow(view.winId());
    if (!shot.save(args[1])) {
        std::fprintf(stderr, "calculator_window: cannot write %s\n", qPrintable(args[1]));
        return 1;
    }
    std::printf("%s\n", qPrintable(args[1]));
    return 0;
}
