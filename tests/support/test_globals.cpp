// Every process-wide setting a test can change, in one list. A binary compiles this file
// with BRIMVALE_TEST_LINKS_<LIBRARY> for each library it links that holds such settings,
// so it resets only what it has. A new setting (or a new seam for tests) goes here.
#include "tests/support/test_globals.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <QStyleHints>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#ifdef BRIMVALE_TEST_LINKS_VARNHOLD_CORE
#include "core/assetloader.h"
#include "core/async.h"
#include "core/device.h"
#include "core/systembars.h"
#include "core/connectivity.h"
#include "core/debuglog.h"
#include "core/globalstate.h"
#include "core/product.h"
#include "core/culture.h"
#include "core/typedlists.h"
#include "core/translations.h"
#endif
#ifdef BRIMVALE_TEST_LINKS_VARNHOLD_UI
#include "core/ui/navigator.h"
#include "core/ui/screen.h"
#endif
#ifdef BRIMVALE_TEST_LINKS_VARNHOLD_STORAGE
#include "core/storage/pathutils.h"
#include "core/storage/sqlite.h"
#include "core/storage/sqliteconnection.h"
#endif
#ifdef BRIMVALE_TEST_LINKS_VARNHOLD_COMPONENTS
#include "components/kit.h"
#include "components/showaboutform.h"
#include "components/theme.h"
#endif
#ifdef BRIMVALE_TEST_LINKS_VARNHOLD_CHARTS
#include "calculator/charts/chartanimation.h"
#endif
#ifdef BRIMVALE_TEST_LINKS_VARNHOLD_ADS
#include "calculator/ads/banneradwidget.h"
#endif
#ifdef BRIMVALE_TEST_LINKS_BRIMVALE_ENGINE
#include "platform/win32/machine.h"
#endif
#ifdef BRIMVALE_TEST_LINKS_BRIMVALE_PHONE_SERVICES
#include "platform/services/phone/phoneservices.h"
#endif
#ifdef BRIMVALE_TEST_LINKS_BRIMVALE_PHONE_SHELL
#include "application/phone/legal.h"
#include "application/phone/sidemenu.h"
#endif
#ifdef BRIMVALE_TEST_LINKS_BRIMVALE_WINDOW_SHELL
#include "platform/plugins/window_control/desktop_window_shell.h"
#endif

