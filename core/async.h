#pragma once
// Tasks that are started and not awaited: their errors must still be seen.
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <type_traits>

namespace varnhold {

using UncaughtErrorSink = std::function<void(const QString& what, const QString& error)>;

// Where errors of detached tasks go; the default writes them to the standard error.
// Returns the previous sink so tests can restore it.
UncaughtErrorSink setUncaughtErrorSink(UncaughtErrorSink sink);
void reportUncaughtError(const QString& what, const QString& error);

// What whileAlive gives: the task's value, or nothing when the owner went away meanwhile
// (a flag for a task without a value).
template <typename T>
using AliveResult = std::conditional_t<std::is_void_v<T>, bool, std::optional<T>>;

namespace detail {
inline bool isAlive(const QPointer<QObject>& owner) { return !owner.isNull(); }
inline bool isAlive(const std::weak_ptr<const void>& owner) { return !owner.expired(); }

template <typename Owner, typename T>
QCoro::Task<AliveResult<T>> awaitWhileAlive(Owner owner, QCoro::Task<T> task)
{
    QString error;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            co_return isAlive(owner);
        } else {
            T value = co_await std::move(task);
            if (!isAlive(owner))
                co_return std::nullopt;
            co_return std::optional<T>(std::move(value));
        }
    } catch (const std::exception& e) {
        if (isAlive(owner))
            throw;
        error = QString::fromUtf8(e.what());
    } catch (...) {
        if (isAlive(owner))
            throw;
        error = QStringLiteral("unknown error");
    }
    // Nobody is left to act on the error, but it must still be seen.
    reportUncaughtError(QStringLiteral("a task whose owner is gone"), error);
    co_return AliveResult<T>{};
}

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

// Awaits the task on behalf of an owner that may be destroyed during the wait (a page
// closed while its list loads): the result comes only while the owner still exists, so
// code after the co_await cannot touch a freed owner by forgetting the check.
//     auto loaded = co_await whileAlive(this, ItemDataSet::load(id));
//     if (!loaded) co_return; // the page is gone
// An error while the owner lives is passed on; once it is gone, it goes to the
// uncaught-error sink. A non-QObject owner hands out a weak_ptr of a token it holds.
template <typename T>
QCoro::Task<AliveResult<T>> whileAlive(QPointer<QObject> owner, QCoro::Task<T> task)
{
    return detail::awaitWhileAlive(std::move(owner), std::move(task));
}

template <typename T>
QCoro::Task<AliveResult<T>> whileAlive(std::weak_ptr<const void> owner, QCoro::Task<T> task)
{
    return detail::awaitWhileAlive(std::move(owner), std::move(task));
}

// Starts the task (QCoro tasks run eagerly up to their first suspension) and lets it
// finish on its own; an exception goes to the uncaught-error sink.
template <typename T>
void startDetached(QCoro::Task<T>&& task, const QString& what = QString())
{
    detail::runDetached(std::move(task), what);
}

} // namespace varnhold
