// Date writing and reading. The locale-aware writing goes through ICU, which turns
// a skeleton such as "yMMMd" into the locale's own pattern; Qt is the fallback.
#include "core/dateformat.h"

#include "core/culture.h"
#include "core/stringutils.h"
#include "core/validator.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QTime>
#include <unicode/ucal.h>
#include <unicode/udat.h>
#include <unicode/udatpg.h>
#include <unicode/uloc.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace varnhold {
namespace {

QString pad(int value, int width)
{
    const QString digits = QString::number(qAbs(qint64(value))).rightJustified(width, u'0');
    return value < 0 ? u'-' + digits : digits;
}

// What a thread preparing the formats reads (Date::prepareFormats) is never torn down: the
// start-up's thread may still be at work when a process ends early, while the statics made
// after it started are destroyed.

// The languages ICU has locale data for, gathered once: walking every available locale
// costs a few hundred microseconds.
const QSet<QByteArray>& icuLanguages()
{
    static const QSet<QByteArray>& languages = *new QSet<QByteArray>([] {
        QSet<QByteArray> set;
        const int32_t count = uloc_countAvailable();
        for (int32_t i = 0; i < count; ++i) {
            char language[ULOC_LANG_CAPACITY];
            UErrorCode status = U_ZERO_ERROR;
            const int32_t n = uloc_getLanguage(uloc_getAvailable(i), language, int32_t(sizeof language), &status);
            if (U_SUCCESS(status) && n > 0 && n < int32_t(sizeof language))
                set.insert(QByteArray(language, n));
        }
        return set;
    }());
    return languages;
}

bool icuKnowsLanguage(const char* localeId)
{
    char language[ULOC_LANG_CAPACITY];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = uloc_getLanguage(localeId, language, int32_t(sizeof language), &status);
    if (U_FAILURE(status) || n <= 0 || n >= int32_t(sizeof language))
        return false;
    return icuLanguages().contains(QByteArray(language, n));
}

// ICU's name of a platform locale name: "fr-FR", "fr_FR.UTF-8" and "C" all read. Only its
// language and country are taken: a code set, modifier or keyword from the environment
// ("de_DE@euro=", "fr_FR@calendar=") is not ICU's to trust, and some of them crash its
// pattern generator. A name ICU cannot canonicalize, or has no data for, gets the
// formatter's default conventions (en_US), not whatever the process environment says.
QByteArray resolveIcuLocaleId(const QString& name)
{
    static const QByteArray& fallback = *new QByteArray(QByteArrayLiteral("en_US@calendar=gregorian"));
    const QByteArray raw = name.toLatin1();
    char canonical[ULOC_FULLNAME_CAPACITY];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = uloc_canonicalize(raw.constData(), canonical, int32_t(sizeof canonical), &status);
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING || n <= 0 || n >= int32_t(sizeof canonical))
        return fallback;
    char language[ULOC_LANG_CAPACITY];
    status = U_ZERO_ERROR;
    const int32_t languageLength = uloc_getLanguage(canonical, language, int32_t(sizeof language), &status);
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING || languageLength <= 0)
        return fallback;
    QByteArray id(language, languageLength);
    if (!icuKnowsLanguage(id.constData()))
        return fallback;
    char country[ULOC_COUNTRY_CAPACITY];
    status = U_ZERO_ERROR;
    const int32_t countryLength = uloc_getCountry(canonical, country, int32_t(sizeof country), &status);
    if (U_SUCCESS(status) && status != U_STRING_NOT_TERMINATED_WARNING && countryLength > 0)
        id += '_' + QByteArray(country, countryLength);
    // The system writes Gregorian dates whatever the locale's usual calendar.
    return id + "@calendar=gregorian";
}

// The caches below are per thread (an ICU formatter is not safe to share) and stay small:
// a run sees one or two locale names. A provider that keeps inventing names only empties them.
constexpr qsizetype kMaxCachedLocales = 16;

QByteArray icuLocaleId(const QString& name)
{
    thread_local QHash<QString, QByteArray> ids;
    if (const auto it = ids.constFind(name); it != ids.constEnd())
        return it.value();
    if (ids.size() >= kMaxCachedLocales)
        ids.clear();
    return ids.insert(name, resolveIcuLocaleId(name)).value();
}

// Milliseconds since 1970 of the date's fields read as UTC: the fields are written
// as they are, so no time-zone rule (or daylight-saving gap) can move them.
double fieldsAsUtcMilliseconds(const QDate& date, const LocalDateTime& t)
{
    const double days = double(date.toJulianDay() - QDate(1970, 1, 1).toJulianDay());
    return days * 86400000.0 + ((t.hour * 60.0 + t.minute) * 60.0 + t.second) * 1000.0 + t.millisecond;
}

struct FormatCloser {
    void operator()(UDateFormat* format) const { udat_close(format); }
};
using FormatPtr = std::unique_ptr<UDateFormat, FormatCloser>;

