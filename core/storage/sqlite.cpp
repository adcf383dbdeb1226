/*
 * Keeps the one open Database handle in sqlite::db and offers table-level statements over it. Each
 * is a coroutine that either sends SQL through database()->query or hands a lambda to
 * database()->run, so that several statements form one request on the worker's connection.
 * dbInitialise must complete before any of them: it resolves the data root, creates the folders,
 * opens the file, installs the end-of-program hooks, then creates the object store's tables and
 * DATABASEINFO. Until then database() throws. shutdown closes and forgets the handle, and it is
 * reached from several end-of-program paths.
 */
#include "core/storage/sqlite.h"

#include "core/datautils.h"
#include "core/guid.h"
#include "core/numbertext.h"
#include "core/storage/dbobject.h"
#include "core/storage/pathutils.h"

#include <QCoreApplication>
#include <QPointer>
#include <iostream>
#include <optional>

namespace varnhold {

namespace {

// Empty means libraryName() falls back to defaultSqliteLibraryName().
QString g_libraryName;

// The first column of the first row when it holds an integer. COUNT(*) and MAX([Id]) both answer
// with one row of one column. nullopt comes back for no rows, an empty row, or a value that is not
// an integer, such as the NULL that MAX gives on an empty table.
std::optional<int64_t> firstInt(const SqliteConnection::Rows& rows)
{
    if (rows.empty() || rows.front().isEmpty())
        return std::nullopt;
    if (const int64_t* v = rows.front().begin()->second.ifInt())
        return *v;
    return std::nullopt;
}

const QString kTableListSql = QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name");

QStringList tableNames(const SqliteConnection::Rows& rows)
{
    QStringList names;
    for (const ColumnMap& row : rows)
        names << DataUtils::checkString(row, QStringLiteral("name"));
    return names;
}

// The comparison ignores case, so "databaseinfo" finds a table listed as "DATABASEINFO".
bool holdsTable(const QStringList& names, const QString& table)
{
    const QString wanted = table.toUpper();
    for (const QString& n : names)
        if (n.toUpper() == wanted)
            return true;
    return false;
}

void shutdownAtEnd() { sqlite::shutdown(); }

// The worker must drain and close the file on every way the program ends: the host deletes
// its application object and returns without emitting aboutToQuit (post routines run in
// that destructor), and exit() ends the process with the object still there.
void installShutdownHooks()
{
    // The static initialiser registers with atexit once per process, however often dbInitialise
    // runs.
    static const bool atExit = [] {
        std::atexit(shutdownAtEnd);
        return true;
    }();
    (void)atExit;
    // Hooks go onto each application object once. A repeated dbInitialise with the same object
    // returns early. A new object, created after the old one was deleted and the QPointer reads
    // null, gets its own post routine and aboutToQuit connection.
    static QPointer<QCoreApplication> hooked;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || hooked == app)
        return;
    hooked = app;
    qAddPostRoutine(shutdownAtEnd);
    QObject::connect(app, &QCoreApplication::aboutToQuit, app, shutdownAtEnd);
}

// By-value parameters put the table and map into the coroutine frame, so the awaited request does
// not depend on the caller's map staying alive.
QCoro::Task<int64_t> insertCopy(QString table, ColumnMap map)
{
    co_return co_await sqlite::database()->insertMap(std::move(table), std::move(map));
}

QCoro::Task<int64_t> updateCopy(QString table, ColumnMap map, QList<Value> args, QStringList keep)
{
    // With nothing to keep, the plain updateMap serves. Otherwise updateMapKeeping runs on the
    // worker with the kept column names, and the row count it returns is the result.
    if (keep.isEmpty())
        co_return co_await sqlite::database()->updateMap(std::move(table), std::move(map), QStringLiteral("Id = ?"),
                                                         std::move(args));
    auto job = [table = std::move(table), map = std::move(map), args = std::move(args),
                keep = std::move(keep)](SqliteConnection& c) {
        return c.updateMapKeeping(table, map, keep, QStringLiteral("Id = ?"), args);
    };
    co_return co_await sqlite::database()->run(std::move(job));
}

} // namespace

Database* sqlite::database()
{
    if (!db)
        throw DbError::notInitialised();
    return db.get();
}

void sqlite::setLibraryName(const QString& name) { g_libraryName = name; }

