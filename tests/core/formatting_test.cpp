/*
 * Tests the text helpers: number, amount, rate and axis-label formatting, small string utilities,
 * parsing text into doubles, integers and booleans, typed reads from a ColumnMap row, universal
 * and locale date texts, locale codes and time-based identifiers. Tests that read locale settings
 * run under FormatFixture. Before each test it pins the currency symbol, the decimal digit count
 * and a locale-name provider, and afterwards it restores them, so results do not depend on the
 * machine. Most checks are tables of input and expected output run in a loop, and each failure is
 * tagged with its input so every case reports on its own.
 */
#include "core/columnmap.h"
#include "core/culture.h"
#include "core/stringutils.h"
#include "core/numberformat.h"
#include "core/dateformat.h"
#include "core/validator.h"
#include "core/value.h"
#include "core/datautils.h"
#include "core/guid.h"

#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <thread>
#include <vector>

using namespace varnhold;

namespace {

// Every test here pins the locale values it reads, whatever the machine runs in.
class FormatFixture : public ::testing::Test {
protected:
    // Later expectations are French texts, such as the comma in axis labels and "5 mars 2024", so
    // the locale name is fixed here and not read from the platform.
    void SetUp() override
    {
        Culture::currencySymbol = QString(QChar(0x20AC));
        Culture::decimalDigits = 2;
        setLocaleName(QStringLiteral("fr_FR"));
    }
    // An empty provider puts back the default one, which reads the platform (see
    // DefaultProviderReadsThePlatform). The static culture fields are reset too, because they
    // outlive the test and the next test, fixture or not, would see them.
    void TearDown() override
    {
        Culture::setLocaleNameProvider({});
        Culture::currencySymbol = QString(QChar(0x20AC));
        Culture::decimalDigits = 2;
    }
    // The lambda captures the name by value, so it stays valid after the argument is gone. Every
    // later Culture call that asks for the locale name gets this text until the provider is
    // replaced.
    static void setLocaleName(const QString& name)
    {
        Culture::setLocaleNameProvider([name] { return name; });
    }
};

// One table row: a label for the failure message, a deferred call, and the text it must return.
// The call is deferred so it runs inside the test body, after SetUp has pinned the culture.
struct TextCase {
    const char* what;
    std::function<QString()> call;
    QString expected;
};

// Uses EXPECT rather than ASSERT, so a failing case does not stop the rest and each failure names
// its case through the label.
void expectAll(const std::vector<TextCase>& cases)
{
    for (const auto& c : cases)
        EXPECT_EQ(c.call(), c.expected) << c.what;
}

// The same character SetUp stores as the currency symbol, so amounts written with the symbol end
// in this text.
const QString kEuro = QString(QChar(0x20AC));

} // namespace

using FormatTable = FormatFixture;

