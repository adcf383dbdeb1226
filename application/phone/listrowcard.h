#pragma once
// One saved calculation in the phone list: a card with the calculation's small graph, its
// title and action date, its row menu and its four values. A tap opens it in the
// calculator, a long press edits it; a double tap is taken and does nothing. The list binds
// one card to another calculation as it scrolls: its parts stay, their values change.
#include "application/itemrowcontent.h"
#include "application/items.h"
#include "components/velqpopupmenubutton.h"
#include "components/vqcardcontainer.h"

#include <QString>
#include <functional>
#include <vector>

namespace varnhold {
class CompoundInterestEvolutionGraph;
class VqText;
class velqPopupMenuButton;
class velqText;
class vqIcons;
} // namespace varnhold

namespace brimvale {

struct ListRowCardProps {
    std::vector<varnhold::velqPopupMenuItem> menuItems{};
    std::function<void()> onTap{};
    std::function<void()> onLongPress{};
    std::function<void(const QString& key)> onMenu{};
};

class ListRowCard : public varnhold::VqCardContainer {
    Q_OBJECT
public:
    // Not named by the system: a near-white card on the page's white.
    static constexpr QRgb cardColor = 0xFFFAFAFA;
    static constexpr QMarginsF cardMargin{10, 5, 10, 5};
    static constexpr double titleFontSize = 18;
    static constexpr double dateFontSize = 12;
    static constexpr double cellFontSize = 14;
    static constexpr double glyphSize = 12;
    static constexpr QRgb textColor = 0xDD000000;   // black at 87 %
    static constexpr QRgb glyphColor = 0x8A000000;  // black at 54 %
    static constexpr QRgb menuColor = 0x8A000000;

    ListRowCard(const itemModel& row, ListRowCardProps props, QWidget* parent = nullptr);

    // Another row, or the same one changed: only the parts whose text changed are built again.
    void setRow(const itemModel& row);
    const itemModel& row() const { return m_row; }
    const ItemRowTexts& texts() const { return m_texts; }
    varnhold::velqPopupMenuButton* menuButton() const { return m_menu; }
    varnhold::CompoundInterestEvolutionGraph* graph() const { return m_graph; }

private:
    QWidget* makeContent();
    void apply(const ItemRowTexts* before);

    itemModel m_row;
    ItemRowTexts m_texts;
    ListRowCardProps m_props;
    // Parts, named for tests: graph, title, date, menu, initialdeposit, regulardeposit,
    // interestrate, duration.
    varnhold::CompoundInterestEvolutionGraph* m_graph = nullptr;
    varnhold::velqPopupMenuButton* m_menu = nullptr;
    varnhold::velqText* m_title = nullptr;
    varnhold::VqText* m_date = nullptr;
    varnhold::VqText* m_cells[4] = {};
    // The glyphs stay through every bind: handed in again, they are kept.
    varnhold::vqIcons* m_dateGlyph = nullptr;
    varnhold::vqIcons* m_cellGlyphs[4] = {};
};

} // namespace brimvale
