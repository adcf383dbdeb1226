/*
 * Builds one list card for a saved calculation and rebinds it to other rows without rebuilding its
 * widgets. The constructor stores the row, its derived texts and the callbacks, then makeContent
 * creates the graph, title, date, menu and four value cells, lays them out, and fills them through
 * apply. setRow keeps the previous texts so that apply can rebuild only the parts whose text
 * differs. It re-sends the card's key and handlers only when the row's Id changes. The glyph
 * widgets are made once and handed to every later props call.
 */
#include "application/phone/listrowcard.h"

#include "calculator/charts/smallgraphs.h"
#include "components/accessibility.h"
#include "components/iconfont.h"
#include "components/kitglyphs.h"
#include "components/ownedwidget.h"
#include "components/velqtext.h"
#include "components/vqicons.h"
#include "components/vqtext.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>
#include <array>
#include <utility>

namespace brimvale {

using namespace varnhold;

namespace {

// One icon in the card's glyph colour and size, used for the date and for each value cell.
vqIcons* glyph(const vqIconData& icon)
{
    return new vqIcons({vqIconObject{.icon = icon, .color = ListRowCard::glyphColor}}, ListRowCard::glyphSize);
}

// The value is drawn in the cell font, and `small` follows it at size 6, top-left aligned. The two
// deposit cells pass an empty `small`.
VqText::Props cellProps(vqIcons* icon, const QString& small)
{
    return {.icon = OwnedWidget(icon),
            .textAfter = small,
            .textAfterAlign = Qt::AlignTop | Qt::AlignLeft,
            .textAfterColor = ListRowCard::textColor,
            .textAfterFontSize = 6,
            .textColor = ListRowCard::textColor,
            .textFontSize = ListRowCard::cellFontSize};
}

VqText::Props dateProps(vqIcons* icon)
{
    return {.icon = OwnedWidget(icon),
            .textColor = ListRowCard::glyphColor,
            .textFontSize = ListRowCard::dateFontSize,
            .textFontStyle = FontStyle::italic};
}

velqText::Props titleProps() { return {.textColor = ListRowCard::textColor, .textFontSize = ListRowCard::titleFontSize}; }

// Index i in both tables matches m_cells[i] and the order of the texts in apply: initial deposit,
// regular deposit, rate, duration.
const vqIconData kCellIcons[4] = {IconFonts::solid(0xF51E), IconFonts::regular(0xF271), IconFonts::solid(0xF201),
                                  IconFonts::regular(0xF017)};
const char* const kCellNames[4] = {"initialdeposit", "regulardeposit", "interestrate", "duration"};

// Runs a copy of the callback: it may delete the card.
void call(const std::function<void()>& callback)
{
    // An empty function is skipped rather than called.
    if (auto f = callback)
        f();
}

} // namespace

// m_texts and m_props are initialised before the body runs, and makeContent reads both: the texts
// to fill the parts and m_props.menuItems for the menu.
ListRowCard::ListRowCard(const itemModel& row, ListRowCardProps props, QWidget* parent)
    : VqCardContainer(cardColor, cardMargin, {}, parent)
    , m_row(row)
    , m_texts(ItemRowContent::textsFor(row))
    , m_props(std::move(props))
{
    setObjectName(QStringLiteral("card"));
    // The handlers capture only `this` and read m_props when they fire, so they always call the
    // current callbacks.
    setProps(cardColor, cardMargin,
             {.child = OwnedWidget(makeContent()),
              .key = m_row.IdKey,
              // Taken so that a double tap does not count as two taps.
              .onDoubleTap = [] {},
              .onLongPress = [this] { call(m_props.onLongPress); },
              .onTap = [this] { call(m_props.onTap); },
              .style = vqContainerStyle::radius6offset2});
}

void ListRowCard::setRow(const itemModel& row)
{
    // The texts are derived before the early return, so an equal row whose derived texts differ
    // from the stored ones still refreshes.
    ItemRowTexts texts = ItemRowContent::textsFor(row);
    // This is taken before m_row is overwritten, since afterwards both Ids would be the same.
    const bool another = row.Id != m_row.Id;
    if (row == m_row && texts == m_texts)
        return;
    // The old texts are kept so that apply can compare each part against them.
    const ItemRowTexts before = std::exchange(m_texts, std::move(texts));
    m_row = row;
    apply(&before);
    // The same row with changed values keeps its key and handlers. Only a different Id sends them
    // again.
    if (another) {
        VqCardContainer::Props props{.key = m_row.IdKey,
                                     .onDoubleTap = [] {},
                                     .onLongPress = [this] { call(m_props.onLongPress); },
                                     .onTap = [this] { call(m_props.onTap); },
                                     .style = vqContainerStyle::radius6offset2};
        setProps(cardColor, cardMargin, std::move(props));
    }
}

// Only the parts whose text changed are built again; every part when `before` is null.
void ListRowCard::apply(const ItemRowTexts* before)
{
    if (!before || before->title != m_texts.title)
        m_title->setProps(m_texts.title, titleProps());
    if (!before || before->date != m_texts.date)
        m_date->setProps(m_texts.date, dateProps(m_dateGlyph));
    const QString texts[4] = {m_texts.initialDeposit, m_texts.regularDeposit, m_texts.rate, m_texts.years};
    const QString small[4] = {QString(), QString(), QStringLiteral("%"), m_texts.yearsUnit};
    // The duration is compared as number plus unit, so a change in either rebuilds it. For
    // example, "5" with "years" becomes "6" with "years": "5years" differs from "6years", so the
    // cell is rebuilt. The rate's "%" never changes, so only its number is compared.
    const QString was[4] = {before ? before->initialDeposit : QString(), before ? before->regularDeposit : QString(),
                            before ? before->rate : QString(), before ? before->years + before->yearsUnit : QString()};
    const std::array<QString, 4> spoken = ItemRowContent::spokenCells(m_texts);
    for (int i = 0; i < 4; ++i) {
        if (before && was[i] == (i == 3 ? texts[i] + small[i] : texts[i]))
            continue;
        // The accessible name is reset together with the cell, and only for cells that changed.
        m_cells[i]->setProps(texts[i], cellProps(m_cellGlyphs[i], small[i]));
        setAccessible(m_cells[i], {.role = QAccessible::StaticText, .name = spoken[size_t(i)]});
    }
    // The graph is refreshed on every apply, because its values can change while every text stays
    // equal.
    m_graph->setProps(m_row.values());
    // No tooltip; a screen reader still needs to know whose menu it is.
    setAccessible(m_menu, {.role = QAccessible::ButtonMenu, .name = QStringLiteral("Menu ") + m_texts.title});
}

// Each member pointer must be set before apply(nullptr) at the end, since apply dereferences all
// of them. The cells start with empty text and are filled there.
QWidget* ListRowCard::makeContent()
{
    auto* content = new QWidget;
    m_graph = new CompoundInterestEvolutionGraph(m_row.values());
    m_graph->setObjectName(QStringLiteral("graph"));

    m_title = new velqText(m_texts.title, titleProps());
    m_title->setObjectName(QStringLiteral("title"));
    m_dateGlyph = glyph(IconFonts::regular(0xF073));
    m_date = new VqText(m_texts.date, dateProps(m_dateGlyph));
    m_date->setObjectName(QStringLiteral("date"));

    m_menu = new velqPopupMenuButton({.color = menuColor,
                                      .icon = glyphs::moreOptions(),
                                      .items = m_props.menuItems,
                                      .onSelected = [this](const QString& key) {
                                          // Like call(), this runs a copy of the current onMenu,
                                          // and only when it is set.
                                          if (auto f = m_props.onMenu)
                                              f(key);
                                      },
                                      .tooltip = QString()});
    m_menu->setObjectName(QStringLiteral("menu"));

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* firstLine = new QHBoxLayout;
    firstLine->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QVBoxLayout;
    heading->setContentsMargins(0, 0, 0, 0);
    heading->setSpacing(2);
    heading->addWidget(m_title);
    heading->addWidget(m_date);
    firstLine->addLayout(heading, 1);
    // The heading takes all spare width, so the menu sits at the right, top-aligned.
    firstLine->addWidget(m_menu, 0, Qt::AlignTop);
    column->addLayout(firstLine);

    auto* cells = new QGridLayout;
    cells->setContentsMargins(0, 0, 0, 0);
    // Four equal columns with a gap between them: a value too wide for its column shrinks
    // and fades inside it instead of touching the next one's icon.
    cells->setHorizontalSpacing(int(ItemRowContent::cellGap));
    for (int i = 0; i < 4; ++i) {
        m_cellGlyphs[i] = glyph(kCellIcons[i]);
        m_cells[i] = new VqText(QString(), cellProps(m_cellGlyphs[i], QString()));
        m_cells[i]->setObjectName(QLatin1String(kCellNames[i]));
        // Only the horizontal policy changes, so the cells share the four stretched columns. Their
        // vertical policy is kept.
        m_cells[i]->setSizePolicy(QSizePolicy::Preferred, m_cells[i]->sizePolicy().verticalPolicy());
        cells->addWidget(m_cells[i], 0, i);
        cells->setColumnStretch(i, 1);
    }
    column->addLayout(cells);

    // The graph sits on the left, vertically centred, and the column of texts takes the remaining
    // width.
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(8, 6, 0, 8);
    row->setSpacing(10);
    row->addWidget(m_graph, 0, Qt::AlignVCenter);
    row->addLayout(column, 1);
    apply(nullptr);
    return content;
}

} // namespace brimvale
