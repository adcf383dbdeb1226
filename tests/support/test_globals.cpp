// Every process-wide setting a test can change, in one list. A binary compiles this file
// with BRIMVALE_TEST_LINKS_<LIBRARY> for each library it links that holds such settings,
// so it resets only what it has. A new setting (or a new seam for tests) goes here.
#include "tests/support/test_globals.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <QStringList>
#include <QStyleHints>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#ifdef BRIMVALE_TEST_LINKS_VARNHOLD_CORE
#include "core/assetloader.h"
#include "core/async.h"
#include "core/environment.h"
#include "core/formatting.h"
#include "core/navigator.h"
#include "core/translations.h"
#endif
#ifdef BRIMVALE_TEST_LINKS_VARNHOLD_STORAGE
#include "core/storage/pathutils.h"
#include "core/storage/sqlite.h"
#include "core/storage/sqliteconnection.h"
#endif
#ifdef BRIMVALE_TEST_LINKS_VARNHOLD_COMPONENTS
#include "components/kit.h"
#include "components/theme.h"
#endif
#ifdef BRIMVALE_TEST_LINKS_BRIMVALE_ENGINE
#include "platform/win32/machine.h"
#endif
#ifdef BRIMVALE_TEST_LINKS_BRIMVALE_WINDOW_SHELL
#include "platform/plugins/window_control/desktop_window_shell.h"
#endif

