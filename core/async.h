#pragma once
// Tasks that are started and not awaited: their errors must still be seen.
#include <QString>
#include <functional>
#include <qcoro/qcorotask.h>

namespace varnhold {

using UncaughtErrorSink = std::function<void(const QString& what, const QString& error)>;

// Where errors of detached tasks go; the default writes them to the standard error.
// Returns the previous sink so tests can restore it.
UncaughtErrorSink setUncaughtErrorSink(UncaughtErrorSink sink);
void reportUncaughtError(const QString& what, const QString& error);

namespace detail {
template <typename T>
QCoro::Task<> runDetached(QCoro::Task<T> task, QString what)
{
    try {
        co_await std::move(task);
    } catch (const std::exception& e) {
        reportUncaughtError(what, QString::fromUtf8(e.what()));
    } catch (...) {
        reportUncaughtError(what, QStringLiteral("unknown error"));
    }
}
} // namespace detail

// Starts the task (QCoro tasks run eagerly up to their first suspension) and lets it
// finish on its own; an exception goes to the uncaught-error sink.
template <typename T>
void startDetached(QCoro::Task<T>&& task, const QString& what = QString())
{
    detail::runDetached(std::move(task), what);
}

} // namespace varnhold
