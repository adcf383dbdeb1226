/*
 * Fills the calculator's texts from the translation table, builds the inputs' error texts and the
 * four header cells, and picks the year unit. lookup starts from a default-constructed record, so
 * each field's French text is what the table falls back to. headerCells pairs looked-up texts with
 * the values: both deposits in the reduced currency form, the rate with a separate "%" unit, and
 * the duration as whole years with the unit chosen from its raw value.
 */
#include "calculator/view/calculatortexts.h"

#include "core/numberformat.h"
#include "core/numbertext.h"
#include "core/translations.h"

#include <cmath>

namespace varnhold {

CompoundInterestTexts CompoundInterestTexts::lookup()
{
    CompoundInterestTexts t;
    GlobalTranslations& tr = lingua();
    // Each call passes the field's current text as the fallback and writes the answer back over
    // it.
    const auto look = [&tr](QString& field, const char* key) { field = tr.commontext(QLatin1String(key), field); };
    look(t.initialDeposit, "compoundinterestwidget.initialdeposit");
    look(t.regularDeposit, "compoundinterestwidget.regulardeposit");
    look(t.interestRate, "compoundinterestwidget.interestrate");
    look(t.rate, "compoundinterestwidget.rate");
    look(t.duration, "compoundinterestwidget.duration");
    look(t.totalDeposit, "compoundinterestwidget.totaldeposit");
    look(t.totalInterest, "compoundinterestwidget.totalinterest");
    look(t.totalAmount, "compoundinterestwidget.totalamount");
    look(t.distributionChartTitle, "compoundinterestwidget.distributioncharttitle");
    look(t.evolutionChartTitle, "compoundinterestwidget.evolutioncharttitle");
    look(t.tableTitle, "compoundinterestwidget.tabletitle");
    look(t.tableRank, "compoundinterestwidget.tablerank");
    look(t.tableTotal, "compoundinterestwidget.tabletotal");
    look(t.deposit, "compoundinterestwidget.deposit");
    look(t.interest, "compoundinterestwidget.interest");
    // This key has no widget prefix, unlike the fifteen before it.
    look(t.value, "value");
    return t;
}

QString CompoundInterestTexts::initialDepositError() const
{
    // The bounds are fixed text; only the word between them follows the translation of value.
    return QStringLiteral("1K < ") + valueWord() + QStringLiteral(" < 10M");
}

QString CompoundInterestTexts::regularDepositError() const
{
    return QStringLiteral("0 < ") + valueWord() + QStringLiteral(" < 100K");
}

QString CompoundInterestTexts::interestRateError() const
{
    return QStringLiteral("0.00% < ") + valueWord() + QStringLiteral(" < 99,99%");
}

QString durationUnitKey(double duration)
{
    // The test is strictly above 1, so exactly 1 and any fraction below it take the singular key,
    // while 1.5 takes the plural.
    return duration > 1 ? QStringLiteral("datetime.years") : QStringLiteral("datetime.year");
}

QString durationUnitDefault(double duration) { return duration > 1 ? QStringLiteral("ans") : QStringLiteral("an"); }

QString yearSuffix(double duration) { return lingua().commontext(durationUnitKey(duration), durationUnitDefault(duration)); }

QString fabSaveTooltip()
{
    // These read the application table through text() rather than commontext() and pass no
    // default.
    return lingua().text(QStringLiteral("pages.calc.tooltips.fab.save"));
}

QString fabNewTooltip()
{
    return lingua().text(QStringLiteral("pages.calc.tooltips.fab.new"));
}

int wholeYears(double duration)
{
    // Only a file changed outside the program holds an infinite duration.
    if (!std::isfinite(duration))
        return 0;
    return truncToInt(duration);
}

std::array<HeaderCell, 4> headerCells(const dataCompoundInterestValues& values, const CompoundInterestTexts& texts)
{
    // Both deposits use the reduced form; the rate goes through Rate, with its sign kept in the
    // unit field.
    const auto reduced = [](double v) { return Currency::formatToString(v, false, std::nullopt, std::nullopt, true); };
    return {HeaderCell{texts.initialDeposit, reduced(values.initialdeposit), QString()},
            HeaderCell{texts.regularDeposit, reduced(values.regulardeposit), QString()},
            HeaderCell{texts.rate, Rate::formatToString(values.interestrate), QStringLiteral("%")},
            HeaderCell{texts.duration, QString::number(wholeYears(values.duration)), yearSuffix(values.duration)}};
}

} // namespace varnhold
