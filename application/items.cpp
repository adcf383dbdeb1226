/*
 * Moves rows of the items table to and from itemModel and the lighter itemListEntry, and builds
 * the SQL that reads them. itemColumns pairs each column name with a member pointer; readColumn
 * and itemHelper::toMap pick a conversion from the member's type with std::visit. Every list query
 * adds userFileFilter, which keeps rows that are not deleted and belong to globalVar::userfileId.
 * itemDB runs reads and writes as coroutines through sqlite; getListEntriesAsync runs its query as
 * a job on the connection and may turn writes off when the table has a shape it cannot read.
 * itemDataSet wraps the same conversions.
 */
#include "application/items.h"

#include "core/globalstate.h"
#include "core/datautils.h"
#include "core/guid.h"
#include "core/jsonwriter.h"
#include "core/storage/dberror.h"
#include "core/storage/sqlite.h"

#include <array>
#include <type_traits>

namespace brimvale {

using namespace varnhold;

namespace {

QString dateText(const std::optional<LocalDateTime>& date)
{
    // A missing date is written as the text "null", not left out of the map.
    return date ? date->toStandardString() : QStringLiteral("null");
}

// The name itemColumns gives a member of the model.
QString columnName(itemColumn::Member member)
{
    // Linear search over itemColumns; an unknown member gives an empty name.
    for (const itemColumn& column : itemColumns)
        if (column.member == member)
            return QString::fromLatin1(column.name);
    return QString();
}

// "[ITEMS].[name]" of a member's column.
QString qualified(itemColumn::Member member)
{
    return u'[' + itemDB::tableName + QStringLiteral("].[") + columnName(member) + u']';
}

QString userFileFilter()
{
    // Example: with userfileId 3 this reads the qualified Deleted column "=0 AND " the qualified
    // IdFile column "=3". The id is read at each call, not kept.
    return qualified(&itemModel::Deleted) + QStringLiteral("=0 AND ") + qualified(&itemModel::IdFile) + u'=' +
           QString::number(globalVar::userfileId);
}

// The members the list keeps of a row (itemListEntry::of), so the columns its load reads.
const std::array<itemColumn::Member, 7> kListMembers{
    &itemModel::Id, &itemModel::Title, &itemModel::ActionDate, &itemModel::InitialDeposit,
    &itemModel::RegularDeposit, &itemModel::Duration, &itemModel::InterestRate};

// One column of a row map into its member, with the tolerant conversions.
void readColumn(itemModel& m, const ColumnMap& map, const QString& name, itemColumn::Member member)
{
    std::visit(
        [&](auto field) {
            using T = std::remove_cvref_t<decltype(m.*field)>;
            // Integers fall back to -1, the Id that isNotEmpty treats as "no row"; any type not
            // matched above is read as a date.
            if constexpr (std::is_same_v<T, int64_t>)
                m.*field = DataUtils::checkInt(map, name, -1);
            else if constexpr (std::is_same_v<T, QString>)
                m.*field = DataUtils::checkString(map, name);
            else if constexpr (std::is_same_v<T, bool>)
                m.*field = DataUtils::checkBool(map, name);
            else if constexpr (std::is_same_v<T, double>)
                m.*field = DataUtils::checkDouble(map, name);
            else
                m.*field = DataUtils::checkDate(map, name);
        },
        member);
}

} // namespace

// --- itemModel ------------------------------------------------------------------------

itemModel itemModel::New() { return itemHelper::New(); }

itemModel itemModel::fromMap(const ColumnMap& map) const { return itemHelper::fromMap(map); }

ColumnMap itemModel::toMap() const { return itemHelper::toMap(*this); }

// A model from New is never empty: it always has an IdKey and both dates.
bool itemModel::isNotEmpty() const { return !(Id == -1 && IdKey.isEmpty() && !AddDate && !ModDate); }

varnhold::dataCompoundInterestValues itemModel::values() const
{
    // Order of the aggregate: initial deposit, regular deposit, duration, rate.
    return {InitialDeposit, RegularDeposit, Duration, InterestRate};
}

void itemModel::setValues(const dataCompoundInterestValues& values)
{
    InitialDeposit = values.initialdeposit;
    RegularDeposit = values.regulardeposit;
    Duration = values.duration;
    InterestRate = values.interestrate;
}

// Includes the Id and Total; with an empty idFile the model's own IdFile is written.
QString itemModel::toString() const { return itemHelper::toJsonString(*this, {.addId = true, .calcColumns = true, .idFile = {}}); }

// --- itemListEntry -------------------------------------------------------------------

itemListEntry itemListEntry::of(const itemModel& m)
{
    // A missing action date becomes a default LocalDateTime, since the entry's date is not
    // optional.
    return {.Id = m.Id,
            .Title = m.Title,
            .ActionDate = m.ActionDate.value_or(LocalDateTime{}),
            .InitialDeposit = m.InitialDeposit,
            .RegularDeposit = m.RegularDeposit,
            .Duration = m.Duration,
            .InterestRate = m.InterestRate};
}

itemListEntry itemListEntry::fromMap(const ColumnMap& map)
{
    // Built once, in the same order as kListMembers.
    static const std::array<QString, kListMembers.size()> names = [] {
        std::array<QString, kListMembers.size()> all;
        for (size_t i = 0; i < kListMembers.size(); ++i)
            all[i] = columnName(kListMembers[i]);
        return all;
    }();
    // A full model is filled with just the seven listed members, then narrowed with of.
    itemModel m;
    for (size_t i = 0; i < kListMembers.size(); ++i)
        readColumn(m, map, names[i], kListMembers[i]);
    return of(m);
}

varnhold::dataCompoundInterestValues itemListEntry::values() const
{
    return {InitialDeposit, RegularDeposit, Duration, InterestRate};
}

// --- itemHelper -----------------------------------------------------------------------

itemModel itemHelper::New()
{
    itemModel m;
    m.IdKey = Guid::get();
    m.IdFile = globalVar::userfileId;
    m.AddDate = LocalDateTime::now();
    m.ModDate = LocalDateTime::now();
    // Each date takes its own now(), so the four can differ slightly; DeletedDate is set even
    // though the row is not deleted.
    m.DeletedDate = LocalDateTime::now();
    m.ActionDate = LocalDateTime::now();
    // New calculations start at 1000 initial deposit, no regular deposit, 10 years and a 10 rate.
    m.InitialDeposit = 1000;
    m.RegularDeposit = 0;
    m.Duration = 10;
    m.InterestRate = 10;
    return m;
}

ColumnMap itemHelper::toMap(const itemModel& m, const ItemMapOptions& options)
{
    ColumnMap map;
    for (const itemColumn& column : itemColumns) {
        const QString name = QString::fromLatin1(column.name);
        if (column.member == itemColumn::Member(&itemModel::Id) && !options.addId)
            continue;
        // A non-empty idFile option replaces the model's IdFile in the map, written as that text.
        if (column.member == itemColumn::Member(&itemModel::IdFile) && !options.idFile.isEmpty()) {
            map.set(name, Value(options.idFile));
            continue;
        }
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(m.*member)>;
                // Optional dates go through dateText; every other member is wrapped as it is.
                if constexpr (std::is_same_v<T, std::optional<LocalDateTime>>)
                    map.set(name, Value(dateText(m.*member)));
                else
                    map.set(name, Value(m.*member));
            },
            column.member);
    }
    // Total is not one of itemColumns, so it only goes in on request; fromMap always reads it
    // back.
    if (options.calcColumns)
        map.set(QStringLiteral("Total"), Value(m.Total));
    return map;
}

