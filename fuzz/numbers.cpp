// The number readers of stored rows and typed fields, and the writers whose texts they read
// back. Input: from the end, a count of decimals, a choice of writer options and eight bytes
// taken as a double; the bytes before those are the text (UTF-8).
//
// What the readers take is what the C library reads from the same text; a double written
// shortest, or with n decimals, reads back as itself (or within half a unit of its last
// decimal); an integer written reads back as itself. The writers and the initials take any
// text or double.
#include "core/datautils.h"
#include "core/value.h"
#include "core/numberformat.h"
#include "core/stringutils.h"
#include "core/validator.h"
#include "core/numbertext.h"
#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/fuzz_support.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

using namespace varnhold;

namespace {

constexpr double kNotRead = std::numeric_limits<double>::quiet_NaN();

QString show(double v) { return shortestDoubleText(v); }

void checkDoubleReading(const QString& text)
{
    const double read = Validator::doubleFromString(text, kNotRead);
    if (std::isnan(read))
        return;
    FUZZ_CHECK(std::isfinite(read), u"doubleFromString gave "_qs + show(read));
    // The reader's syntax is a subset of strtod's; in it both must agree (strtod gives a
    // denormal or zero where the reader gives zero for a value too small).
    const std::string ascii = text.trimmed().toStdString();
    errno = 0;
    const double c = std::strtod(ascii.c_str(), nullptr);
    const bool underflow = errno == ERANGE && std::fabs(c) < std::numeric_limits<double>::min();
    FUZZ_CHECK(c == read || (underflow && read == 0),
               u"doubleFromString and strtod differ: "_qs + show(read) + u" / "_qs + show(c));
    FUZZ_CHECK(Validator::doubleFromString(shortestDoubleText(read), kNotRead) == read,
               u"the shortest text does not read back: "_qs + shortestDoubleText(read));
}

void checkIntReading(const QString& text)
{
    // A text that reads gives the same integer whatever the default.
    const int64_t a = Validator::intFromString(text, 1);
    const int64_t b = Validator::intFromString(text, 2);
    if (a != b)
        return;
    const std::string ascii = text.trimmed().toStdString();
    const bool hex = ascii.find("0x") != std::string::npos || ascii.find("0X") != std::string::npos;
    errno = 0;
    const long long c = std::strtoll(ascii.c_str(), nullptr, hex ? 16 : 10);
    FUZZ_CHECK(errno == 0 && c == a, u"intFromString and strtoll differ: "_qs + QString::number(a) + u" / "_qs +
                                         QString::number(c));
    // A default that is not a (INT64_MAX has no a + 1).
    const int64_t other = a == std::numeric_limits<int64_t>::max() ? a - 1 : a + 1;
    FUZZ_CHECK(Validator::intFromString(QString::number(a), other) == a, u"an integer written does not read back"_qs);
}

void checkWriters(double v, int decimals, uint8_t options)
{
    const QString fixed = Strings::formatDoubleToString(v, decimals);
    if (std::isfinite(v)) {
        const double back = Validator::doubleFromString(fixed, kNotRead);
        const double halfUnit = 0.5 * std::pow(10.0, -std::clamp(decimals, 0, 100));
        FUZZ_CHECK(std::fabs(back - v) <= halfUnit * (1 + 1e-9) + std::fabs(v) * 1e-15,
                   u"a double written with "_qs + QString::number(decimals) + u" decimals reads back as "_qs + fixed);
        FUZZ_CHECK(Validator::doubleFromString(shortestDoubleText(v), kNotRead) == v,
                   u"the shortest text does not read back: "_qs + shortestDoubleText(v));
    }
    const bool reduce = options & 1;
    const bool symbol = options & 2;
    Currency::formatToString(v, symbol, std::nullopt, decimals, reduce);
    Rate::formatToString(v);
    Strings::formatRateToString(v);
    Numeric::formatToString(v);
    Numeric::formatDoubleDigits(v);
    Numeric::digitExtract(v, decimals);
    Numeric::roundUpToInt(v);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::FuzzInput in(data, size);
    const int decimals = in.integer<int>(-2, 20);
    const uint8_t options = in.byte();
    const double raw = in.rawDouble();
    const QString text = QString::fromUtf8(in.rest());

    checkDoubleReading(text);
    checkIntReading(text);
    checkWriters(raw, decimals, options);
    const double read = Validator::doubleFromString(text, kNotRead);
    if (!std::isnan(read))
        checkWriters(read, decimals, options);

    Validator::boolFromString(text);
    DataUtils::checkBool(Value(text));
    Strings::getFirstChar(text);
    Strings::toFirstCharUpper(text);
    Strings::replaceAccent(text);
    Strings::trimRight(text, text.right(1));
    Strings::isNumeric(text);
    return 0;
}