TEST_F(FormatTable, NumberAmountAndRateTexts)
{
    // The lambdas that use this local must capture it, hence the [=] on the two NaN rows.
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    // The rows pin these rules. formatDoubleToString defaults to Culture::decimalDigits, does not
    // group thousands and rounds ties away from zero, but 2.675 gives 2.67 because its stored
    // double lies just below the tie. A rounded-away negative loses its minus at 2 and 3 decimals
    // but keeps it at 4 decimals and in rate texts. Reduced amounts switch to K at 1000 and to M
    // at 1000000 and cut to one decimal, so 999999.99 gives 999.9K. A trailing .0 is dropped
    // (1050000 gives 1M), and the decimals argument is ignored. Axis labels keep ",0" and write
    // values beyond the int64 range in full.
    expectAll({
        {"1234.5", [] { return Strings::formatDoubleToString(1234.5); }, "1234.50"},
        {"-0.004 loses the sign", [] { return Strings::formatDoubleToString(-0.004); }, "0.00"},
        {"-0.0004, 3 decimals", [] { return Strings::formatDoubleToString(-0.0004, 3); }, "0.000"},
        {"-0.00004, 4 decimals keeps the sign", [] { return Strings::formatDoubleToString(-0.00004, 4); }, "-0.0000"},
        {"3.14159, 0 decimals", [] { return Strings::formatDoubleToString(3.14159, 0); }, "3"},
        {"suffix shown", [] { return Strings::formatDoubleToString(8, 2, "%", true); }, "8.00 %"},
        {"suffix hidden", [] { return Strings::formatDoubleToString(8, std::nullopt, "%", false); }, "8.00"},
        {"empty suffix", [] { return Strings::formatDoubleToString(8, 1, "", true); }, "8.0"},
        {"no grouping", [] { return Strings::formatDoubleToString(1234567.891); }, "1234567.89"},
        {"tie 0.125 rounds away from zero", [] { return Strings::formatDoubleToString(0.125); }, "0.13"},
        {"tie -0.125", [] { return Strings::formatDoubleToString(-0.125); }, "-0.13"},
        {"tie 2.5, 0 decimals", [] { return Strings::formatDoubleToString(2.5, 0); }, "3"},
        {"2.675 is below the half as a double", [] { return Strings::formatDoubleToString(2.675); }, "2.67"},
        {"NaN", [=] { return Strings::formatDoubleToString(kNaN); }, "NaN"},
        {"rate 7.5", [] { return Strings::formatRateToString(7.5); }, "7.50 %"},
        {"rate keeps -0", [] { return Strings::formatRateToString(-0.001); }, "-0.00 %"},
        {"Rate 7.5", [] { return Rate::formatToString(7.5); }, "7.50"},
        {"Rate keeps -0", [] { return Rate::formatToString(-0.001); }, "-0.00"},
        {"amount", [] { return Currency::formatToString(1234.5, false); }, "1234.50"},
        {"amount with symbol", [] { return Currency::formatToString(1234.5, true); }, "1234.50 " + kEuro},
        {"0 decimals", [] { return Currency::formatToString(1234.4, true, std::nullopt, 0); }, "1234 " + kEuro},
        {"given symbol", [] { return Currency::formatToString(5, true, QStringLiteral("$"), 1); }, "5.0 $"},
        {"999.99 not reduced", [] { return Currency::formatToString(999.99, false, {}, {}, true); }, "999.99"},
        {"1234.5 reduced", [] { return Currency::formatToString(1234.5, false, {}, {}, true); }, "1.2K"},
        {"25000 reduced", [] { return Currency::formatToString(25000, false, {}, {}, true); }, "25K"},
        {"1000 reduced", [] { return Currency::formatToString(1000, false, {}, {}, true); }, "1K"},
        {"999999.99 stays in K", [] { return Currency::formatToString(999999.99, false, {}, {}, true); }, "999.9K"},
        {"1000000 reduced to M", [] { return Currency::formatToString(1000000, false, {}, {}, true); }, "1M"},
        {"-1000000 reduced to M", [] { return Currency::formatToString(-1000000, false, {}, {}, true); }, "-1M"},
        {"1050000 reduced", [] { return Currency::formatToString(1050000, false, {}, {}, true); }, "1M"},
        {"2999999 reduced", [] { return Currency::formatToString(2999999, true, {}, {}, true); }, "2.9M " + kEuro},
        {"-1234.5 reduced", [] { return Currency::formatToString(-1234.5, false, {}, {}, true); }, "-1.2K"},
        {"reduced ignores decimals", [] { return Currency::formatToString(1500, false, {}, 4, true); }, "1.5K"},
        {"-0.001 amount", [] { return Currency::formatToString(-0.001, false); }, "0.00"},
        {"infinite not reduced", [] { return Currency::formatToString(INFINITY, false, {}, {}, true); }, "\u221E"},
        {"NaN not reduced", [=] { return Currency::formatToString(kNaN, false, {}, {}, true); }, "NaN"},
        {"axis 950", [] { return Numeric::formatToString(950); }, "950"},
        {"axis 1500", [] { return Numeric::formatToString(1500); }, "1,5K"},
        {"axis 2000", [] { return Numeric::formatToString(2000); }, "2,0K"},
        {"axis 20000", [] { return Numeric::formatToString(20000); }, "20,0K"},
        {"axis 88117.25", [] { return Numeric::formatToString(88117.25359449627); }, "88,1K"},
        {"axis 999999 stays in K", [] { return Numeric::formatToString(999999); }, "999,9K"},
        {"axis 1000000 in M", [] { return Numeric::formatToString(1000000); }, "1,0M"},
        {"axis 1250000", [] { return Numeric::formatToString(1250000); }, "1,2M"},
        {"axis -0.3", [] { return Numeric::formatToString(-0.3); }, "0"},
        {"axis -2500", [] { return Numeric::formatToString(-2500); }, "-2,5K"},
        {"axis 999.6 rounds", [] { return Numeric::formatToString(999.6); }, "1000"},
        {"axis beyond the integer range not reduced", [] { return Numeric::formatToString(1e19); }, "10000000000000000000"},
    });
}

