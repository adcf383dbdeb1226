/*
 * Maps the bookkeeping row of the DATABASE table between ColumnMap rows, appDatabaseModel and
 * JSON, and reads and writes it through SQLite coroutines. The date and key getters go through
 * checkedRead. It starts check, which inserts a row when the table is empty, without waiting for
 * it, then reads the first row. Any error or missing value turns into Date::minValue() or an empty
 * text.
 */
#include "core/storage/appdatabase.h"

#include "core/async.h"
#include "core/dateformat.h"
#include "core/datautils.h"
#include "core/guid.h"
#include "core/jsonwriter.h"
#include "core/storage/sqlite.h"

namespace varnhold {

QString appDatabaseModel::toString() const { return appDatabaseHelper::toJsonString(*this); }

appDatabaseModel appDatabaseModel::fromMap(const ColumnMap& map) const { return appDatabaseHelper::fromMap(map); }

appDatabaseModel appDatabaseHelper::fromMap(const ColumnMap& map)
{
    appDatabaseModel m;
    // The -1 fallback matches the empty model, so a row without an Id still counts as empty if
    // every other field is missing too.
    m.Id = DataUtils::checkInt(map, QStringLiteral("Id"), -1);
    m.IdKey = DataUtils::checkString(map, QStringLiteral("IdKey"));
    m.AddDate = DataUtils::checkDate(map, QStringLiteral("AddDate"));
    m.ModDate = DataUtils::checkDate(map, QStringLiteral("ModDate"));
    return m;
}

ColumnMap appDatabaseHelper::toMap(const appDatabaseModel& model)
{
    auto date = [](const std::optional<LocalDateTime>& d) {
        return d ? d->toStandardString() : QStringLiteral("null");
    };
    // Every value is stored as text, Id in decimal; the entry order here is the key order
    // jsonObject writes.
    return ColumnMap{
        {QStringLiteral("Id"), Value(QString::number(model.Id))},
        {QStringLiteral("IdKey"), Value(model.IdKey)},
        {QStringLiteral("AddDate"), Value(date(model.AddDate))},
        {QStringLiteral("ModDate"), Value(date(model.ModDate))},
    };
}

QString appDatabaseHelper::toJsonString(const appDatabaseModel& model)
{
    try {
        // An empty model gives "" rather than an object of default values.
        if (model.isEmpty())
            return QString();
        return jsonObject(toMap(model));
    } catch (...) {
        return QString();
    }
}

QCoro::Task<void> appDatabaseDB::check()
{
    const int64_t count = co_await sqlite::getRowsCountAsync(tableName);
    // Only an empty table gets a row; the insert is detached, so check returns before the row
    // exists.
    if (count == 0)
        startDetached(addRow(), QStringLiteral("appDatabaseDB.addRow"));
}

// SQLite fills both dates with its local-time clock, and IdKey with a fresh GUID from Guid::get.
QCoro::Task<void> appDatabaseDB::addRow()
{
    // Apostrophes, not double quotes, around the literals: SQLite builds made without the
    // double-quoted-string fallback reject the latter.
    co_await sqlite::database()->execute(QStringLiteral("INSERT INTO [") + tableName +
                                         QStringLiteral("] ([AddDate], [ModDate], [IdKey]) VALUES("
                                                        "datetime('now','localtime'), datetime('now','localtime'), '") +
                                         Guid::get() + QStringLiteral("' )"));
}

QCoro::Task<std::vector<appDatabaseModel>> appDatabaseDB::getListAsync()
{
    // The brackets quote the table name as an identifier.
    const auto rows = co_await sqlite::database()->query(QStringLiteral("SELECT * FROM [") + tableName + u']');
    std::vector<appDatabaseModel> models;
    models.reserve(rows.size());
    for (const ColumnMap& row : rows)
        models.push_back(appDatabaseModel().fromMap(row));
    co_return models;
}

QCoro::Task<appDatabaseModel> appDatabaseDB::getAsync()
{
    auto list = co_await getListAsync();
    // "First" is the first row in whatever order SQLite returns them, since the query sets no
    // order.
    co_return list.empty() ? appDatabaseModel() : list.front();
}

namespace {
// The check is started first and not awaited: on a table still empty this read runs
// before the row is added and gives the fallback; the next read sees the row.
QCoro::Task<std::optional<appDatabaseModel>> checkedRead()
{
    startDetached(appDatabaseDB::check(), QStringLiteral("appDatabaseDB.check"));
    try {
        co_return co_await appDatabaseDB::getAsync();
    } catch (...) {
        co_return std::nullopt;
    }
}
} // namespace

QCoro::Task<LocalDateTime> appDatabaseDB::getModDate()
{
    const auto m = co_await checkedRead();
    // A row without a modification date also gives the fallback.
    co_return m && m->ModDate ? *m->ModDate : Date::minValue();
}

QCoro::Task<LocalDateTime> appDatabaseDB::getAddDate()
{
    const auto m = co_await checkedRead();
    co_return m && m->AddDate ? *m->AddDate : Date::minValue();
}

QCoro::Task<QString> appDatabaseDB::getIdKey()
{
    const auto m = co_await checkedRead();
    co_return m ? m->IdKey : QString();
}

} // namespace varnhold
