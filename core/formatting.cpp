/*
 * Implements the conversions declared in the header: writing numbers, amounts, rates and initials,
 * reading numbers and flags back from text, checking row values by kind, and building the locale
 * codes. writeFixed is the common writer, and cleanNegativeZero removes a lone minus from its zero
 * results. reducible decides whether the K/M short forms apply, and shortestFixed supplies the
 * decimal digits that digitExtract and formatDoubleDigits cut from. The parsers first check the
 * full grammar on a trimmed ASCII copy and only then hand the digits to std::from_chars. Culture
 * reads the locale name from the installed provider, or from the environment when no provider is
 * set.
 */
#include "core/formatting.h"

#include "core/numbertext.h"

#include <QStringList>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <uuid/uuid.h>

namespace varnhold {
namespace {

// --- number writing ---------------------------------------------------------------

// Writes value with exactly n decimals, at least one integer digit, "." as the
// decimal point and no grouping. Exact halves of the double's value round away
// from zero. Non-finite values are written as the platform's number formatter does.
QString writeFixed(double value, int decimals)
{
    // Non-finite values never reach QString::number: NaN and the infinities get fixed texts
    // whatever the number of decimals asked.
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("\u221E") : QStringLiteral("-\u221E");
    // A silly number of decimals must not turn into a huge allocation.
    const int n = decimals < 0 ? 0 : (decimals > 100 ? 100 : decimals);
    // Decimals of -3 become 0 and 500 become 100, so the text never has more than 100 digits after
    // the point.
    return QString::number(value, 'f', n);
}

QString cleanNegativeZero(QString text)
{
    // Only these four exact texts lose the sign, so -0.001 written with 2 decimals gives "-0.00"
    // and then "0.00"; a text such as "-0.0000" or one with ',' keeps it.
    if (text == u"-0" || text == u"-0.0" || text == u"-0.00" || text == u"-0.000")
        text.remove(u'-');
    return text;
}

// The K/M reductions cut the value to an integer first; only values whose cut is
// defined take part.
bool reducible(double value)
{
    constexpr double kLimit = 9223372036854775808.0; // 2^63
    // Values below 1000 need no K; NaN, infinity and values of 2^63 or more are left out because a
    // cut to a 64-bit integer would not fit.
    return std::isfinite(value) && std::fabs(value) >= 1000 && std::fabs(value) < kLimit;
}

// The value in plain decimal notation with the fewest digits that read back the same.
std::string shortestFixed(double value)
{
    // The longest fixed text of a finite double, that of the smallest subnormal, is about 330
    // characters, so 400 holds any of them.
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (res.ec != std::errc())
        return std::string();
    return std::string(buf, res.ptr);
}

// Digits after the decimal point of shortestFixed ("05" for 1.05), "" when none.
std::string fractionalDigits(double value)
{
    // 1.05 is written "1.05" and gives "05"; 3.0 is written "3" with no point and gives "".
    const std::string s = shortestFixed(value);
    const auto dot = s.find('.');
    return dot == std::string::npos ? std::string() : s.substr(dot + 1);
}

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// --- parsing ------------------------------------------------------------------------

// ASCII form of a trimmed text, or nothing when it has any other character.
std::optional<std::string> asciiTrimmed(const QString& text)
{
    // Trimming comes before the ASCII check, so white space around the text, including a no-break
    // space, is removed rather than rejecting the text.
    const QString t = text.trimmed();
    std::string out;
    out.reserve(size_t(t.size()));
    for (QChar c : t) {
        // A single character of 128 or more rejects the whole text, so "1,5€" or full-width digits
        // make the parsers return their default.
        if (c.unicode() >= 128)
            return std::nullopt;
        out.push_back(char(c.unicode()));
    }
    return out;
}

// --- locale -------------------------------------------------------------------------

Culture::LocaleNameProvider& localeNameProvider()
{
    // A function-local static, so the provider exists before its first use and every call shares
    // it.
    static Culture::LocaleNameProvider provider;
    return provider;
}

QString defaultLocaleName()
{
    // The POSIX order of precedence for the language of messages.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString v = qEnvironmentVariable(name);
        if (!v.isEmpty())
            return v;
    }
    return QLocale::system().name();
}

// "FR.UTF-8" or "FR@euro" -> "FR": the code set and modifier are no part of a locale.
QString withoutCodeset(const QString& part)
{
    qsizetype end = part.size();
    // The cut is made at whichever of '.' or '@' comes first; a part with neither is returned
    // whole.
    for (qsizetype i = 0; i < part.size(); ++i)
        if (part[i] == u'.' || part[i] == u'@') {
            end = i;
            break;
        }
    return part.left(end);
}

const QStringList& upperTrueWords()
{
    // Kept in upper case because every caller upper-cases its text before the lookup, so "vrai"
    // and "Oui" match too.
    static const QStringList words{QStringLiteral("TRUE"), QStringLiteral("OUI"), QStringLiteral("VRAI")};
    return words;
}

} // namespace

