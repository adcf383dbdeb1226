#include "calculator/view/chartcards.h"

#include "calculator/charts/vqchartpie.h"
#include "calculator/view/yeartable.h"
#include "components/accessibility.h"
#include "components/textfit.h"
#include "components/vqcardcontainer.h"
#include "components/vqicons.h"
#include "components/textitem.h"
#include "components/textstyle.h"
#include "components/vqtext.h"
#include "core/ui/gfx.h"
#include "calculator/ads/banneradwidget.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>
#include <QVBoxLayout>

namespace varnhold {

namespace {

constexpr char32_t kCircleCode = 0xF111; // a filled circle
constexpr double kNoMarkerWidth = 18;
constexpr double kLineSpacing = 5; // between a line's marker and its texts

QMarginsF bottom10() { return {0, 0, 0, 10}; }

VqCardContainer::Props cardProps(const QString& title, OwnedWidget child, const QMarginsF& padding = {},
                                 double titleSize = kCardTitleFontSize)
{
    return {.child = std::move(child),
            .constraints = BoxConstraints{.minHeight = kCardMinHeight},
            .padding = padding,
            .title = title,
            .titleAlign = TextAlign::center,
            .titleColor = cardTitleColor(),
            .titleFontSize = titleSize};
}

// A card's content takes the card's whole width (its row fills what it is given) and
// the height the card has beyond it, its parts at the top, under the title.
QWidget* cardContent()
{
    auto* content = new QWidget;
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return content;
}

QVBoxLayout* column(QWidget* owner)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// The width of the card's content that shows: the block may be wider than the card shows
// it (content wider than the card is cut). 0 before the card is laid out.
double shownContentWidth(const VqCardContainer* card, const QMarginsF& padding)
{
    const QWidget* block = card->block();
    if (!block || block->width() <= 0)
        return 0;
    return std::min<double>(block->width(), card->boxRect().width() - padding.left() - padding.right());
}

// The title's size in a card of its width: 18, or as much less as the whole text needs
// to fit on its one line (a long translation is not cut at the card's edge).
double fittedTitleSize(const VqCardContainer* card, const QString& title, const QMarginsF& padding)
{
    const QWidget* block = card->block();
    const VqText* shown = card->titleText();
    const TextItem* item = shown ? shown->mainItem() : nullptr;
    if (!block || !item || block->width() <= 0)
        return kCardTitleFontSize;
    TextLook look = item->look();
    // What the title's component puts around its text: its padding, and 1 for the rounding
    // of its size (taken from the fixed padding, not from the layout, which may not have
    // caught up with the last size yet); 1 more for the fade's rounding.
    const QMarginsF padded = VqCardContainer::titlePadding;
    const double around = padded.left() + padded.right() + 1;
    const double shownWidth = shownContentWidth(card, padding);
    const double room = shownWidth - around - 1;
    return fittedFontSize(title, std::max(1.0, room), {.size = kCardTitleFontSize, .smallest = 10, .step = 0.5},
                          [&](double size) {
                              look.fontSize = size;
                              return fontFor(look, item->scale());
                          });
}

// The title's room changes with the card's box and with its block, which content wider than
// the card makes wider than the box.
void watchTitleRoom(VqCardContainer* card, QObject* watcher)
{
    card->installEventFilter(watcher);
    for (QWidget* w : {card->box(), card->block()})
        if (w)
            w->installEventFilter(watcher);
}

// The same card, rebuilt with another title or title size: only when one changed; the card
// keeps its child.
void retitle(VqCardContainer* card, QString& shown, double& shownSize, const QString& title,
             const QMarginsF& padding = {})
{
    const double size = fittedTitleSize(card, title, padding);
    if (title == shown && size == shownSize)
        return;
    shown = title;
    shownSize = size;
    card->setProps(kCardColor, kCardMargin, cardProps(title, nullptr, padding, size));
}

// A screen reader hears a line's label with its exact amount, not the short figure alone.
void nameLine(QWidget* text, const AmountLine& line)
{
    setAccessible(text, {.role = QAccessible::StaticText, .name = line.label + u' ' + line.full});
}

VqTextProps lineProps(const AmountLine& line, double valueSize)
{
    const QRgb text = gfxColor::getGray(120);
    return {.textAbove = line.label,
            .textAboveColor = text,
            .textAboveFontSize = DistributionChart::labelFontSize,
            .textBelow = line.full,
            .textBelowColor = gfxColor::getGray(100),
            .textBelowFontSize = DistributionChart::exactFontSize,
            .textColor = text,
            .textFontSize = valueSize,
            .textFontWeight = 600};
}

} // namespace

QRgb cardTitleColor()
{
    return gfxColor::getGray(120);
}

// --- DistributionChart ---------------------------------------------------------------

DistributionChart::DistributionChart(const dataCompoundInterestValues& values, const QString& title,
                                     const QString& totalAmountLabel, const QString& totalDepositLabel,
                                     const QString& totalInterestLabel, QRgb depositColor, QRgb interestColor,
                                     QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred); // its row fills the width it is given
    m_calc.refresh(values);
    const DistributionLines texts =
        distributionLines(m_calc.datas(), totalDepositLabel, totalInterestLabel, totalAmountLabel);

