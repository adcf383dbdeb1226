/*
 * Tests the compound-interest model: a record of four inputs (initial deposit, regular deposit,
 * duration in years, yearly rate in percent) held through a shared pointer, and a datas object
 * whose calculation() reads that record and fills one row per whole year with cumulative deposits
 * and interest. The helper writes a record through the datas' own pointer and then calculates. The
 * cases cover the default worked example, fractional durations, the year cap, invalid records that
 * leave earlier rows in place, a check against a closed form over a grid of inputs, and the
 * record's equality, text, reset and sharing.
 */
#include "calculator/compoundinterest.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace varnhold;

namespace {

// Assigning through values replaces the record the datas holds; the field order is initial
// deposit, regular deposit, duration, rate.
dataCompoundInterestDatas calculated(double i, double r, double d, double rate)
{
    dataCompoundInterestDatas datas;
    *datas.values = {i, r, d, rate};
    datas.calculation();
    return datas;
}

} // namespace

TEST(CompoundInterestCalculation, DefaultsGiveTheWorkedExample)
{
    dataCompoundInterestDatas datas;
    // No record is written, so the defaults apply: 3000, 1500, 20 years, 8%.
    datas.calculation();
    ASSERT_EQ(datas.rows.size(), 20u);
    for (size_t k = 0; k < datas.rows.size(); ++k) {
        EXPECT_EQ(datas.rows[k].year, int(k + 1));
        // Deposits are cumulative and made at the start of each year, so year 1 already holds 3000
        // + 1500 = 4500.
        EXPECT_EQ(datas.rows[k].sumDeposits, 4500 + 1500.0 * double(k));
    }
    EXPECT_EQ(datas.rows[0], (dataCompoundInterestTableRow{1, 4500, 360}));
    // Year 2: (4500 + 360 + 1500) × 1.08 = 6868.8, less 6000 deposited, gives 868.8; year 3:
    // (6868.8 + 1500) × 1.08 = 9038.304, less 7500.
    EXPECT_NEAR(datas.rows[1].sumInterests, 868.8, 1e-9);
    EXPECT_NEAR(datas.rows[2].sumInterests, 1538.304, 1e-9);
    // The looser bound allows for the rounded expected value.
    EXPECT_NEAR(datas.rows[18].sumInterests, 48590.0496, 5e-5);
    EXPECT_DOUBLE_EQ(datas.rows[19].sumInterests, 55117.25359449627);
    // 3000 + 20 × 1500 = 33000 deposited.
    EXPECT_EQ(datas.getTotalDeposit(), 33000);
    EXPECT_EQ(datas.totalInterest(), datas.rows[19].sumInterests);
    EXPECT_NEAR(datas.total(), 88117.2536, 5e-5);
}

TEST(CompoundInterestCalculation, OnlyTheWholeDurationCounts)
{
    // 2.5 years gives 2 rows; year 2: (1155 + 100) × 1.05 = 1317.75, less 1200 deposited, gives
    // 117.75.
    const auto datas = calculated(1000, 100, 2.5, 5);
    ASSERT_EQ(datas.rows.size(), 2u);
    EXPECT_EQ(datas.rows[0], (dataCompoundInterestTableRow{1, 1100, 55}));
    EXPECT_EQ(datas.rows[1].year, 2);
    EXPECT_EQ(datas.rows[1].sumDeposits, 1200);
    EXPECT_NEAR(datas.rows[1].sumInterests, 117.75, 1e-12);

    const auto one = calculated(3000, 1500, 1, 8);
    ASSERT_EQ(one.rows.size(), 1u);
    EXPECT_EQ(one.rows[0], (dataCompoundInterestTableRow{1, 4500, 360}));

    // The rate of 0 keeps this run cheap; 1000 rows show that 1000.9 is floored before the cap is
    // checked, and that the cap admits 1000.
    EXPECT_EQ(calculated(1, 1, 1000.9, 0).rows.size(), 1000u) << "the cap is on the whole years";
}

TEST(CompoundInterestCalculation, ShortValidDurationClearsTheRows)
{
    dataCompoundInterestDatas datas;
    datas.calculation();
    ASSERT_EQ(datas.rows.size(), 20u);
    // 0.5 is valid but holds no whole year, so the old 20 rows are cleared and every total falls
    // to 0, unlike the invalid duration 0 in the next test.
    datas.values->duration = 0.5;
    datas.calculation();
    EXPECT_TRUE(datas.rows.empty());
    EXPECT_EQ(datas.getTotalDeposit(), 0);
    EXPECT_EQ(datas.getTotalInterest(), 0);
    EXPECT_EQ(datas.getTotal(), 0);
}

