#pragma once
// Where the program runs and the state it keeps for the whole run: device kind, phone
// screen ratio and system bars, network check, debug log, global flags, product record,
// the maker's notice and the shared package's HTML assets.
#include "core/typedlists.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <stdexcept>

class QWidget;

namespace varnhold {

// The device kind, computed on each read. The real platform answers unless an override
// is in force: the setter, else the environment variable BRIMVALE_DEVICE ("android" or
// "ios"), which runs the phone layout on this machine; any other value is reported once
// on the standard error and the real platform answers. Every question answers for the
// same device. Paths and the SQLite library still follow the real operating system.
class Device {
public:
    Device() = delete;

    enum class Kind { real, android, ios };
    // nullopt: follow BRIMVALE_DEVICE; Kind::real: the machine's own answers whatever
    // the environment says.
    static void setOverride(std::optional<Kind> kind);
    static Kind effectiveKind();

    static bool isAndroid();
    static bool isIOS();
    static bool isWindows();
    static bool isMacOS();
    static bool isLinux();
    static bool isDesktop(); // macOS, Windows, Linux
    static bool isPhone();   // Android, iOS
    static bool isTablet() { return false; }
    static bool paysage() { return isDesktop(); } // landscape layout
};

// The system bars of a phone. Nothing to drive on the desktop: this layer records what
// was asked so the phone pages can be checked here.
class SystemBars {
public:
    SystemBars() = delete;
    enum class Request { showBoth, showBottomOnly };
    static void request(Request request);
    static QList<Request> requests();
    static void clearForTests();
};

class Screen {
public:
    Screen() = delete;
    // (media height / 604, media width / 360): the first component from the height, the
    // second from the width. (1, 1) until init has seen a media size.
    static QSizeF ratio();
    // The media size is the size of the context's window; none without a context.
    static void init(const QWidget* context);
    static void initFromMediaSize(std::optional<QSizeF> mediaSize);
    static void showStatusBar(); // both system bars
    static void hideStatusBar(); // only the bottom bar
};

struct SizeExtension {
    // n scaled by the second component of Screen::ratio (the width's).
    static double rh(double n);
};

// What the platform's connectivity service reports.
enum class ConnectionKind { none, wifi, mobile, ethernet, bluetooth, vpn, other };

// An error of the connectivity service itself (no backend, service unavailable).
class PlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The connectivity service. By default it asks the platform's network information
// (no network traffic); tests put a probe of their own in its place.
class Connectivity {
public:
    Connectivity() = delete;
    using Probe = std::function<QCoro::Task<ConnectionKind>()>;
    // Returns the previous probe; an empty probe restores the platform's.
    static Probe setProbe(Probe probe);
    static QCoro::Task<ConnectionKind> checkConnectivity();
    static int checkCount(); // how often the service was asked
};

class Internet {
public:
    Internet() = delete;
    // Written by the phone layout's 5-second timer, read by the ad banner.
    static inline bool asDataConnection = false;
    // True for Wi-Fi or mobile data; false for any other kind and on a platform error.
    static QCoro::Task<bool> checkConnectivityAsync();
    static QCoro::Task<bool> checkDatasConnectionAsync();
};

class DevUtils {
public:
    DevUtils() = delete;
    static QStringList& debugStrings();
    static inline bool addToDebugStrings = false;
    // Appends to debugStrings when addToDebugStrings is set; does nothing otherwise.
    static void myDebugWriteLine(const QString& text);
    // Sends the errors of detached tasks to the debug log and to the standard error.
    // The application calls it once at start-up.
    static void installUncaughtErrorLog();
};

class globalVar {
public:
    globalVar() = delete;
    static ProgressStruc& dataInitProgress(); // maximum 100, value 0 when first used
    static inline int64_t userfileId = -1;
    static inline bool initApp = false;
    static inline bool initAppPerform = false;
    static inline int countTimer1 = 0;
    static inline int countTimer5 = 0;
};

class product {
public:
    product() = delete;
    static inline QString trademark = QStringLiteral("Velqor\u00AE");
    static inline QString name;
    static inline QString splashname;
    static inline QString mainmenuname;
    static inline QString aboutname;
    static inline QString packageVersion;
    static inline double version = 0.0; // set at start-up from packageVersion
    static inline QString url;

    // The first two parts of packageVersion read as a number; 0 with fewer parts or
    // when they do not read.
    static double getPackageVersion();
    // "" when version is not above 0; longForm: "version " + packageVersion; else
    // "version " and version with two decimals.
    static QString versionString(bool longForm = false);
};

// The maker's notice line; its wording lives here only.
class copyright {
public:
    copyright() = delete;
    static QString notice();                   // the fixed text, ending in a blank
    static QString noticeWithYear(int year);   // the notice and the year (status bar, about form)
    static QString noticeWithCurrentYear();    // the same for the year of the local clock
    static QString getString();                // the notice, the current year and a full stop
};

class assetsUtils {
public:
    assetsUtils() = delete;
    // "" for an empty name, else the UTF-8 text of "packages/varnhold/assets/html/" + name.
    static QCoro::Task<QString> loadHtmlFile(QString name);
};

} // namespace varnhold