// --- Culture --------------------------------------------------------------------------

void Culture::setLocaleNameProvider(LocaleNameProvider provider) { localeNameProvider() = std::move(provider); }

QString Culture::platformLocaleName()
{
    const auto& provider = localeNameProvider();
    // An empty std::function tests false, which is how setting an empty provider brings back the
    // environment lookup.
    return provider ? provider() : defaultLocaleName();
}

QString Culture::localCode() { return platformLocaleName(); }

QString Culture::languageCode()
{
    const QString code = localCode();
    // Only '_' splits the name, so "fr-FR" has no split and comes back whole as the language code.
    const qsizetype i = code.indexOf(u'_');
    return i < 0 ? code : code.left(i);
}

QString Culture::coutryCode()
{
    const QStringList parts = localCode().split(u'_');
    // "fr_FR.UTF-8" splits into "fr" and "FR.UTF-8" and gives "FR"; any third part is ignored.
    return parts.size() >= 2 ? withoutCodeset(parts[1]) : QString();
}

QLocale Culture::locale()
{
    // The language loses its code set too, which matters for a name without '_': "C.UTF-8" becomes
    // "C".
    const QString language = withoutCodeset(languageCode());
    const QString country = coutryCode();
    return QLocale(country.isEmpty() ? language : language + u'_' + country);
}

// --- Strings --------------------------------------------------------------------------

QString Strings::repeat(int count) { return count < 1 ? QString() : QString(count, u'0'); }

QString Strings::trimRight(const QString& text, const QString& tail)
{
    // An empty tail returns the text unchanged, which also keeps the loop below from running
    // forever.
    if (text.isEmpty() || tail.isEmpty() || text.size() < tail.size())
        return text;
    QString out = text;
    // Every repeat of the tail is removed, not only one: "1.500" with tail "0" gives "1.5", and
    // "100" gives "1".
    while (out.endsWith(tail))
        out.chop(tail.size());
    return out;
}

QString Strings::formatDoubleToString(double value, std::optional<int> decimalDigits, const QString& suffix,
                                      bool suffixVisible)
{
    // The sign is cleaned after rounding, so -0.004 with 2 decimals is written "0.00"; a visible
    // suffix is joined by one space.
    QString text = cleanNegativeZero(writeFixed(value, decimalDigits.value_or(Culture::decimalDigits)));
    if (suffixVisible && !suffix.isEmpty())
        text += u' ' + suffix;
    return text;
}

QString Strings::formatRateToString(double value)
{
    // Uses Culture::decimalDigits: 7.5 with the default of 2 gives "7.50 %".
    return writeFixed(value, Culture::decimalDigits) + QStringLiteral(" %");
}

bool Strings::isNumeric(const QString& text)
{
    // An empty text is not numeric; a sign, a point or a non-ASCII digit also makes it false.
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!isAsciiDigit(c))
            return false;
    return true;
}

QString Strings::replaceAccent(const QString& text)
{
    static const struct {
        const char16_t* accented;
        const char16_t* plain;
    } table[] = {
        {u"ÀÁÂÃÄÅ", u"AAAAAA"}, {u"àáâãäå", u"aaaaaa"}, {u"ÒÓÔÕÖØ", u"OOOOOO"}, {u"òóôõöø", u"oooooo"},
        {u"ÈÉÊË", u"EEEE"},     {u"èéêë", u"eeee"},     {u"ÌÍÎÏ", u"IIII"},     {u"ìíîï", u"iiii"},
        {u"ÙÚÛÜ", u"UUUU"},     {u"ùúûü", u"uuuu"},     {u"ÿ", u"y"},           {u"Ñ", u"N"},
        {u"ñ", u"n"},           {u"Ç", u"C"},           {u"ç", u"c"},
    };
    QString out = text;
    // Each accented character maps to the character at the same index in its row's plain string,
    // so both strings of a row must keep the same length; the inner loop stops at the accented
    // string's terminating zero.
    for (const auto& row : table)
        for (size_t i = 0; row.accented[i] != 0; ++i)
            out.replace(QChar(row.accented[i]), QChar(row.plain[i]));
    return out;
}

QString Strings::toFirstCharUpper(const QString& text)
{
    // A one-character text is returned as it is, so "a" stays lower case; otherwise only the first
    // UTF-16 unit is upper-cased.
    if (text.size() < 2)
        return text;
    return text.left(1).toUpper() + text.mid(1);
}

