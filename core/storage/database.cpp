#include "core/storage/database.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QPromise>
#include <atomic>
#include <condition_variable>
#include <coroutine>
#include <deque>
#include <mutex>
#include <thread>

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
    // Jobs queued or running.
    int outstanding() const { return m_outstanding.load(); }

private:
    void loop();

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<Job> m_queue;
    bool m_stopping = false;
    bool m_started = false;
    std::thread m_thread;
    std::thread::id m_threadId;
    std::atomic<int> m_outstanding{0};
};

namespace {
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
} // namespace

bool DbWorker::post(Job job)
{
    std::lock_guard lock(m_mutex);
    if (m_stopping)
        return false;
    if (!m_started) {
        m_started = true;
        m_thread = std::thread([this] { loop(); });
        m_threadId = m_thread.get_id();
    }
    m_queue.push_back(std::move(job));
    ++m_outstanding;
    m_cv.notify_one();
    return true;
}

void DbWorker::stop(Job finalJob)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_stopping) {
            m_stopping = true;
            if (finalJob) {
                if (m_started) {
                    m_queue.push_back(std::move(finalJob));
                    ++m_outstanding;
                }
                else
                    finalJob(); // nothing ever ran on a thread: nothing to hand over
            }
        }
        m_cv.notify_one();
    }
    // A job never owns the worker, so stop() is never reached from the worker itself.
    Q_ASSERT(!isWorkerThread());
    if (m_thread.joinable())
        m_thread.join();
}

void DbWorker::loop()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_cv.wait(lock, [this] { return !m_queue.empty() || m_stopping; });
            if (m_queue.empty())
                return; // stopping, and everything asked for has run
            job = std::move(m_queue.front());
            m_queue.pop_front();
        }
        job();
        --m_outstanding;
    }
}

Database::Database(QString path) : m_path(std::move(path)), m_worker(std::make_unique<DbWorker>()) {}

QCoro::Task<void> Database::runJob(Job job)
{
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    promise->start();
    auto* conn = &m_connection;
    const bool queued = m_worker->post([promise, conn, job = std::move(job)] {
        try {
            if (!*conn)
                throw DbError::closed();
            job(**conn);
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    if (!queued) {
        promise->setException(std::make_exception_ptr(DbError::closed()));
        promise->finish();
    }
    // Only the future is used after the suspension: the worker's job ends before the
    // handle can (its destructor drains the queue).
    QueuedFutureAwaiter<void> answer(std::move(future));
    co_await answer;
}

QCoro::Task<std::shared_ptr<Database>> Database::open(QString path, QString libraryName)
{
    std::shared_ptr<Database> db(new Database(path));
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    promise->start();
    db->m_worker->post([promise, conn = &db->m_connection, path, libraryName] {
        try {
            *conn = SqliteConnection::open(path, libraryName);
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    QueuedFutureAwaiter<void> opened(future);
    co_await opened; // on failure the handle goes away here and its worker stops
    co_return db;
}

Database::~Database() { close(); }

bool Database::isWorking() const { return m_worker->outstanding() > 0; }

void Database::close()
{
    m_worker->stop([conn = &m_connection] { conn->reset(); });
}

// The jobs are named before they are awaited: gcc 12 destroys a lambda temporary inside
// a co_await expression twice (README, Coroutine rules).
QCoro::Task<void> Database::execute(QString sql, QList<Value> args)
{
    auto job = [sql = std::move(sql), args = std::move(args)](SqliteConnection& c) { c.execute(sql, args); };
    co_await run(std::move(job));
}

QCoro::Task<SqliteConnection::Rows> Database::query(QString sql, QList<Value> args)
{
    auto job = [sql = std::move(sql), args = std::move(args)](SqliteConnection& c) { return c.query(sql, args); };
    co_return co_await run(std::move(job));
}

QCoro::Task<int64_t> Database::insertMap(QString table, ColumnMap map)
{
    auto job = [table = std::move(table), map = std::move(map)](SqliteConnection& c) {
        return c.insertMap(table, map);
    };
    co_return co_await run(std::move(job));
}

QCoro::Task<int64_t> Database::updateMap(QString table, ColumnMap map, QString where, QList<Value> whereArgs)
{
    auto job = [table = std::move(table), map = std::move(map), where = std::move(where),
                whereArgs = std::move(whereArgs)](SqliteConnection& c) {
        return c.updateMap(table, map, where, whereArgs);
    };
    co_return co_await run(std::move(job));
}

} // namespace varnhold
