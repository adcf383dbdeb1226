#include "core/assetloader.h"
#include "core/async.h"
#include "core/device.h"
#include "core/systembars.h"
#include "core/ui/screen.h"
#include "core/connectivity.h"
#include "core/debuglog.h"
#include "core/globalstate.h"
#include "core/product.h"
#include "core/copyright.h"
#include "core/assetsutils.h"
#include "core/typedlists.h"
#include "tests/support/test_support.h"

#include <QDate>
#include <QWidget>
#include <gtest/gtest.h>

using namespace varnhold;
using testsupport::runTask;

namespace {

// Sets the override on construction; the destructor clears both the override and BRIMVALE_DEVICE,
// so a test that sets either does not leak it into the next.
struct DeviceOverride {
    explicit DeviceOverride(std::optional<Device::Kind> kind) { Device::setOverride(kind); }
    ~DeviceOverride()
    {
        Device::setOverride(std::nullopt);
        qunsetenv("BRIMVALE_DEVICE");
    }
};

struct Flags {
    bool android, ios, windows, linux_, phone, desktop, paysage;
    // The defaulted comparison checks all seven answers at once, and the operator<< below lets
    // gtest print both sides on failure.
    bool operator==(const Flags&) const = default;
};

Flags currentFlags()
{
    // The order must match the field order of Flags.
    return {Device::isAndroid(), Device::isIOS(), Device::isWindows(), Device::isLinux(),
            Device::isPhone(),   Device::isDesktop(), Device::paysage()};
}

std::ostream& operator<<(std::ostream& os, const Flags& f)
{
    return os << "android=" << f.android << " ios=" << f.ios << " windows=" << f.windows << " linux=" << f.linux_
              << " phone=" << f.phone << " desktop=" << f.desktop << " paysage=" << f.paysage;
}

} // namespace

TEST(Device, EveryQuestionAnswersForTheSameDevice)
{
    DeviceOverride guard(Device::Kind::real);
    EXPECT_FALSE(Device::isTablet());
#if defined(Q_OS_LINUX)
    // The real kind on Linux: only linux, desktop and paysage are true.
    EXPECT_EQ(currentFlags(), (Flags{false, false, false, true, false, true, true}));
#elif defined(Q_OS_WIN)
    EXPECT_EQ(currentFlags(), (Flags{false, false, true, false, false, true, true}));
#endif
    Device::setOverride(Device::Kind::android);
    // An android override makes android and phone true and turns desktop and paysage off.
    EXPECT_EQ(currentFlags(), (Flags{true, false, false, false, true, false, false}));
    EXPECT_FALSE(Device::isTablet());
    Device::setOverride(Device::Kind::ios);
    EXPECT_EQ(currentFlags(), (Flags{false, true, false, false, true, false, false}));

    // The environment variable counts unless the setter says otherwise.
    Device::setOverride(std::nullopt);
    // With no override, the mixed-case value "iOS" is still taken as iOS.
    qputenv("BRIMVALE_DEVICE", "iOS");
    EXPECT_TRUE(Device::isIOS());
    EXPECT_TRUE(Device::isPhone());
    qputenv("BRIMVALE_DEVICE", "android");
    EXPECT_TRUE(Device::isAndroid());
    // The override wins over the variable, which still says android.
    Device::setOverride(Device::Kind::real);
    EXPECT_TRUE(Device::isDesktop());
}

TEST(Device, UnknownEnvironmentValueIsReportedOnceAndGivesTheDesktop)
{
    DeviceOverride guard(std::nullopt);
    qputenv("BRIMVALE_DEVICE", "andriod");
    testing::internal::CaptureStderr();
    const Flags flags = currentFlags();
    // Each call asks seven questions, yet stderr must hold exactly one warning, so it is printed
    // once and not on every query.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(currentFlags(), flags);
    Device::setOverride(Device::Kind::real);
    const Flags real = currentFlags();
    const std::string err = testing::internal::GetCapturedStderr();
    // An unknown value answers exactly as the real device does.
    EXPECT_EQ(flags, real);
    EXPECT_TRUE(flags.desktop);
    const std::string line = "BRIMVALE_DEVICE=andriod is not a device (android, ios): the desktop is used\n";
    EXPECT_EQ(err, line);
}

