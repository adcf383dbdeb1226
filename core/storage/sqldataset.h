#pragma once
// The in-memory rows of one table with a current row: filled by a query, written back by
// insert or update. The SQL text and the conversions come from the subclass's hooks.
#include "core/async.h"
#include "core/columnmap.h"
#include "core/localdatetime.h"
#include "core/storage/sqlite.h"

#include <QList>
#include <QStringList>
#include <QString>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace varnhold {

// A pair of a local id and a GUID text.
struct linkPrimaryKeyGuid {
    int64_t id = -1;
    QString guid;
};

// Links of local ids to GUIDs; nothing in the system fills one, so it stays empty.
class linkPrimaryKeyGuidList {
public:
    QList<linkPrimaryKeyGuid> items;

    // The GUID of the first pair with that id; "" for an id that is not an integer, for
    // -1, on an empty list and when no pair matches.
    QString getGuidFromId(const Value& id) const
    {
        const int64_t* i = id.ifInt();
        if (!i || *i == -1 || items.isEmpty())
            return QString();
        for (const auto& link : items)
            if (link.id == *i)
                return link.guid;
        return QString();
    }
};

// What the data set needs of a row model: a signed integer Id (negative: not stored yet)
// and a ModDate that takes the current local time.
template <typename Row>
concept DataSetRow = std::copy_constructible<Row> && requires(Row r) {
    { r.Id } -> std::convertible_to<int64_t>;
    r.Id = int64_t(0);
    r.ModDate = LocalDateTime::now();
};

struct ToMapOptions {
    bool addId = false;
    bool calcColumns = false;
};

// A data set belongs to a page and can be destroyed while one of its coroutines waits on
// the worker (the page closed during a load). No coroutine here touches the data set after
// a suspension unless it still exists: each holds a weak reference to a token the data set
// owns and checks it through whileAlive. The owner still checks itself after its own await.
template <DataSetRow Row>
class sqlDataSet {
public:
    explicit sqlDataSet(QString tableName) : m_tableName(std::move(tableName)) {}
    virtual ~sqlDataSet() = default;
    sqlDataSet(const sqlDataSet&) = delete;
    sqlDataSet& operator=(const sqlDataSet&) = delete;

    // --- hooks ---
    // The SELECT text: only the current file's rows that are not deleted, an extra
    // condition (may be empty), the subclass's order, every column instead of its list.
    // Like every coroutine of the data set, it touches the data set only before its
    // first suspension.
    virtual QCoro::Task<QString> getCommand(bool filter, QString condition, bool order, bool selectAll) = 0;
    virtual std::vector<Row> fromListMap(const std::vector<ColumnMap>& rows) = 0;
    virtual ColumnMap toMap(const Row& row, ToMapOptions options = {}) = 0;
    virtual Row fromMap(const ColumnMap& map) = 0;
    // A pure conversion of a row map (no state of the data set) lets a fill make the
    // models on the worker as the rows are read, without keeping every row's map; null:
    // fromListMap over the maps, here.
    using RowReader = Row (*)(const ColumnMap& map);
    virtual RowReader rowReader() const { return nullptr; }

    // --- state ---
    int64_t currentIndex = 0;
    std::vector<Row> rows;
    varnhold::linkPrimaryKeyGuidList linkPrimaryKeyGuidList;

    QString tableName() const { return m_tableName.toUpper(); }
    qsizetype length() const { return qsizetype(rows.size()); }

    // Loads the rows of the subclass's query (one row for an id); the number loaded.
    // The current index is kept: after an addRow a fill of one row leaves no current
    // row. A failed fill keeps the previous rows. 0 when the data set was destroyed
    // during the load.
    QCoro::Task<int64_t> fill(int64_t id = -1)
    {
        const std::weak_ptr<const void> life = m_life;
        const QString condition = id == -1 ? QString()
                                           : QStringLiteral("[") + tableName() + QStringLiteral("].[Id] = ") +
                                                 QString::number(id);
        auto command = whileAlive(life, getCommand(true, condition, true, false));
        const std::optional<QString> sql = co_await std::move(command);
        if (!sql)
            co_return 0;
        auto list = whileAlive(life, _getListAsync(*sql));
        std::optional<std::vector<Row>> loaded = co_await std::move(list);
        if (!loaded)
            co_return 0;
        rows = std::move(*loaded);
        m_filled = rows;
        co_return int64_t(rows.size());
    }

