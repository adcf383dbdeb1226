// The date readers of stored rows and their written forms. Input: the last byte chooses the
// writing options, the byte before it the locale; the bytes before those are the text (UTF-8).
//
// A text that parseIso reads gives exactly the date the text says, within the years the
// writer can write back, and its written form reads back as the same date; what it does not
// read makes checkDate give now. Every date Date.fromUniversalString gives reads back from its
// storage form, and from its universal form too where the format allows (years 0 to 50,000).
#include "core/culture.h"
#include "core/datautils.h"
#include "core/value.h"
#include "core/dateformat.h"
#include "core/localdatetime.h"
#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/fuzz_support.h"

#include <QRegularExpression>

using namespace varnhold;

namespace {

QString show(const LocalDateTime& t) { return t.toStandardString(); }

// The calendar fields of a valid value.
bool normalised(const LocalDateTime& t)
{
    return t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31 && t.hour >= 0 && t.hour <= 23 &&
           t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 59 && t.millisecond >= 0 &&
           t.millisecond <= 999 && t.microsecond >= 0 && t.microsecond <= 999;
}

// The year, month, day, hour, minute and second a text in the reader's syntax names, read
// apart from the reader.
struct Named {
    int64_t year, month, day, hour = 0, minute = 0, second = 0;
};

std::optional<Named> named(const QString& text)
{
    static const QRegularExpression re(QStringLiteral(
        "^([+-]?)([0-9]{4,6})-([0-9]{2})-([0-9]{2})(?:[ Tt]([0-9]{2}):([0-9]{2})(?::([0-9]{2}))?)?"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    Named n{m.captured(2).toLongLong(), m.captured(3).toLongLong(), m.captured(4).toLongLong()};
    if (m.captured(1) == u"-")
        n.year = -n.year;
    n.hour = m.captured(5).toLongLong();
    n.minute = m.captured(6).toLongLong();
    n.second = m.captured(7).toLongLong();
    return n;
}

void checkIsoReading(const QString& text)
{
    const LocalDateTime before = LocalDateTime::now();
    const LocalDateTime checked = DataUtils::checkDate(Value(text));
    const auto read = LocalDateTime::parseIso(text);
    if (!read) {
        FUZZ_CHECK(checked >= before && checked <= LocalDateTime::now(),
                   u"checkDate of an unreadable text is not now: "_qs + show(checked));
        return;
    }
    FUZZ_CHECK(checked == *read, u"checkDate differs from parseIso: "_qs + show(checked));
    FUZZ_CHECK(normalised(*read), u"parseIso gave fields out of range: "_qs + show(*read));
    FUZZ_CHECK(read->year >= LocalDateTime::kMinYear && read->year <= LocalDateTime::kMaxYear,
               u"parseIso took a year it cannot write back: "_qs + QString::number(read->year));
    const auto n = named(text);
    FUZZ_CHECK(n.has_value(), u"parseIso read a text outside its syntax"_qs);
    FUZZ_CHECK(n->year == read->year && n->month == read->month && n->day == read->day && n->hour == read->hour &&
                   n->minute == read->minute && n->second == read->second,
               u"parseIso read another date than the text names: "_qs + show(*read));
    const QString written = read->toStandardString();
    FUZZ_CHECK(LocalDateTime::parseIso(written) == read, u"the written form does not read back: "_qs + written);
    LocalDateTime milliseconds = *read;
    milliseconds.microsecond = 0;
    FUZZ_CHECK(LocalDateTime::parseIso(read->toMillisecondString()) == milliseconds,
               u"the millisecond form does not read back: "_qs + read->toMillisecondString());
}

void checkUniversalReading(const QString& text)
{
    const LocalDateTime date = Date::fromUniversalString(text);
    FUZZ_CHECK(normalised(date), u"fromUniversalString gave fields out of range: "_qs + show(date));
    // The storage layer writes every date in its standard form and reads it with parseIso.
    const QString stored = date.toStandardString();
    FUZZ_CHECK(LocalDateTime::parseIso(stored) == date, u"a read date does not read back when stored: "_qs + stored);
    if (date.year >= 0 && date.year <= 50'000) {
        LocalDateTime milliseconds = date;
        milliseconds.microsecond = 0;
        const QString universal = Date::toUniversalString(date);
        FUZZ_CHECK(Date::fromUniversalString(universal) == milliseconds,
                   u"the universal form does not read back: "_qs + universal);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::FuzzInput in(data, size);
    const uint8_t options = in.byte();
    static const char* const kLocales[] = {"fr_FR.UTF-8", "en_US", "C", "de_DE", "ja_JP", "xx_YY"};
    const char* locale = in.pick(kLocales);
    const QString text = QString::fromUtf8(in.rest());

    checkIsoReading(text);
    checkUniversalReading(text);

    // The readable form of whatever was read, in any locale (one input in four: ICU's
    // formatters are slow to make).
    if (options & 6)
        return 0;
    Culture::setLocaleNameProvider([locale] { return QString::fromLatin1(locale); });
    const bool withTime = options & 1;
    if (const auto read = LocalDateTime::parseIso(text))
        Date::getLocalString(*read, withTime);
    Date::getLocalString(Date::fromUniversalString(text), withTime);
    Culture::setLocaleNameProvider({});
    return 0;
}
