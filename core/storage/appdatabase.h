#pragma once
// The bookkeeping row of the table DATABASE: a GUID that names the database file, with
// the date it was added and a modification date.
#include "core/columnmap.h"
#include "core/localdatetime.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace varnhold {

struct appDatabaseModel {
    int64_t Id = -1;
    QString IdKey;
    std::optional<LocalDateTime> AddDate;
    std::optional<LocalDateTime> ModDate;

    bool isEmpty() const { return Id == -1 && IdKey.isEmpty() && !AddDate && !ModDate; }
    bool isNotEmpty() const { return !isEmpty(); }
    QString toString() const;
    // A new model from the map; this one is left as it is.
    appDatabaseModel fromMap(const ColumnMap& map) const;
};

class appDatabaseHelper {
public:
    appDatabaseHelper() = delete;

    static appDatabaseModel fromMap(const ColumnMap& map);
    // Texts in the order Id, IdKey, AddDate, ModDate; a missing date is "null".
    static ColumnMap toMap(const appDatabaseModel& model);
    // Compact JSON of toMap; "" for an empty model and on any error.
    static QString toJsonString(const appDatabaseModel& model);
};

class appDatabaseDB {
public:
    appDatabaseDB() = delete;

    static inline const QString tableName = QStringLiteral("DATABASE");

    // Adds the row when the table is empty; the insert is started, not awaited.
    static QCoro::Task<void> check();
    static QCoro::Task<void> addRow();
    static QCoro::Task<std::vector<appDatabaseModel>> getListAsync();
    // The first row, or an empty model.
    static QCoro::Task<appDatabaseModel> getAsync();
    // These never fail: Date::minValue() / "" stand in for a missing value or an error.
    static QCoro::Task<LocalDateTime> getModDate();
    static QCoro::Task<LocalDateTime> getAddDate();
    static QCoro::Task<QString> getIdKey();
};

} // namespace varnhold