    // The row models of the query; none when the data set was destroyed meanwhile.
    QCoro::Task<std::vector<Row>> _getListAsync(QString sql)
    {
        if (const RowReader reader = rowReader()) {
            auto job = [sql, reader](SqliteConnection& c) {
                std::vector<Row> models;
                c.queryEach(sql, {}, [&models, reader](ColumnMap&& map) { models.push_back(reader(map)); });
                return models;
            };
            auto read = whileAlive(m_life, sqlite::database()->run(std::move(job)));
            std::optional<std::vector<Row>> models = co_await std::move(read);
            co_return models ? std::move(*models) : std::vector<Row>();
        }
        auto query = whileAlive(m_life, sqlite::database()->query(sql));
        const std::optional<SqliteConnection::Rows> result = co_await std::move(query);
        if (!result)
            co_return std::vector<Row>();
        co_return fromListMap(*result);
    }

    // A copy through the map becomes the current row; the row handed in is not kept.
    void addRow(const Row& row)
    {
        rows.push_back(fromMap(toMap(row, {.addId = true, .calcColumns = true})));
        currentIndex = int64_t(rows.size()) - 1;
    }

    // The current row, nullptr when the index lies outside the rows.
    Row* datarow() { return inRange(currentIndex) ? &rows[size_t(currentIndex)] : nullptr; }
    const Row* datarow() const { return inRange(currentIndex) ? &rows[size_t(currentIndex)] : nullptr; }
    // Replaces the current row; nothing happens when there is none.
    void setDatarow(const Row& row)
    {
        if (inRange(currentIndex))
            rows[size_t(currentIndex)] = row;
    }

    int64_t getLastId() const { return rows.empty() ? -1 : int64_t(rows.back().Id); }
    int64_t indexOfId(int64_t id) const
    {
        for (size_t i = 0; i < rows.size(); ++i)
            if (int64_t(rows[i].Id) == id)
                return int64_t(i);
        return -1;
    }
    int64_t idOfIndex(int64_t index) const { return inRange(index) ? int64_t(rows[size_t(index)].Id) : -1; }

    // Stores the current row: an insert when its Id is negative (the new Id goes into the
    // row), else an update with a fresh ModDate. Its Id afterwards.
    QCoro::Task<int64_t> sqlUpdateCurrent()
    {
        const int64_t index = currentIndex;
        if (!inRange(index))
            throw DbError(QStringLiteral("NO_CURRENT_ROW"), QStringLiteral("The data set has no current row"),
                          tableName());
        const std::weak_ptr<const void> life = m_life;
        const QString table = tableName();
        if (int64_t(rows[size_t(index)].Id) < 0) {
            ColumnMap map = toMap(rows[size_t(index)]);
            // The new Id is the result even when the data set is gone: the row is stored.
            const int64_t id = co_await sqlite::insert(table, map);
            if (!life.expired() && inRange(index))
                rows[size_t(index)].Id = id;
            co_return id;
        }
        Row& row = rows[size_t(index)];
        row.ModDate = LocalDateTime::now();
        const int64_t id = int64_t(row.Id);
        ColumnMap map = toMap(row);
        // A column the owner left as the fill gave it keeps its stored bytes: the model may hold
        // it only with a loss (a title that is not UTF-8, a date that does not read).
        QStringList keep;
        if (size_t(index) < m_filled.size() && int64_t(m_filled[size_t(index)].Id) == id) {
            const ColumnMap filled = toMap(m_filled[size_t(index)]);
            for (const auto& [key, value] : map)
                if (const Value* before = filled.find(key); before && *before == value)
                    keep << key;
        }
        const Row written = row;
        const QList<Value> args{Value(id)}; // named before co_await, for gcc 12 (README, Coroutine rules)
        const int64_t changed = co_await sqlite::update(table, map, args, keep);
        // An update that reached no row would otherwise report a save that never happened.
        if (changed == 0)
            throw DbError(QStringLiteral("ROW_NOT_FOUND"), QStringLiteral("The row to update is not in the table"),
                          table + QStringLiteral(" Id ") + QString::number(id));
        if (life.expired() || !inRange(index))
            co_return id;
        if (size_t(index) < m_filled.size())
            m_filled[size_t(index)] = written;
        co_return int64_t(rows[size_t(index)].Id);
    }

private:
    bool inRange(int64_t i) const { return i >= 0 && i < int64_t(rows.size()); }

    QString m_tableName;
    // The rows as the last fill gave them, to tell the columns an update changes.
    std::vector<Row> m_filled;
    // Expires with the data set; the coroutines above hold weak references to it.
    std::shared_ptr<const int> m_life = std::make_shared<const int>(0);
};

} // namespace varnhold
