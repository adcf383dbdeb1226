/*
 * Sends failures to both the debug log and the standard error, turns a caught exception into text,
 * and prints each start-up milestone once while tracing is on.
 */
#include "application/applog.h"

#include "core/debuglog.h"

#include <QByteArray>
#include <QSet>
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
        // Rethrowing is the only way to reach the exception held by the pointer. Anything not
        // derived from std::exception gets a fixed text.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

void traceStartup(const char* what)
{
    // The variable is read once, on the first call, so setting it later has no effect.
    static const bool on = qEnvironmentVariableIsSet("BRIMVALE_STARTUP_TRACE");
    static QSet<QByteArray> seen;
    if (!on || seen.contains(what))
        return;
    seen.insert(what);
    std::printf("startup: %s\n", what);
    std::fflush(stdout);
}

} // namespace brimvale
