/*
 * Two parsers turn text into numbers or flags: the number parsers reject any non-ASCII text
 * through asciiTrimmed, and the other kinds fall back to a default or false. The DataUtils readers
 * take a column-map value strictly by its kind and do not parse text, except for dates and flags.
 * Their Value& and ColumnMap overloads all pass through the pointer overloads, where a null
 * pointer takes the fallback path. boolFromString and checkBool share the same list of true words.
 */
#include "core/validator.h"

#include "core/columnmap.h"
#include "core/datautils.h"
#include "core/value.h"

#include <QStringList>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace varnhold {

namespace {

// ASCII form of a trimmed text, or nothing when it has any other character.
std::optional<std::string> asciiTrimmed(const QString& text)
{
    // Trimming comes before the ASCII check, so surrounding white space is dropped. Any other
    // character of 128 or above, such as a full-width digit, makes the number parsers return their
    // default.
    const QString t = text.trimmed();
    std::string out;
    out.reserve(size_t(t.size()));
    for (QChar c : t) {
        if (c.unicode() >= 128)
            return std::nullopt;
        out.push_back(char(c.unicode()));
    }
    return out;
}

const QStringList& upperTrueWords()
{
    static const QStringList words{QStringLiteral("TRUE"), QStringLiteral("OUI"), QStringLiteral("VRAI")};
    return words;
}

} // namespace

double Validator::doubleFromString(const QString& text, double defaultvalue)
{
    const auto ascii = asciiTrimmed(text);
    if (!ascii)
        return defaultvalue;
    const std::string& s = *ascii;
    // [+-]? (digits [. digits*] | . digits) ([eE] [+-]? digits)?
    size_t i = 0;
    // from_chars does not accept a leading '+', so the sign is read here. Parsing then starts
    // after it, and the sign is applied at the end.
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    const size_t mantissaStart = i;
    size_t intDigits = 0, fracDigits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
        ++i, ++intDigits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
            ++i, ++fracDigits;
    }
    // A lone "." or a bare sign has no digits and gives the default. Both ".5" and "5." pass.
    if (intDigits + fracDigits == 0)
        return defaultvalue;
    const size_t mantissaEnd = i;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        size_t expDigits = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
            ++i, ++expDigits;
        // An exponent marker without digits, as in "1e" or "1e+", makes the whole text invalid.
        if (expDigits == 0)
            return defaultvalue;
    }
    // The grammar must cover the whole text, so "1.5x" or "1 5" gives the default. This check also
    // keeps "inf", "nan" and hexadecimal forms away from from_chars.
    if (i != s.size())
        return defaultvalue;

    double result = 0;
    const char* first = s.data() + mantissaStart;
    const auto res = std::from_chars(first, s.data() + s.size(), result, std::chars_format::general);
    // The value is sized from the decimal exponent and the position of its first significant
    // digit. For example, "0.00123e-400" has position 1 - 4 + 1 = -2 and a sum of -402, so it
    // reads as zero. "12e400" has position 2 and a sum of 402, so it gives the default.
    if (res.ec == std::errc::result_out_of_range) {
        // Too small reads as zero; too large does not read (there is no infinity here).
        long long exponent = 0;
        const size_t e = s.find_first_of("eE", mantissaEnd);
        if (e != std::string::npos) {
            const char* p = s.data() + e + 1;
            const bool expNegative = *p == '-';
            if (*p == '+' || *p == '-')
                ++p;
            for (; p != s.data() + s.size(); ++p)
                exponent = std::min<long long>(exponent * 10 + (*p - '0'), 1'000'000'000);
            if (expNegative)
                exponent = -exponent;
        }
        // Decimal position of the first significant digit.
        const std::string mantissa = s.substr(mantissaStart, mantissaEnd - mantissaStart);
        const auto dot = mantissa.find('.');
        const long long intLen = dot == std::string::npos ? (long long)mantissa.size() : (long long)dot;
        const auto firstSig = mantissa.find_first_of("123456789");
        long long position = firstSig == std::string::npos ? 0
            : (long long)firstSig < intLen ? intLen - (long long)firstSig
                                            : intLen - (long long)firstSig + 1;
        if (position + exponent > 0)
            return defaultvalue;
        // The sign is kept on an underflow, so "-1e-999" gives -0.0.
        return negative ? -0.0 : 0.0;
    }
    if (res.ec != std::errc() || res.ptr != s.data() + s.size() || !std::isfinite(result))
        return defaultvalue;
    return negative ? -result : result;
}

