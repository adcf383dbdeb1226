#pragma once
// What the three result cards show, apart from the widgets that show it: each card's
// own calculation over a private copy of the shared values, the ring's items, the
// evolution series and the texts of the totals and of the yearly table.
#include "calculator/chartseries.h"
#include "calculator/compoundinterest.h"

#include <QRgb>
#include <QString>
#include <vector>

namespace varnhold {

// Deposits are amber and interest light green everywhere in the calculator; areas take
// the same colour at opacity 0.8.
inline constexpr QRgb kDepositColor = 0xFFFFC107;
inline constexpr QRgb kInterestColor = 0xFF8BC34A;
QRgb areaColorOf(QRgb color); // alpha 204

// A card's calculation: its rows come from its own copy of the shared values.
class CardCalculation {
public:
    // The rule at the start of every build of a card: when the copy differs from the
    // shared record (a NaN counts as a difference) or there are no rows yet, take the
    // shared values and calculate. True when it did. Invalid values keep the last rows.
    bool refresh(const dataCompoundInterestValues& shared);

    const dataCompoundInterestDatas& datas() const { return m_datas; }
    const dataCompoundInterestValues& copy() const { return *m_datas.values; }
    // How often it calculated: the cards' owners check that an edit costs one each.
    int calculations() const { return m_calculations; }

private:
    dataCompoundInterestDatas m_datas; // its values start at the defaults
    int m_calculations = 0;
};

// The ring's items: total deposits, then total interest (fixed titles, never shown).
seriePieCharts distributionPie(const dataCompoundInterestDatas& datas, QRgb depositColor = kDepositColor,
                               QRgb interestColor = kInterestColor);

// One line beside the ring: its label, the reduced amount ("55.1K") and the amount in full.
struct AmountLine {
    QString label;
    QString reduced;
    QString full;

    bool operator==(const AmountLine&) const = default;
};
struct DistributionLines {
    AmountLine deposits;
    AmountLine interest;
    AmountLine total;
};
DistributionLines distributionLines(const dataCompoundInterestDatas& datas, const QString& totalDepositLabel,
                                    const QString& totalInterestLabel, const QString& totalAmountLabel);

// The evolution chart's series names.
inline const QString kDepositSerie = QStringLiteral("deposit");
inline const QString kInterestSerie = QStringLiteral("interest");

// Empties the series, then adds (year, sumDeposits) to "deposit" and (year, sumInterests)
// to "interest" for every row; a series of another name is left empty.
void fillEvolutionSeries(seriesChartXY& series, const std::vector<dataCompoundInterestTableRow>& rows);

// One row of the yearly table as it reads: the year, then the amounts in full.
struct TableRowTexts {
    QString year;
    QString deposits;
    QString interests;
    QString total;

    bool operator==(const TableRowTexts&) const = default;
};
std::vector<TableRowTexts> tableRows(const std::vector<dataCompoundInterestTableRow>& rows);

} // namespace varnhold
