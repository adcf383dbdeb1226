/*
 * Derives what the result cards show from a dataCompoundInterestDatas: the ring's two items, the
 * three amount lines, the evolution chart's points and the yearly table's texts. CardCalculation
 * keeps a card's own record and recalculates only when the shared values differ or no rows exist.
 * The other functions read its rows or totals.
 */
#include "calculator/view/cardcontent.h"

#include "core/numberformat.h"

namespace varnhold {

namespace {

QString reduced(double value)
{
    return Currency::formatToString(value, false, std::nullopt, std::nullopt, true);
}

QString full(double value)
{
    return Currency::formatToString(value, false);
}

serieChartXY* findSerie(seriesChartXY& series, const QString& name)
{
    // The match is exact and case-sensitive; the first series with that name is returned, or null
    // when none has it.
    for (serieChartXY& s : series.series) {
        if (s.name == name)
            return &s;
    }
    return nullptr;
}

} // namespace

QRgb areaColorOf(QRgb color)
{
    // Keeps the colour's red, green and blue; only the alpha changes.
    return qRgba(qRed(color), qGreen(color), qBlue(color), 204);
}

bool CardCalculation::refresh(const dataCompoundInterestValues& shared)
{
    // Both conditions are needed: equal values with no rows still calculate once, so a new card
    // fills its rows even while the shared record holds the defaults.
    if (copy() == shared && !m_datas.rows.empty())
        return false;
    // update copies into the card's own record, which calculation reads, so it must come first;
    // the shared record itself is not kept.
    m_datas.values->update(shared);
    m_datas.calculation();
    ++m_calculations;
    return true;
}

seriePieCharts distributionPie(const dataCompoundInterestDatas& datas, QRgb depositColor, QRgb interestColor)
{
    seriePieCharts pie;
    // The two titles differ even in upper case, so add keeps two items. Totals of 6000 and 868.8
    // give rates of about 87.4 and 12.6.
    pie.add(QStringLiteral("Total des dépots"), datas.totalDeposit(), depositColor);
    pie.add(QStringLiteral("Intérêts cumulés"), datas.totalInterest(), interestColor);
    return pie;
}

DistributionLines distributionLines(const dataCompoundInterestDatas& datas, const QString& totalDepositLabel,
                                    const QString& totalInterestLabel, const QString& totalAmountLabel)
{
    const auto line = [](const QString& label, double v) { return AmountLine{label, reduced(v), full(v)}; };
    return {line(totalDepositLabel, datas.totalDeposit()), line(totalInterestLabel, datas.totalInterest()),
            line(totalAmountLabel, datas.total())};
}

void fillEvolutionSeries(seriesChartXY& series, const std::vector<dataCompoundInterestTableRow>& rows)
{
    // clearSeries keeps the series themselves, so both lookups still find them after the points
    // are emptied.
    series.clearSeries();
    serieChartXY* deposit = findSerie(series, kDepositSerie);
    serieChartXY* interest = findSerie(series, kInterestSerie);
    for (const dataCompoundInterestTableRow& row : rows) {
        if (deposit)
            deposit->add(row.year, row.sumDeposits);
        if (interest)
            interest->add(row.year, row.sumInterests);
    }
}

std::vector<TableRowTexts> tableRows(const std::vector<dataCompoundInterestTableRow>& rows)
{
    std::vector<TableRowTexts> texts;
    texts.reserve(rows.size());
    for (const dataCompoundInterestTableRow& row : rows)
        texts.push_back({QString::number(row.year), full(row.sumDeposits), full(row.sumInterests),
                         full(row.sumDeposits + row.sumInterests)});
    return texts;
}

} // namespace varnhold
