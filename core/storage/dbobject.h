#pragma once
// Small typed values under a key of class name, attribute name with its kind, and file
// id, in OBJECT_CLASS, OBJECT_ATTRIBUTE and the OBJECT_VAL_* tables. Rows are made on
// first use. The page state of the application lives here.
#include "core/value.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <qcoro/qcorotask.h>

namespace varnhold {

// The number of a kind is what OBJECT_ATTRIBUTE.TypeOfValue stores: fixed by stored rows.
enum class dbValueTypes {
    integer = 0,
    float_ = 1, // "float" in its text form
    string = 2,
    datetime = 3,
    binary = 4,
    boolean = 5,
};

// "dbValueTypes.integer", "dbValueTypes.float", ...
QString toString(dbValueTypes kind);

// One value of a class for dbObject::setValues: a boolean goes in as the integer 1 or 0.
struct dbObjectValue {
    QString attributeName;
    dbValueTypes kind;
    Value value;
};

class dbObject {
public:
    dbObject() = delete;

    // Creates the store's tables (each with its indexes) that are missing.
    static QCoro::Task<void> checkTable();

    // Ids of the class and attribute rows, created when missing.
    static QCoro::Task<int64_t> getClassIdAsync(QString name);
    static QCoro::Task<int64_t> GetAttributeIdAsync(QString name, dbValueTypes kind);

    // Sets give false on any error (what was written before it stays). Gets pass the
    // database's errors on; a stored text that cannot be read gives the default.
    static QCoro::Task<bool> setIntValue(QString className, QString attributeName, int64_t value, int64_t idFile);
    static QCoro::Task<int64_t> getIntValue(QString className, QString attributeName, int64_t defaultValue,
                                            int64_t idFile);
    static QCoro::Task<bool> setDoubleValue(QString className, QString attributeName, double value, int64_t idFile);
    static QCoro::Task<double> getDoubleValue(QString className, QString attributeName, double defaultValue,
                                              int64_t idFile);
    static QCoro::Task<bool> setBoolValue(QString className, QString attributeName, bool value, int64_t idFile);
    static QCoro::Task<bool> getBoolValue(QString className, QString attributeName, bool defaultValue,
                                          int64_t idFile);

    // Several values of one class, stored together in one transaction: all of them or,
    // on any error, none (false).
    static QCoro::Task<bool> setValues(QString className, QList<dbObjectValue> values, int64_t idFile);
};

} // namespace varnhold
