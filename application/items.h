#pragma once
// A saved calculation is one row of ITEMS: its model and conversions, the fixed SQL of
// the table, the direct statements on it and the data set the pages work through.
//
// Titles, comments and tags only ever travel as bound values (insert and update of the
// row map); every statement text is made of fixed names and integers.
#include "calculator/compoundinterest.h"
#include "core/columnmap.h"
#include "core/enums.h"
#include "core/localdatetime.h"
#include "core/storage/sqldataset.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <array>
#include <qcoro/qcorotask.h>
#include <variant>
#include <vector>

namespace brimvale {

using varnhold::ColumnMap;
using varnhold::LocalDateTime;
using varnhold::ToMapOptions;

struct itemModel {
    int64_t Id = -1;
    QString IdKey;
    int64_t IdFile = -1;
    std::optional<LocalDateTime> AddDate;
    std::optional<LocalDateTime> ModDate;
    bool Deleted = false;
    std::optional<LocalDateTime> DeletedDate;
    QString Tag;
    QString Title;
    std::optional<LocalDateTime> ActionDate;
    double InitialDeposit = 0;
    double RegularDeposit = 0;
    double Duration = 0;
    double InterestRate = 0;
    QString Comment;
    double Total = 0; // computed; travels in maps only on request

    bool operator==(const itemModel&) const = default;

    // A new calculation (itemHelper::New).
    static itemModel New();
    // A new model from a row map; this one is not used.
    itemModel fromMap(const ColumnMap& map) const;
    // The row map without Id and Total, with the integer IdFile.
    ColumnMap toMap() const;
    // False only for the empty model: Id -1, no IdKey, no AddDate and no ModDate.
    bool isNotEmpty() const;
    // itemHelper::toJsonString with Id and Total.
    QString toString() const;

    // The four amounts as the calculator's values, and back: the one mapping between a
    // stored calculation and what the calculator shows.
    varnhold::dataCompoundInterestValues values() const;
    void setValues(const varnhold::dataCompoundInterestValues& values);
};

// The columns of ITEMS in table order, each with its SQL type and the member that holds
// it. The CREATE text, the SELECT list, toMap and fromMap are all written from this list,
// so a new column is one more row here.
struct itemColumn {
    using Member = std::variant<int64_t itemModel::*, QString itemModel::*, bool itemModel::*, double itemModel::*,
                                std::optional<LocalDateTime> itemModel::*>;
    const char* name;
    const char* sqlType;
    Member member;
};

inline constexpr std::array<itemColumn, 15> itemColumns{{
    {"Id", "INTEGER PRIMARY KEY AUTOINCREMENT", &itemModel::Id},
    {"IdKey", "TEXT", &itemModel::IdKey},
    {"IdFile", "INTEGER", &itemModel::IdFile},
    {"AddDate", "DATETIME", &itemModel::AddDate},
    {"ModDate", "DATETIME", &itemModel::ModDate},
    {"Deleted", "BOOLEAN", &itemModel::Deleted},
    {"DeletedDate", "DATETIME", &itemModel::DeletedDate},
    {"Tag", "TEXT", &itemModel::Tag},
    {"Title", "TEXT", &itemModel::Title},
    {"ActionDate", "DATETIME", &itemModel::ActionDate},
    {"InitialDeposit", "FLOAT", &itemModel::InitialDeposit},
    {"RegularDeposit", "FLOAT", &itemModel::RegularDeposit},
    {"Duration", "FLOAT", &itemModel::Duration},
    {"InterestRate", "FLOAT", &itemModel::InterestRate},
    {"Comment", "TEXT", &itemModel::Comment},
}};

// What the saved-calculations list keeps of a row: what the row shows and what a tap hands
// to the calculator, not the whole calculation (the edit form reads that from the table).
// Ten thousand rows are held at about a tenth of what their models would take.
struct itemListEntry {
    int64_t Id = -1;
    QString Title;
    LocalDateTime ActionDate;
    double InitialDeposit = 0;
    double RegularDeposit = 0;
    double Duration = 0;
    double InterestRate = 0;

    bool operator==(const itemListEntry&) const = default;

