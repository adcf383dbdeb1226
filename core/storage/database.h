#pragma once
// The worker-backed database handle: one background thread owns the connection and runs
// requests one at a time, in the order they were made; callers co_await the results.
#include "core/storage/dberror.h"
#include "core/storage/sqliteconnection.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QPromise>
#include <condition_variable>
#include <coroutine>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <qcoro/qcorotask.h>
#include <thread>
#include <type_traits>

namespace varnhold {

// A FIFO queue served by one thread, started by the first request.
class DbWorker {
public:
    using Job = std::function<void()>;

    DbWorker() = default;
    ~DbWorker() { stop(); }
    DbWorker(const DbWorker&) = delete;
    DbWorker& operator=(const DbWorker&) = delete;

    // False once stop() has begun: the job is not queued.
    bool post(Job job);
    // Stops taking requests, runs the ones already queued, then joins the thread.
    // The last job to run is `finalJob` (the connection's close). Safe to call twice.
    void stop(Job finalJob = {});
    bool isWorkerThread() const { return std::this_thread::get_id() == m_threadId; }

private:
    void loop();

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<Job> m_queue;
    bool m_stopping = false;
    bool m_started = false;
    std::thread m_thread;
    std::thread::id m_threadId;
};

namespace detail {
// Awaits a future and always resumes from the awaiting thread's event loop, even when the
// worker has already answered: results then reach the UI in request order, and code after
// a co_await never runs inside the caller's own call.
template <typename R>
class QueuedFutureAwaiter {
public:
    explicit QueuedFutureAwaiter(QFuture<R> future) : m_future(std::move(future)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting)
    {
        auto* watcher = new QFutureWatcher<R>();
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, awaiting] {
            watcher->deleteLater();
            awaiting.resume();
        });
        watcher->setFuture(m_future);
    }
    R await_resume()
    {
        if constexpr (std::is_void_v<R>)
            m_future.waitForFinished(); // finished: this only rethrows a stored error
        else
            return m_future.takeResult();
    }

private:
    QFuture<R> m_future;
};
} // namespace detail

// The handle holds no reference to itself for its requests: closing it (or the end of the
// program) drains the worker even while the coroutines of requests made before wait on.
class Database {
public:
    // Opens (and creates) the file on a new worker; fails with the layer's DbError.
    static QCoro::Task<std::shared_ptr<Database>> open(QString path, QString libraryName);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return m_path; }

    QCoro::Task<void> execute(QString sql, QList<Value> args = {});
    QCoro::Task<SqliteConnection::Rows> query(QString sql, QList<Value> args = {});
    QCoro::Task<int64_t> insertMap(QString table, ColumnMap map);
    QCoro::Task<int64_t> updateMap(QString table, ColumnMap map, QString where, QList<Value> whereArgs);

    // One request: f(connection) runs on the worker with nothing else between its
    // statements. f must not touch UI-thread state. Name the lambda before awaiting:
    // gcc 12 destroys a capturing lambda temporary inside a co_await expression twice
    // (README, Coroutine rules).
    template <typename F>
    auto run(F f) -> QCoro::Task<std::invoke_result_t<F&, SqliteConnection&>>
    {
        using R = std::invoke_result_t<F&, SqliteConnection&>;
        // Only the future is used after the suspension: the worker's job ends before the
        // handle can (its destructor drains the queue).
        detail::QueuedFutureAwaiter<R> answer(post<R>(std::move(f)));
        if constexpr (std::is_void_v<R>)
            co_await answer;
        else
            co_return co_await answer;
    }

    // Drains the queue, closes the connection on the worker and joins it. Requests made
    // afterwards fail with CLOSED. Blocking; safe to call more than once.
    void close();

private:
    explicit Database(QString path) : m_path(std::move(path)) {}

    template <typename R, typename F>
    QFuture<R> post(F f)
    {
        auto promise = std::make_shared<QPromise<R>>();
        QFuture<R> future = promise->future();
        promise->start();
        auto* conn = &m_connection;
        const bool queued = m_worker.post([promise, conn, f = std::move(f)]() mutable {
            try {
                if (!*conn)
                    throw DbError::closed();
                if constexpr (std::is_void_v<R>)
                    f(**conn);
                else
                    promise->addResult(f(**conn));
            } catch (...) {
                promise->setException(std::current_exception());
            }
            promise->finish();
        });
        if (!queued) {
            promise->setException(std::make_exception_ptr(DbError::closed()));
            promise->finish();
        }
        return future;
    }

    QString m_path;
    // Touched only on the worker thread (the open and close jobs set and clear it).
    std::unique_ptr<SqliteConnection> m_connection;
    DbWorker m_worker;
};

} // namespace varnhold
