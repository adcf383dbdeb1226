#pragma once
// Reading numbers and flags back from text, with a fallback for what does not read.
#include <QString>
#include <cstdint>
#include <optional>

namespace varnhold {

class Value;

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

} // namespace varnhold
