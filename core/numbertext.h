#pragma once
// Number helpers every layer shares.
#include <QString>
#include <cstdint>

namespace varnhold {

// The shortest text that reads back as the same double, with ".0" on whole numbers
// ("3000.0", "0.1", "1e+21", "NaN", "Infinity").
QString shortestDoubleText(double value);

// Truncation toward zero that is defined for every double: NaN gives 0, values beyond
// the range clamp to its ends. Every double-to-integer cut goes through these.
int64_t truncToInt64(double value);
int truncToInt(double value);

// value with exactly `decimals` decimals (clamped to 0..100), at least one integer digit,
// "." as the decimal point and no grouping; exact halves of the double round away from
// zero. NaN and the infinities are written as the platform's number formatter does.
QString writeFixed(double value, int decimals);
// "-0", "-0.0", "-0.00" and "-0.000" lose their sign.
QString cleanNegativeZero(QString text);

} // namespace varnhold
