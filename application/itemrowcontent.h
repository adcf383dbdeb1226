#pragma once
// What one row of the saved-calculations list shows: the title, the date line and five
// equal cells (initial deposit, yearly deposit, rate, years and the small graph). A row
// widget is bound to another calculation as the list scrolls, so its parts stay and only
// their values change.
#include "application/items.h"

#include <QWidget>
#include <array>

class QLabel;

namespace varnhold {
class SparklineInterestEvolutionGraph;
class VqText;
class vqIcons;
} // namespace varnhold

namespace brimvale {

// The whole years of a duration (their unit: yearSuffix, calculator/view/calculatortexts.h).
QString durationYearsText(double duration);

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
    static constexpr double cellGap = 6;         // between two cells' texts

    static ItemRowTexts textsFor(const itemListEntry& row);
    static ItemRowTexts textsFor(const itemModel& row) { return textsFor(itemListEntry::of(row)); }

    // What a screen reader says of the amount cells, each with its caption, and of a whole
    // row: its title, date and the four amounts.
    static std::array<QString, 4> spokenCells(const ItemRowTexts& texts);
    static QString spokenName(const ItemRowTexts& texts);

    explicit ItemRowContent(const itemListEntry& row, QWidget* parent = nullptr);
    // Another row: its values show at once. The same row with other amounts: the graph
    // moves to its new curve.
    void setRow(const itemListEntry& row);
    const ItemRowTexts& texts() const { return m_texts; }
    // Shows that row as it is now.
    bool sameRow(const itemListEntry& row) const { return row == m_row && textsFor(row) == m_texts; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Builds the parts whose text differs from `before`; every part when it is null.
    void apply(const ItemRowTexts* before);
    void fitCells();

    itemListEntry m_row;
    ItemRowTexts m_texts;
    // Parts, named for tests: title, date, initialdeposit, regulardeposit, interestrate,
    // duration, graph.
    varnhold::VqText* m_title = nullptr;
    varnhold::VqText* m_date = nullptr;
    varnhold::VqText* m_cells[4] = {};
    // The glyphs stay through every bind: handed in again, they are kept.
    varnhold::vqIcons* m_dateGlyph = nullptr;
    varnhold::vqIcons* m_cellGlyphs[4] = {};
    varnhold::SparklineInterestEvolutionGraph* m_graph = nullptr;
};

} // namespace brimvale
