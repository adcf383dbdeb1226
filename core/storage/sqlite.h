#pragma once
// The single entry to the local database: opening it at start-up and a small set of
// generic statements over any table.
//
// Table names and conditions are put into the statements as text. They must only ever
// be the system's own fixed names and conditions built from integers: never pass text
// that a user typed. Values from outside go through insert/update, which bind them.
#include "core/columnmap.h"
#include "core/storage/database.h"
#include "core/storage/dberror.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <qcoro/qcorotask.h>

namespace varnhold {

class sqlite {
public:
    sqlite() = delete;

    static inline QString dbName; // "brimvale.db" once dbInitialise has run
    static inline QString dbPath; // full path of the file
    static inline std::shared_ptr<Database> db;

    // The open handle, to make a request with: throws DbError NOT_INITIALISED before
    // dbInitialise completes. Not an owner, so a request's coroutine that waits keeps no
    // closed handle alive; hold `db` to keep the handle across a co_await.
    static Database* database();

    // Creates the data folders, prints the database path, opens the file and creates the
    // object store's tables and DATABASEINFO when missing.
    static QCoro::Task<void> dbInitialise();

    static QCoro::Task<QStringList> tableListAsync();
    static QCoro::Task<bool> tableExistAsync(QString table);
    static QCoro::Task<int64_t> getRowsCountAsync(QString table);
    static QCoro::Task<int64_t> getLastIdAsync(QString table);
    static QCoro::Task<int64_t> getIdAsync(QString table, QString condition);
    // The "Value" column of the row (the first row for id -1) as text; "" for no row and
    // on any error.
    static QCoro::Task<QString> getDataAsync(QString table, int64_t id);
    // A blank row with its bookkeeping columns; its Id, -1 when none can be read.
    static QCoro::Task<int64_t> insertRowAsync(QString table);
    // What those two run, on the worker's connection (for requests that do more at once).
    static int64_t getId(SqliteConnection& connection, const QString& table, const QString& condition);
    static int64_t insertRow(SqliteConnection& connection, const QString& table);
    // Not coroutines: they change the caller's map, then await copies (README, Coroutine rules).
    // Booleans in the caller's map become 1/0 (the caller sees the change); the new Id.
    static QCoro::Task<int64_t> insert(const QString& table, ColumnMap& map);
    // The same boolean rule; "Id = ?" with args; the number of rows changed. The columns named
    // in keep are written back with the bytes they hold (SqliteConnection::updateMapKeeping).
    static QCoro::Task<int64_t> update(const QString& table, ColumnMap& map, QList<Value> args,
                                       QStringList keep = {});
    // Soft delete: Deleted, DeletedDate and ModDate set together; false on any error.
    static QCoro::Task<bool> deleteByTagAsync(QString table, int64_t id);

    // One request: when the table is missing, its statements run in one transaction that
    // holds the write lock and tests again first, so a second process starting on the same
    // fresh file finds the table made instead of failing on it or adding rows twice. True
    // when this call made the table.
    static QCoro::Task<bool> createTableIfMissing(QString table, QStringList statements);
    // What that request runs on the worker's connection.
    static bool createTableIfMissing(SqliteConnection& connection, const QString& table,
                                     const QStringList& statements);

    // The SQLite library to load, by name (a setting; tests name one that is missing).
    static void setLibraryName(const QString& name);
    static QString libraryName();

    // Drains the worker, closes the connection and forgets the handle. Runs by itself on
    // every end of the program (the application object deleted, aboutToQuit, exit);
    // tests call it between cases. Blocking; safe to call more than once.
    static void shutdown();

private:
    static void replaceBooleans(ColumnMap& map);
};

} // namespace varnhold
