/*
 * Fills the product record at start-up. app::init asks VersionReader for the package version and
 * falls back to "0.00.000" when the platform has no package information or the read returns an
 * empty string; it then stores the translated names, the version and the maker's address into
 * product. VersionReader answers from the test reader when one is set, and otherwise from the
 * platform. setAdmobId writes the ad identifiers.
 */
#include "application/appinit.h"

#include "calculator/ads/adsdata.h"
#include "core/debuglog.h"
#include "core/device.h"
#include "core/product.h"
#include "core/translations.h"

namespace brimvale {
namespace {
VersionReader::Reader& testReader()
{
    // A function-local static is created on first use, so a test can set the reader before any
    // read happens.
    static VersionReader::Reader reader;
    return reader;
}
} // namespace

bool VersionReader::platformHasPackageInfo()
{
    using varnhold::Device;
    // A test reader counts as package information on every platform, so tests reach the read path
    // anywhere.
    return bool(testReader()) || Device::isAndroid() || Device::isIOS() || Device::isWindows() || Device::isMacOS();
}

QCoro::Task<QString> VersionReader::read()
{
    if (testReader())
        co_return co_await testReader()();
    // The Windows host's version resource is not reachable here; nothing else has one.
    co_return QString();
}

void VersionReader::setReaderForTests(Reader reader) { testReader() = std::move(reader); }

QCoro::Task<> app::init()
{
    using varnhold::lingua;
    using varnhold::product;
    QString packageVersion = QStringLiteral("0.00.000");
    if (VersionReader::platformHasPackageInfo()) {
        const QString read = co_await VersionReader::read();
        if (!read.isEmpty())
            packageVersion = read;
    }
    product::name = lingua().text(QStringLiteral("app.name"));
    product::splashname = lingua().text(QStringLiteral("app.splashname"));
    product::mainmenuname = lingua().text(QStringLiteral("app.mainmenuname"));
    product::aboutname = lingua().text(QStringLiteral("app.aboutname"));
    product::packageVersion = packageVersion;
    product::version = product::getPackageVersion();
    product::url = makerUrl;
}

QCoro::Task<> app::setAdmobId()
{
    using varnhold::adsData;
    varnhold::DevUtils::myDebugWriteLine(QStringLiteral("INITIALISATION:ADMOB => BEGIN"));
    // The maker's identifiers with the ad network; placeholders until it has some.
    adsData::androidAppId = QStringLiteral("brimvale-android-app");
    adsData::androidBannerId = QStringLiteral("brimvale-android-banner");
    adsData::iosAppId = QStringLiteral("brimvale-ios-app");
    adsData::iosBannerId = QStringLiteral("brimvale-ios-banner");
    varnhold::DevUtils::myDebugWriteLine(QStringLiteral("INITIALISATION:ADMOB => END"));
    co_return;
}

} // namespace brimvale