    auto* content = cardContent();
    auto* outer = column(content);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(1);
    m_pie = new VqChartPie(distributionPie(m_calc.datas(), depositColor, interestColor), {.size = pieSize});
    m_pie->setObjectName(QStringLiteral("pie"));
    m_pie->setSpokenTitles({totalDepositLabel, totalInterestLabel});
    row->addWidget(m_pie, 0, Qt::AlignVCenter);
    row->addSpacing(int(gap));
    auto* lines = new QVBoxLayout;
    lines->setSpacing(0);
    const std::array<const AmountLine*, 3> order{&texts.deposits, &texts.interest, &texts.total};
    const std::array<std::optional<QRgb>, 3> markers{depositColor, interestColor, std::nullopt};
    static const std::array<const char*, 3> names{"deposits", "interest", "total"};
    for (size_t i = 0; i < 3; ++i) {
        auto* line = new QHBoxLayout;
        line->setSpacing(int(kLineSpacing));
        if (markers[i]) {
            auto* marker = new vqIcons({{IconFonts::solid(kCircleCode), *markers[i]}}, markerSize);
            marker->setObjectName(QLatin1String(names[i]) + QStringLiteral("Marker"));
            line->addWidget(marker, 0, Qt::AlignVCenter);
        } else {
            line->addSpacing(int(kNoMarkerWidth));
        }
        m_lines[i] = new VqText(order[i]->reduced, lineProps(*order[i], valueFontSize));
        nameLine(m_lines[i], *order[i]);
        m_shownLines[i] = *order[i];
        m_lines[i]->setObjectName(QLatin1String(names[i]));
        line->addWidget(m_lines[i], 0, Qt::AlignVCenter);
        line->addStretch(1);
        lines->addLayout(line);
    }
    row->addLayout(lines);
    row->addStretch(1);
    outer->addLayout(row);
    m_slot = AdBanner::ShowBanner(bottom10(), AdsBannerSize::banner);
    outer->addWidget(m_slot);
    outer->addStretch(1);

    m_title = title;
    m_card = new VqCardContainer(kCardColor, kCardMargin, cardProps(title, OwnedWidget(content)), this);
    watchTitleRoom(m_card, this);
    column(this)->addWidget(m_card);
}

void DistributionChart::setProps(const dataCompoundInterestValues& values, const QString& title,
                                 const QString& totalAmountLabel, const QString& totalDepositLabel,
                                 const QString& totalInterestLabel, QRgb depositColor, QRgb interestColor)
{
    m_calc.refresh(values);
    m_pie->setProps(distributionPie(m_calc.datas(), depositColor, interestColor), {.size = pieSize});
    m_pie->setSpokenTitles({totalDepositLabel, totalInterestLabel});
    const DistributionLines texts =
        distributionLines(m_calc.datas(), totalDepositLabel, totalInterestLabel, totalAmountLabel);
    const std::array<const AmountLine*, 3> order{&texts.deposits, &texts.interest, &texts.total};
    for (size_t i = 0; i < 3; ++i)
        showLine(i, *order[i]);
    m_slot->refresh();
    retitle(m_card, m_title, m_titleSize, title);
}

double DistributionChart::lineValueSize(size_t index, const QString& value) const
{
    const TextItem* item = m_lines[index] ? m_lines[index]->mainItem() : nullptr;
    const double shown = shownContentWidth(m_card, {});
    if (!item || shown <= 0)
        return valueFontSize;
    // The row is the ring, the gap, the marker (or its room) and the line, centred: the
    // line has what the others leave (1 more for the fade's rounding).
    const double before = m_pie->width() + gap + (index < 2 ? markerSize : kNoMarkerWidth) + kLineSpacing;
    TextLook look = item->look();
    return fittedFontSize(value, std::max(1.0, shown - before - 1),
                          {.size = valueFontSize, .smallest = smallestValueFontSize, .step = 0.5}, [&](double size) {
                              look.fontSize = size;
                              return fontFor(look, item->scale());
                          });
}

void DistributionChart::showLine(size_t index, const AmountLine& line)
{
    const double size = lineValueSize(index, line.reduced);
    if (line == m_shownLines[index] && size == m_lineSizes[index])
        return;
    m_lines[index]->setProps(line.reduced, lineProps(line, size));
    nameLine(m_lines[index], line);
    m_shownLines[index] = line;
    m_lineSizes[index] = size;
}

bool DistributionChart::eventFilter(QObject* watched, QEvent* event)
{
    // The title's and the values' room is the block's width, known once the card has laid it out.
    if (event->type() == QEvent::Resize && (watched == m_card || m_card->isAncestorOf(qobject_cast<QWidget*>(watched)))) {
        retitle(m_card, m_title, m_titleSize, m_title);
        for (size_t i = 0; i < m_lines.size(); ++i)
            showLine(i, m_shownLines[i]);
    }
    return QWidget::eventFilter(watched, event);
}

