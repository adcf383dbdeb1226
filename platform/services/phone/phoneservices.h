#pragma once
// The services of a phone that this machine lacks, in one place. Each has a null or
// desktop backend here; tests put fakes in (platform/services/phone/fakeservices.h).
//
// Services with a seam of their own already are reached there, not here:
//   advertising network   adMobNAF::setNetwork          (calculator/ads/adsdata.h)
//   connectivity probe    Connectivity::setProbe        (core/connectivity.h)
//   system bars           SystemBars (records requests) (core/systembars.h)
//   asset bundle          AssetLoader::setRoot/setReader (core/assetloader.h)
//   date picker           components/datepicker.h
#include "platform/services/phone/crashreporter.h"
#include "platform/services/phone/preferencesstore.h"
#include "platform/services/phone/runtimefacts.h"
#include "platform/services/phone/urllauncher.h"
#include "platform/services/phone/webview.h"

#include <functional>
#include <memory>
#include <optional>

namespace varnhold {

class PhoneServices {
public:
    PhoneServices() = delete;

    // Each setter takes the service and hands back the previous one; null puts the
    // default backend back.
    static CrashReporter& crashReporter();               // default: LogCrashReporter
    static std::unique_ptr<CrashReporter> setCrashReporter(std::unique_ptr<CrashReporter> reporter);

    static UrlLauncher& urlLauncher();                   // default: DesktopUrlLauncher
    static std::unique_ptr<UrlLauncher> setUrlLauncher(std::unique_ptr<UrlLauncher> launcher);

    static PreferencesStore& preferences();              // default: the JSON file at its default path
    static std::unique_ptr<PreferencesStore> setPreferences(std::unique_ptr<PreferencesStore> store);

    using WebViewFactory = std::function<WebView*(QWidget* parent)>;
    static WebView* createWebView(QWidget* parent);      // default: TextBrowserWebView
    static void setWebViewFactory(WebViewFactory factory);

    // The facts given to setRuntimeFacts, else those of the system read now.
    static RuntimeFacts runtimeFacts();
    static void setRuntimeFacts(std::optional<RuntimeFacts> facts);

    // Tests: every service back to a backend that touches nothing outside the process
    // (no launcher, preferences in memory, fixed empty runtime facts).
    static void resetForTests();
};

} // namespace varnhold
