#pragma once
// How plain numbers, amounts and rates are written. "." is the decimal point and there
// is no grouping; only the chart axes (Numeric::formatToString) use a comma.
#include <QString>
#include <cstdint>
#include <optional>

namespace varnhold {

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

} // namespace varnhold
