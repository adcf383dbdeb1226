#include "core/storage/sqlite.h"

#include "core/formatting.h"
#include "core/numbertext.h"
#include "core/storage/dbobject.h"
#include "core/storage/pathutils.h"

#include <QCoreApplication>
#include <QPointer>
#include <iostream>
#include <optional>

namespace varnhold {

namespace {

QString g_libraryName;

std::optional<int64_t> firstInt(const SqliteConnection::Rows& rows)
{
    if (rows.empty() || rows.front().isEmpty())
        return std::nullopt;
    if (const int64_t* v = rows.front().begin()->second.ifInt())
        return *v;
    return std::nullopt;
}

// An application quit must not leave the worker running into static teardown.
void installQuitHook()
{
    static QPointer<QCoreApplication> hooked;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || hooked == app)
        return;
    hooked = app;
    QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { sqlite::shutdown(); });
}

QCoro::Task<int64_t> insertCopy(QString table, ColumnMap map)
{
    co_return co_await sqlite::database()->insertMap(std::move(table), std::move(map));
}

QCoro::Task<int64_t> updateCopy(QString table, ColumnMap map, QList<Value> args)
{
    co_return co_await sqlite::database()->updateMap(std::move(table), std::move(map), QStringLiteral("Id = ?"),
                                                     std::move(args));
}

} // namespace

std::shared_ptr<Database> sqlite::database()
{
    if (!db)
        throw DbError::notInitialised();
    return db;
}

void sqlite::setLibraryName(const QString& name) { g_libraryName = name; }

QString sqlite::libraryName() { return g_libraryName.isEmpty() ? defaultSqliteLibraryName() : g_libraryName; }

void sqlite::shutdown()
{
    if (auto old = std::exchange(db, nullptr))
        old->close();
    dbName.clear();
    dbPath.clear();
}

void sqlite::replaceBooleans(ColumnMap& map)
{
    for (auto& entry : map)
        if (const bool* b = entry.second.ifBool())
            entry.second = Value(int64_t(*b ? 1 : 0));
}

QCoro::Task<void> sqlite::dbInitialise()
{
    installQuitHook();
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
    for (const QString& folder : folders)
        co_await pathUtils::checkAndCreate(folder);

    dbPath = pathUtils::dbSqlitePath() + pathUtils::separator() + dbName;
    std::cout << dbPath.toStdString() << std::endl;

    // A second initialise in the same run reopens the file.
    if (auto old = std::exchange(db, nullptr))
        old->close();
    db = co_await Database::open(dbPath, libraryName());

    co_await dbObject::checkTable();

    if (!co_await tableExistAsync(QStringLiteral("DATABASEINFO"))) {
        // One request in one transaction: a failed insert must not leave the table
        // without its row for good.
        const QString insert = QStringLiteral("INSERT INTO [DATABASEINFO] ([AddDate], [ModDate], [Version], [GUID]) "
                                              "VALUES(datetime('now','localtime'), datetime('now','localtime'), 1, '") +
                               Guid::get() + QStringLiteral("')");
        auto job = [insert](SqliteConnection& c) {
            c.inTransaction([&] {
                c.execute(QStringLiteral("CREATE TABLE [DATABASEINFO] ([Id] INTEGER PRIMARY KEY AUTOINCREMENT, "
                                         "[AddDate] DATETIME, [ModDate] DATETIME, [Version] FLOAT, [GUID] TEXT)"));
                c.execute(QStringLiteral("CREATE INDEX [DATABASEINFO_GUID] ON [DATABASEINFO] ([GUID])"));
                c.execute(insert);
            });
        };
        co_await database()->run(std::move(job));
    }
}

QCoro::Task<QStringList> sqlite::tableListAsync()
{
    const auto rows =
        co_await database()->query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"));
    QStringList names;
    for (const ColumnMap& row : rows)
        names << DataUtils::checkString(row, QStringLiteral("name"));
    co_return names;
}

QCoro::Task<bool> sqlite::tableExistAsync(QString table)
{
    const QStringList names = co_await tableListAsync();
    const QString wanted = table.toUpper();
    for (const QString& n : names)
        if (n.toUpper() == wanted)
            co_return true;
    co_return false;
}

QCoro::Task<int64_t> sqlite::getRowsCountAsync(QString table)
{
    if (table.isEmpty())
        co_return 0;
    const auto rows = co_await database()->query(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    co_return firstInt(rows).value_or(0);
}

QCoro::Task<int64_t> sqlite::getLastIdAsync(QString table)
{
    const auto rows = co_await database()->query(QStringLiteral("SELECT MAX([Id]) FROM ") + table);
    co_return firstInt(rows).value_or(-1);
}

QCoro::Task<int64_t> sqlite::getIdAsync(QString table, QString condition)
{
    QString sql = QStringLiteral("SELECT [Id] FROM ") + table;
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    const auto rows = co_await database()->query(sql);
    co_return firstInt(rows).value_or(-1);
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
        co_return QString();
    }
}

QCoro::Task<int64_t> sqlite::insertRowAsync(QString table)
{
    const QString sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (AddDate, ModDate, IdKey, Deleted) ") +
                        QStringLiteral("VALUES(datetime('now','localtime'), datetime('now','localtime'), '") +
                        Guid::get() + QStringLiteral("', 0)");
    // The insert and the read of its id are one request: another caller's insert cannot
    // run in between and hand both the same id.
    auto job = [sql](SqliteConnection& c) {
        c.execute(sql);
        return c.lastInsertRowid();
    };
    const int64_t id = co_await database()->run(std::move(job));
    co_return id > 0 ? id : -1;
}

QCoro::Task<int64_t> sqlite::insert(const QString& table, ColumnMap& map)
{
    replaceBooleans(map);
    return insertCopy(table, map);
}

QCoro::Task<int64_t> sqlite::update(const QString& table, ColumnMap& map, QList<Value> args)
{
    replaceBooleans(map);
    return updateCopy(table, map, std::move(args));
}

QCoro::Task<bool> sqlite::deleteByTagAsync(QString table, int64_t id)
{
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
