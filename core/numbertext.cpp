/*
 * Number-to-text and double-to-integer helpers. Non-finite values are handled first in each
 * helper, so that the formatting and conversion calls after them only see finite numbers.
 * writeFixed writes a set number of decimals, shortestDoubleText writes the fewest digits that
 * read back, and the truncation pair clamps instead of overflowing.
 */
#include "core/numbertext.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace varnhold {

QString writeFixed(double value, int decimals)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("\u221E") : QStringLiteral("-\u221E");
    // A silly number of decimals must not turn into a huge allocation.
    const int n = decimals < 0 ? 0 : (decimals > 100 ? 100 : decimals);
    return QString::number(value, 'f', n);
}

QString cleanNegativeZero(QString text)
{
    // Only these four exact texts lose their sign; "-0.0001" keeps it.
    if (text == u"-0" || text == u"-0.0" || text == u"-0.00" || text == u"-0.000")
        text.remove(u'-');
    return text;
}

QString shortestDoubleText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    char buf[64];
    const double a = std::fabs(value);
    // Plain digits in the usual range, exponent form only for very large or small values.
    const bool fixed = a == 0 || (a >= 1e-6 && a < 1e21);
    const auto res = std::to_chars(buf, buf + sizeof buf, value,
                                   fixed ? std::chars_format::fixed : std::chars_format::scientific);
    std::string s(buf, res.ptr);
    if (fixed) {
        // Shortest fixed output of 3000.0 is "3000", so ".0" marks it as a double.
        if (s.find('.') == std::string::npos)
            s += ".0";
    } else {
        // "1e-07" -> "1e-7", "1e+21" stays.
        const auto e = s.find('e');
        std::string mant = s.substr(0, e);
        std::string exp = s.substr(e + 1);
        const char sign = exp[0];
        exp = exp.substr(1);
        // Leading zeros of the exponent go, but one digit always stays: "e-07" becomes "e-7".
        while (exp.size() > 1 && exp[0] == '0')
            exp.erase(0, 1);
        s = mant + "e" + sign + exp;
    }
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

int64_t truncToInt64(double value)
{
    if (std::isnan(value))
        return 0;
    // 2^63 is exactly representable; anything at or above it clamps.
    constexpr double kLimit = 9223372036854775808.0;
    // 2^63 itself is already beyond int64, so it clamps to the maximum.
    if (value >= kLimit)
        return std::numeric_limits<int64_t>::max();
    // -2^63 is exactly int64's minimum, so it still converts directly below.
    if (value < -kLimit)
        return std::numeric_limits<int64_t>::min();
    // Within range the conversion truncates toward zero: -2.9 gives -2.
    return int64_t(value);
}

int truncToInt(double value)
{
    const int64_t v = truncToInt64(value);
    // Clamps the 64-bit result to int's range instead of wrapping.
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(v);
}

} // namespace varnhold
