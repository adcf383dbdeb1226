/*
 * Keeps the developer pages' debug log as one process-wide list, and sends the uncaught errors of
 * detached tasks both into that log and to the standard error.
 */
#include "core/debuglog.h"

#include "core/async.h"

#include <cstdio>

namespace varnhold {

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
        // "sync" and "timeout" give "uncaught error in sync: timeout"; an empty what drops the "
        // in " part.
        const QString line = QStringLiteral("uncaught error") + (what.isEmpty() ? QString() : QStringLiteral(" in ") + what)
                             + QStringLiteral(": ") + error;
        myDebugWriteLine(line);
        std::fprintf(stderr, "%s\n", line.toUtf8().constData());
        std::fflush(stderr);
    });
}

} // namespace varnhold