namespace {
// The length in UTF-16 units of the character at i: an emoji or any other character
// beyond the basic plane is a surrogate pair and is never cut in two.
qsizetype characterLength(const QString& text, qsizetype i)
{
    // Only a high surrogate followed by a low one counts as a pair; a lone surrogate is one unit.
    return i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

QString characterAt(const QString& text, qsizetype i) { return text.mid(i, characterLength(text, i)); }
} // namespace

QString Strings::getFirstChar(const QString& input)
{
    QString text = input;
    // A text that starts with two digits is cut to them: "12 rue" gives "12" as its initials.
    if (text.size() >= 2 && isNumeric(text.left(2)))
        text = text.left(2);
    // The parts are removed anywhere in the text, not only at word starts; " - " goes before "-"
    // so that the spaces around a spaced dash go with it, and "l'Orange" becomes "Orange".
    for (const char* part : {" - ", "-", "m'", "s'", "d'", "l'"})
        text.remove(QLatin1String(part));
    if (text.isEmpty())
        return QString();
    const qsizetype first = characterLength(text, 0);
    QString initials = text.left(first);
    const QStringList words = text.split(u' ');
    // With a second word the initials are the first characters of the first two words ("Marie
    // Claire" gives "MC"); otherwise they are the first two characters ("Orange" gives "OR"). An
    // empty second word, from a double space, falls back to the second character.
    if (words.size() >= 2 && !words[1].isEmpty())
        initials += characterAt(words[1], 0);
    else if (text.size() > first)
        initials += characterAt(text, first);
    // Accents are replaced before upper-casing, so "émile" gives "ém", then "em", then "EM".
    return replaceAccent(initials).toUpper();
}

// --- Numeric --------------------------------------------------------------------------

bool Numeric::asFrac(double value)
{
    // Infinity and NaN have no fractional part to speak of.
    return std::isfinite(value) && value - std::trunc(value) != 0;
}

int64_t Numeric::digitExtract(double value, int digits)
{
    // Whole numbers and non-finite values have no fraction digits and give 0.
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
    // A value with one decimal or fewer comes back unchanged.
    if (dot == std::string::npos || s.size() - dot - 1 <= 1)
        return value;
    // The integer part is taken from the text, so that -0.25 keeps its sign (-0.2).
    const std::string cut = s.substr(0, dot + 2);
    return Validator::doubleFromString(QString::fromLatin1(cut.data(), qsizetype(cut.size())), value);
}

QString Numeric::getDecimalSeparator() { return QStringLiteral("."); }

QString Numeric::formatToString(double value)
{
    // Below 1000, or outside reducible's range, the label is the whole number with no decimals.
    QString text = writeFixed(value, 0);
    if (reducible(value)) {
        // The value is cut to a whole number, divided, and then cut to one decimal: 1550 gives
        // 1.55, then "1.5K"; 20000 gives "20.0K"; 1234567 gives "1.2M".
        const double whole = double(truncToInt64(value));
        if (std::fabs(value) >= 1000000)
            text = writeFixed(formatDoubleDigits(whole / 1000000), 1) + u'M';
        else
            text = writeFixed(formatDoubleDigits(whole / 1000), 1) + u'K';
    }
    // The sign is cleaned while the point is still '.', because cleanNegativeZero only knows point
    // texts: -0.3 is written "-0" and becomes "0". Only then does '.' become ','.
    text = cleanNegativeZero(text).replace(u'.', u',');
    return Strings::trimRight(Strings::trimRight(text, QStringLiteral(".")), QStringLiteral(","));
}

int64_t Numeric::roundUpToInt(double value)
{
    // The cut is toward zero and then one is added for any fraction, so -2.5 gives -2 + 1 = -1.
    const int64_t whole = truncToInt64(value);
    // At the ends of the range there is no room (and no fraction) to add one.
    return asFrac(value) ? whole + 1 : whole;
}

// --- Currency, Rate -------------------------------------------------------------------

QString Currency::formatToString(double value, bool symbolVisible, const std::optional<QString>& currencySymbol,
                                 std::optional<int> decimal, bool reduce)
{
    QString text = writeFixed(value, decimal.value_or(Culture::decimalDigits));
    // In the short form the decimal argument no longer applies: 1500 gives 1.5 and then "1.5K",
    // while 2000 gives 2.0, whose digitExtract is 0, and then "2K"; 2950000 is cut to 2.9 and
    // gives "2.9M".
    if (reduce && reducible(value)) {
        const double whole = double(truncToInt64(value));
        const bool millions = std::fabs(value) >= 1000000;
        const double v = Numeric::formatDoubleDigits(whole / (millions ? 1000000 : 1000));
        const QChar unit = millions ? u'M' : u'K';
        text = writeFixed(v, Numeric::digitExtract(v, 1) != 0 ? 1 : 0) + unit;
    }
    // The sign is cleaned on the bare number, before the symbol is added.
    text = cleanNegativeZero(text);
    if (symbolVisible)
        text += u' ' + currencySymbol.value_or(Culture::currencySymbol);
    return text;
}

QString Rate::formatToString(double value) { return writeFixed(value, 2); }

// --- Validator ------------------------------------------------------------------------

double Validator::doubleFromString(const QString& text, double defaultvalue)
{
    // The grammar is checked by hand before std::from_chars reads the text, since from_chars also
    // takes "inf" and "nan" and stops early on trailing text; it also refuses a leading '+', so
    // reading starts after the sign and the sign is applied at the end.
    const auto ascii = asciiTrimmed(text);
    if (!ascii)
        return defaultvalue;
    const std::string& s = *ascii;
    // [+-]? (digits [. digits*] | . digits) ([eE] [+-]? digits)?
    size_t i = 0;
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
    // There must be a digit on at least one side of the point: ".", "-" and "e5" give the default,
    // while "5." and ".5" read.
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
        // An exponent mark needs digits, so "1e" and "1e+" give the default.
        if (expDigits == 0)
            return defaultvalue;
    }
    // Anything left over, as in "1.5x" or "1 2", rejects the whole text.
    if (i != s.size())
        return defaultvalue;

