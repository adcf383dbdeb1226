/*
 * Exercises the chart data models: an XY model that collects named series of points and derives
 * the shared x values and summed y extremes, a pie model that merges slices by title and turns
 * values into percentage rates, and two tick builders, one for a numeric value axis and one for a
 * category axis. The anonymous helpers build integer ranges and split tick vectors into value and
 * label lists, so each case compares with a single EXPECT_EQ. Every test builds its models from
 * scratch, so no state passes between tests.
 */
#include "calculator/chartseries.h"

#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace varnhold;

namespace {

// Line colours; addSerie takes the area colour as a separate argument, so the test can check that
// the two are stored apart.
constexpr QRgb kAmber = 0xFFFFC107;
constexpr QRgb kLightGreen = 0xFF8BC34A;

// Inclusive at both ends: range(1, 4) gives {1, 2, 3, 4}, and from > to gives an empty vector.
std::vector<double> range(int from, int to)
{
    std::vector<double> v;
    for (int i = from; i <= to; ++i)
        v.push_back(i);
    return v;
}

// Keeps only the numeric positions, so tick values compare without their labels.
std::vector<double> tickValues(const std::vector<chartTick>& ticks)
{
    std::vector<double> v;
    for (const auto& t : ticks)
        v.push_back(t.value);
    return v;
}

// Keeps only the labels, in tick order.
QStringList tickLabels(const std::vector<chartTick>& ticks)
{
    QStringList l;
    for (const auto& t : ticks)
        l << t.label;
    return l;
}

} // namespace

TEST(SeriesChartXY, SeriesPointsAndValuesX)
{
    seriesChartXY model;
    // An empty name makes addSerie add nothing, whatever the label.
    model.addSerie(0xCCFFC107, kAmber, QString(), QStringLiteral("ignored"));
    EXPECT_TRUE(model.series.empty());

    model.addSerie(0xCCFFC107, kAmber, QStringLiteral("deposits"), QStringLiteral("Versements"));
    model.addSerie(0xCC8BC34A, kLightGreen, QStringLiteral("interests"), QStringLiteral("Intérêts"));
    ASSERT_EQ(model.series.size(), 2u);
    EXPECT_EQ(model.series[0].areaColor, 0xCCFFC107u);
    EXPECT_EQ(model.series[0].lineColor, kAmber);
    EXPECT_EQ(model.series[0].name, "deposits");
    EXPECT_EQ(model.series[0].label, "Versements");

    // Points go in out of order so the expected result shows getValuesX sorting them; x values
    // shared by both series appear once, and series 1's extra x = 5 is still included.
    for (int year : {3, 1, 2}) {
        model.series[0].add(year, 1000.0 * year);
        model.series[1].add(year, 10.0 * year);
    }
    model.series[1].add(5, 1);
    EXPECT_EQ(model.getValuesX(), (std::vector<double>{1, 2, 3, 5}));

    // clearSeries empties the points only; the series keep their colours, names and labels, so the
    // model can be refilled.
    model.clearSeries();
    EXPECT_EQ(model.series.size(), 2u);
    EXPECT_TRUE(model.series[0].points.empty());
    EXPECT_TRUE(model.series[1].points.empty());
    EXPECT_EQ(model.series[1].label, "Intérêts");
    EXPECT_TRUE(model.getValuesX().empty());
}

