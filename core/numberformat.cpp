#include "core/numberformat.h"

#include "core/culture.h"
#include "core/numbertext.h"
#include "core/stringutils.h"
#include "core/validator.h"

#include <cmath>
#include <string>
#include <charconv>

namespace varnhold {

namespace {

// defined take part.
bool reducible(double value)
{
    constexpr double kLimit = 9223372036854775808.0; // 2^63
    return std::isfinite(value) && std::fabs(value) >= 1000 && std::fabs(value) < kLimit;
}

// The value in plain decimal notation with the fewest digits that read back the same.
std::string shortestFixed(double value)
{
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (res.ec != std::errc())
        return std::string();
    return std::string(buf, res.ptr);
}

// Digits after the decimal point of shortestFixed ("05" for 1.05), "" when none.
std::string fractionalDigits(double value)
{
    const std::string s = shortestFixed(value);
    const auto dot = s.find('.');
    return dot == std::string::npos ? std::string() : s.substr(dot + 1);
}

} // namespace

bool Numeric::asFrac(double value)
{
    // Infinity and NaN have no fractional part to speak of.
    return std::isfinite(value) && value - std::trunc(value) != 0;
}

int64_t Numeric::digitExtract(double value, int digits)
{
    if (!asFrac(value))
        return 0;
    std::string frac = fractionalDigits(value);
    if (digits > 0 && frac.size() > size_t(digits))
        frac.resize(size_t(digits));
    return Validator::intFromString(QString::fromLatin1(frac.data(), qsizetype(frac.size())), 0);
}

double Numeric::formatDoubleDigits(double value)
{
    if (!asFrac(value))
        return value;
    const std::string s = shortestFixed(value);
    const auto dot = s.find('.');
    if (dot == std::string::npos || s.size() - dot - 1 <= 1)
        return value;
    // The integer part is taken from the text, so that -0.25 keeps its sign (-0.2).
    const std::string cut = s.substr(0, dot + 2);
    return Validator::doubleFromString(QString::fromLatin1(cut.data(), qsizetype(cut.size())), value);
}

QString Numeric::getDecimalSeparator() { return QStringLiteral("."); }

QString Numeric::formatToString(double value)
{
    QString text = writeFixed(value, 0);
    if (reducible(value)) {
        const double whole = double(truncToInt64(value));
        if (std::fabs(value) >= 1000000)
            text = writeFixed(formatDoubleDigits(whole / 1000000), 1) + u'M';
        else
            text = writeFixed(formatDoubleDigits(whole / 1000), 1) + u'K';
    }
    text = cleanNegativeZero(text).replace(u'.', u',');
    return Strings::trimRight(Strings::trimRight(text, QStringLiteral(".")), QStringLiteral(","));
}

int64_t Numeric::roundUpToInt(double value)
{
    const int64_t whole = truncToInt64(value);
    // At the ends of the range there is no room (and no fraction) to add one.
    return asFrac(value) ? whole + 1 : whole;
}

// --- Currency, Rate -------------------------------------------------------------------

QString Currency::formatToString(double value, bool symbolVisible, const std::optional<QString>& currencySymbol,
                                 std::optional<int> decimal, bool reduce)
{
    QString text = writeFixed(value, decimal.value_or(Culture::decimalDigits));
    if (reduce && reducible(value)) {
        const double whole = double(truncToInt64(value));
        const bool millions = std::fabs(value) >= 1000000;
        const double v = Numeric::formatDoubleDigits(whole / (millions ? 1000000 : 1000));
        const QChar unit = millions ? u'M' : u'K';
        text = writeFixed(v, Numeric::digitExtract(v, 1) != 0 ? 1 : 0) + unit;
    }
    text = cleanNegativeZero(text);
    if (symbolVisible)
        text += u' ' + currencySymbol.value_or(Culture::currencySymbol);
    return text;
}

QString Rate::formatToString(double value) { return writeFixed(value, 2); }

} // namespace varnhold