    double result = 0;
    const char* first = s.data() + mantissaStart;
    const auto res = std::from_chars(first, s.data() + s.size(), result, std::chars_format::general);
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
        // position is the power of ten of the first significant digit plus one: "123.4" gives 3,
        // and "0.005" gives 1 - 4 + 1 = -2.
        long long position = firstSig == std::string::npos ? 0
            : (long long)firstSig < intLen ? intLen - (long long)firstSig
                                            : intLen - (long long)firstSig + 1;
        // A positive sum means a magnitude of 1 or more, so the range error was an overflow and
        // gives the default; "1e-400" gives 1 - 400 and reads as zero with the text's sign.
        if (position + exponent > 0)
            return defaultvalue;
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
    // "0x" counts only when something follows it: "0x" alone stays decimal and then fails on the
    // 'x'.
    if (s.size() - i > 2 && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Nothing left after the prefix, or a second sign as in "--5" or "0x-1", gives the default.
    if (i >= s.size() || s[i] == '+' || s[i] == '-')
        return defaultvalue;
    // The magnitude is read unsigned so that the lowest int64 fits: its magnitude is one more than
    // the largest int64.
    uint64_t magnitude = 0;
    const auto res = std::from_chars(s.data() + i, s.data() + s.size(), magnitude, base);
    if (res.ec != std::errc() || res.ptr != s.data() + s.size())
        return defaultvalue;
    constexpr uint64_t kMax = uint64_t(std::numeric_limits<int64_t>::max());
    if (negative) {
        if (magnitude > kMax + 1)
            return defaultvalue;
        // "-9223372036854775808" gives the minimum, while "-9223372036854775809" is over kMax + 1
        // and gives the default.
        return magnitude == kMax + 1 ? std::numeric_limits<int64_t>::min() : -int64_t(magnitude);
    }
    if (magnitude > kMax)
        return defaultvalue;
    return int64_t(magnitude);
}

bool Validator::boolFromString(const QString& value)
{
    // The text is upper-cased but not trimmed, so "oui" is true and " true" is false.
    const QString upper = value.toUpper();
    return upperTrueWords().contains(upper) || upper == u"1";
}

bool Validator::boolFromString(const Value& value)
{
    // Only a text can be turned to upper case.
    const QString* text = value.ifText();
    // A value that is not a text, such as integer 1 or a bool, is false here, unlike in
    // DataUtils::checkBool.
    return text && boolFromString(*text);
}

bool Validator::boolFromString(const Value* value) { return value && boolFromString(*value); }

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
    // An absent value, a value of another kind or a text that does not parse gives the current
    // time.
    return LocalDateTime::now();
}

bool DataUtils::checkBool(const Value* value)
{
    if (!value)
        return false;
    if (const bool* b = value->ifBool())
        return *b;
    // Only the integer 1 is true; 2 and -1 are false.
    if (const int64_t* i = value->ifInt())
        return *i == 1;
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
    return 0.0;
}

int64_t DataUtils::checkInt(const Value* value, int64_t fallback)
{
    if (value)
        if (const int64_t* i = value->ifInt())
            return *i;
    return fallback;
}

QString DataUtils::checkString(const Value* value)
{
    if (value)
        if (const QString* text = value->ifText())
            return *text;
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

// --- Guid -----------------------------------------------------------------------------

QString Guid::get()
{
    uuid_t id;
    // uuid_unparse_lower writes 36 characters and a terminating zero, hence the 37-byte buffer;
    // only the 36 characters are copied.
    uuid_generate_time(id);
    char text[37];
    uuid_unparse_lower(id, text);
    return QString::fromLatin1(text, 36);
}

} // namespace varnhold