using Pattern = std::optional<std::u16string>;

std::string formatKey(const QByteArray& localeId, const char16_t* skeleton)
{
    std::string key = localeId.toStdString();
    key += '|';
    key += QString::fromUtf16(skeleton).toStdString();
    return key;
}

Pattern generateBestPattern(const QByteArray& localeId, const char16_t* skeleton)
{
    UErrorCode status = U_ZERO_ERROR;
    UDateTimePatternGenerator* generator = udatpg_open(localeId.constData(), &status);
    if (U_FAILURE(status))
        return std::nullopt;
    std::vector<UChar> pattern(64);
    int32_t patternLength = udatpg_getBestPattern(generator, skeleton, -1, pattern.data(), int32_t(pattern.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        status = U_ZERO_ERROR;
        pattern.resize(size_t(patternLength) + 1);
        patternLength = udatpg_getBestPattern(generator, skeleton, -1, pattern.data(), int32_t(pattern.size()), &status);
    }
    udatpg_close(generator);
    if (U_FAILURE(status))
        return std::nullopt;
    return std::u16string(pattern.data(), size_t(patternLength));
}

// The skeleton's best pattern for the locale, shared by every thread. Opening a pattern
// generator costs milliseconds; the program's start works these out off the UI thread
// (Date::prepareFormats), and a thread asking for one being worked out waits for it.
Pattern bestPattern(const QByteArray& localeId, const char16_t* skeleton)
{
    struct Entry {
        std::once_flag once;
        Pattern pattern;
    };
    static std::mutex& mutex = *new std::mutex;
    static auto& entries = *new std::map<std::string, std::shared_ptr<Entry>>;
    const std::string key = formatKey(localeId, skeleton);
    std::shared_ptr<Entry> entry;
    {
        std::lock_guard lock(mutex);
        if (qsizetype(entries.size()) >= 2 * kMaxCachedLocales && !entries.count(key))
            entries.clear(); // an entry still being worked out lives on in its callers
        std::shared_ptr<Entry>& slot = entries[key];
        if (!slot)
            slot = std::make_shared<Entry>();
        entry = slot;
    }
    std::call_once(entry->once, [&] { entry->pattern = generateBestPattern(localeId, skeleton); });
    return entry->pattern;
}

// The skeletons getLocalString writes, with the locale each is written in.
constexpr const char16_t* kDateSkeleton = u"yMMMd";
constexpr const char16_t* kTimeSkeleton = u"Hm";
QByteArray timeLocale() { return QByteArrayLiteral("en_US"); }

// A formatter writing the skeleton's best pattern for the locale, in UTC; none when ICU
// cannot make one.
FormatPtr openFormatter(const QByteArray& localeId, const char16_t* skeleton)
{
    const Pattern pattern = bestPattern(localeId, skeleton);
    if (!pattern)
        return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    FormatPtr format(udat_open(UDAT_PATTERN, UDAT_PATTERN, localeId.constData(), u"UTC", -1, pattern->data(),
                               int32_t(pattern->size()), &status));
    if (U_FAILURE(status))
        return nullptr;
    // Proleptic Gregorian calendar: no switch to Julian dates before 1582.
    UCalendar* calendar = ucal_open(u"UTC", -1, localeId.constData(), UCAL_GREGORIAN, &status);
    if (U_SUCCESS(status)) {
        ucal_setGregorianChange(calendar, -8.64e15, &status);
        if (U_SUCCESS(status))
            udat_setCalendar(format.get(), calendar);
        ucal_close(calendar);
    }
    return format;
}

// Opening a formatter (its pattern generator above all) costs far more than writing a
// date, and a list writes one per row: each locale and skeleton opens one once.
UDateFormat* formatterFor(const QByteArray& localeId, const char16_t* skeleton)
{
    thread_local std::unordered_map<std::string, FormatPtr> formatters;
    std::string key = formatKey(localeId, skeleton);
    if (const auto it = formatters.find(key); it != formatters.end())
        return it->second.get();
    if (qsizetype(formatters.size()) >= 2 * kMaxCachedLocales)
        formatters.clear();
    // A locale ICU cannot format for is remembered too: it fails the same way every time.
    return formatters.emplace(std::move(key), openFormatter(localeId, skeleton)).first->second.get();
}

std::optional<QString> icuFormat(const QByteArray& localeId, const char16_t* skeleton, double utcMilliseconds)
{
    UDateFormat* format = formatterFor(localeId, skeleton);
    if (!format)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    std::vector<UChar> out(64);
    int32_t length = udat_format(format, utcMilliseconds, out.data(), int32_t(out.size()), nullptr, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        status = U_ZERO_ERROR;
        out.resize(size_t(length) + 1);
        length = udat_format(format, utcMilliseconds, out.data(), int32_t(out.size()), nullptr, &status);
    }
    if (U_FAILURE(status) || length <= 0)
        return std::nullopt;
    return QString::fromUtf16(out.data(), length);
}

// Fallback when ICU cannot write: the medium date of the two languages the program speaks.
QString qtMediumDate(const QDate& date)
{
    const QLocale locale = Culture::locale();
    const bool french = locale.language() == QLocale::French;
    return locale.toString(date, french ? QStringLiteral("d MMM yyyy") : QStringLiteral("MMM d, yyyy"));
}

// Bounds that keep the carry-over arithmetic of a read text far from overflowing.
bool fieldsInRange(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute, int64_t second)
{
    const auto within = [](int64_t v, int64_t limit) { return v >= -limit && v <= limit; };
    return within(year, 50'000) && within(month, 600'000) && within(day, 18'250'000) && within(hour, 100'000'000)
        && within(minute, 1'000'000'000) && within(second, 100'000'000'000);
}

} // namespace

