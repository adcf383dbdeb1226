#include "core/environment.h"

#include "core/assetloader.h"
#include "core/async.h"
#include "core/formatting.h"

#include <QDate>
#include <QNetworkInformation>
#include <QWidget>
#include <atomic>
#include <cstdio>

namespace varnhold {

// --- Device ---------------------------------------------------------------------------

namespace {

std::optional<Device::Kind>& deviceOverride()
{
    static std::optional<Device::Kind> kind;
    return kind;
}

enum class RealOs { android, ios, windows, macos, linuxos, other };

constexpr RealOs realOs()
{
#if defined(Q_OS_ANDROID)
    return RealOs::android;
#elif defined(Q_OS_IOS)
    return RealOs::ios;
#elif defined(Q_OS_WIN)
    return RealOs::windows;
#elif defined(Q_OS_MACOS)
    return RealOs::macos;
#elif defined(Q_OS_LINUX)
    return RealOs::linuxos;
#else
    return RealOs::other;
#endif
}

// The operating system every question answers for.
RealOs effectiveOs()
{
    // An android or ios kind stands in for the real platform; Kind::real falls through to the
    // platform fixed at compile time.
    switch (Device::effectiveKind()) {
    case Device::Kind::android:
        return RealOs::android;
    case Device::Kind::ios:
        return RealOs::ios;
    case Device::Kind::real:
        break;
    }
    return realOs();
}

} // namespace

void Device::setOverride(std::optional<Kind> kind) { deviceOverride() = kind; }

Device::Kind Device::effectiveKind()
{
    // The setter's value wins even when it is Kind::real, so the environment variable is then not
    // read.
    if (deviceOverride())
        return *deviceOverride();
    const QByteArray env = qgetenv("BRIMVALE_DEVICE").trimmed().toLower();
    if (env == "android")
        return Kind::android;
    if (env == "ios")
        return Kind::ios;
    // A typo ("andriod") would otherwise run the desktop layout without a word.
    static std::atomic_bool reported = false;
    // The atomic exchange lets only the first reader of an unknown value print, across threads and
    // calls.
    if (!env.isEmpty() && !reported.exchange(true)) {
        std::fprintf(stderr, "BRIMVALE_DEVICE=%s is not a device (android, ios): the desktop is used\n",
                     env.constData());
        std::fflush(stderr);
    }
    return Kind::real;
}

bool Device::isAndroid() { return effectiveOs() == RealOs::android; }
bool Device::isIOS() { return effectiveOs() == RealOs::ios; }
bool Device::isWindows() { return effectiveOs() == RealOs::windows; }
bool Device::isMacOS() { return effectiveOs() == RealOs::macos; }
bool Device::isLinux() { return effectiveOs() == RealOs::linuxos; }

bool Device::isDesktop()
{
    const RealOs os = effectiveOs();
    return os == RealOs::macos || os == RealOs::windows || os == RealOs::linuxos;
}

bool Device::isPhone()
{
    // RealOs::other counts as neither phone nor desktop.
    const RealOs os = effectiveOs();
    return os == RealOs::android || os == RealOs::ios;
}

// --- Screen and system bars -----------------------------------------------------------

namespace {

QList<SystemBars::Request>& barRequests()
{
    static QList<SystemBars::Request> requests;
    return requests;
}

QSizeF& ratioRef()
{
    static QSizeF ratio(1, 1);
    return ratio;
}

} // namespace

void SystemBars::request(Request request) { barRequests().append(request); }
// Returns a copy, so a caller holding it does not see later requests.
QList<SystemBars::Request> SystemBars::requests() { return barRequests(); }
void SystemBars::clearForTests() { barRequests().clear(); }

QSizeF Screen::ratio() { return ratioRef(); }

void Screen::init(const QWidget* context)
{
    if (!context) {
        initFromMediaSize(std::nullopt);
        return;
    }
    // The scale follows the size of the top-level window, not the size of the given widget.
    initFromMediaSize(QSizeF(context->window()->size()));
}

void Screen::initFromMediaSize(std::optional<QSizeF> mediaSize)
{
    // The ratio is reset first, so a missing or empty size leaves the neutral 1 by 1 ratio and not
    // the previous one.
    ratioRef() = QSizeF(1, 1);
    // A window that has no size yet has no usable media size: a zero ratio would
    // collapse every scaled length.
    if (mediaSize && mediaSize->width() > 0 && mediaSize->height() > 0)
        ratioRef() = QSizeF(mediaSize->height() / 604.0, mediaSize->width() / 360.0);
}

void Screen::showStatusBar() { SystemBars::request(SystemBars::Request::showBoth); }
// Hiding the status bar is a request to show only the bottom bar.
void Screen::hideStatusBar() { SystemBars::request(SystemBars::Request::showBottomOnly); }

// The ratio keeps the height over 604 in its width and the width over 360 in its height. A window
// 720 wide and 1208 tall gives 2 by 2, so rh(10) is 20.
double SizeExtension::rh(double n) { return n * Screen::ratio().height(); }

// --- Connectivity ---------------------------------------------------------------------

namespace {

Connectivity::Probe& probeRef()
{
    static Connectivity::Probe probe;
    return probe;
}

int& checkCountRef()
{
    static int count = 0;
    return count;
}

ConnectionKind platformConnection()
{
    // Loads a reachability backend on first use. Without one, or with no instance afterwards, a
    // PlatformError is thrown.
    if (!QNetworkInformation::instance()
        && !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        throw PlatformError("no network information backend");
    const QNetworkInformation* info = QNetworkInformation::instance();
    if (!info)
        throw PlatformError("no network information backend");
    // A disconnected network answers none, whatever its transport medium.
    if (info->reachability() == QNetworkInformation::Reachability::Disconnected)
        return ConnectionKind::none;
    switch (info->transportMedium()) {
    case QNetworkInformation::TransportMedium::WiFi:
        return ConnectionKind::wifi;
    case QNetworkInformation::TransportMedium::Cellular:
        return ConnectionKind::mobile;
    case QNetworkInformation::TransportMedium::Ethernet:
        return ConnectionKind::ethernet;
    case QNetworkInformation::TransportMedium::Bluetooth:
        return ConnectionKind::bluetooth;
    case QNetworkInformation::TransportMedium::Unknown:
        break;
    }
    // An unknown medium answers other.
    return ConnectionKind::other;
}

} // namespace

Connectivity::Probe Connectivity::setProbe(Probe probe)
{
    // The swap hands back the previous probe, so a test can put it back.
    std::swap(probeRef(), probe);
    return probe;
}

QCoro::Task<ConnectionKind> Connectivity::checkConnectivity()
{
    // Every call is counted, probed or not.
    ++checkCountRef();
    // The probe is copied, so a setProbe during the await leaves the running probe as it is.
    const Probe probe = probeRef();
    if (probe)
        co_return co_await probe();
    co_return platformConnection();
}

int Connectivity::checkCount() { return checkCountRef(); }

QCoro::Task<bool> Internet::checkConnectivityAsync()
{
    try {
        const ConnectionKind kind = co_await Connectivity::checkConnectivity();
        // Only Wi-Fi and mobile count as connected; ethernet, bluetooth, other and none answer
        // false.
        co_return kind == ConnectionKind::wifi || kind == ConnectionKind::mobile;
    } catch (const PlatformError&) {
        co_return false;
    }
}

QCoro::Task<bool> Internet::checkDatasConnectionAsync()
{
    try {
        co_return co_await checkConnectivityAsync();
    } catch (const PlatformError&) {
        co_return false;
    }
}

// --- Debug log ------------------------------------------------------------------------

QStringList& DevUtils::debugStrings()
{
    static QStringList strings;
    return strings;
}

void DevUtils::myDebugWriteLine(const QString& text)
{
    if (addToDebugStrings)
        debugStrings().append(text);
}

void DevUtils::installUncaughtErrorLog()
{
    setUncaughtErrorSink([](const QString& what, const QString& error) {
        const QString line = QStringLiteral("uncaught error") + (what.isEmpty() ? QString() : QStringLiteral(" in ") + what)
                             + QStringLiteral(": ") + error;
        myDebugWriteLine(line);
        std::fprintf(stderr, "%s\n", line.toUtf8().constData());
        std::fflush(stderr);
    });
}

// --- Global state ---------------------------------------------------------------------

ProgressStruc& globalVar::dataInitProgress()
{
    static ProgressStruc progress;
    return progress;
}

double product::getPackageVersion()
{
    // "2.5.1" keeps its first two parts and reads as 2.5; a text without a dot gives 0.
    const QStringList parts = packageVersion.split(u'.');
    if (parts.size() < 2)
        return 0;
    return Validator::doubleFromString(parts[0] + u'.' + parts[1], 0.0);
}

QString product::versionString(bool longForm)
{
    // A version of zero or below gives an empty string.
    if (!(version > 0))
        return QString();
    if (longForm)
        return QStringLiteral("version ") + packageVersion;
    // The short form rounds to two decimals, so 2.5 is written "version 2.50".
    return QStringLiteral("version ") + QString::number(version, 'f', 2);
}

QString copyright::notice() { return QStringLiteral("Copyright \u00A9 Velqor "); }

QString copyright::noticeWithYear(int year) { return notice() + QString::number(year); }

QString copyright::noticeWithCurrentYear() { return noticeWithYear(QDate::currentDate().year()); }

// Adds a closing full stop after the current year.
QString copyright::getString() { return noticeWithCurrentYear() + u'.'; }

QCoro::Task<QString> assetsUtils::loadHtmlFile(QString name)
{
    // An empty name answers an empty string without reading any asset.
    if (name.isEmpty())
        co_return QString();
    // The name "help.html" reads packages/varnhold/assets/html/help.html.
    co_return co_await AssetLoader::loadString(QStringLiteral("packages/varnhold/") + QStringLiteral("assets/html/") + name);
}

} // namespace varnhold
