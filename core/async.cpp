/*
 * Holds the process-wide sink for errors of detached tasks behind a mutex. When no sink is set, it
 * writes one line to standard error instead.
 */
#include "core/async.h"

#include <QDebug>
#include <cstdio>
#include <mutex>

namespace varnhold {
namespace {
std::mutex g_sinkMutex;
UncaughtErrorSink& sinkRef()
{
    static UncaughtErrorSink sink;
    return sink;
}
} // namespace

UncaughtErrorSink setUncaughtErrorSink(UncaughtErrorSink sink)
{
    std::lock_guard lock(g_sinkMutex);
    std::swap(sinkRef(), sink);
    return sink;
}

void reportUncaughtError(const QString& what, const QString& error)
{
    UncaughtErrorSink sink;
    {
        std::lock_guard lock(g_sinkMutex);
        // The sink is copied under the lock and called after the lock is released, so a sink may
        // itself call setUncaughtErrorSink without deadlocking.
        sink = sinkRef();
    }
    if (sink) {
        sink(what, error);
        return;
    }
    const QByteArray line = (QStringLiteral("uncaught error") + (what.isEmpty() ? QString() : QStringLiteral(" in ") + what)
                             + QStringLiteral(": ") + error)
                                .toUtf8();
    std::fprintf(stderr, "%s\n", line.constData());
    std::fflush(stderr);
}

} // namespace varnhold
