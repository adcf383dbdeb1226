/*
 * Checks small shared helpers: shortest round-trip double text, saturating double-to-integer
 * truncation, LocalDateTime field carrying, ISO parsing and its text forms, ColumnMap ordering and
 * its JSON output, JSON escaping, and the error sink that startDetached reports to. Most checks
 * are tables of input and expected output, and each case prints its own text when it fails.
 */
#include "core/async.h"
#include "core/columnmap.h"
#include "core/datautils.h"
#include "core/dateformat.h"
#include "core/jsonwriter.h"
#include "core/localdatetime.h"
#include "core/numbertext.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace varnhold;

// Whole numbers keep ".0" up to 9424001395074568.0; 1e21 and 1e-7 switch to exponent form, and NaN
// and -Infinity are spelled out.
TEST(ShortestDoubleText, Table)
{
    const struct {
        double v;
        const char* text;
    } cases[] = {
        {3000.0, "3000.0"}, {0.1, "0.1"}, {1538.3039999999999, "1538.3039999999999"}, {-0.5, "-0.5"},
        {0.0, "0.0"}, {55117.25359449627, "55117.25359449627"}, {1e21, "1e+21"}, {1e-7, "1e-7"},
        {9424001395074568.0, "9424001395074568.0"}, {NAN, "NaN"}, {-INFINITY, "-Infinity"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shortestDoubleText(c.v), QString::fromLatin1(c.text)) << c.text;
}

// NaN truncates to 0, values out of range clamp to the type's limits, and truncation goes toward
// zero, so -2.9 gives -2. 1e12 is above int's 2147483647, so it clamps.
TEST(TruncToInt, DefinedForEveryDouble)
{
    EXPECT_EQ(truncToInt64(NAN), 0);
    EXPECT_EQ(truncToInt64(INFINITY), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(truncToInt64(-1e300), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(truncToInt64(-2.9), -2);
    EXPECT_EQ(truncToInt(1e12), std::numeric_limits<int>::max());
    EXPECT_EQ(truncToInt(29.99), 29);
}

// Overflowing fields roll into the next larger one. Month 13 of 2024 is January 2025, and 30
// February of leap 2024 is one day past the 29th, so 1 March. One extra microsecond on
// 23:59:59.999 carries all the way to the new year, and month 0 is December of the year before.
TEST(LocalDateTime, CarriesOverflowingFields)
{
    EXPECT_EQ(LocalDateTime::fromFields(2024, 13, 1), (LocalDateTime{2025, 1, 1}));
    EXPECT_EQ(LocalDateTime::fromFields(2024, 2, 30), (LocalDateTime{2024, 3, 1}));
    EXPECT_EQ(LocalDateTime::fromFields(2023, 12, 31, 23, 59, 59, 999, 1000), (LocalDateTime{2024, 1, 1}));
    EXPECT_EQ(LocalDateTime::fromFields(2024, 0, 1), (LocalDateTime{2023, 12, 1}));
}

TEST(LocalDateTime, StandardTextAndIsoReading)
{
    // Fields run year, month, day, hour, minute, second, millisecond, microsecond.
    LocalDateTime t{2024, 3, 5, 7, 8, 9, 12, 0};
    // A zero microsecond is written with three decimals and a non-zero one with six, while
    // toMillisecondString always writes three.
    EXPECT_EQ(t.toStandardString(), "2024-03-05 07:08:09.012");
    t.microsecond = 34;
    EXPECT_EQ(t.toStandardString(), "2024-03-05 07:08:09.012034");
    EXPECT_EQ(t.toMillisecondString(), "2024-03-05 07:08:09.012");
    EXPECT_EQ(LocalDateTime::parseIso("2024-03-05 07:08:09.012034"), t);
    EXPECT_EQ(LocalDateTime::parseIso("2024-03-05T07:08"), (LocalDateTime{2024, 3, 5, 7, 8}));
    // One fraction digit means tenths, so .5 is 500 ms, and a trailing Z is accepted without
    // moving the hour.
    EXPECT_EQ(LocalDateTime::parseIso("2024-03-05 07:08:09.5Z"), (LocalDateTime{2024, 3, 5, 7, 8, 9, 500}));
    EXPECT_EQ(LocalDateTime::parseIso("2024-03-05"), (LocalDateTime{2024, 3, 5}));
    for (const char* bad : {"", "2024-03", "2024-02-30", "2024-03-05 25:00", "x2024-03-05", "2024-03-05 07:08:"})
        EXPECT_FALSE(LocalDateTime::parseIso(QString::fromLatin1(bad))) << bad;
}

// Dates read from stored rows: a year the reader takes is written back in a form it reads
// again; a year beyond what can be written back (or computed) does not read, so checkDate
// gives now.
TEST(LocalDateTime, EveryYearReadIsWrittenInAFormThatReadsBack)
{
    const struct {
        const char* text;
        std::optional<LocalDateTime> read;
        const char* written;
    } cases[] = {
        {"-0928-01-01 00:00:00.000", LocalDateTime{-928, 1, 1}, "-0928-01-01 00:00:00.000"},
        {"-0005-06-07 08:09:10", LocalDateTime{-5, 6, 7, 8, 9, 10}, "-0005-06-07 08:09:10.000"},
        {"-0004-02-29", LocalDateTime{-4, 2, 29}, "-0004-02-29 00:00:00.000"},
        {"0000-01-01", LocalDateTime{0, 1, 1}, "0000-01-01 00:00:00.000"},
        {"52023-12-01", LocalDateTime{52023, 12, 1}, "52023-12-01 00:00:00.000"},
        {"200000-12-31 23:59:59.999999", LocalDateTime{200000, 12, 31, 23, 59, 59, 999, 999},
         "200000-12-31 23:59:59.999999"},
        {"-200000-01-01", LocalDateTime{-200000, 1, 1}, "-200000-01-01 00:00:00.000"},
        {"-0001-02-29", std::nullopt, nullptr}, // year -1 is no leap year
        {"200001-01-01", std::nullopt, nullptr},
        {"-200001-01-01", std::nullopt, nullptr},
        {"555506-06-06", std::nullopt, nullptr}, // overflowed int64 into year -29048
        {"999999-12-31 23:59:59", std::nullopt, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto read = LocalDateTime::parseIso(QString::fromLatin1(c.text));
        EXPECT_EQ(read, c.read);
        // Rejected texts have no written form to check.
        if (!read || !c.read)
            continue;
        EXPECT_EQ(read->toStandardString(), QString::fromLatin1(c.written));
        EXPECT_EQ(LocalDateTime::parseIso(read->toStandardString()), read);
    }

    const LocalDateTime before = LocalDateTime::now();
    // The date is unreadable, so checkDate falls back to the current time, bracketed here between
    // two now() calls.
    const LocalDateTime now = DataUtils::checkDate(Value(u"555506-06-06"));
    EXPECT_GE(now, before);
    EXPECT_LE(now, LocalDateTime::now());
}

// Date.fromUniversalString carries malformed fields over into years below 0 or beyond 50,000;
// the storage form of such a date still reads back as the same date.
TEST(LocalDateTime, CarriedOverDatesReadBackFromTheirStorageForm)
{
    const struct {
        const char* text;
        LocalDateTime date;
    } cases[] = {
        {"-=-", LocalDateTime{-1, 11, 30}},
        {"0-0-0", LocalDateTime{-1, 11, 30}},
        {"2024-600000-01", LocalDateTime{52023, 12, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const LocalDateTime date = Date::fromUniversalString(QString::fromLatin1(c.text));
        EXPECT_EQ(date, c.date);
        EXPECT_EQ(LocalDateTime::parseIso(date.toStandardString()), date) << date.toStandardString().toStdString();
    }
}

// Milliseconds and microseconds both survive a round trip through epoch microseconds. The epoch
// check depends on the local zone of the process running the test.
TEST(LocalDateTime, EpochRoundTripInLocalTime)
{
    const LocalDateTime t{2024, 7, 14, 12, 30, 0, 250, 7};
    EXPECT_EQ(LocalDateTime::fromEpochMicroseconds(t.toEpochMicroseconds()), t);
    // Europe/Paris is UTC+2 in July.
    EXPECT_EQ(LocalDateTime::fromEpochMicroseconds(0), (LocalDateTime{1970, 1, 1, 1}));
}

// set on an existing key replaces the value in its old position, while a new key goes at the end.
// Reading a missing key yields null and does not insert it.
TEST(ColumnMap, KeepsInsertionOrderAndReplacesInPlace)
{
    ColumnMap m{{"b", 1}, {"a", u"x"}};
    m.set("c", 2.5);
    m.set("b", true);
    EXPECT_EQ(m.keys(), (QStringList{"b", "a", "c"}));
    EXPECT_TRUE(m.value("b").isBool());
    EXPECT_TRUE(m.value("missing").isNull());
    EXPECT_FALSE(m.contains("missing"));
    // The JSON keys follow insertion order, not sorted order.
    EXPECT_EQ(jsonObject(m), R"({"b":true,"a":"x","c":2.5})");
}

TEST(JsonWriter, EscapesAndKeepsUnicode)
{
    EXPECT_EQ(jsonQuote(QStringLiteral("a\"b\\c\n\x01é")), QStringLiteral("\"a\\\"b\\\\c\\n\\u0001é\""));
    // NaN is written as null, since JSON has no NaN; a 64-bit integer is written with no decimal
    // point.
    EXPECT_EQ(jsonValue(Value(std::nan(""))), "null");
    EXPECT_EQ(jsonValue(Value(int64_t(-3))), "-3");
}

TEST(StartDetached, ErrorsReachTheSink)
{
    QString seen;
    // setUncaughtErrorSink returns the sink it replaces, which is put back below so that other
    // tests keep it.
    auto previous = setUncaughtErrorSink([&](const QString& what, const QString& err) { seen = what + ':' + err; });
    startDetached([]() -> QCoro::Task<int> {
        throw std::runtime_error("boom");
        co_return 1;
    }(), "job");
    // The sink is swapped back right after startDetached returns, so the test needs the throw to
    // reach the sink before then.
    setUncaughtErrorSink(previous);
    EXPECT_EQ(seen, "job:boom");
}
