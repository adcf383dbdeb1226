#include "application/items.h"

#include "core/globalstate.h"
#include "core/datautils.h"
#include "core/guid.h"
#include "core/jsonwriter.h"
#include "core/storage/sqlite.h"

namespace brimvale {

using namespace varnhold;

namespace {

QString dateText(const std::optional<LocalDateTime>& date)
{
    return date ? date->toStandardString() : QStringLiteral("null");
}

QString userFileFilter()
{
    return QStringLiteral("[ITEMS].[Deleted]=0 AND [ITEMS].[IdFile]=") + QString::number(globalVar::userfileId);
}

} // namespace

// --- itemModel ------------------------------------------------------------------------

itemModel itemModel::New() { return itemHelper::New(); }

itemModel itemModel::fromMap(const ColumnMap& map) const { return itemHelper::fromMap(map); }

ColumnMap itemModel::toMap() const { return itemHelper::toMap(*this); }

bool itemModel::isNotEmpty() const { return !(Id == -1 && IdKey.isEmpty() && !AddDate && !ModDate); }

QString itemModel::toString() const { return itemHelper::toJsonString(*this, {.addId = true, .calcColumns = true, .idFile = {}}); }

// --- itemHelper -----------------------------------------------------------------------

itemModel itemHelper::New()
{
    itemModel m;
    m.IdKey = Guid::get();
    m.IdFile = globalVar::userfileId;
    m.AddDate = LocalDateTime::now();
    m.ModDate = LocalDateTime::now();
    m.DeletedDate = LocalDateTime::now();
    m.ActionDate = LocalDateTime::now();
    m.InitialDeposit = 1000;
    m.RegularDeposit = 0;
    m.Duration = 10;
    m.InterestRate = 10;
    return m;
}

ColumnMap itemHelper::toMap(const itemModel& m, const ItemMapOptions& options)
{
    ColumnMap map;
    if (options.addId)
        map.set(QStringLiteral("Id"), Value(m.Id));
    map.set(QStringLiteral("IdKey"), Value(m.IdKey));
    map.set(QStringLiteral("IdFile"), options.idFile.isEmpty() ? Value(m.IdFile) : Value(options.idFile));
    map.set(QStringLiteral("AddDate"), Value(dateText(m.AddDate)));
    map.set(QStringLiteral("ModDate"), Value(dateText(m.ModDate)));
    map.set(QStringLiteral("Deleted"), Value(m.Deleted));
    map.set(QStringLiteral("DeletedDate"), Value(dateText(m.DeletedDate)));
    map.set(QStringLiteral("Tag"), Value(m.Tag));
    map.set(QStringLiteral("Title"), Value(m.Title));
    map.set(QStringLiteral("ActionDate"), Value(dateText(m.ActionDate)));
    map.set(QStringLiteral("InitialDeposit"), Value(m.InitialDeposit));
    map.set(QStringLiteral("RegularDeposit"), Value(m.RegularDeposit));
    map.set(QStringLiteral("Duration"), Value(m.Duration));
    map.set(QStringLiteral("InterestRate"), Value(m.InterestRate));
    map.set(QStringLiteral("Comment"), Value(m.Comment));
    if (options.calcColumns)
        map.set(QStringLiteral("Total"), Value(m.Total));
    return map;
}

itemModel itemHelper::fromMap(const ColumnMap& map)
{
    itemModel m;
    m.Id = DataUtils::checkInt(map, QStringLiteral("Id"), -1);
    m.IdKey = DataUtils::checkString(map, QStringLiteral("IdKey"));
    m.IdFile = DataUtils::checkInt(map, QStringLiteral("IdFile"), -1);
    m.AddDate = DataUtils::checkDate(map, QStringLiteral("AddDate"));
    m.ModDate = DataUtils::checkDate(map, QStringLiteral("ModDate"));
    m.Deleted = DataUtils::checkBool(map, QStringLiteral("Deleted"));
    m.DeletedDate = DataUtils::checkDate(map, QStringLiteral("DeletedDate"));
    m.Tag = DataUtils::checkString(map, QStringLiteral("Tag"));
    m.Title = DataUtils::checkString(map, QStringLiteral("Title"));
    m.ActionDate = DataUtils::checkDate(map, QStringLiteral("ActionDate"));
    m.InitialDeposit = DataUtils::checkDouble(map, QStringLiteral("InitialDeposit"));
    m.RegularDeposit = DataUtils::checkDouble(map, QStringLiteral("RegularDeposit"));
    m.Duration = DataUtils::checkDouble(map, QStringLiteral("Duration"));
    m.InterestRate = DataUtils::checkDouble(map, QStringLiteral("InterestRate"));
    m.Comment = DataUtils::checkString(map, QStringLiteral("Comment"));
    m.Total = DataUtils::checkDouble(map, QStringLiteral("Total"));
    return m;
}

QString itemHelper::toJsonString(const itemModel& model, const ItemMapOptions& options)
{
    try {
        if (!model.isNotEmpty())
            return QString();
        return jsonObject(toMap(model, options));
    } catch (...) {
        return QString();
    }
}

// --- itemSql --------------------------------------------------------------------------

QString itemSql::getSelect()
{
    static const QString select = [] {
        QString s = QStringLiteral("SELECT DISTINCT #[Id], #[IdKey], #[IdFile], #[AddDate], #[ModDate], #[Deleted], "
                                   "#[DeletedDate], #[Tag], #[Title], #[ActionDate], #[InitialDeposit], "
                                   "#[RegularDeposit], #[Duration], #[InterestRate], #[Comment] ");
        return s.replace(u'#', QStringLiteral("[") + itemDB::tableName + QStringLiteral("]."));
    }();
    return select;
}

QString itemSql::getFrom() { return QStringLiteral("FROM [") + itemDB::tableName + QStringLiteral("] "); }

QString itemSql::getOrderby() { return QStringLiteral("ORDER BY [") + itemDB::tableName + QStringLiteral("].[ActionDate] "); }

// --- itemDB ---------------------------------------------------------------------------

QCoro::Task<int64_t> itemDB::insertAsync(itemModel model)
{
    ColumnMap map = model.toMap();
    co_return co_await sqlite::insert(tableName, map);
}

QCoro::Task<int64_t> itemDB::updateAsync(itemModel model)
{
    model.ModDate = LocalDateTime::now();
    ColumnMap map = model.toMap();
    const QList<Value> args{Value(model.Id)};
    co_return co_await sqlite::update(tableName, map, args);
}

QCoro::Task<bool> itemDB::deleteAsync(int64_t id) { return sqlite::deleteByTagAsync(tableName, id); }

QCoro::Task<itemModel> itemDB::getAsync(int64_t id)
{
    const QString expression = id == -1 ? QString() : QStringLiteral("[ITEMS].[Id] = ") + QString::number(id);
    const std::vector<itemModel> list = co_await getListAsync(expression);
    co_return list.empty() ? itemModel() : list.front();
}

QCoro::Task<std::vector<itemModel>> itemDB::getListAsync() { return getListAsync(QString()); }

QCoro::Task<std::vector<itemModel>> itemDB::getListAsync(QString expression)
{
    QString condition = userFileFilter();
    if (!expression.isEmpty())
        condition += QStringLiteral(" AND ") + expression;
    const auto rows = co_await sqlite::database()->query(itemSql::getSelect() + itemSql::getFrom() +
                                                         QStringLiteral("WHERE ") + condition + u' ' +
                                                         itemSql::getOrderby());
    std::vector<itemModel> models;
    models.reserve(rows.size());
    for (const ColumnMap& row : rows)
        models.push_back(itemHelper::fromMap(row));
    co_return models;
}

// --- itemDataSet ----------------------------------------------------------------------

QCoro::Task<QString> itemDataSet::getCommand(bool filter, QString condition, bool order, bool selectAll)
{
    QString where = filter ? userFileFilter() : QString();
    if (!where.isEmpty() && !condition.isEmpty())
        where += QStringLiteral(" AND ");
    where += condition;
    QString sql = selectAll ? QStringLiteral("SELECT * ") : itemSql::getSelect();
    sql += selectAll ? QStringLiteral("FROM [ITEMS] ") : itemSql::getFrom();
    if (!where.isEmpty())
        sql += QStringLiteral("WHERE ") + where + u' ';
    sql += QStringLiteral(" GROUP BY [ITEMS].[Id]");
    if (order)
        sql += itemSql::getOrderby();
    co_return sql;
}

std::vector<itemModel> itemDataSet::fromListMap(const std::vector<ColumnMap>& rows)
{
    std::vector<itemModel> models;
    models.reserve(rows.size());
    for (const ColumnMap& row : rows)
        models.push_back(itemHelper::fromMap(row));
    return models;
}

ColumnMap itemDataSet::toMap(const itemModel& row, ToMapOptions options)
{
    return itemHelper::toMap(row, {.addId = options.addId, .calcColumns = options.calcColumns, .idFile = {}});
}

itemModel itemDataSet::fromMap(const ColumnMap& map) { return itemHelper::fromMap(map); }

itemModel itemDataSet::row() const
{
    const itemModel* current = datarow();
    return current ? *current : itemHelper::New();
}

} // namespace brimvale
