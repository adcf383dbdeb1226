#pragma once
// Text helpers of the pages: numbers written for display, initials, accents.
//
// Numbers are always written with "." as the decimal point and no grouping.
#include <QString>
#include <optional>

namespace varnhold {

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

} // namespace varnhold