TEST(SeriesChartXY, SumsOfExtremesIgnoreNaN)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    seriesChartXY model;
    // With no series at all, both sums are 0.
    EXPECT_EQ(model.getSumMaxY(), 0);
    EXPECT_EQ(model.getSumMinY(), 0);

    model.addSerie(kAmber, kAmber, QStringLiteral("deposits"), QString());
    model.addSerie(kLightGreen, kLightGreen, QStringLiteral("interests"), QString());
    model.addSerie(kLightGreen, kLightGreen, QStringLiteral("empty"), QString());
    model.series[0].add(1, 4500);
    model.series[0].add(2, nan);
    model.series[0].add(20, 33000);
    model.series[1].add(1, nan);
    model.series[1].add(1, 360);
    model.series[1].add(20, 55117.25);
    // Each series adds its largest non-NaN y: 33000 + 55117.25, with the empty third series adding
    // nothing; the NaN at x = 1 in series 1 does not hide the 360 at the same x.
    EXPECT_EQ(model.getSumMaxY(), 88117.25);
    // Every value is positive, yet the minimum sum is 0: the expected figures match extremes taken
    // together with 0.
    EXPECT_EQ(model.getSumMinY(), 0);

    model.clearSeries();
    model.series[0].add(1, -5);
    model.series[0].add(2, -1);
    model.series[1].add(1, -3);
    model.series[1].add(2, nan);
    EXPECT_EQ(model.getSumMaxY(), 0);
    // The mirror case: the minima give -5 + -3 = -8, the all-negative maxima give 0, and the NaN
    // in series 1 is skipped.
    EXPECT_EQ(model.getSumMinY(), -8);
}

