#pragma once
// A local (wall-clock) date-time with microseconds: the stored dates carry more
// precision than QDateTime holds.
#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

namespace varnhold {

struct LocalDateTime {
    // The years the reader accepts, and so the years whose written form reads back. They
    // keep the microsecond serial far inside int64 (about 292,000 years each way) and hold
    // every date that Date.fromUniversalString's bounded fields can carry over to.
    static constexpr int kMinYear = -200'000;
    static constexpr int kMaxYear = 200'000;

    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int microsecond = 0;

    auto operator<=>(const LocalDateTime&) const = default;

    // Builds a value from fields that may overflow (month 13, second 61, ...):
    // the excess carries into the next larger field, as a calendar would.
    static LocalDateTime fromFields(int64_t year, int64_t month, int64_t day, int64_t hour = 0,
                                    int64_t minute = 0, int64_t second = 0, int64_t millisecond = 0,
                                    int64_t microsecond = 0);
    static LocalDateTime now();
    static LocalDateTime fromEpochMicroseconds(int64_t us); // local time of the platform
    int64_t toEpochMicroseconds() const;                    // interprets the fields as local time

    // Microseconds since 0000-03-01 on the proleptic Gregorian calendar, time zone free.
    int64_t serial() const;
    static LocalDateTime fromSerial(int64_t serial);

    // "YYYY-MM-DD HH:MM:SS.mmm", followed by three digits of microseconds when not zero.
    // A year takes at least four digits, after a "-" when negative ("-0928").
    QString toStandardString() const;
    // "YYYY-MM-DD HH:MM:SS.mmm" (milliseconds only).
    QString toMillisecondString() const;

    // Generous ISO-8601 reading: "YYYY-MM-DD", then " " or "T", "HH:MM[:SS[.fraction]]";
    // any fraction length (read as a decimal fraction of a second); a trailing "Z" or
    // offset is accepted and ignored. Fields out of range make the text unreadable, and so
    // does a year outside [kMinYear, kMaxYear] (four to six digits, with an optional sign).
    static std::optional<LocalDateTime> parseIso(const QString& text);
};

} // namespace varnhold