QString sqlite::libraryName() { return g_libraryName.isEmpty() ? defaultSqliteLibraryName() : g_libraryName; }

void sqlite::shutdown()
{
    // db is cleared before close. A repeated call then finds no handle and only clears dbName and
    // dbPath again.
    if (auto old = std::exchange(db, nullptr))
        old->close();
    dbName.clear();
    dbPath.clear();
}

void sqlite::replaceBooleans(ColumnMap& map)
{
    // Rewrites in place, for example {Deleted: true} becomes {Deleted: 1}; values that are not
    // booleans are untouched.
    for (auto& entry : map)
        if (const bool* b = entry.second.ifBool())
            entry.second = Value(int64_t(*b ? 1 : 0));
}

QCoro::Task<void> sqlite::dbInitialise()
{
    dbName = QStringLiteral("brimvale.db");

    co_await pathUtils::initDataPath();
    const QString folders[] = {
        pathUtils::dbFilesPath(),
        pathUtils::dbImagesPath(),
        pathUtils::dbPdfPath(),
        pathUtils::dbPath() + pathUtils::separator() + QStringLiteral("sqlite"),
        pathUtils::dbXmlPath(),
        pathUtils::backupPath(),
        pathUtils::reportsPath(),
        pathUtils::updatePath(),
    };
    // checkAndCreate throws on the first folder it cannot make, which ends initialisation before
    // the file is opened.
    for (const QString& folder : folders)
        co_await pathUtils::checkAndCreate(folder);

    dbPath = pathUtils::dbSqlitePath() + pathUtils::separator() + dbName;
    // The full file path is written to standard output on each initialise.
    std::cout << dbPath.toStdString() << std::endl;

    // A second initialise in the same run reopens the file.
    if (auto old = std::exchange(db, nullptr))
        old->close();
    db = co_await Database::open(dbPath, libraryName());
    // Hooks are installed only once the open has succeeded, so a failed open leaves db null and
    // registers nothing.
    installShutdownHooks();

    co_await dbObject::checkTable();

    // The table and its one row come together: a failed insert must not leave the table
    // without its row for good, and a second process never adds a second row.
    const QStringList statements = {
        QStringLiteral("CREATE TABLE [DATABASEINFO] ([Id] INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "[AddDate] DATETIME, [ModDate] DATETIME, [Version] FLOAT, [GUID] TEXT)"),
        QStringLiteral("CREATE INDEX [DATABASEINFO_GUID] ON [DATABASEINFO] ([GUID])"),
        QStringLiteral("INSERT INTO [DATABASEINFO] ([AddDate], [ModDate], [Version], [GUID]) "
                       "VALUES(datetime('now','localtime'), datetime('now','localtime'), 1, '") +
            Guid::get() + QStringLiteral("')"),
    };
    co_await createTableIfMissing(QStringLiteral("DATABASEINFO"), statements);
}

// The first check runs outside a transaction. The second repeats it under the write lock, because
// another process may have created the table in between; either finding it returns false and runs
// no statement.
bool sqlite::createTableIfMissing(SqliteConnection& connection, const QString& table, const QStringList& statements)
{
    // The usual case, a table that is there, needs no write lock.
    if (holdsTable(tableNames(connection.query(kTableListSql)), table))
        return false;
    return connection.inWriteTransaction([&] {
        if (holdsTable(tableNames(connection.query(kTableListSql)), table))
            return false;
        for (const QString& s : statements)
            connection.execute(s);
        return true;
    });
}

QCoro::Task<bool> sqlite::createTableIfMissing(QString table, QStringList statements)
{
    auto job = [table = std::move(table), statements = std::move(statements)](SqliteConnection& c) {
        return createTableIfMissing(c, table, statements);
    };
    co_return co_await database()->run(std::move(job));
}

QCoro::Task<QStringList> sqlite::tableListAsync()
{
    const auto rows = co_await database()->query(kTableListSql);
    co_return tableNames(rows);
}

QCoro::Task<bool> sqlite::tableExistAsync(QString table)
{
    const QStringList names = co_await tableListAsync();
    co_return holdsTable(names, table);
}

