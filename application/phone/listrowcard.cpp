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

namespace brimvale {

using namespace varnhold;

namespace {

vqIcons* glyph(const vqIconData& icon)
{
    return new vqIcons({vqIconObject{.icon = icon, .color = ListRowCard::glyphColor}}, ListRowCard::glyphSize);
}

VqText* cell(const QString& text, const vqIconData& icon, const QString& small, const char* name)
{
    auto* t = new VqText(text, {.icon = OwnedWidget(glyph(icon)),
                                .textAfter = small,
                                .textAfterAlign = Qt::AlignTop | Qt::AlignLeft,
                                .textAfterColor = ListRowCard::textColor,
                                .textAfterFontSize = 6,
                                .textColor = ListRowCard::textColor,
                                .textFontSize = ListRowCard::cellFontSize});
    t->setObjectName(QLatin1String(name));
    return t;
}

// Runs a copy of the callback: it may delete the card.
void call(const std::function<void()>& callback)
{
    if (auto f = callback)
        f();
}

} // namespace

ListRowCard::ListRowCard(const itemModel& row, ListRowCardProps props, QWidget* parent)
    : VqCardContainer(cardColor, cardMargin, {}, parent)
    , m_row(row)
    , m_texts(ItemRowContent::textsFor(row))
    , m_props(std::move(props))
{
    setObjectName(QStringLiteral("card"));
    setProps(cardColor, cardMargin,
             {.child = OwnedWidget(makeContent()),
              .key = m_row.IdKey,
              // Taken so that a double tap does not count as two taps.
              .onDoubleTap = [] {},
              .onLongPress = [this] { call(m_props.onLongPress); },
              .onTap = [this] { call(m_props.onTap); },
              .style = vqContainerStyle::radius6offset2});
}

QWidget* ListRowCard::makeContent()
{
    auto* content = new QWidget;
    m_graph = new CompoundInterestEvolutionGraph(
        m_row.values());
    m_graph->setObjectName(QStringLiteral("graph"));

    auto* title = new velqText(m_texts.title, {.textColor = textColor, .textFontSize = titleFontSize});
    title->setObjectName(QStringLiteral("title"));
    auto* date = new VqText(m_texts.date, {.icon = OwnedWidget(glyph(IconFonts::regular(0xF073))),
                                           .textColor = glyphColor,
                                           .textFontSize = dateFontSize,
                                           .textFontStyle = FontStyle::italic});
    date->setObjectName(QStringLiteral("date"));

    m_menu = new velqPopupMenuButton({.color = menuColor,
                                      .icon = glyphs::moreOptions(),
                                      .items = m_props.menuItems,
                                      .onSelected = [this](const QString& key) {
                                          if (auto f = m_props.onMenu)
                                              f(key);
                                      },
                                      .tooltip = QString()});
    m_menu->setObjectName(QStringLiteral("menu"));
    // No tooltip; a screen reader still needs to know whose menu it is.
    setAccessible(m_menu, {.role = QAccessible::ButtonMenu, .name = m_texts.title});

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* firstLine = new QHBoxLayout;
    firstLine->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QVBoxLayout;
    heading->setContentsMargins(0, 0, 0, 0);
    heading->setSpacing(2);
    heading->addWidget(title);
    heading->addWidget(date);
    firstLine->addLayout(heading, 1);
    firstLine->addWidget(m_menu, 0, Qt::AlignTop);
    column->addLayout(firstLine);

    auto* cells = new QGridLayout;
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setHorizontalSpacing(0);
    cells->addWidget(cell(m_texts.initialDeposit, IconFonts::solid(0xF51E), QString(), "initialdeposit"), 0, 0);
    cells->addWidget(cell(m_texts.regularDeposit, IconFonts::regular(0xF271), QString(), "regulardeposit"), 0, 1);
    cells->addWidget(cell(m_texts.rate, IconFonts::solid(0xF201), QStringLiteral("%"), "interestrate"), 0, 2);
    cells->addWidget(cell(m_texts.years, IconFonts::regular(0xF017), m_texts.yearsUnit, "duration"), 0, 3);
    for (int i = 0; i < 4; ++i)
        cells->setColumnStretch(i, 1);
    column->addLayout(cells);

    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(8, 6, 0, 8);
    row->setSpacing(10);
    row->addWidget(m_graph, 0, Qt::AlignVCenter);
    row->addLayout(column, 1);
    return content;
}

} // namespace brimvale
