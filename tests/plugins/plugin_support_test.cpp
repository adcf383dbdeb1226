// The plugins' argument readers.
#include "platform/plugins/common/plugin_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using brimvale::plugins::IntegerArgument;

constexpr qint64 kMin = std::numeric_limits<qint64>::min();
constexpr qint64 kMax = std::numeric_limits<qint64>::max();

// INT64_MAX has no double of its own: compared as doubles it rounds up to 2^63, which let 2^63
// through and cast it out of range (to INT64_MIN). The range is compared as integers.
TEST(IntegerArgument, ComparesTheRangeAsIntegers)
{
    const struct {
        const char* name;
        QVariant value;
        qint64 minimum;
        qint64 maximum;
        std::optional<qint64> expected;
    } cases[] = {
        {"2^63 as a double, up to INT64_MAX", 9223372036854775808.0, kMin, kMax, std::nullopt},
        {"-2^63 as a double, from INT64_MIN", -9223372036854775808.0, kMin, kMax, kMin},
        {"below -2^63", -9223372036854777856.0, kMin, kMax, std::nullopt},
        {"the largest double below 2^63", 9223372036854774784.0, kMin, kMax, qint64(9223372036854774784)},
        {"2^53 + 2 above a maximum of 2^53 + 1", 9007199254740994.0, 0, 9007199254740993, std::nullopt},
        {"2^53 + 2 from a minimum of 2^53 + 1", 9007199254740994.0, 9007199254740993, kMax, 9007199254740994},
        {"a whole double", 42.0, 0, 100, 42},
        {"a fraction", 4.5, 0, 100, std::nullopt},
        {"not finite", std::numeric_limits<double>::infinity(), kMin, kMax, std::nullopt},
        {"an integer at the maximum", QVariant(kMax), kMin, kMax, kMax},
        {"an integer above the range", QVariant(qint64(101)), 0, 100, std::nullopt},
        {"a text", QVariant(QStringLiteral("4")), 0, 100, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IntegerArgument(c.value, c.minimum, c.maximum), c.expected);
    }
}

} // namespace
