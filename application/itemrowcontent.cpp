/*
 * Turns one list entry into the texts and widgets of a row card, and rebinds those widgets when
 * the list hands the card another entry. textsFor formats the entry; the constructor builds the
 * title, date, four icon cells and the sparkline, then apply(nullptr) fills the cells. setRow
 * swaps in the new entry and texts, then calls apply with the old texts, so only parts whose text
 * differs are rebuilt. fitCells runs on each resize and after any cell change, so cells never
 * crowd the graph.
 */
#include "application/itemrowcontent.h"

#include "calculator/charts/smallgraphs.h"
#include "calculator/view/calculatortexts.h"
#include "components/accessibility.h"
#include "components/animationcontroller.h"
#include "components/iconfont.h"
#include "components/ownedwidget.h"
#include "components/vqicons.h"
#include "components/vqtext.h"
#include "core/dateformat.h"
#include "core/numberformat.h"
#include "core/ui/gfx.h"
#include "core/translations.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace brimvale {

using namespace varnhold;

// Only the number; textsFor takes the unit separately from yearSuffix, and the cell shows it small
// beside the number.
QString durationYearsText(double duration) { return QString::number(varnhold::wholeYears(duration)); }

namespace {

vqIcons* glyph(const vqIconData& icon, QRgb color)
{
    // The caller keeps this pointer and hands the same glyph back on every later setProps, so a
    // rebind reuses the icon instead of making a new one.
    return new vqIcons({vqIconObject{.icon = icon, .color = color}}, ItemRowContent::glyphSize);
}

VqText::Props cellProps(vqIcons* icon, const QString& small)
{
    // The small text sits at the top left after the value at size 6; it is empty for the two
    // deposits, "%" for the rate and the year unit for the duration.
    return {.icon = OwnedWidget(icon),
            .textAfter = small,
            .textAfterAlign = Qt::AlignTop | Qt::AlignLeft,
            .textAfterColor = ItemRowContent::cellColor,
            .textAfterFontSize = 6,
            .textColor = ItemRowContent::cellColor,
            .textFontSize = ItemRowContent::cellFontSize,
            .textFontWeight = 400};
}

// In the order of m_cells: initial deposit, regular deposit, rate, duration.
const vqIconData kCellIcons[4] = {IconFonts::solid(0xF51E), IconFonts::regular(0xF271), IconFonts::solid(0xF201),
                                  IconFonts::regular(0xF017)};

VqText::Props dateProps(vqIcons* icon)
{
    return {.icon = OwnedWidget(icon), .textColor = gfxColor::getGray(120), .textFontSize = 12, .textFontStyle = FontStyle::italic};
}

VqText::Props titleProps() { return {.textColor = gfxColor::getGray(80), .textFontSize = ItemRowContent::titleFontSize}; }

} // namespace

ItemRowTexts ItemRowContent::textsFor(const itemListEntry& r)
{
    return {.title = r.Title,
            .date = Date::getLocalString(r.ActionDate, true),
            .initialDeposit = Currency::formatToString(r.InitialDeposit, false, std::nullopt, std::nullopt, true),
            .regularDeposit = Currency::formatToString(r.RegularDeposit, false, std::nullopt, std::nullopt, true),
            .rate = Rate::formatToString(r.InterestRate),
            .years = durationYearsText(r.Duration),
            .yearsUnit = yearSuffix(r.Duration)};
}

std::array<QString, 4> ItemRowContent::spokenCells(const ItemRowTexts& t)
{
    // As the calculator's inputs name them.
    const CompoundInterestTexts names = CompoundInterestTexts::lookup();
    // Each caption is joined to its value by a space; the rate also gets "%" and the duration its
    // unit, so a rate text "5" is spoken as the caption, then "5%".
    return {names.initialDeposit + u' ' + t.initialDeposit, names.regularDeposit + u' ' + t.regularDeposit,
            names.interestRate + u' ' + t.rate + u'%', names.duration + u' ' + t.years + u' ' + t.yearsUnit};
}

QString ItemRowContent::spokenName(const ItemRowTexts& t)
{
    // Title first, then date, then the four captioned amounts, all joined by ", ".
    QStringList parts{t.title, t.date};
    for (const QString& cell : spokenCells(t))
        parts << cell;
    return parts.join(QStringLiteral(", "));
}

