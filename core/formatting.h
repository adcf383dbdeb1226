#pragma once
// Text conversions shared by every screen and by the storage layer: how amounts,
// rates, plain numbers and dates are written and read back, how row values are
// checked, and the locale values behind them. All operations are static.
//
// Numbers are always written with "." as the decimal point and no grouping; only
// the chart axes (Numeric::formatToString) use a comma.
#include "core/columnmap.h"
#include "core/localdatetime.h"
#include "core/value.h"

#include <QLocale>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace varnhold {

class Culture {
public:
    Culture() = delete;

    // Where the platform's locale name comes from. Tests set it; an empty function
    // restores the platform default (LC_ALL, LC_MESSAGES, LANG, then QLocale::system()).
    using LocaleNameProvider = std::function<QString()>;
    static void setLocaleNameProvider(LocaleNameProvider provider);
    static QString platformLocaleName();

    // Recomputed from the platform's locale name on every call.
    static QString localCode();    // the name as the platform gives it ("fr_FR.UTF-8", "fr-FR")
    static QString languageCode(); // before the first "_" (the whole name without one)
    static QString coutryCode();   // the second "_"-separated part without code set or modifier ("FR"), "" when none
    static QLocale locale();       // made of languageCode and coutryCode

    // Written once at start-up, before any page that shows amounts is built.
    static inline QString currencySymbol = QString(QChar(0x20AC)); // the euro sign
    static inline int decimalDigits = 2;
};

class Strings {
public:
    Strings() = delete;

    static QString repeat(int count); // count "0" characters
    static QString trimRight(const QString& text, const QString& tail);
    // decimalDigits defaults to Culture::decimalDigits.
    static QString formatDoubleToString(double value, std::optional<int> decimalDigits = std::nullopt,
                                        const QString& suffix = QString(), bool suffixVisible = false);
    static QString formatRateToString(double value); // "7.50 %"
    static bool isNumeric(const QString& text);      // ASCII digits only, not empty
    static QString replaceAccent(const QString& text);
    static QString toFirstCharUpper(const QString& text);
    static QString getFirstChar(const QString& text); // initials, upper case, no accents
};

class Numeric {
public:
    Numeric() = delete;

    static bool asFrac(double value);
    // The digits after the decimal point of the shortest text of value, as an integer.
    static int64_t digitExtract(double value, int digits = 0);
    // value cut (not rounded) to one decimal.
    static double formatDoubleDigits(double value);
    static QString getDecimalSeparator(); // always "."
    // Compact chart-axis label: "950", "1,5K", "20,0K", "1,2M".
    static QString formatToString(double value);
    static int64_t roundUpToInt(double value); // 2.1 -> 3, 2.0 -> 2
};

class Currency {
public:
    Currency() = delete;

    // currencySymbol defaults to Culture::currencySymbol, decimal to Culture::decimalDigits;
    // reduce writes amounts of 1000 and more as "1.2K" / "2.9M".
    static QString formatToString(double value, bool symbolVisible,
                                  const std::optional<QString>& currencySymbol = std::nullopt,
                                  std::optional<int> decimal = std::nullopt, bool reduce = false);
};

class Rate {
public:
    Rate() = delete;

    static QString formatToString(double value); // always two decimals, "7.50"
};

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
    static QString getMonthName(int month); // French name of month 1..12, "" otherwise
};

class Validator {
public:
    Validator() = delete;

    // Plain decimal syntax only: optional sign, digits, ".", exponent; white space around
    // ignored. No "inf", "nan", hexadecimal or ',' decimal point.
    static double doubleFromString(const QString& text, double defaultvalue = 0.0);
    // Optional sign, decimal digits or "0x" hexadecimal; white space around ignored.
    static int64_t intFromString(const QString& text, int64_t defaultvalue = 0);
    // True for a text whose upper case is "TRUE", "OUI", "VRAI" or "1"; false for any
    // other text, for another kind of value and when absent (nullptr).
    static bool boolFromString(const QString& value);
    static bool boolFromString(const char* value) { return boolFromString(QString::fromUtf8(value)); }
    static bool boolFromString(const Value& value);
    static bool boolFromString(const Value* value);
    static QString stringCheck(const std::optional<QString>& text);
};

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

class Guid {
public:
    Guid() = delete;

    static QString get(); // a new time-based (version 1) UUID, 36 lower-case characters
};

} // namespace varnhold