itemModel itemHelper::fromMap(const ColumnMap& map)
{
    itemModel m;
    for (const itemColumn& column : itemColumns)
        readColumn(m, map, QString::fromLatin1(column.name), column.member);
    m.Total = DataUtils::checkDouble(map, QStringLiteral("Total"));
    return m;
}

QString itemHelper::toJsonString(const itemModel& model, const ItemMapOptions& options)
{
    // Any exception gives an empty string, the same as an empty model.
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
    // Built once; the trailing space lets getFrom follow directly.
    static const QString select = [] {
        const QString table = QStringLiteral("[") + itemDB::tableName + QStringLiteral("].[");
        QStringList columns;
        for (const itemColumn& column : itemColumns)
            columns << table + QString::fromLatin1(column.name) + u']';
        return QStringLiteral("SELECT DISTINCT ") + columns.join(QStringLiteral(", ")) + u' ';
    }();
    return select;
}

QString itemSql::getFrom() { return QStringLiteral("FROM [") + itemDB::tableName + QStringLiteral("] "); }

QString itemSql::getOrderby() { return QStringLiteral("ORDER BY ") + qualified(&itemModel::ActionDate) + u' '; }

QString itemSql::getListCommand()
{
    // Built once up to FROM; the ordering then uses the Id after the action date, so rows with
    // equal dates keep a stable order.
    static const QString command = [] {
        QStringList columns;
        for (const itemColumn::Member member : kListMembers)
            columns << qualified(member);
        return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + u' ' + getFrom();
    }();
    // The user's file is read at each load: it is known only once the start-up has run.
    return command + QStringLiteral("WHERE ") + userFileFilter() + u' ' + getOrderby() + QStringLiteral(", ") +
           qualified(&itemModel::Id);
}

