#pragma once
// The calculator view's texts: the sixteen looked up once from the shared table (French
// defaults), the year suffix and the button's tooltips looked up at every build, the
// header cells and the inputs' error texts.
#include "calculator/compoundinterest.h"

#include <QString>
#include <array>

namespace varnhold {

// The inputs' names, in the order of the flag lists.
inline const QString kInitialDepositName = QStringLiteral("initialdeposit");
inline const QString kRegularDepositName = QStringLiteral("regulardeposit");
inline const QString kInterestRateName = QStringLiteral("interestrate");
inline const QString kDurationName = QStringLiteral("duration");

struct CompoundInterestTexts {
    QString initialDeposit = QStringLiteral("Dépôt initial");
    QString regularDeposit = QStringLiteral("Dépôts réguliers");
    QString interestRate = QStringLiteral("Taux de rendement");
    QString rate = QStringLiteral("Rendement");
    QString duration = QStringLiteral("Durée");
    QString totalDeposit = QStringLiteral("Total des dépôt");
    QString totalInterest = QStringLiteral("Intérêts cumulés");
    QString totalAmount = QStringLiteral("Montant total");
    QString distributionChartTitle = QStringLiteral("Répartition des dépots et intérêts");
    QString evolutionChartTitle = QStringLiteral("Evolution des intérêts composés");
    QString tableTitle = QStringLiteral("Tableau des intérêts composés");
    QString tableRank = QStringLiteral("Rang");
    QString tableTotal = QStringLiteral("Total");
    QString deposit = QStringLiteral("Dépots");
    QString interest = QStringLiteral("Intérêts");
    QString value = QStringLiteral("Valeur");

    // Every text from the shared table, each default standing in for a missing key.
    static CompoundInterestTexts lookup();

    // The word inside the error texts: `value` in lower case.
    QString valueWord() const { return value.toLower(); }
    QString initialDepositError() const;  // "1K < valeur < 10M"
    QString regularDepositError() const;  // "0 < valeur < 100K"
    QString interestRateError() const;    // "0.00% < valeur < 99,99%"
};

// The unit of a duration: its key in the shared table, "datetime.years" above one year,
// else "datetime.year", and the default for a missing key ("ans" / "an").
QString durationUnitKey(double duration);
QString durationUnitDefault(double duration);
// The unit from the shared table: "ans" above one year, else "an".
QString yearSuffix(double duration);

// The button's tooltip in each mode (from the application table).
QString fabSaveTooltip();
QString fabNewTooltip();

// The whole years of a duration, the one value the header, the saved list and the edit form
// show: 2.5 gives 2, NaN and the infinities 0, a huge value clamped to the int range.
int wholeYears(double duration);

// One cell of the inputs section's header: a label over a value and its unit.
struct HeaderCell {
    QString label;
    QString value;
    QString unit;

    bool operator==(const HeaderCell&) const = default;
};
std::array<HeaderCell, 4> headerCells(const dataCompoundInterestValues& values, const CompoundInterestTexts& texts);

} // namespace varnhold