LocalDateTime Date::minValue()
{
    static const LocalDateTime value{1856, 1, 1, 0, 0, 0, 0, 0};
    return value;
}

QString Date::toUniversalString(const LocalDateTime& date)
{
    return pad(date.year, 4) + u'-' + pad(date.month, 2) + u'-' + pad(date.day, 2) + u' ' + pad(date.hour, 2) + u':'
        + pad(date.minute, 2) + u':' + pad(date.second, 2) + u'.' + pad(date.millisecond, 3);
}

LocalDateTime Date::fromUniversalString(const QString& text)
{
    const QStringList parts = text.split(u' ');
    const QStringList datePieces = parts[0].split(u'-');
    const auto datePiece = [&](qsizetype i) -> int64_t {
        return i < datePieces.size() ? Validator::intFromString(datePieces[i], 0) : -1;
    };
    const int64_t year = datePiece(0), month = datePiece(1), day = datePiece(2);

    int64_t hour = 0, minute = 0, second = 0, microseconds = 0;
    if (parts.size() >= 2) {
        const QStringList timePieces = parts[1].split(u':');
        hour = Validator::intFromString(timePieces[0], 0);
        if (timePieces.size() >= 2)
            minute = Validator::intFromString(timePieces[1], 0);
        if (timePieces.size() >= 3) {
            const QStringList secondPieces = timePieces[2].split(u'.');
            second = Validator::intFromString(secondPieces[0], 0);
            // A decimal fraction of a second: ".5" is half a second, ".045" 45 ms.
            if (secondPieces.size() >= 2 && Strings::isNumeric(secondPieces[1]))
                microseconds = Validator::intFromString(secondPieces[1].left(6).leftJustified(6, u'0'), 0);
        }
    }
    if (year == -1 || month == -1 || day == -1)
        return minValue();
    if (!fieldsInRange(year, month, day, hour, minute, second))
        return minValue();
    return LocalDateTime::fromFields(year, month, day, hour, minute, second, 0, microseconds);
}

QString Date::getLocalString(const std::optional<LocalDateTime>& date, bool withTime)
{
    if (!date)
        return QString();
    const LocalDateTime& t = *date;
    // The stored dates count their years on through year 0 (ISO 8601); QDate has no year 0
    // and numbers the years before it from 1 BC, so the day is taken by its number.
    const LocalDateTime midnight{t.year, t.month, t.day};
    const LocalDateTime normal = LocalDateTime::fromSerial(midnight.serial());
    if (normal.year != t.year || normal.month != t.month || normal.day != t.day)
        return QString();
    constexpr int64_t kJulianDayOf1970 = 2440588;
    constexpr int64_t kUsPerDay = 86'400'000'000;
    const QDate day = QDate::fromJulianDay(midnight.serial() / kUsPerDay + kJulianDayOf1970);
    const QTime time(t.hour, t.minute, t.second, t.millisecond);
    if (!day.isValid() || !time.isValid())
        return QString();
    const double ms = fieldsAsUtcMilliseconds(day, t);

    QString text;
    if (const auto icu = icuFormat(icuLocaleId(Culture::localCode()), kDateSkeleton, ms))
        text = *icu;
    else
        text = qtMediumDate(day);
    if (text.isEmpty())
        return QString();
    if (withTime) {
        // The time uses the formatter's default locale, never set by the system.
        if (const auto icu = icuFormat(timeLocale(), kTimeSkeleton, ms))
            text += u' ' + *icu;
        else
            text += u' ' + time.toString(QStringLiteral("HH:mm"));
    }
    return text;
}

void Date::prepareFormats(const QString& localeName)
{
    bestPattern(icuLocaleId(localeName), kDateSkeleton);
    bestPattern(timeLocale(), kTimeSkeleton);
}

QString Date::getMonthName(int month)
{
    static const char16_t* const names[] = {u"Janvier", u"Février", u"Mars",      u"Avril",   u"Mai",      u"Juin",
                                            u"Juillet", u"Août",    u"Septembre", u"Octobre", u"Novembre", u"Décembre"};
    return month >= 1 && month <= 12 ? QString::fromUtf16(names[month - 1]) : QString();
}

} // namespace varnhold
