/*
 * Holds the calculator's four inputs and turns them into one table row per whole year, each
 * holding the cumulative deposits and interest. isValid guards calculation, which builds the rows
 * in a local vector and only then replaces rows. The totals read the last row.
 */
#include "calculator/compoundinterest.h"

#include "core/numbertext.h"

#include <cmath>
#include <cstdint>

namespace varnhold {

// Assigning a default-constructed record restores 3000, 1500, 20 and 8.
void dataCompoundInterestValues::reset()
{
    *this = dataCompoundInterestValues();
}

void dataCompoundInterestValues::update(const dataCompoundInterestValues& other)
{
    initialdeposit = other.initialdeposit;
    regulardeposit = other.regulardeposit;
    duration = other.duration;
    interestrate = other.interestrate;
}

bool dataCompoundInterestValues::operator==(const dataCompoundInterestValues& other) const
{
    return initialdeposit == other.initialdeposit && regulardeposit == other.regulardeposit
        && duration == other.duration && interestrate == other.interestrate;
}

QString dataCompoundInterestValues::toString() const
{
    return QStringLiteral("initialdeposit=") + shortestDoubleText(initialdeposit)
        + QStringLiteral("; regulardeposit=") + shortestDoubleText(regulardeposit)
        + QStringLiteral("; duration=") + shortestDoubleText(duration)
        + QStringLiteral("; interestrate=") + shortestDoubleText(interestrate);
}

bool dataCompoundInterestDatas::isValid(const dataCompoundInterestValues& v)
{
    // The comparisons fail on NaN as well.
    if (!(v.duration > 0) || !(v.initialdeposit >= 0) || !(v.interestrate >= 0))
        return false;
    // The regular deposit only has to be finite, so a negative one passes.
    if (!std::isfinite(v.initialdeposit) || !std::isfinite(v.regulardeposit) || !std::isfinite(v.duration)
        || !std::isfinite(v.interestrate))
        return false;
    // floor matches the loop below, which runs while year <= duration, so 1000.9 passes and yields
    // 1000 rows.
    return std::floor(v.duration) <= kMaxYears;
}

void dataCompoundInterestDatas::calculation()
{
    if (!values || !isValid(*values))
        return;
    const dataCompoundInterestValues& v = *values;
    std::vector<dataCompoundInterestTableRow> result;
    // The duration is known to be positive and finite here, so the truncation gives the row count.
    result.reserve(size_t(truncToInt64(v.duration)));
    double balance = 0, deposits = 0, interest = 0;
    // Deposits are made at the start of the year and earn that whole year's interest.
    for (int64_t year = 1; double(year) <= v.duration; ++year) {
        // The initial deposit joins the regular one in year 1 only. With the defaults, year 1
        // earns 4500 × 8 / 100 = 360 and leaves 4860. Year 2 earns (4860 + 1500) × 0.08 = 508.8,
        // so row 2 holds 6000 and 868.8.
        const double deposit = v.regulardeposit + (year == 1 ? v.initialdeposit : 0.0);
        deposits += deposit;
        const double earned = ((balance + deposit) * v.interestrate) / 100;
        interest += earned;
        result.push_back({int(year), deposits, interest});
        balance = (balance + deposit) + earned;
    }
    // rows change only here, after the loop, so an early return keeps the previous table.
    rows = std::move(result);
}

double dataCompoundInterestDatas::getTotalDeposit() const
{
    // The sums are cumulative, so the last row holds the totals; no rows gives 0.
    return rows.empty() ? 0.0 : rows.back().sumDeposits;
}

double dataCompoundInterestDatas::getTotalInterest() const
{
    return rows.empty() ? 0.0 : rows.back().sumInterests;
}

double dataCompoundInterestDatas::getTotal() const
{
    return rows.empty() ? 0.0 : rows.back().sumDeposits + rows.back().sumInterests;
}

} // namespace varnhold
