#pragma once
// The worker-backed database handle: one background thread owns the connection and runs
// requests one at a time, in the order they were made; callers co_await the results.
#include "core/storage/dberror.h"
#include "core/storage/sqliteconnection.h"

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <type_traits>

namespace varnhold {

class DbWorker; // the thread and its queue live in database.cpp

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
        if constexpr (std::is_void_v<R>) {
            Job job = std::move(f);
            QCoro::Task<void> answer = runJob(std::move(job));
            co_await std::move(answer);
        } else {
            // Written on the worker, read here once the request has finished.
            auto result = std::make_shared<std::optional<R>>();
            Job job = [result, f = std::move(f)](SqliteConnection& c) mutable { result->emplace(f(c)); };
            QCoro::Task<void> answer = runJob(std::move(job));
            co_await std::move(answer);
            co_return std::move(**result);
        }
    }

    // A request is queued or under way on the worker.
    bool isWorking() const;

    // Drains the queue, closes the connection on the worker and joins it. Requests made
    // afterwards fail with CLOSED. Blocking; safe to call more than once.
    void close();

private:
    using Job = std::function<void(SqliteConnection&)>;

    explicit Database(QString path);
    // Queues job on the worker and resumes from the caller's event loop once it ran, with
    // its error if it threw (CLOSED when the handle was closed before it could run).
    QCoro::Task<void> runJob(Job job);

    QString m_path;
    // Touched only on the worker thread (the open and close jobs set and clear it).
    std::unique_ptr<SqliteConnection> m_connection;
    std::unique_ptr<DbWorker> m_worker;
};

} // namespace varnhold