TEST(Screen, RatioFollowsHeightThenWidth)
{
    // The ratio is (height/604, width/360) and rh scales by the width part, e.g. 720x604 gives (1,
    // 2) and rh(160) = 320, while 360x1208 gives (2, 1) and rh stays 160; a missing or zero size
    // falls back to (1, 1).
    const struct {
        std::optional<QSizeF> media;
        QSizeF ratio;
        double rh160;
    } cases[] = {
        {QSizeF(360, 604), QSizeF(1, 1), 160},
        {QSizeF(720, 604), QSizeF(1, 2), 320},
        {QSizeF(360, 1208), QSizeF(2, 1), 160},
        {std::nullopt, QSizeF(1, 1), 160},
        {QSizeF(0, 0), QSizeF(1, 1), 160},
    };
    for (const auto& c : cases) {
        Screen::initFromMediaSize(c.media);
        EXPECT_EQ(Screen::ratio(), c.ratio);
        EXPECT_DOUBLE_EQ(SizeExtension::rh(160), c.rh160);
    }
    QWidget window;
    window.resize(720, 604);
    QWidget child(&window);
    // The child's size is never set, so the 320 comes from its 720-wide top-level window.
    Screen::init(&child);
    EXPECT_DOUBLE_EQ(SizeExtension::rh(160), 320);
    Screen::init(nullptr);
    EXPECT_EQ(Screen::ratio(), QSizeF(1, 1));
}

TEST(Screen, SystemBarRequestsAreRecorded)
{
    // The request list is shared, so it is cleared first to hold only these two calls, and again
    // afterwards.
    SystemBars::clearForTests();
    Screen::hideStatusBar();
    Screen::showStatusBar();
    EXPECT_EQ(SystemBars::requests(),
              (QList<SystemBars::Request>{SystemBars::Request::showBottomOnly, SystemBars::Request::showBoth}));
    SystemBars::clearForTests();
}

namespace {
// Both functions are coroutines because of co_return, so a throw in failWith surfaces when the
// task is run, not when the probe is called.
QCoro::Task<ConnectionKind> reportKind(ConnectionKind kind) { co_return kind; }
QCoro::Task<ConnectionKind> failWith(int which)
{
    if (which == 0)
        throw PlatformError("service unavailable");
    throw std::logic_error("not a platform error");
    co_return ConnectionKind::none;
}
} // namespace

TEST(Internet, WifiOrMobileDataCountAndPlatformErrorsGiveFalse)
{
    // Each check calls the probe once: 7 kinds times 2 checks gives the 14 below.
    const int before = Connectivity::checkCount();
    const struct {
        ConnectionKind kind;
        bool connected;
    } cases[] = {
        {ConnectionKind::wifi, true},       {ConnectionKind::mobile, true}, {ConnectionKind::ethernet, false},
        {ConnectionKind::bluetooth, false}, {ConnectionKind::vpn, false},   {ConnectionKind::other, false},
        {ConnectionKind::none, false},
    };
    for (const auto& c : cases) {
        Connectivity::setProbe([kind = c.kind] { return reportKind(kind); });
        EXPECT_EQ(runTask(Internet::checkConnectivityAsync()), c.connected) << int(c.kind);
        EXPECT_EQ(runTask(Internet::checkDatasConnectionAsync()), c.connected) << int(c.kind);
    }
    EXPECT_EQ(Connectivity::checkCount() - before, 14);

    Connectivity::setProbe([] { return failWith(0); });
    EXPECT_FALSE(runTask(Internet::checkConnectivityAsync()));
    EXPECT_FALSE(runTask(Internet::checkDatasConnectionAsync()));
    Connectivity::setProbe([] { return failWith(1); });
    EXPECT_THROW(runTask(Internet::checkDatasConnectionAsync()), std::logic_error);
    Connectivity::setProbe({});
    EXPECT_FALSE(Internet::asDataConnection);
}