namespace testsupport {
namespace {

// A function-local static, so the list exists on first use whatever order static objects are built
// in; captureGlobals fills it and resetGlobals runs it.
std::vector<std::function<void()>>& restorers()
{
    static std::vector<std::function<void()>> r;
    return r;
}

// Settings without a fixed default: put back to the value they have at capture.
template <typename T>
void keep(T& variable)
{
    // Holds the variable by reference and its value at capture by copy, so the referenced object
    // must outlive every later resetGlobals call.
    restorers().push_back([&variable, start = variable] { variable = start; });
}

template <typename Get, typename Set>
void keep(Get get, Set set)
{
    // For settings behind an accessor pair: get() runs once here, and each reset calls set with
    // that captured value.
    restorers().push_back([set, start = get()] { set(start); });
}

void keepEnvironmentVariable(const char* name)
{
    // Tells an unset variable from one set to an empty value: an unset one is removed again on
    // reset instead of being left set to an empty value.
    const std::optional<QByteArray> start = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
    restorers().push_back([name, start] {
        if (start)
            qputenv(name, *start);
        else
            qunsetenv(name);
    });
}

} // namespace

// Must run before any test changes a setting, since the values found here are what resetGlobals
// puts back. argc and argv are only read under the engine flag; the void casts at the end keep
// them from counting as unused otherwise.
void captureGlobals(int argc, const char* const* argv)
{
    // Starting from an empty list, so a second capture replaces the earlier values instead of
    // adding restorers that would run twice.
    restorers().clear();
    // The environment the code under test reads.
    for (const char* name : {"BRIMVALE_DEVICE", "LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"})
        keepEnvironmentVariable(name);
    // The double-click and press-and-hold intervals go back to their captured values, so a test
    // that shortens them leaves later tests unaffected.
    keep([] { return QGuiApplication::styleHints()->mouseDoubleClickInterval(); },
         [](int ms) { QGuiApplication::styleHints()->setMouseDoubleClickInterval(ms); });
    keep([] { return QGuiApplication::styleHints()->mousePressAndHoldInterval(); },
         [](int ms) { QGuiApplication::styleHints()->setMousePressAndHoldInterval(ms); });
#ifdef BRIMVALE_TEST_LINKS_VARNHOLD_CORE
    using namespace varnhold;
    keep(Culture::currencySymbol);
    keep(Culture::decimalDigits);
    keep(DevUtils::debugStrings());
    keep(DevUtils::addToDebugStrings);
    keep(Internet::asDataConnection);
    keep(globalVar::dataInitProgress());
    keep(globalVar::userfileId);
    keep(globalVar::initApp);
    keep(globalVar::initAppPerform);
    keep(globalVar::countTimer1);
    keep(globalVar::countTimer5);
    keep(product::trademark);
    keep(product::name);
    keep(product::splashname);
    keep(product::mainmenuname);
    keep(product::aboutname);
    keep(product::packageVersion);
    keep(product::version);
    keep(product::url);
#endif
#ifdef BRIMVALE_TEST_LINKS_VARNHOLD_UI
    // Read and written through the accessor pair, since this setting is kept behind a getter and
    // setter instead of a plain variable.
    keep(varnhold::Navigator::transitionDuration, varnhold::Navigator::setTransitionDuration);
#endif
#ifdef BRIMVALE_TEST_LINKS_VARNHOLD_COMPONENTS
    keep(varnhold::theme, varnhold::setTheme);
    keep(varnhold::AboutFormVisible);
    // Compares first, so a reset where the scale did not change calls no setter at all.
    keep(varnhold::TextScale::platform, [](double factor) {
        if (varnhold::TextScale::platform() != factor)
            varnhold::TextScale::setPlatform(factor); // lays every widget out again
    });
#endif
#ifdef BRIMVALE_TEST_LINKS_BRIMVALE_ENGINE
    // The argument strings are copied into the lambda, and the pointer array is rebuilt from them
    // on each reset, because SetProgramArguments takes an array of C strings.
    restorers().push_back([arguments = std::vector<std::string>(argv, argv + argc)] {
        std::vector<const char*> pointers;
        for (const std::string& a : arguments)
            pointers.push_back(a.c_str());
        brimvale::win32::SetProgramArguments(int(pointers.size()), pointers.data());
    });
    // A restorer is added only when the process had no console at capture; it then frees any
    // console a test left behind. A process that started with a console keeps it.
    if (brimvale::win32::CurrentConsole().kind == brimvale::win32::ConsoleKind::None)
        restorers().push_back([] {
            if (brimvale::win32::CurrentConsole().kind != brimvale::win32::ConsoleKind::None)
                FreeConsole();
        });
#endif
#ifdef BRIMVALE_TEST_LINKS_BRIMVALE_PHONE_SHELL
    keep(brimvale::legal::privacyConsent);
    keep(brimvale::mainDrawer::pages, brimvale::mainDrawer::setPages);
#endif
#ifdef BRIMVALE_TEST_LINKS_BRIMVALE_PHONE_SERVICES
    // From the first test on: no launcher, no real preferences file, no real environment.
    varnhold::PhoneServices::resetForTests();
#endif
    (void)argc;
    (void)argv;
}

void resetGlobals()
{
#ifdef BRIMVALE_TEST_LINKS_VARNHOLD_STORAGE
    // First: closing drains the worker thread, which may still use the paths and the spy.
    varnhold::sqlite::shutdown();
    // The remaining storage settings go back to fixed values: no library name, no statement spy,
    // and the latest possible time point as the lock-wait limit.
    varnhold::sqlite::setLibraryName(QString());
    varnhold::pathUtils::resetForTests();
    varnhold::SqliteConnection::setStatementSpy({});
    varnhold::SqliteConnection::limitLockWaits(std::chrono::steady_clock::time_point::max());
#endif
#ifdef BRIMVALE_TEST_LINKS_VARNHOLD_CORE
    using namespace varnhold;
    // These seams are reset to fixed empty values, not captured ones, so their starting state
    // never needs recording.
    Device::setOverride(std::nullopt);
    SystemBars::clearForTests();
    Connectivity::setProbe({});
    setUncaughtErrorSink({});
    Culture::setLocaleNameProvider({});
    // The asset seams before the translations: their reset forgets loads still under way.
    AssetLoader::setReader({});
    AssetLoader::setRoot(QString());
    lingua().resetForTests();
#endif
#ifdef BRIMVALE_TEST_LINKS_VARNHOLD_UI
    varnhold::Screen::initFromMediaSize(std::nullopt);
#endif
#ifdef BRIMVALE_TEST_LINKS_VARNHOLD_CHARTS
    varnhold::ChartAnimation::setDurationForTests(std::nullopt);
#endif
#ifdef BRIMVALE_TEST_LINKS_VARNHOLD_ADS
    varnhold::adsData::resetForTests();
    varnhold::adMobNAF::resetBannerControllerForTests();
    varnhold::adMobNAF::setNetwork(nullptr);
    varnhold::BannerAdWidgetNAF::setIntervalsForTests(std::nullopt, std::nullopt);
#endif
#ifdef BRIMVALE_TEST_LINKS_BRIMVALE_PHONE_SERVICES
    varnhold::PhoneServices::resetForTests();
#endif
#ifdef BRIMVALE_TEST_LINKS_BRIMVALE_WINDOW_SHELL
    brimvale::DesktopWindowShell::setHostLookupForTesting({});
    brimvale::DesktopWindowShell::setLogSink({});
#endif
#ifdef BRIMVALE_TEST_LINKS_BRIMVALE_ENGINE
    brimvale::win32::SetMonitorLayout({});
    brimvale::win32::SetCursorPosition(std::nullopt);
    brimvale::win32::SetConsoleEnvironment(std::nullopt);
    brimvale::win32::SetMissingSystemFunctions({});
#endif
    // Restorers run last, in the order they were added, after every fixed reset above.
    for (const auto& restore : restorers())
        restore();
}

} // namespace testsupport