namespace testsupport {
namespace {

// Environment variables the code under test reads.
constexpr const char* kVariables[] = {"BRIMVALE_DEVICE", "LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};

// What the run started with, where a setting has no fixed default.
struct Start {
    std::map<std::string, std::optional<QByteArray>> environment;
    int doubleClickMs = 0;
    int pressAndHoldMs = 0;
#ifdef BRIMVALE_TEST_LINKS_VARNHOLD_CORE
    QString currencySymbol;
    int decimalDigits = 0;
    int transitionMs = 0;
    QStringList debugStrings;
    bool addToDebugStrings = false;
    bool asDataConnection = false;
    varnhold::ProgressStruc dataInitProgress;
    int64_t userfileId = 0;
    bool initApp = false;
    bool initAppPerform = false;
    int countTimer1 = 0;
    int countTimer5 = 0;
    QString trademark, name, splashname, mainmenuname, aboutname, packageVersion, url;
    double version = 0;
#endif
#ifdef BRIMVALE_TEST_LINKS_VARNHOLD_COMPONENTS
    double textScale = 1;
    varnhold::Theme theme;
#endif
#ifdef BRIMVALE_TEST_LINKS_BRIMVALE_ENGINE
    std::vector<std::string> arguments;
    brimvale::win32::ConsoleKind console = brimvale::win32::ConsoleKind::None;
#endif
};

Start& start()
{
    static Start s;
    return s;
}

} // namespace

void captureGlobals(int argc, const char* const* argv)
{
    Start& s = start();
    for (const char* name : kVariables)
        s.environment[name] = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
    s.doubleClickMs = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    s.pressAndHoldMs = QGuiApplication::styleHints()->mousePressAndHoldInterval();
#ifdef BRIMVALE_TEST_LINKS_VARNHOLD_CORE
    using namespace varnhold;
    s.currencySymbol = Culture::currencySymbol;
    s.decimalDigits = Culture::decimalDigits;
    s.transitionMs = Navigator::transitionDuration();
    s.debugStrings = DevUtils::debugStrings();
    s.addToDebugStrings = DevUtils::addToDebugStrings;
    s.asDataConnection = Internet::asDataConnection;
    s.dataInitProgress = globalVar::dataInitProgress();
    s.userfileId = globalVar::userfileId;
    s.initApp = globalVar::initApp;
    s.initAppPerform = globalVar::initAppPerform;
    s.countTimer1 = globalVar::countTimer1;
    s.countTimer5 = globalVar::countTimer5;
    s.trademark = product::trademark;
    s.name = product::name;
    s.splashname = product::splashname;
    s.mainmenuname = product::mainmenuname;
    s.aboutname = product::aboutname;
    s.packageVersion = product::packageVersion;
    s.url = product::url;
    s.version = product::version;
#endif
#ifdef BRIMVALE_TEST_LINKS_VARNHOLD_COMPONENTS
    s.textScale = varnhold::TextScale::platform();
    s.theme = varnhold::theme();
#endif
#ifdef BRIMVALE_TEST_LINKS_BRIMVALE_ENGINE
    s.arguments.assign(argv, argv + argc);
    s.console = brimvale::win32::CurrentConsole().kind;
#endif
    (void)argc;
    (void)argv;
}

void resetGlobals()
{
    const Start& s = start();
#ifdef BRIMVALE_TEST_LINKS_VARNHOLD_STORAGE
    // First: closing drains the worker thread, which may still use the paths and the spy.
    varnhold::sqlite::shutdown();
    varnhold::sqlite::setLibraryName(QString());
    varnhold::pathUtils::resetForTests();
    varnhold::SqliteConnection::setStatementSpy({});
#endif
#ifdef BRIMVALE_TEST_LINKS_VARNHOLD_CORE
    using namespace varnhold;
    Device::setOverride(std::nullopt);
    SystemBars::clearForTests();
    Screen::initFromMediaSize(std::nullopt);
    Connectivity::setProbe({});
    setUncaughtErrorSink({});
    Culture::setLocaleNameProvider({});
    Culture::currencySymbol = s.currencySymbol;
    Culture::decimalDigits = s.decimalDigits;
    Navigator::setTransitionDuration(s.transitionMs);
    DevUtils::debugStrings() = s.debugStrings;
    DevUtils::addToDebugStrings = s.addToDebugStrings;
    Internet::asDataConnection = s.asDataConnection;
    globalVar::dataInitProgress() = s.dataInitProgress;
    globalVar::userfileId = s.userfileId;
    globalVar::initApp = s.initApp;
    globalVar::initAppPerform = s.initAppPerform;
    globalVar::countTimer1 = s.countTimer1;
    globalVar::countTimer5 = s.countTimer5;
    product::trademark = s.trademark;
    product::name = s.name;
    product::splashname = s.splashname;
    product::mainmenuname = s.mainmenuname;
    product::aboutname = s.aboutname;
    product::packageVersion = s.packageVersion;
    product::url = s.url;
    product::version = s.version;
    // The asset seams before the translations: their reset forgets loads still under way.
    AssetLoader::setReader({});
    AssetLoader::setRoot(QString());
    lingua().resetForTests();
#endif
#ifdef BRIMVALE_TEST_LINKS_VARNHOLD_COMPONENTS
    varnhold::setTheme(s.theme);
    if (varnhold::TextScale::platform() != s.textScale)
        varnhold::TextScale::setPlatform(s.textScale); // lays every widget out again
#endif
#ifdef BRIMVALE_TEST_LINKS_BRIMVALE_WINDOW_SHELL
    brimvale::DesktopWindowShell::setHostLookupForTesting({});
#endif
#ifdef BRIMVALE_TEST_LINKS_BRIMVALE_ENGINE
    brimvale::win32::SetMonitorLayout({});
    brimvale::win32::SetCursorPosition(std::nullopt);
    if (s.console == brimvale::win32::ConsoleKind::None
        && brimvale::win32::CurrentConsole().kind != brimvale::win32::ConsoleKind::None)
        FreeConsole();
    brimvale::win32::SetConsoleEnvironment(std::nullopt);
    std::vector<const char*> argv;
    for (const std::string& a : s.arguments)
        argv.push_back(a.c_str());
    brimvale::win32::SetProgramArguments(int(argv.size()), argv.data());
#endif
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(s.doubleClickMs);
    QGuiApplication::styleHints()->setMousePressAndHoldInterval(s.pressAndHoldMs);
    for (const auto& [name, value] : s.environment) {
        if (value)
            qputenv(name.c_str(), *value);
        else
            qunsetenv(name.c_str());
    }
}

} // namespace testsupport