TEST(DevUtils, DebugLogOnlyWhenAskedAndDetachedErrorsReachIt)
{
    // The log is process-wide; while addToDebugStrings is false, writes are dropped.
    DevUtils::debugStrings().clear();
    DevUtils::myDebugWriteLine("ignored");
    EXPECT_TRUE(DevUtils::debugStrings().isEmpty());

    DevUtils::addToDebugStrings = true;
    DevUtils::myDebugWriteLine("INITIALISATION:ADMOB => BEGIN");
    // Errors escaping detached tasks go to both the debug log and stderr, tagged with the name
    // given to startDetached.
    DevUtils::installUncaughtErrorLog();
    testing::internal::CaptureStderr();
    startDetached([]() -> QCoro::Task<> {
        throw std::runtime_error("disk gone");
        co_return;
    }(), "saving");
    // The task throws at its first step, so the error is already logged when startDetached
    // returns.
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(DevUtils::debugStrings(),
              (QStringList{"INITIALISATION:ADMOB => BEGIN", "uncaught error in saving: disk gone"}));
    EXPECT_NE(err.find("uncaught error in saving: disk gone"), std::string::npos) << err;

    setUncaughtErrorSink({});
    DevUtils::addToDebugStrings = false;
    DevUtils::debugStrings().clear();
}

TEST(GlobalVar, StartValues)
{
    // These hold only while no test has left the globals changed, which is why the other tests
    // restore them.
    EXPECT_EQ(globalVar::dataInitProgress().max, 100);
    EXPECT_EQ(globalVar::dataInitProgress().value, 0);
    EXPECT_EQ(globalVar::userfileId, -1);
    EXPECT_FALSE(globalVar::initApp);
    EXPECT_FALSE(globalVar::initAppPerform);
    EXPECT_EQ(globalVar::countTimer1 + globalVar::countTimer5, 0);
    EXPECT_EQ(product::trademark, QString::fromUtf8("Velqor®"));
    EXPECT_EQ(product::version, 0);
    EXPECT_EQ(product::versionString(), "");
}

TEST(Product, VersionTexts)
{
    const struct {
        const char* package;
        double version;
        const char* shortText;
        const char* longText;
    } cases[] = {
        {"1.2.7", 1.2, "version 1.20", "version 1.2.7"},
        {"0.00.000", 0, "", ""},
        {"1.5.x", 1.5, "version 1.50", "version 1.5.x"},
        {"1.123", 1.123, "version 1.12", "version 1.123"},
        {"7", 0, "", ""},
        {"", 0, "", ""},
        {"a.b.c", 0, "", ""},
        {"2.0.1.1", 2, "version 2.00", "version 2.0.1.1"},
    };
    for (const auto& c : cases) {
        product::packageVersion = QString::fromLatin1(c.package);
        product::version = product::getPackageVersion();
        EXPECT_DOUBLE_EQ(product::version, c.version) << c.package;
        EXPECT_EQ(product::versionString(), QString::fromLatin1(c.shortText)) << c.package;
        EXPECT_EQ(product::versionString(true), QString::fromLatin1(c.longText)) << c.package;
    }
    // Restores the values checked in GlobalVar.StartValues.
    product::packageVersion.clear();
    product::version = 0;
}

TEST(Copyright, NoticeWithTheYear)
{
    // The year comes from the date at run time.
    const QString year = QString::number(QDate::currentDate().year());
    EXPECT_EQ(copyright::getString(), QString::fromUtf8("Copyright © Velqor ") + year + ".");
    EXPECT_EQ(copyright::noticeWithCurrentYear(), QString::fromUtf8("Copyright © Velqor ") + year);
    EXPECT_EQ(copyright::noticeWithYear(2031), QString::fromUtf8("Copyright © Velqor 2031"));
    EXPECT_TRUE(copyright::notice().endsWith(' '));
}

TEST(AssetsUtils, LoadHtmlFile)
{
    // BRIMVALE_CORE_FIXTURES names the fixture folder; the root must be set before any load.
    AssetLoader::setRoot(QStringLiteral(BRIMVALE_CORE_FIXTURES "/bundle"));
    // An empty name gives empty text rather than an error, while a missing file and a path that
    // climbs out of the root with ".." both throw AssetError.
    EXPECT_EQ(runTask(assetsUtils::loadHtmlFile("")), "");
    EXPECT_EQ(runTask(assetsUtils::loadHtmlFile("privacy.html")), QString::fromUtf8("<p>Données personnelles</p>\n"));
    EXPECT_THROW(runTask(assetsUtils::loadHtmlFile("missing.html")), AssetError);
    EXPECT_THROW(runTask(assetsUtils::loadHtmlFile("../i18n/fr_lng.json")), AssetError);
    AssetLoader::setRoot(QString());
}