TEST_F(FormatTable, DecimalDigitsComeFromCulture)
{
    // Zero digits reach the three helpers that read the culture: 1234.5 ties away to 1235 and -0.4
    // shows no minus. Rate::formatToString keeps two decimals, so it does not read this field.
    Culture::decimalDigits = 0;
    EXPECT_EQ(Strings::formatDoubleToString(1234.5), "1235");
    EXPECT_EQ(Currency::formatToString(-0.4, false), "0");
    EXPECT_EQ(Strings::formatRateToString(7.5), "8 %");
    EXPECT_EQ(Rate::formatToString(7.5), "7.50");
    // The symbol is read at each call, so a change shows at once. The fixture puts the euro back
    // afterwards.
    Culture::currencySymbol = QStringLiteral("$");
    EXPECT_EQ(Currency::formatToString(3, true), "3 $");
}

TEST(FormatStrings, SmallTextHelpers)
{
    // repeat(n) gives n zeros. A zero or negative count gives empty text rather than failing.
    EXPECT_EQ(Strings::repeat(3), "000");
    EXPECT_EQ(Strings::repeat(0), "");
    EXPECT_EQ(Strings::repeat(-2), "");

    // The suffix is removed again and again while the text ends with it: "1,50,0,0" loses ",0"
    // twice. A text shorter than the suffix is left as is, and an empty suffix returns the input.
    EXPECT_EQ(Strings::trimRight("1,50,0,0", ",0"), "1,50");
    EXPECT_EQ(Strings::trimRight("abab", "ab"), "");
    EXPECT_EQ(Strings::trimRight("a", "ab"), "a");
    EXPECT_EQ(Strings::trimRight("abc", ""), "abc");

    // isNumeric accepts only a non-empty run of ASCII digits. A sign, point, space or digit from
    // another script makes it false.
    for (const char* yes : {"0", "0123456789"})
        EXPECT_TRUE(Strings::isNumeric(yes)) << yes;
    for (const char16_t* no : {u"", u"12a", u"-1", u"1.5", u" 1", u"\u0663"}) // Arabic-Indic three
        EXPECT_FALSE(Strings::isNumeric(QString::fromUtf16(no))) << QString::fromUtf16(no).toStdString();

    // Accents are removed letter by letter and case is kept, so "Ç" becomes "C" and "ÿ" becomes
    // "y".
    EXPECT_EQ(Strings::replaceAccent(u"ÀÉÎÕÜÿÑçØå àéïôùÇñ"_qs), "AEIOUyNcOa aeiouCn");
    // The first letter is upper-cased even when accented. A one-character text comes back
    // unchanged, as "é" shows, and empty text stays empty.
    EXPECT_EQ(Strings::toFirstCharUpper(u"années"_qs), u"Années"_qs);
    EXPECT_EQ(Strings::toFirstCharUpper(u"é"_qs), u"é"_qs);
    EXPECT_EQ(Strings::toFirstCharUpper(""), "");
}

