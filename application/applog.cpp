#include "application/applog.h"

#include "core/debuglog.h"

#include <cstdio>

namespace brimvale {

void logFailure(const QString& what, const QString& error)
{
    const QString line = what + QStringLiteral(" failed: ") + error;
    varnhold::DevUtils::myDebugWriteLine(line);
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    std::fflush(stderr);
}

QString describe(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace brimvale
