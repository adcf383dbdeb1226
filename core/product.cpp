/*
 * Reads the build's version from the static product record and turns it into a number or a display
 * text.
 */
#include "core/product.h"

#include "core/validator.h"

#include <QStringList>

namespace varnhold {

double product::getPackageVersion()
{
    const QStringList parts = packageVersion.split(u'.');
    if (parts.size() < 2)
        return 0;
    // "1.2.3" is read as "1.2", giving 1.2.
    return Validator::doubleFromString(parts[0] + u'.' + parts[1], 0.0);
}

QString product::versionString(bool longForm)
{
    // The negated test also catches a NaN version.
    if (!(version > 0))
        return QString();
    if (longForm)
        return QStringLiteral("version ") + packageVersion;
    return QStringLiteral("version ") + QString::number(version, 'f', 2);
}

} // namespace varnhold
