#pragma once
// The product record: names and version of this build.
#include <QString>

namespace varnhold {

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

} // namespace varnhold