QCoro::Task<int64_t> sqlite::getRowsCountAsync(QString table)
{
    // An empty name gives 0 without a query.
    if (table.isEmpty())
        co_return 0;
    const auto rows = co_await database()->query(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    co_return firstInt(rows).value_or(0);
}

QCoro::Task<int64_t> sqlite::getLastIdAsync(QString table)
{
    const auto rows = co_await database()->query(QStringLiteral("SELECT MAX([Id]) FROM ") + table);
    // -1 when the query yields no integer, as on an empty table.
    co_return firstInt(rows).value_or(-1);
}

int64_t sqlite::getId(SqliteConnection& connection, const QString& table, const QString& condition)
{
    QString sql = QStringLiteral("SELECT [Id] FROM ") + table;
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    return firstInt(connection.query(sql)).value_or(-1);
}

QCoro::Task<int64_t> sqlite::getIdAsync(QString table, QString condition)
{
    auto job = [table = std::move(table), condition = std::move(condition)](SqliteConnection& c) {
        return getId(c, table, condition);
    };
    co_return co_await database()->run(std::move(job));
}

QCoro::Task<QString> sqlite::getDataAsync(QString table, int64_t id)
{
    try {
        QString sql = QStringLiteral("SELECT * FROM [") + table + u']';
        if (id != -1)
            sql += QStringLiteral(" WHERE [Id] = ") + QString::number(id);
        const auto rows = co_await database()->query(sql);
        if (rows.empty())
            co_return QString();
        // Example results: an integer 42 gives "42", a double goes through shortestDoubleText, and
        // text is returned as it is. A missing "Value" column, a NULL or any other kind gives
        // "null", while no row gives "".
        const Value* v = rows.front().find(QStringLiteral("Value"));
        if (!v || v->isNull())
            co_return QStringLiteral("null");
        if (const int64_t* i = v->ifInt())
            co_return QString::number(*i);
        if (const double* d = v->ifDouble())
            co_return shortestDoubleText(*d);
        if (const QString* s = v->ifText())
            co_return *s;
        co_return QStringLiteral("null");
    } catch (...) {
        // Any exception, including NOT_INITIALISED from database(), becomes an empty string.
        co_return QString();
    }
}

int64_t sqlite::insertRow(SqliteConnection& connection, const QString& table)
{
    connection.execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (AddDate, ModDate, IdKey, Deleted) ") +
                       QStringLiteral("VALUES(datetime('now','localtime'), datetime('now','localtime'), '") +
                       Guid::get() + QStringLiteral("', 0)"));
    const int64_t id = connection.lastInsertRowid();
    // A row id that is not positive is reported as -1.
    return id > 0 ? id : -1;
}

QCoro::Task<int64_t> sqlite::insertRowAsync(QString table)
{
    // The insert and the read of its id are one request: another caller's insert cannot
    // run in between and hand both the same id.
    auto job = [table = std::move(table)](SqliteConnection& c) { return insertRow(c, table); };
    co_return co_await database()->run(std::move(job));
}

QCoro::Task<int64_t> sqlite::insert(const QString& table, ColumnMap& map)
{
    replaceBooleans(map);
    return insertCopy(table, map);
}

QCoro::Task<int64_t> sqlite::update(const QString& table, ColumnMap& map, QList<Value> args, QStringList keep)
{
    replaceBooleans(map);
    return updateCopy(table, map, std::move(args), std::move(keep));
}

QCoro::Task<bool> sqlite::deleteByTagAsync(QString table, int64_t id)
{
    // Id -1 means nothing to delete, and it reports success without a request.
    if (id == -1)
        co_return true;
    try {
        const QString cond = QStringLiteral("Id = ") + QString::number(id);
        const QString head = QStringLiteral("UPDATE [") + table;
        const QStringList statements = {
            head + QStringLiteral("] SET [Deleted]=1 WHERE ") + cond,
            head + QStringLiteral("] SET [DeletedDate]=datetime('now','localtime') WHERE ") + cond,
            head + QStringLiteral("] SET [ModDate]=datetime('now','localtime') WHERE ") + cond,
        };
        // All three or none: a failure cannot leave a row flagged without its date.
        auto job = [statements](SqliteConnection& c) {
            c.inTransaction([&] {
                for (const QString& s : statements)
                    c.execute(s);
            });
        };
        co_await database()->run(std::move(job));
        co_return true;
    } catch (...) {
        co_return false;
    }
}

} // namespace varnhold
