/*
 * Converts wall-clock date-times between calendar fields, a microsecond serial counted from
 * 1970-01-01, the platform's local epoch time and ISO-like text. fromFields and fromSerial both
 * work through the day count of daysFromCivil and its inverse civilFromDays, with floor division
 * so that dates before 1970 split into whole days and a non-negative rest. parseIso checks every
 * field and then builds the value through fromFields.
 */
#include "core/localdatetime.h"

#include <chrono>
#include <ctime>

namespace varnhold {
namespace {

constexpr int64_t kUsPerSecond = 1'000'000;
constexpr int64_t kUsPerDay = 86'400 * kUsPerSecond;

// Rounds toward negative infinity, unlike the built-in division: floorDiv(-1, 86400000000) is -1,
// not 0, so one microsecond before 1970 lands on the previous day; floorMod then always has the
// sign of b.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
int64_t floorMod(int64_t a, int64_t b) { return a - floorDiv(a, b) * b; }

// Days since 1970-01-01 of a civil date (valid for any month 1..12).
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d)
{
    // Moves January and February to the end of the previous year, so that the leap day is the last
    // day of a year; January 2000 counts as month 10 of 1999.
    y -= m <= 2;
    const int64_t era = floorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    // Day of that March-based year: March 1 gives 0, April 1 gives (153*1+2)/5 = 31.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day count from 0000-03-01 to 1970-01-01: for 1970-01-01, era 4 and doe 135080
    // give 719468, so the result is 0.
    return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, int64_t& y, int64_t& m, int64_t& d)
{
    z += 719468;
    const int64_t era = floorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    // Takes out the leap days within the 400-year era before dividing by 365, giving yoe in
    // 0..399.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    // mp 0..9 are March to December, 10 and 11 are January and February.
    m = mp < 10 ? mp + 3 : mp - 9;
    // January and February go back into the next civil year, which undoes the shift in
    // daysFromCivil.
    y = yoe + era * 400 + (m <= 2);
}

// The sign goes before the zeros: -5 is "-0005", which the reader takes back.
QString pad(int64_t v, int width)
{
    const QString digits = QString::number(v < 0 ? -v : v).rightJustified(width, u'0');
    return v < 0 ? u'-' + digits : digits;
}

} // namespace

LocalDateTime LocalDateTime::fromFields(int64_t year, int64_t month, int64_t day, int64_t hour,
                                        int64_t minute, int64_t second, int64_t millisecond,
                                        int64_t microsecond)
{
    // Months carry into years first; every smaller field is then a plain offset.
    const int64_t m0 = month - 1;
    // Months carry with floor division: month 13 of 2023 gives 2024-01, month 0 gives December of
    // the year before.
    const int64_t y = year + floorDiv(m0, 12);
    const int64_t m = floorMod(m0, 12) + 1;
    // Excess days are a plain day offset: January 32 becomes February 1.
    const int64_t days = daysFromCivil(y, m, 1) + (day - 1);
    const int64_t us = ((hour * 60 + minute) * 60 + second) * kUsPerSecond + millisecond * 1000 + microsecond;
    // Time beyond one day, or below zero, carries into days; hour -1 on a date gives 23:00 of the
    // day before.
    return fromSerial((days + floorDiv(us, kUsPerDay)) * kUsPerDay + floorMod(us, kUsPerDay));
}

int64_t LocalDateTime::serial() const
{
    const int64_t days = daysFromCivil(year, month, day);
    // The casts widen before multiplying, so the seconds of a day never overflow int.
    return days * kUsPerDay + ((int64_t(hour) * 60 + minute) * 60 + second) * kUsPerSecond
        + int64_t(millisecond) * 1000 + microsecond;
}

LocalDateTime LocalDateTime::fromSerial(int64_t serial)
{
    // The floor split keeps rest in [0, one day) even for negative serials: -1 gives day -1,
    // 1969-12-31, with 23:59:59.999999.
    const int64_t days = floorDiv(serial, kUsPerDay);
    int64_t rest = floorMod(serial, kUsPerDay);
    int64_t y, m, d;
    civilFromDays(days, y, m, d);
    LocalDateTime t;
    t.year = int(y);
    t.month = int(m);
    t.day = int(d);
    // Because rest stays under one day, hour is always 0..23.
    t.hour = int(rest / (3600 * kUsPerSecond));
    rest %= 3600 * kUsPerSecond;
    t.minute = int(rest / (60 * kUsPerSecond));
    rest %= 60 * kUsPerSecond;
    t.second = int(rest / kUsPerSecond);
    rest %= kUsPerSecond;
    t.millisecond = int(rest / 1000);
    t.microsecond = int(rest % 1000);
    return t;
}