ItemRowContent::ItemRowContent(const itemListEntry& row, QWidget* parent) : QWidget(parent), m_row(row)
{
    m_texts = textsFor(m_row);
    m_title = new VqText(m_texts.title, titleProps());
    m_title->setObjectName(QStringLiteral("title"));
    m_dateGlyph = glyph(IconFonts::regular(0xF073), glyphColor);
    m_date = new VqText(m_texts.date, dateProps(m_dateGlyph));
    m_date->setObjectName(QStringLiteral("date"));
    // Object names for tests, in the order of m_cells and kCellIcons.
    const char* names[4] = {"initialdeposit", "regulardeposit", "interestrate", "duration"};
    for (int i = 0; i < 4; ++i) {
        m_cellGlyphs[i] = glyph(kCellIcons[i], glyphColor);
        m_cells[i] = new VqText(QString(), cellProps(m_cellGlyphs[i], QString()));
        m_cells[i]->setObjectName(QLatin1String(names[i]));
    }
    m_graph = new SparklineInterestEvolutionGraph(m_row.values());
    m_graph->setObjectName(QStringLiteral("graph"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(int(leftPadding), 5, 0, 5);
    column->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    // The title stops 40 pixels short of the right edge, clear of the card's menu.
    titleRow->setContentsMargins(0, 0, int(titleRightRoom), 0);
    titleRow->addWidget(m_title, 1);
    column->addLayout(titleRow);
    column->addWidget(m_date);
    auto* cells = new QGridLayout;
    cells->setContentsMargins(0, 0, 0, 0);
    // Five equal columns with a gap between them (fitCells says how a wide value fits).
    cells->setHorizontalSpacing(int(cellGap));
    for (int i = 0; i < 4; ++i) {
        // Only the horizontal policy changes; the cell's own vertical policy is kept.
        m_cells[i]->setSizePolicy(QSizePolicy::Preferred, m_cells[i]->sizePolicy().verticalPolicy());
        cells->addWidget(m_cells[i], 0, i);
        cells->setColumnStretch(i, 1);
    }
    // The graph takes the fifth column with the same stretch, so the five columns share the width
    // equally.
    cells->addWidget(m_graph, 0, 4, Qt::AlignLeft | Qt::AlignVCenter);
    cells->setColumnStretch(4, 1);
    column->addLayout(cells);
    // With no previous texts, every cell is filled here, since they were made empty above; the
    // title and date were already built with their texts, so apply leaves them alone.
    apply(nullptr);
}

// A value wider than its column takes room from the graph's first; past a quarter of the
// room the graph leaves it shrinks and fades inside its cell, never touching the next one
// nor covering the graph.
void ItemRowContent::fitCells()
{
    const QMargins margins = layout()->contentsMargins();
    // Example: width 400, margins 8 and 0, four gaps of 6 and a graph minimum of 80 leave 400 - 8
    // - 24 - 80 = 288, so each cell may claim 72; a value wanting 90 gets a minimum of 72, one
    // wanting 50 keeps 50.
    const int room = width() - margins.left() - margins.right() - 4 * int(cellGap) - m_graph->minimumSizeHint().width();
    // Clamped at zero, so a very narrow row never asks for a negative minimum.
    const int share = std::max(0, room / 4);
    for (VqText* cell : m_cells)
        if (const int least = std::min(cell->sizeHint().width(), share); cell->minimumWidth() != least)
            cell->setMinimumWidth(least);
}

void ItemRowContent::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Cells are fitted after the base handler, against the new width.
    fitCells();
}

void ItemRowContent::setRow(const itemListEntry& row)
{
    ItemRowTexts texts = textsFor(row);
    // The texts are compared as well as the entry, so a change only in how the values are written
    // still rebinds.
    if (row == m_row && texts == m_texts)
        return; // bound again as it is
    // Worked out before m_row is replaced, while the old Id is still there.
    const bool another = row.Id != m_row.Id;
    // The old texts are kept so apply can tell which parts changed.
    const ItemRowTexts before = std::exchange(m_texts, std::move(texts));
    m_row = row;
    apply(&before);
    // A row scrolled into view is another calculation, not a change of the one shown: its
    // curve is drawn as it is, without moving from the previous row's.
    if (another)
        if (AnimationController* animation = m_graph->animation(); animation && animation->isAnimating()) {
            // Halting alone leaves the last frame; the update repaints the graph at once with the
            // new row's curve.
            animation->halt();
            m_graph->update();
        }
}

// Only the parts whose text changed are built again: a bind as the list scrolls costs what
// the new row changes.
void ItemRowContent::apply(const ItemRowTexts* before)
{
    if (before && m_texts.title != before->title)
        m_title->setProps(m_texts.title, titleProps());
    if (before && m_texts.date != before->date)
        m_date->setProps(m_texts.date, dateProps(m_dateGlyph));
    const QString texts[4] = {m_texts.initialDeposit, m_texts.regularDeposit, m_texts.rate, m_texts.years};
    const QString small[4] = {QString(), QString(), QStringLiteral("%"), m_texts.yearsUnit};
    // The duration cell counts as unchanged only if both its number and its unit are the same.
    const bool same[4] = {before && before->initialDeposit == texts[0], before && before->regularDeposit == texts[1],
                          before && before->rate == texts[2],
                          before && before->years == texts[3] && before->yearsUnit == m_texts.yearsUnit};
    // A screen reader hears what each amount is.
    const std::array<QString, 4> spoken = spokenCells(m_texts);
    bool changed = false;
    for (int i = 0; i < 4; ++i) {
        if (same[i])
            continue;
        m_cells[i]->setProps(texts[i], cellProps(m_cellGlyphs[i], small[i]));
        changed = true;
        // The spoken name is only reset for the cells that were rebuilt.
        setAccessible(m_cells[i], {.role = QAccessible::StaticText, .name = spoken[size_t(i)]});
    }
    // The graph always gets the values: two amounts can be written the same and still differ, and
    // the curve must follow the real values.
    m_graph->setProps(m_row.values());
    // Cell widths are only measured again when a cell's text changed its size hint.
    if (changed)
        fitCells();
}

} // namespace brimvale
