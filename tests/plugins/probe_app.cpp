// The smallest application library: an empty root, so the plugin tests alone talk to the
// plugins' channels.
#include "platform/engine/app.h"

#include <QWidget>

extern "C" void brimvale_app_main(int, const char* const*)
{
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("probe-root"));
    brimvale::engine::runApp(root);
}