int64_t Validator::intFromString(const QString& text, int64_t defaultvalue)
{
    const auto ascii = asciiTrimmed(text);
    if (!ascii)
        return defaultvalue;
    const std::string& s = *ascii;
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    int base = 10;
    // "0x" needs at least one digit after it. A bare "0x" falls to base 10, where from_chars stops
    // at 'x' and the default is returned.
    if (s.size() - i > 2 && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // This rejects a second sign, as in "+-5" or "0x-1".
    if (i >= s.size() || s[i] == '+' || s[i] == '-')
        return defaultvalue;
    uint64_t magnitude = 0;
    // The magnitude is parsed as unsigned, so 9223372036854775808 fits and "-9223372036854775808"
    // can still give the int64 minimum.
    const auto res = std::from_chars(s.data() + i, s.data() + s.size(), magnitude, base);
    if (res.ec != std::errc() || res.ptr != s.data() + s.size())
        return defaultvalue;
    constexpr uint64_t kMax = uint64_t(std::numeric_limits<int64_t>::max());
    if (negative) {
        if (magnitude > kMax + 1)
            return defaultvalue;
        // Negating kMax + 1 as int64 would overflow, so the minimum is returned directly.
        return magnitude == kMax + 1 ? std::numeric_limits<int64_t>::min() : -int64_t(magnitude);
    }
    if (magnitude > kMax)
        return defaultvalue;
    return int64_t(magnitude);
}

bool Validator::boolFromString(const QString& value)
{
    // The text is not trimmed, so " true" gives false.
    const QString upper = value.toUpper();
    return upperTrueWords().contains(upper) || upper == u"1";
}

bool Validator::boolFromString(const Value& value)
{
    // Only a text can be turned to upper case.
    const QString* text = value.ifText();
    // A Bool value of true still gives false here, because only a text is matched.
    return text && boolFromString(*text);
}

bool Validator::boolFromString(const Value* value) { return value && boolFromString(*value); }

// An absent text gives an empty QString.
QString Validator::stringCheck(const std::optional<QString>& text) { return text.value_or(QString()); }

// --- DataUtils ------------------------------------------------------------------------

LocalDateTime DataUtils::checkDate(const Value* value)
{
    if (value) {
        if (const LocalDateTime* date = value->ifDateTime())
            return *date;
        if (const QString* text = value->ifText())
            if (const auto parsed = LocalDateTime::parseIso(*text))
                return *parsed;
    }
    // A missing value, a value of another kind or unparsable text all give the current time, so
    // the result differs from call to call.
    return LocalDateTime::now();
}

bool DataUtils::checkBool(const Value* value)
{
    if (!value)
        return false;
    if (const bool* b = value->ifBool())
        return *b;
    // Only 1 counts as true: 2 and -1 give false.
    if (const int64_t* i = value->ifInt())
        return *i == 1;
    // Unlike Validator::boolFromString, the text "1" is not in the word list, so it gives false
    // here.
    if (const QString* text = value->ifText())
        return upperTrueWords().contains(text->toUpper());
    return false;
}

double DataUtils::checkDouble(const Value* value)
{
    if (!value)
        return 0.0;
    if (const double* d = value->ifDouble())
        return *d;
    // An integer column value is still an amount: keep it rather than zero it.
    if (const int64_t* i = value->ifInt())
        return double(*i);
    // A text such as "3.5" is not parsed and gives 0.0.
    return 0.0;
}

int64_t DataUtils::checkInt(const Value* value, int64_t fallback)
{
    if (value)
        if (const int64_t* i = value->ifInt())
            return *i;
    // A Double value is not truncated: it gives the fallback.
    return fallback;
}

QString DataUtils::checkString(const Value* value)
{
    if (value)
        if (const QString* text = value->ifText())
            return *text;
    // A value of another kind gives an empty string rather than a text form.
    return QString();
}

LocalDateTime DataUtils::checkDate(const Value& value) { return checkDate(&value); }
LocalDateTime DataUtils::checkDate(const ColumnMap& map, const QString& key) { return checkDate(map.find(key)); }
bool DataUtils::checkBool(const Value& value) { return checkBool(&value); }
bool DataUtils::checkBool(const ColumnMap& map, const QString& key) { return checkBool(map.find(key)); }
double DataUtils::checkDouble(const Value& value) { return checkDouble(&value); }
double DataUtils::checkDouble(const ColumnMap& map, const QString& key) { return checkDouble(map.find(key)); }
int64_t DataUtils::checkInt(const Value& value, int64_t fallback) { return checkInt(&value, fallback); }
int64_t DataUtils::checkInt(const ColumnMap& map, const QString& key, int64_t fallback)
{
    return checkInt(map.find(key), fallback);
}
QString DataUtils::checkString(const Value& value) { return checkString(&value); }
QString DataUtils::checkString(const ColumnMap& map, const QString& key) { return checkString(map.find(key)); }

} // namespace varnhold
