#pragma once
// Reading the values of a database row back by kind.
#include "core/localdatetime.h"

#include <QString>
#include <cstdint>

namespace varnhold {

class ColumnMap;
class Value;

// Checks one value of a database row by its exact kind. A pointer may be nullptr
// (absent); the ColumnMap overloads look the key up.
class DataUtils {
public:
    DataUtils() = delete;

    // A date-time unchanged, an ISO text parsed, else now.
    static LocalDateTime checkDate(const Value* value);
    static LocalDateTime checkDate(const Value& value);
    static LocalDateTime checkDate(const ColumnMap& map, const QString& key);
    // A bool unchanged, integer 1, or a text "TRUE"/"OUI"/"VRAI"; else false.
    static bool checkBool(const Value* value);
    static bool checkBool(const Value& value);
    static bool checkBool(const ColumnMap& map, const QString& key);
    // A double unchanged, an integer as its value; else 0.
    static double checkDouble(const Value* value);
    static double checkDouble(const Value& value);
    static double checkDouble(const ColumnMap& map, const QString& key);
    // An integer unchanged; else the fallback.
    static int64_t checkInt(const Value* value, int64_t fallback);
    static int64_t checkInt(const Value& value, int64_t fallback);
    static int64_t checkInt(const ColumnMap& map, const QString& key, int64_t fallback);
    // A text unchanged; else "".
    static QString checkString(const Value* value);
    static QString checkString(const Value& value);
    static QString checkString(const ColumnMap& map, const QString& key);
};

} // namespace varnhold
