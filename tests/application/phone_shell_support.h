#pragma once
// A phone-sized window with its navigator, under the Android override, the real asset
// bundle and the translations loaded; fakes of the phone services.
#include "components/kit.h"
#include "core/assetloader.h"
#include "core/culture.h"
#include "core/device.h"
#include "core/translations.h"
#include "core/ui/navigator.h"
#include "core/ui/screen.h"
#include "platform/services/phone/fakeservices.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace phonetest {

using namespace varnhold;

// Everything a phone page needs around it.
struct PhoneWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    Navigator* navigator = nullptr;

    explicit PhoneWindow(QWidget* home = nullptr, QSize size = {360, 640})
    {
        auto* box = new QVBoxLayout(window.get());
        box->setContentsMargins(0, 0, 0, 0);
        navigator = new Navigator(window.get());
        box->addWidget(navigator);
        navigatorKey().attach(navigator);
        window->resize(size);
        window->show();
        Screen::initFromMediaSize(QSizeF(size));
        navigator->setHome(home ? home : new QWidget);
        QCoreApplication::processEvents();
    }
    ~PhoneWindow() { navigatorKey().attach(nullptr); }

    QWidget* topContent() const { return navigator->topRoute().content(); }
    template <typename T>
    T* top() const
    {
        return dynamic_cast<T*>(topContent());
    }
    int routeCount() const { return int(navigator->routes().size()); }
    // The queued resumes of awaiting tasks run from the loop.
    static void settle() { testsupport::spin(30); }
};

// Phone override, no slides, the real bundle and translations in French.
inline void setUpPhone(Device::Kind kind = Device::Kind::android)
{
    Device::setOverride(kind);
    Navigator::setTransitionDuration(0);
    AssetLoader::setRoot(QStringLiteral(BRIMVALE_TEST_ASSETS));
    Culture::setLocaleNameProvider([] { return QStringLiteral("fr_FR"); });
    static const bool kit = initKit(QStringLiteral(BRIMVALE_TEST_DATA_DIR));
    (void)kit;
    testsupport::runTask(lingua().init({QStringLiteral("fr"), QStringLiteral("en")}));
}

} // namespace phonetest