TEST(FormatStrings, Initials)
{
    // getFirstChar gives two upper-case initials with accents removed, one from each of the first
    // two words ("Plan épargne" gives PE). A single word gives its first two letters ("épargne"
    // gives EP). An elided "l'" is skipped, and digits are kept. Both "Jean - Paul" and
    // "Jean-Paul" give JE. Texts with no letters ("-", "d'") give nothing. A character beyond the
    // basic plane counts as one initial.
    const struct {
        const char16_t* text;
        const char16_t* initials;
    } cases[] = {
        {u"Plan épargne", u"PE"}, {u"épargne", u"EP"}, {u"l'avenir", u"AV"},  {u"12 mois", u"12"},
        {u"A", u"A"},             {u"", u""},          {u"Jean - Paul", u"JE"}, {u"Jean-Paul", u"JE"},
        {u"-", u""},              {u"d'", u""},        {u"1x", u"1X"},        {u"Rêve  doré", u"RE"},
        // Characters beyond the basic plane are surrogate pairs: never cut in two.
        {u"Vacances \U0001F3D6plage", u"V\U0001F3D6"}, {u"\U0001F3E0 maison", u"\U0001F3E0M"},
        {u"\U0001F3E0", u"\U0001F3E0"},                 {u"\U0001F3E0\U0001F697", u"\U0001F3E0\U0001F697"},
        {u"a\U0001F697", u"A\U0001F697"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Strings::getFirstChar(QString::fromUtf16(c.text)), QString::fromUtf16(c.initials))
            << QString::fromUtf16(c.text).toStdString();
}

TEST(FormatNumeric, FractionalDigitsAndCuts)
{
    // asFrac is true only for a finite value with a fractional part, so infinity and NaN give
    // false.
    EXPECT_FALSE(Numeric::asFrac(7.0));
    EXPECT_TRUE(Numeric::asFrac(-0.5));
    EXPECT_FALSE(Numeric::asFrac(INFINITY));
    EXPECT_FALSE(Numeric::asFrac(NAN));

    // With digits 0, digitExtract returns the whole fractional part as an integer: 3.14159 gives
    // 14159 and 1.05 gives 5. With n digits it keeps only the first n: 3.14159 with 2 gives 14,
    // and 1.05 with 1 gives 0. The sign is dropped (-1.5 gives 5), and NaN gives 0.
    const struct {
        double value;
        int digits;
        int64_t expected;
    } extracts[] = {
        {7.0, 0, 0},   {3.14159, 0, 14159}, {3.14159, 2, 14}, {1.05, 1, 0}, {1.05, 0, 5},
        {-1.5, 0, 5},  {1.9, 0, 9},         {1e-7, 0, 1},     {0.1, 5, 1},  {NAN, 0, 0},
    };
    for (const auto& c : extracts)
        EXPECT_EQ(Numeric::digitExtract(c.value, c.digits), c.expected) << c.value << " digits " << c.digits;

    // formatDoubleDigits cuts toward zero to one decimal: 2.999999 gives 2.9 and -1.25 gives -1.2.
    // -0.05 becomes -0.0, while 1e-7 becomes +0.0.
    const struct {
        double value;
        double expected;
    } cuts[] = {
        {1.9, 1.9},   {1.25, 1.2},   {1.05, 1.0},   {2.999999, 2.9}, {7.0, 7.0},
        {-1.25, -1.2}, {-0.25, -0.2}, {-0.05, -0.0}, {1e-7, 0.0},
    };
    for (const auto& c : cuts) {
        const double got = Numeric::formatDoubleDigits(c.value);
        EXPECT_EQ(got, c.expected) << c.value;
        // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign bit is compared on its own.
        EXPECT_EQ(std::signbit(got), std::signbit(c.expected)) << c.value;
    }

    EXPECT_EQ(Numeric::getDecimalSeparator(), ".");

    // roundUpToInt moves 2.1 up to 3 and keeps 2.0. For -2.5 it gives -1, NaN gives 0, and values
    // past the int64 range stop at its limits instead of overflowing.
    EXPECT_EQ(Numeric::roundUpToInt(2.1), 3);
    EXPECT_EQ(Numeric::roundUpToInt(2.0), 2);
    EXPECT_EQ(Numeric::roundUpToInt(-2.5), -1);
    EXPECT_EQ(Numeric::roundUpToInt(NAN), 0);
    EXPECT_EQ(Numeric::roundUpToInt(INFINITY), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(Numeric::roundUpToInt(-1e300), std::numeric_limits<int64_t>::min());
}

TEST(FormatValidator, DoubleFromString)
{
    // Accepted: an optional sign, digits with an optional point on either side, an optional
    // exponent, and surrounding spaces. An underflow to zero is accepted (1e-400 gives 0).
    // Rejected: a comma, infinity and NaN words, hex floats, trailing or leading garbage, an inner
    // space, an overflow such as 1e400, and non-ASCII digits. A rejected text yields the second
    // argument.
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"12.5", 12.5},   {"  -3.25e2 ", -325}, {"+4", 4},       {".5", 0.5},      {"5.", 5},
        {"1E3", 1000},    {"1e-400", 0},        {"0", 0},        {"12,5", -1},     {"", -1},
        {"   ", -1},      {"inf", -1},          {"-Infinity", -1}, {"NaN", -1},    {"nan", -1},
        {"0x1p3", -1},    {"abc12", -1},        {"12abc", -1},   {"1e", -1},       {"e5", -1},
        {".", -1},        {"+-1", -1},          {"1 2", -1},     {"1e400", -1},    {"\u0661", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Validator::doubleFromString(QString::fromUtf8(c.text), -1), c.expected) << c.text;
    // Without a fallback argument, a rejected text gives 0.
    EXPECT_EQ(Validator::doubleFromString("12,5"), 0.0);
    // The smallest subnormal parses to itself rather than being flushed to zero.
    EXPECT_EQ(Validator::doubleFromString("5e-324"), 5e-324);
    // "-0" keeps its sign, which EXPECT_EQ alone could not show.
    EXPECT_TRUE(std::signbit(Validator::doubleFromString("-0")));
}

TEST(FormatValidator, IntFromString)
{
    // Decimal text with a sign and surrounding spaces is read, and so is hex with a 0x or 0X
    // prefix after the sign. A leading zero stays decimal ("007" gives 7). The full int64 range is
    // accepted, while one past the maximum, a fraction, an exponent, a bare prefix, a doubled sign
    // or an inner space gives the fallback.
    const struct {
        const char* text;
        int64_t expected;
    } cases[] = {
        {"42", 42},
        {" -17 ", -17},
        {"+8", 8},
        {"0x1F", 31},
        {"-0xff", -255},
        {"0X10", 16},
        {"007", 7},
        {"9223372036854775807", std::numeric_limits<int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
        {"9223372036854775808", -1},
        {"4.2", -1},
        {"", -1},
        {"0x", -1},
        {"0x-1", -1},
        {"1e3", -1},
        {"12a", -1},
        {"a12", -1},
        {"--1", -1},
        {"1 000", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Validator::intFromString(c.text, -1), c.expected) << c.text;
    // The default fallback is 0.
    EXPECT_EQ(Validator::intFromString("4.2"), 0);
}

TEST(FormatValidator, BoolAndStringChecks)
{
    // Matching ignores case ("TRUE", "Vrai", "VRAI") but not spaces, and only the French and
    // English words plus "1" count. "yes" is false.
    for (const char* yes : {"oui", "1", "TRUE", "true", "Vrai"})
        EXPECT_TRUE(Validator::boolFromString(QString::fromLatin1(yes))) << yes;
    for (const char* no : {"yes", "0", "", " oui", "non"})
        EXPECT_FALSE(Validator::boolFromString(QString::fromLatin1(no))) << no;
    EXPECT_TRUE(Validator::boolFromString("VRAI"));
    // The Value overload reads only string values. An integer 1 or a bool true held in a Value
    // gives false, as do an empty Value and a null pointer.
    EXPECT_TRUE(Validator::boolFromString(Value(QStringLiteral("oui"))));
    EXPECT_FALSE(Validator::boolFromString(Value(int64_t(1))));
    EXPECT_FALSE(Validator::boolFromString(Value(true)));
    EXPECT_FALSE(Validator::boolFromString(Value()));
    EXPECT_FALSE(Validator::boolFromString(static_cast<const Value*>(nullptr)));

    EXPECT_EQ(Validator::stringCheck(QStringLiteral("x")), "x");
    // An absent string becomes empty text.
    EXPECT_EQ(Validator::stringCheck(std::nullopt), "");
}

TEST(FormatDataUtils, ChecksTheExactKind)
{
    // The last two fields are milliseconds and microseconds, as the universal-text cases show:
    // here 45 ms and 6 µs.
    const LocalDateTime date{2024, 3, 5, 9, 7, 2, 45, 6};
    const ColumnMap row{
        {"Date", date},
        {"DateText", QStringLiteral("2024-03-05 09:07:02")},
        {"DateTextT", QStringLiteral("2024-03-05T09:07")},
        {"BadDate", QStringLiteral("yesterday")},
        {"Null", Value()},
        {"True", true},
        {"One", int64_t(1)},
        {"Two", int64_t(2)},
        {"Amount", 1234.5},
        {"IntAmount", int64_t(3000)},
        {"TextOui", QStringLiteral("oui")},
        {"TextOne", QStringLiteral("1")},
        {"Text", QStringLiteral("hello")},
    };

    // A stored date comes back whole. Text in the "yyyy-MM-dd HH:mm:ss" form, or with "T" and no
    // seconds, is parsed.
    EXPECT_EQ(DataUtils::checkDate(row, "Date"), date);
    EXPECT_EQ(DataUtils::checkDate(row, "DateText"), (LocalDateTime{2024, 3, 5, 9, 7, 2}));
    EXPECT_EQ(DataUtils::checkDate(row, "DateTextT"), (LocalDateTime{2024, 3, 5, 9, 7}));
    // Unreadable text, a null value, a missing key and an integer all give the current time. It
    // cannot be compared exactly, so it is bracketed between two now() calls.
    for (const char* key : {"BadDate", "Null", "Missing", "One"}) {
        const LocalDateTime before = LocalDateTime::now();
        const LocalDateTime got = DataUtils::checkDate(row, key);
        EXPECT_LE(before, got) << key;
        EXPECT_LE(got, LocalDateTime::now()) << key;
    }

    // Each reader accepts only its own kinds. checkBool is true for bool true, integer 1 and text
    // "oui", but false for 2 and for text "1". checkDouble reads doubles and integers, and
    // anything else gives 0. checkInt reads only integers, so a double or a bool gives the
    // fallback -9. checkString reads only text.
    const struct {
        const char* key;
        bool b;
        double d;
        int64_t i;
        const char* s;
    } cases[] = {
        {"True", true, 0, -9, ""},       {"One", true, 1, 1, ""},          {"Two", false, 2, 2, ""},
        {"Amount", false, 1234.5, -9, ""}, {"IntAmount", false, 3000, 3000, ""}, {"TextOui", true, 0, -9, "oui"},
        {"TextOne", false, 0, -9, "1"},  {"Text", false, 0, -9, "hello"},  {"Null", false, 0, -9, ""},
        {"Missing", false, 0, -9, ""},   {"Date", false, 0, -9, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DataUtils::checkBool(row, c.key), c.b) << c.key;
        EXPECT_EQ(DataUtils::checkDouble(row, c.key), c.d) << c.key;
        EXPECT_EQ(DataUtils::checkInt(row, c.key, -9), c.i) << c.key;
        EXPECT_EQ(DataUtils::checkString(row, c.key), QString::fromLatin1(c.s)) << c.key;
    }
    // The pointer overload gives false for null. The Value overload of checkInt reads the integer
    // held directly.
    EXPECT_FALSE(DataUtils::checkBool(static_cast<const Value*>(nullptr)));
    EXPECT_EQ(DataUtils::checkInt(Value(int64_t(7)), 0), 7);
}

TEST(FormatDate, UniversalTextBothWays)
{
    // The earliest date is 1856-01-01. Microseconds are not written, milliseconds get three
    // digits, and the year is zero-padded to four.
    EXPECT_EQ(Date::minValue(), (LocalDateTime{1856, 1, 1}));
    EXPECT_EQ(Date::toUniversalString({2024, 3, 5, 9, 7, 2, 45, 999}), "2024-03-05 09:07:02.045");
    EXPECT_EQ(Date::toUniversalString({33, 12, 31, 23, 59, 59, 0, 0}), "0033-12-31 23:59:59.000");

    // Fraction digits fill milliseconds, then microseconds, padded on the right: ".5" gives 500 ms
    // and ".0451" gives 45 ms 100 µs. Digits past six are dropped. Fields out of range roll
    // forward: 2024-02-30 is 1 March, and 25:00 adds a day, giving 2 March 01:00. Fewer than three
    // date pieces, or a number too large to read, gives minValue.
    const struct {
        const char* text;
        LocalDateTime expected;
    } cases[] = {
        {"2024-03-05 09:07:02.045", {2024, 3, 5, 9, 7, 2, 45, 0}},
        {"2024-03-05 09:07:02.045123", {2024, 3, 5, 9, 7, 2, 45, 123}},
        {"2024-03-05 09:07:02.5", {2024, 3, 5, 9, 7, 2, 500, 0}},
        {"2024-03-05 09:07:02.0451", {2024, 3, 5, 9, 7, 2, 45, 100}},
        {"2024-03-05 09:07:02.12345678", {2024, 3, 5, 9, 7, 2, 123, 456}},
        {"2024-03-05 09:07:02", {2024, 3, 5, 9, 7, 2}},
        {"2024-03-05 09:07", {2024, 3, 5, 9, 7}},
        {"2024-03-05 09", {2024, 3, 5, 9}},
        {"2024-03-05", {2024, 3, 5}},
        {"2024-13-01", {2025, 1, 1}},
        {"2024-02-30 25:00", {2024, 3, 2, 1}},
        {"2024-03-xx", {2024, 2, 29}}, // a piece that does not read is 0: day 0 of March
        {"2024-03", Date::minValue()},
        {"2024", Date::minValue()},
        {"", Date::minValue()},
        {"99999999999-01-01", Date::minValue()},
        {"2024-01-01 9999999999999999:00", Date::minValue()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Date::fromUniversalString(c.text), c.expected) << c.text;
    // The round trip is exact only because microseconds are 0, since toUniversalString does not
    // write them.
    const LocalDateTime t{2023, 10, 29, 2, 30, 0, 7, 0};
    EXPECT_EQ(Date::fromUniversalString(Date::toUniversalString(t)), t);
}

TEST(FormatDate, MonthNames)
{
    // Names are French with a capital. Months outside 1 to 12 give empty text.
    EXPECT_EQ(Date::getMonthName(1), "Janvier");
    EXPECT_EQ(Date::getMonthName(2), u"Février"_qs);
    EXPECT_EQ(Date::getMonthName(8), u"Août"_qs);
    EXPECT_EQ(Date::getMonthName(12), u"Décembre"_qs);
    EXPECT_EQ(Date::getMonthName(0), "");
    EXPECT_EQ(Date::getMonthName(13), "");
}

using FormatLocalDate = FormatFixture;

TEST_F(FormatLocalDate, MediumDateOfTheLocale)
{
    // A locale with "-" or a code set reads like the plain name. "C", an empty name and an unknown
    // name write the en_US form, and withTime adds a 24-hour "HH:mm".
    const LocalDateTime t{2024, 3, 5, 9, 7, 2, 45, 0};
    const struct {
        const char* locale;
        bool withTime;
        const char16_t* expected;
    } cases[] = {
        {"fr_FR", false, u"5 mars 2024"},
        {"fr-FR", true, u"5 mars 2024 09:07"},
        {"fr_CA.UTF-8", false, u"5 mars 2024"},
        {"en_US", false, u"Mar 5, 2024"},
        {"en_GB", true, u"5 Mar 2024 09:07"},
        {"de_DE", false, u"5. März 2024"},
        {"C.UTF-8", true, u"Mar 5, 2024 09:07"},
        {"", false, u"Mar 5, 2024"},
        {"xx_YY", false, u"Mar 5, 2024"},
    };
    for (const auto& c : cases) {
        setLocaleName(QString::fromLatin1(c.locale));
        EXPECT_EQ(Date::getLocalString(t, c.withTime), QString::fromUtf16(c.expected)) << c.locale;
    }
    setLocaleName("fr_FR");
    // An absent date gives empty text.
    EXPECT_EQ(Date::getLocalString(std::nullopt, true), "");
    EXPECT_EQ(Date::getLocalString(Date::minValue()), u"1 janv. 1856"_qs);
    // A time in the spring-forward gap of Paris is written as it stands.
    EXPECT_EQ(Date::getLocalString(LocalDateTime{2024, 3, 31, 2, 30}, true), u"31 mars 2024 02:30"_qs);
    // Before the Julian-Gregorian switch the fields are still written unchanged.
    EXPECT_EQ(Date::getLocalString(LocalDateTime{1500, 3, 5}), u"5 mars 1500"_qs);
    // Unlike fromUniversalString, an impossible date here is not rolled over: it gives empty text.
    EXPECT_EQ(Date::getLocalString(LocalDateTime{2024, 2, 30}), "");
    // The stored dates count on through year 0, which the toolkit's date type lacks: a row
    // dated so has its date line. The formatter writes the year of the era (year 0 is 1 BC,
    // -5 is 6 BC), and year 0 has its 29 February.
    EXPECT_EQ(Date::getLocalString(LocalDateTime{0, 12, 31, 10, 0}, true), u"31 déc. 1 10:00"_qs);
    EXPECT_EQ(Date::getLocalString(LocalDateTime{-5, 3, 1}), u"1 mars 6"_qs);
    EXPECT_EQ(Date::getLocalString(LocalDateTime{0, 2, 29}), u"29 févr. 1"_qs);
    // Year 1 has no 29 February, so this date gives empty text, as 30 February does.
    EXPECT_EQ(Date::getLocalString(LocalDateTime{1, 2, 29}), "");
}

// The start-up works a locale's formats out on threads of its own; the UI thread then writes
// with them. Several threads asking at once for a locale not written yet get one pattern,
// and the dates read as the locale writes them.
TEST_F(FormatLocalDate, FormatsPreparedOnOtherThreadsWriteTheLocalesDates)
{
    const LocalDateTime t{2024, 3, 5, 9, 7, 2, 45, 0};
    const struct {
        const char* locale;
        const char16_t* expected;
    } cases[] = {
        {"it_IT", u"5 mar 2024 09:07"},
        {"es_ES.UTF-8", u"5 mar 2024 09:07"},
        {"nl_NL", u"5 mrt 2024 09:07"},
    };
    for (const auto& c : cases) {
        // Four threads prepare the same unseen locale at once. They are joined before the provider
        // is set, so the formatting below runs only after every preparation has finished.
        std::vector<std::thread> threads;
        for (int i = 0; i < 4; ++i)
            threads.emplace_back([name = QString::fromLatin1(c.locale)] { Date::prepareFormats(name); });
        for (std::thread& thread : threads)
            thread.join();
        setLocaleName(QString::fromLatin1(c.locale));
        EXPECT_EQ(Date::getLocalString(t, true), QString::fromUtf16(c.expected)) << c.locale;
    }
}

// Names as a hand-written LANG may give them. One that ICU cannot canonicalize (a keyword
// with no value) used to reach ICU's pattern generator as it stood, and crash it; it is now
// written the en_US way. Real names with a code set or modifier write as their language and
// country do, and the Gregorian calendar holds whatever keyword the name carries.
TEST_F(FormatLocalDate, NameWithAModifierOrKeywordWritesAsItsLanguageAndCountry)
{
    // Each odd name must write exactly what its plain equivalent writes for the same moment. The
    // non-empty check stops two empty results from passing as a match.
    const LocalDateTime t{2024, 3, 5, 9, 7, 2, 45, 0};
    const struct {
        const char* name;
        const char* writesAs;
    } cases[] = {
        {"fr_FR@calendar=", "en_US"},
        {"de_DE@euro=", "en_US"},
        {"en_US@foo=", "en_US"},
        {"ja@P_Jcg=", "en_US"},
        {"fr_FR@=", "en_US"},
        {"sr_RS@latin", "sr_RS"},
        {"ca_ES.UTF-8@valencia", "ca_ES"},
        {"fr_FR.UTF-8@euro", "fr_FR"},
        {"de_DE.ISO-8859-15@euro", "de_DE"},
        {"ja_JP@calendar=japanese", "ja_JP"},
        {"th_TH.UTF-8", "th_TH"},
        {"C.UTF-8", "en_US"},
        {"POSIX", "en_US"},
        {"@", "en_US"},
    };
    for (const auto& c : cases) {
        setLocaleName(QString::fromLatin1(c.writesAs));
        const QString expected = Date::getLocalString(t, true);
        setLocaleName(QString::fromLatin1(c.name));
        EXPECT_EQ(Date::getLocalString(t, true), expected) << c.name;
        EXPECT_FALSE(expected.isEmpty()) << c.writesAs;
    }
    // The Japanese calendar keyword still gives a Gregorian date, so the text opens with the year
    // 2024.
    setLocaleName("ja_JP@calendar=japanese");
    EXPECT_TRUE(Date::getLocalString(t).startsWith(u"2024")) << Date::getLocalString(t).toStdString();
}

using FormatCulture = FormatFixture;

TEST_F(FormatCulture, CodesFromTheLocaleName)
{
    // localCode returns the name as given. The language is the part before the first "_", and the
    // country runs up to a ".", "@" or further "_". A name joined with "-" gives the whole name as
    // language and an empty country, yet its QLocale is still French.
    const struct {
        const char* name;
        const char* language;
        const char* country;
        QLocale::Language qtLanguage;
    } cases[] = {
        {"fr_FR", "fr", "FR", QLocale::French},
        {"en_US", "en", "US", QLocale::English},
        {"fr_CA.UTF-8", "fr", "CA", QLocale::French},
        {"fr_FR@euro", "fr", "FR", QLocale::French},
        {"de_DE.ISO-8859-15@euro", "de", "DE", QLocale::German},
        {"fr-FR", "fr-FR", "", QLocale::French},
        {"fr", "fr", "", QLocale::French},
        {"de_DE_x", "de", "DE", QLocale::German},
    };
    for (const auto& c : cases) {
        setLocaleName(QString::fromLatin1(c.name));
        EXPECT_EQ(Culture::localCode(), c.name);
        EXPECT_EQ(Culture::languageCode(), c.language) << c.name;
        EXPECT_EQ(Culture::coutryCode(), c.country) << c.name;
        EXPECT_EQ(Culture::locale().language(), c.qtLanguage) << c.name;
    }
    setLocaleName("fr_CA.UTF-8");
    EXPECT_EQ(Culture::locale().territory(), QLocale::Canada);
}

TEST_F(FormatCulture, DefaultProviderReadsThePlatform)
{
    // Clearing the provider selects the default one. Both reads follow LC_ALL as it changes, so
    // the value is read at each call and not kept from an earlier one.
    Culture::setLocaleNameProvider({});
    const QByteArray saved = qgetenv("LC_ALL");
    qputenv("LC_ALL", "fr_BE.UTF-8");
    EXPECT_EQ(Culture::localCode(), "fr_BE.UTF-8");
    qputenv("LC_ALL", saved);
    EXPECT_EQ(Culture::localCode(), QString::fromLocal8Bit(saved));
}

TEST(FormatGuid, TimeBasedAndUnique)
{
    // A version-1 UUID in lower-case hex: the version digit is 1 and the variant digit is 8 to b.
    static const QRegularExpression v1(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-1[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString id = Guid::get();
        EXPECT_TRUE(v1.match(id).hasMatch()) << id.toStdString();
        seen.insert(id);
    }
    // Every one of the 200 identifiers matched the pattern, and the set keeps only distinct ones,
    // so its size shows none repeated.
    EXPECT_EQ(seen.size(), 200);
}
