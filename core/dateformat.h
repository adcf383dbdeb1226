#pragma once
// How dates are written and read back: the universal form of the database and the
// locale's medium date of the pages.
#include "core/localdatetime.h"

#include <QString>
#include <optional>

namespace varnhold {

class Date {
public:
    Date() = delete;

    static LocalDateTime minValue(); // 1856-01-01 00:00:00: stands for "no date"
    // "YYYY-MM-DD HH:MM:SS.mmm" from the date's own fields (no microseconds).
    static QString toUniversalString(const LocalDateTime& date);
    // minValue() when the text has no complete year-month-day.
    static LocalDateTime fromUniversalString(const QString& text);
    // The locale's medium date ("5 mars 2024"), plus " HH:mm" with withTime; "" for no date.
    static QString getLocalString(const std::optional<LocalDateTime>& date, bool withTime = false);
    // Works out, on the calling thread, what getLocalString needs for dates in the locale
    // of that name (Culture::localCode()), so that its first call on another thread does
    // not. Any thread may call it, and any number of times.
    static void prepareFormats(const QString& localeName);
    static QString getMonthName(int month); // French name of month 1..12, "" otherwise
};

} // namespace varnhold