TEST(SeriePieCharts, MergesTitlesWithoutCaseAndRates)
{
    seriePieCharts pie;
    EXPECT_TRUE(pie.isEmpty());
    pie.add(QStringLiteral("Versements"), 30000, kAmber);
    // Titles match without regard to case, accented letters included; the merged item keeps the
    // first title and colour and adds the values, 30000 + 3000 = 33000.
    pie.add(QStringLiteral("VERSEMENTS"), 3000, 0xFF000000);
    pie.add(QStringLiteral("intérêts"), 55117.25, kLightGreen);
    ASSERT_EQ(pie.items.size(), 2u);
    EXPECT_EQ(pie.items[0].title, "Versements");
    EXPECT_EQ(pie.items[0].value, 33000);
    EXPECT_EQ(pie.items[0].color, kAmber);
    EXPECT_EQ(pie.getTotal(), 88117.25);
    // Rates are percentages of the total, so 33000 / 88117.25 × 100 comes to about 37.45 and the
    // rates sum to 100.
    EXPECT_NEAR(pie.items[0].rate + pie.items[1].rate, 100, 1e-12);
    EXPECT_NEAR(pie.items[0].rate, 33000 / 88117.25 * 100, 1e-12);
    EXPECT_FALSE(pie.isEmpty());

    // Merged into the second item, this drives the total to 55117.25 - 100000, which is below 0.
    pie.add(QStringLiteral("INTÉRÊTS"), -100000);
    ASSERT_EQ(pie.items.size(), 2u);
    EXPECT_LT(pie.getTotal(), 0);
    EXPECT_EQ(pie.items[0].rate, 0) << "a negative total gives no rates";
    EXPECT_EQ(pie.items[1].rate, 0);
    EXPECT_FALSE(pie.isEmpty()) << "only a total of exactly 0 is empty";

    pie.clear();
    EXPECT_TRUE(pie.items.empty());
    // With no arguments, add appends an untitled item in a default colour.
    pie.add();
    ASSERT_EQ(pie.items.size(), 1u);
    EXPECT_EQ(pie.items[0].title, "");
    EXPECT_EQ(pie.items[0].color, 0xFF448AFFu);
    // The total is now exactly 0, so the model counts as empty and every rate stays 0.
    pie.add(QStringLiteral("b"), 0);
    EXPECT_TRUE(pie.isEmpty()) << "all-zero items";
    EXPECT_EQ(pie.items[0].rate, 0);

    // NaN makes the total NaN, which does not equal 0, so isEmpty is false.
    pie.add(QStringLiteral("c"), std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(pie.isEmpty()) << "a NaN total is not empty";
}

TEST(ChartsTicks, ValueAxis)
{
    // Each case lists the ticks for (max, min): both truncated toward zero, then 0, then further
    // ticks such as 88117 / 3 = 29372.33 and twice that, 58744.67, both truncated. Values of 1000
    // or more are labelled with K, a comma and one truncated decimal, so 29372 gives 29,3K rather
    // than 29,4K.
    const struct {
        double max, min;
        std::vector<double> values;
        QStringList labels;
    } cases[] = {
        {88117.25, 0, {88117, 0, 0, 29372, 58744}, {"88,1K", "0", "0", "29,3K", "58,7K"}},
        {1000, -250.7, {1000, -250, 0, 333, 666, -83, -166}, {"1,0K", "-250", "0", "333", "666", "-83", "-166"}},
        {2, 0, {2, 0, 0, 0, 0}, {"2", "0", "0", "0", "0"}},
        {0, 0, {0, 0, 0}, {"0", "0", "0"}},
        {-0.9, -2.9, {0, -2, 0, 0, 0}, {"0", "-2", "0", "0", "0"}},
    };
    for (const auto& c : cases) {
        const auto ticks = chartsTicks::getNumTickSpec(c.max, c.min, true);
        EXPECT_EQ(tickValues(ticks), c.values) << c.max << " " << c.min;
        EXPECT_EQ(tickLabels(ticks), c.labels) << c.max << " " << c.min;
        // With labels off, the same ticks carry empty labels.
        for (const auto& t : chartsTicks::getNumTickSpec(c.max, c.min, false))
            EXPECT_TRUE(t.label.isEmpty());
    }

    // Values no calculation produces on screen still give defined ticks.
    constexpr double inf = std::numeric_limits<double>::infinity();
    // An infinite max is clamped to the int64 maximum, and a NaN min gives 0.
    const auto wild = chartsTicks::getNumTickSpec(inf, std::numeric_limits<double>::quiet_NaN(), true);
    ASSERT_EQ(wild.size(), 5u);
    EXPECT_EQ(wild[0].value, double(std::numeric_limits<int64_t>::max()));
    EXPECT_EQ(wild[1].value, 0);
    // An infinite negative min is clamped to the int64 minimum; the two extra ticks are still
    // strictly ordered.
    const auto low = chartsTicks::getNumTickSpec(0, -inf, true);
    ASSERT_EQ(low.size(), 5u);
    EXPECT_EQ(low[1].value, double(std::numeric_limits<int64_t>::min()));
    EXPECT_LT(low[4].value, low[3].value);
}

TEST(ChartsTicks, CategoryAxis)
{
    // Appends from, from + step, and so on up to to, after the given head.
    auto withSteps = [](std::vector<double> head, int from, int to, int step) {
        for (int v = from; v <= to; v += step)
            head.push_back(v);
        return head;
    };
    // Expected ticks are the first and last values, then every step-th value starting from the
    // step-th (2, 4, … for step 2). A single value therefore appears three times, step 0 gives
    // only the endpoints, and an empty list gives no ticks.
    const struct {
        std::vector<double> values;
        int step;
        std::vector<double> expected;
    } cases[] = {
        {range(1, 20), 2, withSteps({1, 20}, 2, 20, 2)},
        {range(1, 25), 3, withSteps({1, 25}, 3, 24, 3)},
        {{1}, 1, {1, 1, 1}},
        {range(1, 5), 0, {1, 5}},
        {{}, 1, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tickValues(chartsTicks::getNumListTickSpec(true, c.step, c.values)), c.expected) << c.step;

    const auto labelled = chartsTicks::getNumListTickSpec(true, 2, range(1, 4));
    // Labels are the values as integers, in tick order: the endpoints 1 and 4, then 2 and 4.
    EXPECT_EQ(tickLabels(labelled), (QStringList{"1", "4", "2", "4"}));
    for (const auto& t : chartsTicks::getNumListTickSpec(false, 2, range(1, 4)))
        EXPECT_TRUE(t.label.isEmpty());
}