    static itemListEntry of(const itemModel& model);
    // Tolerant as itemHelper::fromMap: a missing or ill-typed value gives its default.
    static itemListEntry fromMap(const ColumnMap& map);
    // False for the entry of no row (Id -1).
    bool isNotEmpty() const { return Id != -1; }
    varnhold::dataCompoundInterestValues values() const;
};

struct ItemMapOptions {
    bool addId = false;
    bool calcColumns = false;
    QString idFile; // when not empty, stands in for IdFile
};

class itemHelper {
public:
    itemHelper() = delete;

    // Id -1, a new time-based UUID, the user's file, four dates of now (the clock read for
    // each), not deleted, empty texts, amounts 1000, 0, 10 and 10.
    static itemModel New();
    // Keys: [Id], IdKey, IdFile, AddDate, ModDate, Deleted, DeletedDate, Tag, Title,
    // ActionDate, InitialDeposit, RegularDeposit, Duration, InterestRate, Comment, [Total].
    // Dates as their standard text (microseconds kept) or "null"; Deleted as a boolean.
    static ColumnMap toMap(const itemModel& model, const ItemMapOptions& options = {});
    // Tolerant: a missing or ill-typed value gives its default (dates: now).
    static itemModel fromMap(const ColumnMap& map);
    // The JSON of toMap; "" for the empty model and when the conversion fails.
    static QString toJsonString(const itemModel& model, const ItemMapOptions& options = {});
};

// The sort columns of the phone list, by index.
enum class itemSortColumns { title, actiondate };

class itemSql {
public:
    itemSql() = delete;

    static QString getSelect(); // "SELECT DISTINCT [ITEMS].[Id], ... [ITEMS].[Comment] "
    static QString getFrom();   // "FROM [ITEMS] "
    static QString getOrderby(); // "ORDER BY [ITEMS].[ActionDate] "
    // The list's rows of the user's file: the columns of itemListEntry, by ActionDate (then
    // Id, the order the rows were written in).
    static QString getListCommand();
};

class itemDB {
public:
    itemDB() = delete;

    static inline const QString tableName = QStringLiteral("ITEMS");

    // The new row's Id.
    static QCoro::Task<int64_t> insertAsync(itemModel model);
    // ModDate := now, then the row with the model's Id; the number of rows changed.
    static QCoro::Task<int64_t> updateAsync(itemModel model);
    // The soft delete; false on a storage error, true for -1.
    static QCoro::Task<bool> deleteAsync(int64_t id);
    // The row of that Id (-1: the earliest by ActionDate); the empty model for none.
    static QCoro::Task<itemModel> getAsync(int64_t id);
    // Every stored row, by ActionDate.
    static QCoro::Task<std::vector<itemModel>> getListAsync();
    // The same rows as the list keeps them, made on the worker as they are read.
    static QCoro::Task<std::vector<itemListEntry>> getListEntriesAsync();

private:
    // The extra condition is spliced into the statement: only conditions built here from
    // integers ever reach it.
    static QCoro::Task<std::vector<itemModel>> getListAsync(QString expression);
};

// The rows of ITEMS that the pages load, show and write back.
class itemDataSet : public varnhold::sqlDataSet<itemModel> {
public:
    itemDataSet() : sqlDataSet<itemModel>(QStringLiteral("items")) {}

    // The SELECT for the base's fill: filter and order as asked, the extra condition after
    // the filter, " GROUP BY [ITEMS].[Id]" before the order.
    QCoro::Task<QString> getCommand(bool filter, QString condition, bool order, bool selectAll) override;
    std::vector<itemModel> fromListMap(const std::vector<ColumnMap>& rows) override;
    ColumnMap toMap(const itemModel& row, ToMapOptions options = {}) override;
    itemModel fromMap(const ColumnMap& map) override;
    RowReader rowReader() const override { return &itemHelper::fromMap; }

    // The current row, or a fresh new calculation when there is none.
    itemModel row() const;
    void setRow(const itemModel& row) { setDatarow(row); }
};

} // namespace brimvale

namespace varnhold {
template <>
struct EnumInfo<brimvale::itemSortColumns> {
    static constexpr const char* name = "itemSortColumns";
    static constexpr std::array<const char*, 2> values{"title", "actiondate"};
};
static_assert(namesEveryValue<brimvale::itemSortColumns, brimvale::itemSortColumns::actiondate>());
} // namespace varnhold
