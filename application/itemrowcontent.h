#pragma once
// What one row of the saved-calculations list shows: the title, the date line and five
// equal cells (initial deposit, yearly deposit, rate, years and the small graph). A row
// widget is bound to another calculation as the list scrolls, so its parts stay and only
// their values change.
#include "application/items.h"

#include <QWidget>

class QLabel;

namespace varnhold {
class SparklineInterestEvolutionGraph;
class VqText;
class vqIcons;
} // namespace varnhold

namespace brimvale {

// The texts of a row's cells, as the list writes them.
struct ItemRowTexts {
    QString title;
    QString date;
    QString initialDeposit;
    QString regularDeposit;
    QString rate;     // followed by a small "%"
    QString years;    // followed by a small unit
    QString yearsUnit;

    bool operator==(const ItemRowTexts&) const = default;
};

class ItemRowContent : public QWidget {
    Q_OBJECT
public:
    static constexpr double titleFontSize = 18;
    static constexpr double cellFontSize = 14;
    static constexpr QRgb cellColor = 0xB4000000; // black at alpha 180
    static constexpr QRgb glyphColor = 0x73000000; // black at 45 %
    static constexpr double glyphSize = 12;
    static constexpr double titleRightRoom = 40; // the top-right menu
    static constexpr double leftPadding = 8;     // the texts keep off the card's edge

    static ItemRowTexts textsFor(const itemModel& row);

    explicit ItemRowContent(const itemModel& row, QWidget* parent = nullptr);
    void setRow(const itemModel& row);
    const ItemRowTexts& texts() const { return m_texts; }

private:
    void apply();

    itemModel m_row;
    ItemRowTexts m_texts;
    // Parts, named for tests: title, date, initialdeposit, regulardeposit, interestrate,
    // duration, graph.
    varnhold::VqText* m_title = nullptr;
    varnhold::VqText* m_date = nullptr;
    varnhold::VqText* m_cells[4] = {};
    varnhold::SparklineInterestEvolutionGraph* m_graph = nullptr;
};

} // namespace brimvale
