#pragma once
// A thin synchronous layer over the SQLite library, which is loaded at run time by
// name: nothing links against it, so a missing library is an error, not a failed start.
// A connection is used by one thread at a time (the database worker, or a test).
#include "core/columnmap.h"
#include "core/value.h"

#include <QList>
#include <QStringList>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_value;
struct sqlite3_stmt;

namespace varnhold {

struct SqliteApi; // the resolved function table

// The library's name on this platform: "sqlite3.dll" on Windows, "libsqlite3.so.0" here.
QString defaultSqliteLibraryName();

class SqliteConnection {
public:
    using Rows = std::vector<ColumnMap>;

    // Loads the library (throws DbError LIBRARY_MISSING), opens the file read-write and
    // creates it when missing. A file that is not a database, or one SQLite can only
    // open read-only, is refused here with its error rather than at the first write.
    static std::unique_ptr<SqliteConnection> open(const QString& path, const QString& libraryName);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    const QString& path() const { return m_path; }

    // One statement; args bound in order to its "?" placeholders. Booleans bind as
    // 1/0, dates as their standard text.
    void execute(const QString& sql, const QList<Value>& args = {});
    // Rows in result order, each an ordered map of column name to value.
    Rows query(const QString& sql, const QList<Value>& args = {});
    // The same rows, each handed over as soon as it is read and not kept: a long list
    // costs the memory of what the caller makes of it, not of every row's map as well.
    void queryEach(const QString& sql, const QList<Value>& args, const std::function<void(ColumnMap&&)>& onRow);
    // INSERT of the map's columns (identifiers quoted, every value bound); the new rowid.
    int64_t insertMap(const QString& table, const ColumnMap& map);
    // UPDATE of the map's columns with "WHERE " + where, its args after the map's values;
    // the number of rows changed.
    int64_t updateMap(const QString& table, const ColumnMap& map, const QString& where,
                      const QList<Value>& whereArgs = {});
    // The same statement, but the columns named in keep are written back with what they hold
    // now (its type and bytes, read in the same transaction): a value the caller could only
    // decode with a loss (a text that is not UTF-8, a date that does not read) stays as it was.
    int64_t updateMapKeeping(const QString& table, const ColumnMap& map, const QStringList& keep,
                             const QString& where, const QList<Value>& whereArgs = {});

    int64_t lastInsertRowid() const;
    int64_t changes() const;

    // Runs f inside a transaction: committed when f returns, rolled back when it throws
    // (the error is passed on). Outermost, it is a transaction of its own, ended by a full
    // ROLLBACK: releasing a savepoint that opened the transaction would commit whatever the
    // connection's stale view of the file had set up (a fresh file's first page), over
    // another connection's work. Inside an open transaction it is a savepoint.
    template <typename F>
    auto inTransaction(F&& f) -> decltype(f())
    {
        return transact(false, std::forward<F>(f));
    }
    // The same, taking the write lock at the start when outermost (BEGIN IMMEDIATE): what f
    // reads then cannot change under it before it writes.
    template <typename F>
    auto inWriteTransaction(F&& f) -> decltype(f())
    {
        return transact(true, std::forward<F>(f));
    }
    // False while a transaction is open on the connection.
    bool isAutocommit() const;

    // From now on no statement writes to the file (SQLite refuses them with SQLITE_READONLY):
    // for a file found damaged, or of a shape the program does not know. Also done by every
    // error of SQLite that says the file is damaged. For the rest of the connection's life.
    void refuseWrites() noexcept;
    bool writesRefused() const { return m_writesRefused; }

    // A statement waits up to five seconds for another program's lock, and, once this is
    // set, no longer than `until` (the program's end bounds its wait); for every connection.
    // time_point::max() lifts the bound.
    static void limitLockWaits(std::chrono::steady_clock::time_point until);

    // Identifier quoting for generated statements: "name" with inner quotes doubled.
    static QString quoteIdentifier(const QString& name);

    // Test seam: sees the text of every statement that any connection prepares, on the
    // thread that runs it. An empty function removes the spy.
    using StatementSpy = std::function<void(const QString& sql)>;
    static void setStatementSpy(StatementSpy spy);

private:
    SqliteConnection(std::shared_ptr<const SqliteApi> api, sqlite3* db, QString path);
    struct Statement;
    struct StoredValues;
    Rows run(const QString& sql, const QList<Value>& args, bool wantRows);
    // stored[i], when set, is bound in place of args[i]; onStoredRow sees each row as SQLite
    // holds it, in place of onRow.
    void run(const QString& sql, const QList<Value>& args, const std::function<void(ColumnMap&&)>* onRow,
             const std::vector<sqlite3_value*>* stored = nullptr,
             const std::function<void(sqlite3_stmt*)>* onStoredRow = nullptr);
    [[noreturn]] void fail(int rc, const QString& details);
    static int onBusy(void* connection, int tries);
    void rollbackQuietly(bool outermost) noexcept;

    template <typename F>
    auto transact(bool immediate, F&& f) -> decltype(f())
    {
        const bool outermost = isAutocommit();
        execute(!outermost ? QStringLiteral("SAVEPOINT varnhold_tx")
                : immediate ? QStringLiteral("BEGIN IMMEDIATE")
                            : QStringLiteral("BEGIN"));
        const QString end = outermost ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE varnhold_tx");
        try {
            if constexpr (std::is_void_v<decltype(f())>) {
                f();
                execute(end);
            } else {
                auto r = f();
                execute(end);
                return r;
            }
        } catch (...) {
            rollbackQuietly(outermost); // a COMMIT that failed leaves the transaction open
            throw;
        }
    }

    std::shared_ptr<const SqliteApi> m_api;
    sqlite3* m_db;
    QString m_path;
    bool m_writesRefused = false;
    std::chrono::steady_clock::time_point m_lockWaitStart; // of the lock wait under way
};

} // namespace varnhold
