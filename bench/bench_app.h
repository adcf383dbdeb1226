// The one QApplication a bench process needs, made on first use on the offscreen platform.
#pragma once

#include "core/assetloader.h"

#include <QApplication>

namespace benchsupport {

// The program's data folder (its fonts), for initKit; empty: beside the bench.
inline QString dataDir()
{
#ifdef BRIMVALE_DATA_DIR
    return QStringLiteral(BRIMVALE_DATA_DIR);
#else
    return {};
#endif
}

// `setUp` runs once, right after the application is made (given the program's translation
// tables when the bench is built with their folder).
template <typename SetUp>
void ensureOffscreenApp(SetUp setUp)
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [&] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* a = new QApplication(argc, argv);
#ifdef BRIMVALE_ASSET_DIR
        varnhold::AssetLoader::setRoot(QStringLiteral(BRIMVALE_ASSET_DIR));
#endif
        setUp();
        return a;
    }();
    (void)app;
}

} // namespace benchsupport
