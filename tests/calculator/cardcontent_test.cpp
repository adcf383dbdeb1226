// What the result cards and the view's header show, apart from their widgets.
#include "calculator/view/calculatortexts.h"
#include "calculator/view/cardcontent.h"
#include "core/numberformat.h"
#include "core/stringutils.h"
#include "core/translations.h"

#include <gtest/gtest.h>
#include <limits>

using namespace varnhold;

namespace {

// A quiet NaN is unequal to every value, itself included, so a value set to it never matches the
// card's copy; the CardCalculation test relies on this.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Runs a calculation the way the view's data does: the values go into datas.values, then
// calculation() fills the rows; the result is returned by value, so each test works on its own
// datas.
dataCompoundInterestDatas calculated(const dataCompoundInterestValues& values)
{
    dataCompoundInterestDatas datas;
    datas.values->update(values);
    datas.calculation();
    return datas;
}

TEST(CardContent, DefaultsGiveTheTotalsRingAndFirstTableRow)
{
    // Empty braces give the default inputs; the totals that follow agree: 33000 deposited plus
    // 55117.25 interest gives 88117.25.
    const dataCompoundInterestDatas datas = calculated({});
    const DistributionLines lines = distributionLines(datas, "dep", "int", "tot");
    EXPECT_EQ(lines.deposits, (AmountLine{"dep", "33K", "33000.00"}));
    EXPECT_EQ(lines.interest, (AmountLine{"int", "55.1K", "55117.25"}));
    EXPECT_EQ(lines.total, (AmountLine{"tot", "88.1K", "88117.25"}));

    const seriePieCharts pie = distributionPie(datas);
    ASSERT_EQ(pie.items.size(), 2u);
    EXPECT_EQ(pie.items[0].color, kDepositColor);
    EXPECT_EQ(pie.items[1].color, kInterestColor);
    // The rates are each part's share of the total, at two decimals: 33000 / 88117.25 ≈ 0.3745 and
    // 55117.25 / 88117.25 ≈ 0.6255.
    EXPECT_EQ(Strings::formatRateToString(pie.items[0].rate), "37.45 %");
    EXPECT_EQ(Strings::formatRateToString(pie.items[1].rate), "62.55 %");

    const std::vector<TableRowTexts> rows = tableRows(datas.rows);
    ASSERT_EQ(rows.size(), 20u);
    // The first default year is 4500 deposited with 360 interest (8 % of 4500), 4860 in all; the
    // twentieth row repeats the totals of the distribution lines, so the table and the ring agree.
    EXPECT_EQ(rows[0], (TableRowTexts{"1", "4500.00", "360.00", "4860.00"}));
    EXPECT_EQ(rows[19], (TableRowTexts{"20", "33000.00", "55117.25", "88117.25"}));
}

TEST(CardContent, LargestValuesReduceToMillionsAndTheTableKeepsThemInFull)
{
    // The inputs are initial deposit, regular deposit, duration and rate, in the order headerCells
    // reads them below; these are the largest values, so the reduced texts reach millions.
    const dataCompoundInterestDatas datas = calculated({9999999, 99999, 30, 99});
    const DistributionLines lines = distributionLines(datas, "", "", "");
    EXPECT_TRUE(lines.total.reduced.endsWith('M')) << lines.total.reduced.toStdString();
    EXPECT_TRUE(lines.deposits.reduced.endsWith('M'));
    const std::vector<TableRowTexts> rows = tableRows(datas.rows);
    ASSERT_EQ(rows.size(), 30u);
    // 9999999 + 99999 = 10099998 in the first year, written in full with two decimals and no unit
    // suffix.
    EXPECT_EQ(rows[0].deposits, "10099998.00");
    EXPECT_FALSE(rows[29].total.contains('M'));
}

TEST(CardContent, RateZeroLeavesOneRingSectionAndFlatInterest)
{
    const dataCompoundInterestDatas datas = calculated({3000, 1500, 20, 0});
    // With a rate of 0 no interest accrues: the interest line reads 0.00 and the interest item is
    // 0, yet the pie is not empty, since the deposits fill the ring.
    EXPECT_EQ(distributionLines(datas, "", "", "").interest.full, "0.00");
    const seriePieCharts pie = distributionPie(datas);
    EXPECT_EQ(pie.items[1].value, 0);
    EXPECT_FALSE(pie.isEmpty());
}

TEST(CardCalculation, RecalculatesOnlyForNewValuesOrWhileItHasNoRows)
{
    CardCalculation card;
    dataCompoundInterestValues shared;
    // On the first call nothing has been calculated yet, so refresh returns true and stores its
    // own copy of the values.
    EXPECT_TRUE(card.refresh(shared)); // the first build always calculates
    EXPECT_EQ(card.datas().rows.size(), 20u);
    EXPECT_FALSE(card.refresh(shared)); // a rebuild without a change

    shared.duration = 1;
    EXPECT_TRUE(card.refresh(shared));
    EXPECT_EQ(card.datas().rows.size(), 1u);
    EXPECT_NE(&card.copy(), &shared); // a private copy

    // Invalid values after a valid result: the result stays, and is not retried.
    shared.duration = 0;
    // Duration 0 differs from the copy, so refresh reports a change, but the previous one-year
    // rows stay; the second call with the same values finds no difference and returns false.
    EXPECT_TRUE(card.refresh(shared));
    EXPECT_EQ(card.datas().rows.size(), 1u);
    EXPECT_FALSE(card.refresh(shared));

    // A NaN never equals the copy: every build tries again.
    shared.interestrate = kNaN;
    // Each refresh compares NaN with the stored NaN, finds them unequal and returns true, while
    // the one-year rows stay in place.
    EXPECT_TRUE(card.refresh(shared));
    EXPECT_TRUE(card.refresh(shared));
    EXPECT_EQ(card.datas().rows.size(), 1u);
}

TEST(CardCalculation, CardThatNeverHadValidValuesShowsTheEmptyForms)
{
    CardCalculation card;
    // A duration of 0 is invalid, so no rows are ever produced, and a card with no rows
    // recalculates on every refresh.
    const dataCompoundInterestValues shared(3000, 1500, 0, 8);
    EXPECT_TRUE(card.refresh(shared));
    EXPECT_TRUE(card.refresh(shared)); // no rows: it keeps trying
    EXPECT_TRUE(card.datas().rows.empty());
    // Without rows, every output has an empty form: a 0.00 total, an empty pie and no table rows.
    EXPECT_EQ(distributionLines(card.datas(), "", "", "").total.full, "0.00");
    EXPECT_TRUE(distributionPie(card.datas()).isEmpty());
    EXPECT_TRUE(tableRows(card.datas().rows).empty());
}

TEST(CardContent, EvolutionSeriesAreRefilledByExactName)
{
    seriesChartXY series;
    // Only the series named exactly "deposit" is refilled; "Interest" differs in case and stays
    // empty. The stray (99, 1) point is replaced by one point per year, and year 2 is 3000 + 1500
    // + 1500 = 6000.
    series.addSerie(areaColorOf(kDepositColor), kDepositColor, "deposit", "Dépots");
    series.addSerie(areaColorOf(kInterestColor), kInterestColor, "Interest", "Intérêts"); // not the exact name
    series.series[0].add(99, 1);
    fillEvolutionSeries(series, calculated({3000, 1500, 2, 8}).rows);
    ASSERT_EQ(series.series[0].points.size(), 2u);
    EXPECT_EQ(series.series[0].points[0].x, 1);
    EXPECT_EQ(series.series[0].points[1].y, 6000);
    EXPECT_TRUE(series.series[1].points.empty());
    EXPECT_EQ(areaColorOf(kDepositColor), 0xCCFFC107);
}

class ViewTexts : public ::testing::Test {
protected:
    // Resetting the translations before each test makes every lookup start from the built-in
    // French defaults, whatever an earlier test loaded.
    void SetUp() override { lingua().resetForTests(); }
};

TEST_F(ViewTexts, HeaderCellsAndYearSuffix)
{
    const CompoundInterestTexts texts;
    const auto cells = headerCells({}, texts);
    EXPECT_EQ(cells[0], (HeaderCell{"Dépôt initial", "3K", ""}));
    EXPECT_EQ(cells[1], (HeaderCell{"Dépôts réguliers", "1.5K", ""}));
    EXPECT_EQ(cells[2], (HeaderCell{"Rendement", "8.00", "%"}));
    EXPECT_EQ(cells[3], (HeaderCell{"Durée", "20", "ans"}));

    // The duration shows as an int with its fraction dropped (2.5 → 2, 0.5 → 0); 1e300 clamps to
    // 2147483647, and infinity shows 0 with the plural unit, while NaN and 0.5 show 0 with the
    // singular.
    const std::vector<std::tuple<double, QString, QString>> durations{
        {1, "1", "an"}, {2, "2", "ans"}, {2.5, "2", "ans"}, {0.5, "0", "an"}, {kNaN, "0", "an"}, {1e300, "2147483647", "ans"},
        {std::numeric_limits<double>::infinity(), "0", "ans"}};
    for (const auto& [duration, value, unit] : durations) {
        const HeaderCell cell = headerCells({3000, 1500, duration, 8}, texts)[3];
        EXPECT_EQ(cell.value, value) << duration;
        EXPECT_EQ(cell.unit, unit) << duration;
    }
}

TEST_F(ViewTexts, MissingTranslationsFallBackToTheFrenchDefaults)
{
    // With no translations loaded, lookup gives the French defaults; a key with no default comes
    // back as its name marked "not found".
    const CompoundInterestTexts texts = CompoundInterestTexts::lookup();
    EXPECT_EQ(texts.distributionChartTitle, "Répartition des dépots et intérêts");
    EXPECT_EQ(texts.tableRank, "Rang");
    EXPECT_EQ(texts.initialDepositError(), "1K < valeur < 10M");
    EXPECT_EQ(texts.regularDepositError(), "0 < valeur < 100K");
    EXPECT_EQ(texts.interestRateError(), "0.00% < valeur < 99,99%");
    EXPECT_EQ(fabSaveTooltip(), "** pages.calc.tooltips.fab.save not found");
}

} // namespace