// --- EvolutionChart ------------------------------------------------------------------

EvolutionChart::EvolutionChart(const dataCompoundInterestValues& values, const QString& title,
                               const QString& depositLabel, const QString& interestLabel, QRgb depositColor,
                               QRgb interestColor, QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred); // its row fills the width it is given
    auto* content = cardContent();
    auto* outer = column(content);
    m_chartWidget = m_chart.widget(chartHeight, std::nullopt, content);
    outer->addWidget(m_chartWidget);
    m_slot = AdBanner::ShowBanner(bottom10(), AdsBannerSize::banner);
    outer->addWidget(m_slot);
    outer->addStretch(1);
    m_title = title;
    m_card = new VqCardContainer(kCardColor, kCardMargin, cardProps(title, OwnedWidget(content), {10, 0, 10, 10}),
                                 this);
    watchTitleRoom(m_card, this);
    column(this)->addWidget(m_card);
    setProps(values, title, depositLabel, interestLabel, depositColor, interestColor);
}

void EvolutionChart::setProps(const dataCompoundInterestValues& values, const QString& title,
                              const QString& depositLabel, const QString& interestLabel, QRgb depositColor,
                              QRgb interestColor)
{
    if (m_firstBuild) {
        m_firstBuild = false;
        m_chart.series.addSerie(areaColorOf(depositColor), depositColor, kDepositSerie, depositLabel);
        m_chart.series.addSerie(areaColorOf(interestColor), interestColor, kInterestSerie, interestLabel);
        m_chart.legend.add(depositLabel, depositColor);
        m_chart.legend.add(interestLabel, interestColor);
    }
    // Only the build that brought new values animates.
    if (m_calc.refresh(values)) {
        m_chart.animate = true;
        fillEvolutionSeries(m_chart.series, m_calc.datas().rows);
    } else {
        m_chart.animate = false;
    }
    m_chart.widget(chartHeight);
    // Like the ring: a chart named by its card's title, described by the last year's sums.
    const std::vector<TableRowTexts> rows = tableRows(m_calc.datas().rows);
    const QString summary = rows.empty() ? QString()
                                         : depositLabel + u' ' + rows.back().deposits + QStringLiteral(", ") +
                                               interestLabel + u' ' + rows.back().interests;
    setAccessible(m_chartWidget->plot(), {.role = QAccessible::Chart, .name = title, .description = summary});
    m_slot->refresh();
    retitle(m_card, m_title, m_titleSize, title, {10, 0, 10, 10});
}

bool EvolutionChart::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && (watched == m_card || m_card->isAncestorOf(qobject_cast<QWidget*>(watched))))
        retitle(m_card, m_title, m_titleSize, m_title, {10, 0, 10, 10});
    return QWidget::eventFilter(watched, event);
}

// --- DataTable -----------------------------------------------------------------------

DataTable::DataTable(const dataCompoundInterestValues& values, const QString& title, const QString& rankLabel,
                     const QString& depositLabel, const QString& interestLabel, const QString& totalLabel,
                     QWidget* parent)
    : QWidget(parent)
{
    auto* content = new QWidget;
    auto* outer = column(content);
    outer->setContentsMargins(10, 10, 10, 10);
    m_titleText = new VqText(title, {});
    m_titleText->setObjectName(QStringLiteral("title"));
    outer->addWidget(m_titleText);
    m_table = new YearTable;
    m_table->setObjectName(QStringLiteral("table"));
    outer->addWidget(m_table);
    m_slot = AdBanner::ShowBanner({0, 10, 0, 10}, AdsBannerSize::banner);
    outer->addWidget(m_slot);
    // No least height here (only the two chart cards have one): a short table keeps its
    // title at the top of a card as tall as its rows.
    m_card = new VqCardContainer(kCardColor, kCardMargin, {.child = OwnedWidget(content)}, this);
    column(this)->addWidget(m_card);
    setProps(values, title, rankLabel, depositLabel, interestLabel, totalLabel);
}

void DataTable::setProps(const dataCompoundInterestValues& values, const QString& title, const QString& rankLabel,
                         const QString& depositLabel, const QString& interestLabel, const QString& totalLabel)
{
    const bool recalculated = m_calc.refresh(values);
    if (!m_titleShown || title != m_titleText->text()) {
        m_titleShown = true;
        m_titleText->setProps(title, {.margin = {0, 0, 0, 10},
                                      .textAlign = TextAlign::center,
                                      .textColor = cardTitleColor(),
                                      .textExpanded = true,
                                      .textFontSize = kCardTitleFontSize});
    }
    const std::array<QString, 4> headings{rankLabel, depositLabel, interestLabel, totalLabel};
    if (recalculated || headings != m_table->headings())
        m_table->setRows(headings, tableRows(m_calc.datas().rows));
    m_table->setAccessibleName(title);
    m_slot->refresh();
}

} // namespace varnhold
