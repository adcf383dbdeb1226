#pragma once
// The three result cards under the calculator's inputs: the ring of total deposits
// against total interest beside the three totals, the stacked evolution year by year,
// and the yearly table. Each keeps its own calculation over a private copy of the
// shared values and ends with the ad slot.
#include "calculator/charts/velqchartlinesarea.h"
#include "calculator/view/cardcontent.h"

#include <QRgb>
#include <QString>
#include <QWidget>
#include <array>

namespace varnhold {

class BannerAdWidgetNAF;
class VqCardContainer;
class VqChartPie;
class VqText;
class YearTable;
class velqChartLinesAreaWidget;

// The cards' frame: white, at least 260 high, the title centred in grey 120 at size 18.
inline constexpr QRgb kCardColor = 0xFFFFFFFF;
inline constexpr double kCardMinHeight = 260;
inline constexpr double kCardTitleFontSize = 18;
inline constexpr QMarginsF kCardMargin{5, 5, 5, 5};
QRgb cardTitleColor(); // grey 120

class DistributionChart : public QWidget {
    Q_OBJECT
public:
    static constexpr double pieSize = 160;
    static constexpr double gap = 20;
    static constexpr double markerSize = 15;
    static constexpr double labelFontSize = 12;
    static constexpr double valueFontSize = 20;
    static constexpr double smallestValueFontSize = 8; // a long total shrinks to fit the card
    static constexpr double exactFontSize = 8;

    DistributionChart(const dataCompoundInterestValues& values, const QString& title, const QString& totalAmountLabel,
                      const QString& totalDepositLabel, const QString& totalInterestLabel,
                      QRgb depositColor = kDepositColor, QRgb interestColor = kInterestColor,
                      QWidget* parent = nullptr);

    // A build: recalculates when the values differ from the card's copy (or it has no
    // rows), then shows the result.
    void setProps(const dataCompoundInterestValues& values, const QString& title, const QString& totalAmountLabel,
                  const QString& totalDepositLabel, const QString& totalInterestLabel,
                  QRgb depositColor = kDepositColor, QRgb interestColor = kInterestColor);

    const CardCalculation& calculation() const { return m_calc; }
    VqChartPie* pie() const { return m_pie; }
    BannerAdWidgetNAF* adSlot() const { return m_slot; }
    // The three lines: deposits, interest, total.
    const std::array<VqText*, 3>& lines() const { return m_lines; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CardCalculation m_calc;
    QString m_title;
    double m_titleSize = kCardTitleFontSize; // less where the card is too narrow for it
    VqCardContainer* m_card = nullptr;
    VqChartPie* m_pie = nullptr;
    std::array<VqText*, 3> m_lines{};
    double lineValueSize(size_t index, const QString& value) const;
    void showLine(size_t index, const AmountLine& line);

    std::array<AmountLine, 3> m_shownLines{}; // what the lines were last given
    std::array<double, 3> m_lineSizes{valueFontSize, valueFontSize, valueFontSize};
    BannerAdWidgetNAF* m_slot = nullptr;
};

class EvolutionChart : public QWidget {
    Q_OBJECT
public:
    static constexpr double chartHeight = 170;

    EvolutionChart(const dataCompoundInterestValues& values, const QString& title, const QString& depositLabel,
                   const QString& interestLabel, QRgb depositColor = kDepositColor,
                   QRgb interestColor = kInterestColor, QWidget* parent = nullptr);

    void setProps(const dataCompoundInterestValues& values, const QString& title, const QString& depositLabel,
                  const QString& interestLabel, QRgb depositColor = kDepositColor,
                  QRgb interestColor = kInterestColor);

    const CardCalculation& calculation() const { return m_calc; }
    const velqChartLinesArea& chart() const { return m_chart; }
    velqChartLinesAreaWidget* chartWidget() const { return m_chartWidget; }
    BannerAdWidgetNAF* adSlot() const { return m_slot; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CardCalculation m_calc;
    velqChartLinesArea m_chart{true};
    bool m_firstBuild = true;
    QString m_title;
    double m_titleSize = kCardTitleFontSize;
    VqCardContainer* m_card = nullptr;
    velqChartLinesAreaWidget* m_chartWidget = nullptr;
    BannerAdWidgetNAF* m_slot = nullptr;
};

class DataTable : public QWidget {
    Q_OBJECT
public:
    DataTable(const dataCompoundInterestValues& values, const QString& title, const QString& rankLabel,
              const QString& depositLabel, const QString& interestLabel, const QString& totalLabel,
              QWidget* parent = nullptr);

    void setProps(const dataCompoundInterestValues& values, const QString& title, const QString& rankLabel,
                  const QString& depositLabel, const QString& interestLabel, const QString& totalLabel);

    const CardCalculation& calculation() const { return m_calc; }
    YearTable* table() const { return m_table; }
    VqText* title() const { return m_titleText; }
    BannerAdWidgetNAF* adSlot() const { return m_slot; }

private:
    CardCalculation m_calc;
    VqCardContainer* m_card = nullptr;
    VqText* m_titleText = nullptr;
    bool m_titleShown = false;
    YearTable* m_table = nullptr;
    BannerAdWidgetNAF* m_slot = nullptr;
};

} // namespace varnhold