LocalDateTime LocalDateTime::fromEpochMicroseconds(int64_t us)
{
    // Floor division keeps the fraction non-negative before 1970: -1 microsecond gives second -1
    // with frac 999999, that is millisecond 999 and microsecond 999.
    const time_t secs = time_t(floorDiv(us, kUsPerSecond));
    std::tm tm{};
    // localtime_r turns the seconds into the platform's local wall-clock fields.
    localtime_r(&secs, &tm);
    const int64_t frac = floorMod(us, kUsPerSecond);
    // tm counts years from 1900 and months from 0.
    return fromFields(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                      frac / 1000, frac % 1000);
}

LocalDateTime LocalDateTime::now()
{
    using namespace std::chrono;
    return fromEpochMicroseconds(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count());
}

int64_t LocalDateTime::toEpochMicroseconds() const
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // -1 lets mktime decide itself whether daylight saving applies to this local time.
    tm.tm_isdst = -1;
    const time_t secs = mktime(&tm);
    // tm holds whole seconds only, so the sub-second part is added afterwards.
    return int64_t(secs) * kUsPerSecond + int64_t(millisecond) * 1000 + microsecond;
}

QString LocalDateTime::toMillisecondString() const
{
    return pad(year, 4) + u'-' + pad(month, 2) + u'-' + pad(day, 2) + u' ' + pad(hour, 2) + u':'
        + pad(minute, 2) + u':' + pad(second, 2) + u'.' + pad(millisecond, 3);
}

QString LocalDateTime::toStandardString() const
{
    QString s = toMillisecondString();
    // Microseconds extend the millisecond digits: 123 ms and 456 us end in ".123456"; with no
    // microseconds only three digits remain.
    if (microsecond != 0)
        s += pad(microsecond, 3);
    return s;
}

std::optional<LocalDateTime> LocalDateTime::parseIso(const QString& input)
{
    const QString text = input.trimmed();
    qsizetype i = 0;
    // Reads up to maxCount ASCII digits at i and reports whether at least minCount were read;
    // isDigit alone would also accept digits of other scripts.
    const auto digits = [&](int minCount, int maxCount, int64_t& out) {
        int n = 0;
        out = 0;
        while (i < text.size() && n < maxCount && text[i].isDigit() && text[i].unicode() < 128) {
            out = out * 10 + (text[i].unicode() - '0');
            ++i;
            ++n;
        }
        return n >= minCount;
    };
    const auto take = [&](char16_t c) {
        if (i < text.size() && text[i] == QChar(c)) {
            ++i;
            return true;
        }
        return false;
    };
    int64_t y, mo, d, h = 0, mi = 0, s = 0, us = 0;
    // An optional sign stands before the year.
    bool neg = take(u'-');
    if (!neg)
        take(u'+');
    if (!digits(4, 6, y) || !take(u'-') || !digits(2, 2, mo) || !take(u'-') || !digits(2, 2, d))
        return std::nullopt;
    if (neg)
        y = -y;
    if (y < kMinYear || y > kMaxYear)
        return std::nullopt;
    // The time part is optional; a date alone gives midnight.
    if (i < text.size() && (text[i] == u' ' || text[i] == u'T' || text[i] == u't')) {
        ++i;
        if (!digits(2, 2, h) || !take(u':') || !digits(2, 2, mi))
            return std::nullopt;
        if (take(u':')) {
            if (!digits(2, 2, s))
                return std::nullopt;
            // Only the first six fraction digits count, and later ones are dropped without
            // rounding: ".5" gives 500000 us, ".1234567" gives 123456.
            if (take(u'.') || take(u',')) {
                int n = 0;
                int64_t scale = 100000;
                while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
                    if (n < 6) {
                        us += (text[i].unicode() - '0') * scale;
                        scale /= 10;
                    }
                    ++i;
                    ++n;
                }
                if (n == 0)
                    return std::nullopt;
            }
        }
        // A zone designator is read past: the dates are wall-clock times.
        if (take(u'Z') || take(u'z')) {
        } else if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
            ++i;
            int64_t zh, zm = 0;
            if (!digits(2, 2, zh))
                return std::nullopt;
            take(u':');
            digits(0, 2, zm);
        }
    }
    // Any character left over makes the whole text unreadable.
    if (i != text.size())
        return std::nullopt;
    const auto leap = [](int64_t yy) { return (yy % 4 == 0 && yy % 100 != 0) || yy % 400 == 0; };
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // February gets 29 days only in leap years: 2024-02-29 passes, 2023-02-29 fails; a leap second
    // of 60 is refused.
    if (mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] + (mo == 2 && leap(y)) || h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    // Every field is in range here, so fromFields carries nothing over.
    return fromFields(y, mo, d, h, mi, s, 0, us);
}

} // namespace varnhold