// --- itemDB ---------------------------------------------------------------------------

QCoro::Task<int64_t> itemDB::insertAsync(itemModel model)
{
    ColumnMap map = model.toMap();
    co_return co_await sqlite::insert(tableName, map);
}

QCoro::Task<int64_t> itemDB::updateAsync(itemModel model)
{
    // ModDate is stamped before the map is built, so the update writes the new time; the Id goes
    // separately as the statement's argument.
    model.ModDate = LocalDateTime::now();
    ColumnMap map = model.toMap();
    const QList<Value> args{Value(model.Id)};
    co_return co_await sqlite::update(tableName, map, args);
}

QCoro::Task<bool> itemDB::deleteAsync(int64_t id) { return sqlite::deleteByTagAsync(tableName, id); }

QCoro::Task<itemModel> itemDB::getAsync(int64_t id)
{
    // An id of -1 adds no condition, so the first row of the whole list, by action date, is
    // returned.
    const QString expression = id == -1 ? QString() : qualified(&itemModel::Id) + QStringLiteral(" = ") + QString::number(id);
    const std::vector<itemModel> list = co_await getListAsync(expression);
    // No match gives a default-constructed model.
    co_return list.empty() ? itemModel() : list.front();
}

QCoro::Task<std::vector<itemModel>> itemDB::getListAsync() { return getListAsync(QString()); }

QCoro::Task<std::vector<itemModel>> itemDB::getListAsync(QString expression)
{
    QString condition = userFileFilter();
    // The caller's expression is only ever added to the user filter, never used instead of it.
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

QCoro::Task<std::vector<itemListEntry>> itemDB::getListEntriesAsync()
{
    // The command is built here and captured as text, so the job carries everything it needs onto
    // the connection.
    auto job = [sql = itemSql::getListCommand()](SqliteConnection& c) {
        std::vector<itemListEntry> entries;
        try {
            // Rows are turned into entries one at a time as the query yields them.
            c.queryEach(sql, {}, [&entries](ColumnMap&& map) { entries.push_back(itemListEntry::fromMap(map)); });
        } catch (const DbError& e) {
            // ITEMS is there but of a shape the program does not know: the file is not written
            // to again (a damaged file is refused by the connection itself).
            if (e.isStatementError() &&
                !c.query(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                         {Value(itemDB::tableName)})
                     .empty())
                c.refuseWrites();
            // The error is passed on in every case, so the caller sees the failed load whether or
            // not writes were turned off.
            throw;
        }
        return entries;
    };
    auto read = sqlite::database()->run(std::move(job));
    co_return co_await std::move(read);
}

// --- itemDataSet ----------------------------------------------------------------------

QCoro::Task<QString> itemDataSet::getCommand(bool filter, QString condition, bool order, bool selectAll)
{
    // The filter and the caller's condition are joined by AND only when both are present.
    QString where = filter ? userFileFilter() : QString();
    if (!where.isEmpty() && !condition.isEmpty())
        where += QStringLiteral(" AND ");
    where += condition;
    QString sql = selectAll ? QStringLiteral("SELECT * ") : itemSql::getSelect();
    sql += itemSql::getFrom();
    if (!where.isEmpty())
        sql += QStringLiteral("WHERE ") + where + u' ';
    // Every command groups by Id, whichever columns it selects.
    sql += QStringLiteral(" GROUP BY ") + qualified(&itemModel::Id);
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
    // With no current row, a fresh model with New's defaults is returned.
    const itemModel* current = datarow();
    return current ? *current : itemHelper::New();
}

} // namespace brimvale