TEST(CompoundInterestCalculation, InvalidRecordKeepsThePreviousRows)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        dataCompoundInterestValues v;
    } cases[] = {
        {"duration 0", {3000, 1500, 0, 8}},
        {"negative duration", {3000, 1500, -1, 8}},
        {"NaN duration", {3000, 1500, nan, 8}},
        {"infinite duration", {3000, 1500, inf, 8}},
        {"huge duration", {3000, 1500, 1e9, 8}},
        {"negative initial deposit", {-1, 1500, 20, 8}},
        {"NaN initial deposit", {nan, 1500, 20, 8}},
        {"infinite initial deposit", {inf, 1500, 20, 8}},
        {"negative rate", {3000, 1500, 20, -0.5}},
        {"NaN rate", {3000, 1500, 20, nan}},
        {"infinite rate", {3000, 1500, 20, inf}},
        {"NaN regular deposit", {3000, nan, 20, 8}},
        {"infinite regular deposit", {3000, inf, 20, 8}},
        {"negative infinite regular deposit", {3000, -inf, 20, 8}},
    };
    // Should the year cap give way, this fails here, readably, instead of the huge
    // duration below exhausting memory.
    ASSERT_EQ(calculated(1, 1, dataCompoundInterestDatas::kMaxYears + 1, 0).rows.size(), 0u)
        << "a duration above the year cap was calculated";
    // Each invalid record must leave these 2.5-year rows exactly as they were, and a newly made
    // object must stay empty.
    const auto reference = calculated(1000, 100, 2.5, 5).rows;
    for (const auto& c : cases) {
        auto datas = calculated(1000, 100, 2.5, 5);
        *datas.values = c.v;
        datas.calculation();
        EXPECT_EQ(datas.rows, reference) << c.what;

        dataCompoundInterestDatas fresh;
        *fresh.values = c.v;
        fresh.calculation();
        EXPECT_TRUE(fresh.rows.empty()) << c.what;
        EXPECT_EQ(fresh.getTotal(), 0) << c.what;
    }

    dataCompoundInterestDatas detached;
    // With no record at all, calculation leaves the rows empty.
    detached.values.reset();
    detached.calculation();
    EXPECT_TRUE(detached.rows.empty());
}

TEST(CompoundInterestCalculation, RateZeroAndNegativeRegularDeposit)
{
    // At 0% the interest is exactly 0 and deposits grow linearly: 3000 + 1500 per year.
    const auto flat = calculated(3000, 1500, 30, 0);
    ASSERT_EQ(flat.rows.size(), 30u);
    for (const auto& row : flat.rows) {
        EXPECT_EQ(row.sumInterests, 0);
        EXPECT_EQ(row.sumDeposits, 3000 + 1500.0 * row.year);
    }

    // Deposits fall year by year; the balance, and then the interest, go negative.
    const auto falling = calculated(3000, -1500, 20, 8);
    // A negative regular deposit counts as valid, so all 20 rows are produced.
    ASSERT_EQ(falling.rows.size(), 20u);
    for (size_t k = 1; k < falling.rows.size(); ++k)
        EXPECT_LT(falling.rows[k].sumDeposits, falling.rows[k - 1].sumDeposits);
    EXPECT_LT(falling.getTotal(), 0);
    EXPECT_LT(falling.getTotalInterest(), 0);
}

