#pragma once
// The product record's start-up fill.
#include <QString>
#include <functional>
#include <qcoro/qcorotask.h>

namespace brimvale {

// The version of the platform's package information, where the platform has one.
class VersionReader {
public:
    VersionReader() = delete;
    // Nothing on this platform: no package information outside Android, iOS, Windows, macOS.
    using Reader = std::function<QCoro::Task<QString>()>;
    static bool platformHasPackageInfo();
    static QCoro::Task<QString> read();
    static void setReaderForTests(Reader reader); // empty: back to the platform's
};

class app {
public:
    app() = delete;
    // The maker's web address.
    static inline const QString makerUrl = QStringLiteral("https://www.velqor.example");
    // Fills the product record; the translations must be loaded.
    static QCoro::Task<> init();
    // Phones: writes the ad network's application and banner identifiers of both phone
    // platforms into adsData, between two lines of the debug log.
    static QCoro::Task<> setAdmobId();
};

} // namespace brimvale