// Deposits at the start of each year (an annuity-due), compounded yearly. With
// g_j = (1+q)^j - 1: balance B_k = I(1+q)^k + R(1+q)g_k/q (I + kR when q = 0), and the
// interest, written without the cancellation of B_k - (I + kR) that ruins tiny rates,
// is I g_k + R (g_1 + ... + g_k): each deposit's own growth.
TEST(CompoundInterestCalculation, AgreesWithTheClosedForm)
{
    // The grid spans zero, negative and very large amounts, rates from 0 to 99%, and fractional
    // durations.
    const double initials[] = {0, 1, 3000, 9999999};
    const double regulars[] = {0, 1500, -1500, 99999};
    const double rates[] = {0, 1e-6, 0.01, 1, 8, 99};
    const double durations[] = {1, 2.5, 20, 30, 100};
    // A relative tolerance of 1e-9 with an absolute floor of 1e-9, so expected values of 0 still
    // compare.
    auto close = [](double actual, double expected) {
        return std::fabs(actual - expected) <= 1e-9 * std::fabs(expected) + 1e-9;
    };
    for (double i : initials)
        for (double r : regulars)
            for (double rate : rates)
                for (double d : durations) {
                    const auto datas = calculated(i, r, d, rate);
                    ASSERT_EQ(datas.rows.size(), size_t(std::floor(d)));
                    const double q = rate / 100;
                    // expm1(k·log1p(q)) gives (1+q)^k - 1 without losing digits when q is as small
                    // as 1e-8 (a rate of 1e-6%).
                    auto growth = [&](double years) { return std::expm1(years * std::log1p(q)); };
                    // Running sum g_1 + … + g_k for the regular-deposit interest term.
                    double sumOfGrowths = 0;
                    for (const auto& row : datas.rows) {
                        const double k = row.year;
                        sumOfGrowths += growth(k);
                        const double deposits = i + k * r;
                        // At q = 0 the balance falls back to the plain deposits, avoiding a
                        // division by zero.
                        const double balance = q > 0 ? i * (1 + growth(k)) + r * (1 + q) * growth(k) / q : deposits;
                        const double interest = i * growth(k) + r * sumOfGrowths;
                        const auto where = testing::Message() << "I=" << i << " R=" << r << " rate=" << rate
                                                              << " year=" << row.year;
                        EXPECT_TRUE(close(row.sumDeposits, deposits)) << where << " deposits " << row.sumDeposits;
                        EXPECT_TRUE(close(row.sumDeposits + row.sumInterests, balance))
                            << where << " balance " << row.sumDeposits + row.sumInterests << " vs " << balance;
                        EXPECT_TRUE(close(row.sumInterests, interest))
                            << where << " interest " << row.sumInterests << " vs " << interest;
                        // At a rate of 0 the interest must be exactly zero, not merely within
                        // tolerance.
                        if (q == 0) {
                            EXPECT_EQ(row.sumInterests, 0) << where;
                        }
                    }
                }
}

TEST(CompoundInterestValues, EqualityTextResetAndUpdate)
{
    const dataCompoundInterestValues defaults;
    EXPECT_EQ(defaults, (dataCompoundInterestValues{3000, 1500, 20, 8}));
    EXPECT_NE(defaults, (dataCompoundInterestValues{3000, 1500, 20, 8.5}));
    // toString prints each field with at least one decimal: 3000 as 3000.0, and 0.1 or 2.5 as they
    // are.
    EXPECT_EQ(defaults.toString(), "initialdeposit=3000.0; regulardeposit=1500.0; duration=20.0; interestrate=8.0");
    EXPECT_EQ((dataCompoundInterestValues{0.1, -1500, 2.5, 0}).toString(),
              "initialdeposit=0.1; regulardeposit=-1500.0; duration=2.5; interestrate=0.0");

    // NaN in any single field makes == false, even when an object is compared with itself, so
    // equality follows floating-point rules field by field.
    for (int field = 0; field < 4; ++field) {
        dataCompoundInterestValues v;
        double* fields[] = {&v.initialdeposit, &v.regulardeposit, &v.duration, &v.interestrate};
        *fields[field] = std::numeric_limits<double>::quiet_NaN();
        const dataCompoundInterestValues copy = v;
        EXPECT_FALSE(v == copy) << "NaN in field " << field;
        EXPECT_FALSE(v == v) << "NaN in field " << field;
    }

    dataCompoundInterestValues changed{1, 2, 3, 4};
    // reset restores the four defaults.
    changed.reset();
    EXPECT_EQ(changed, defaults);

    dataCompoundInterestValues source{1, 2, 3, 4};
    dataCompoundInterestValues target;
    target.update(source);
    EXPECT_EQ(target, source);
    source.duration = 9;
    EXPECT_EQ(target.duration, 3) << "update copies; it keeps no reference";
}

TEST(CompoundInterestDatas, SharedRecordIsReadAtEachCalculation)
{
    // A page owns the record; the view writes into it and the calculation reads it.
    auto pageValues = std::make_shared<dataCompoundInterestValues>();
    dataCompoundInterestDatas datas;
    // After this assignment, datas reads the page's record, so a write through pageValues shows up
    // at the next calculation.
    datas.values = pageValues;
    pageValues->duration = 3;
    datas.calculation();
    EXPECT_EQ(datas.rows.size(), 3u);

    // The record outlives whichever owner lets it go first.
    dataCompoundInterestDatas other;
    other.values = datas.values;
    pageValues.reset();
    // Both the page pointer and datas' pointer are dropped; other's pointer keeps the record
    // alive, so it still yields 3 rows.
    datas = dataCompoundInterestDatas();
    other.calculation();
    EXPECT_EQ(other.rows.size(), 3u);
}
