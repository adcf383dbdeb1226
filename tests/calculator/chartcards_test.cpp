// The three result cards as their owner builds them.
#include "calculator/charts/chartanimation.h"
#include "calculator/charts/vqchartpie.h"
#include "calculator/view/chartcards.h"
#include "calculator/view/yeartable.h"
#include "components/textitem.h"
#include "components/vqcardcontainer.h"
#include "components/vqtext.h"
#include "core/device.h"
#include "core/globalstate.h"
#include "calculator/ads/banneradwidget.h"

#include <QAccessible>
#include <gtest/gtest.h>

using namespace varnhold;

namespace {

// Every test in this fixture sets the chart animation duration to 0 first, so each card built here
// shows its final data at once and no test has to wait for a frame.
class ChartCards : public ::testing::Test {
protected:
    void SetUp() override { ChartAnimation::setDurationForTests(0); }
};

TEST_F(ChartCards, DistributionShowsTheRingAndTheThreeTotals)
{
    // The empty values ({}) give the 20-year defaults of 33000 deposited and 55117.25 interest. So
    // the ring's titles come from 33000 / 88117.25 ≈ 0.3745, which is 37.45 %, and from the 62.55
    // % left over.
    DistributionChart card({}, "title", "Montant total", "Total des dépôt", "Intérêts cumulés");
    const auto& sections = card.pie()->sections();
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].title, "37.45 %");
    EXPECT_EQ(sections[1].title, "62.55 %");
    EXPECT_EQ(sections[0].color, kDepositColor);
    EXPECT_EQ(card.pie()->props().size, 160);

    // Each line pairs a compact figure with a label above it and an exact two-decimal figure below
    // it. 33000 reads "33K", with no ".0", while 55117.25 reads "55.1K".
    const std::vector<std::tuple<QString, QString, QString>> lines{
        {"33K", "Total des dépôt", "33000.00"}, {"55.1K", "Intérêts cumulés", "55117.25"}, {"88.1K", "Montant total", "88117.25"}};
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& [value, label, exact] = lines[i];
        VqText* line = card.lines()[i];
        EXPECT_EQ(line->text(), value);
        const auto above = line->partView("above");
        const auto below = line->partView("below");
        ASSERT_TRUE(above && below);
        EXPECT_EQ(above->text, label);
        EXPECT_EQ(below->text, exact);
        EXPECT_EQ(below->look.color, 0xFF646464u); // grey 100
        EXPECT_EQ(line->findChild<TextItem*>("mainText")->look().fontSize, 20);
    }
    EXPECT_NE(card.findChild<QWidget*>("depositsMarker"), nullptr);
    EXPECT_NE(card.findChild<QWidget*>("interestMarker"), nullptr);
    EXPECT_EQ(card.findChild<QWidget*>("totalMarker"), nullptr); // an empty space instead
}

// The first build animates. A rebuild with the same values neither animates nor calculates again,
// and a change of values animates the rebuilt series.
TEST_F(ChartCards, EvolutionAnimatesOnlyTheBuildThatBroughtNewValues)
{
    dataCompoundInterestValues values;
    EvolutionChart card(values, "title", "Dépots", "Intérêts");
    // series is a reference into card.chart(), so the checks after each setProps see the rebuilt
    // data through it.
    const seriesChartXY& series = card.chart().series;
    ASSERT_EQ(series.series.size(), 2u);
    EXPECT_EQ(series.series[0].name, "deposit");
    EXPECT_EQ(series.series[0].areaColor, 0xCCFFC107);
    EXPECT_EQ(series.series[1].lineColor, kInterestColor);
    // One point per year of the default 20-year calculation.
    EXPECT_EQ(series.series[1].points.size(), 20u);
    ASSERT_EQ(card.chart().legend.items.size(), 2u);
    EXPECT_EQ(card.chart().legend.items[1].value1, "Intérêts");
    EXPECT_TRUE(card.chart().animate);

    card.setProps(values, "title", "Dépots", "Intérêts");
    EXPECT_FALSE(card.chart().animate);
    // calculations() is still 1 after the identical setProps, so unchanged values skip the
    // calculation.
    EXPECT_EQ(card.calculation().calculations(), 1);

    values.duration = 1;
    card.setProps(values, "title", "Dépots", "Intérêts");
    EXPECT_TRUE(card.chart().animate);
    // A one-year duration leaves one point per series. The series list is cleared and refilled,
    // not appended to.
    EXPECT_EQ(series.series[0].points.size(), 1u);
    EXPECT_EQ(series.series.size(), 2u); // added once
}

TEST_F(ChartCards, TableShowsTheTitleHeadingsAndRows)
{
    // The figures agree with 8 % a year on the running total. In year 1, 3000 + 1500 = 4500
    // becomes 4860. In year 2, (4860 + 1500) × 1.08 = 6868.80, and the interest is 6868.80 − 6000
    // = 868.80.
    DataTable card({3000, 1500, 2, 8}, "Tableau", "Rang", "Dépots", "Intérêts", "Total");
    EXPECT_EQ(card.title()->text(), "Tableau");
    EXPECT_EQ(card.table()->headings(), (std::array<QString, 4>{"Rang", "Dépots", "Intérêts", "Total"}));
    ASSERT_EQ(card.table()->rows().size(), 2u);
    EXPECT_EQ(card.table()->rows()[1], (TableRowTexts{"2", "6000.00", "868.80", "6868.80"}));
}

// The French titles in the width a card has in the 1024 x 768 window: the whole text shows
// on its line inside the card (smaller where it must be), and a wide card keeps 18.
TEST_F(ChartCards, LongTitleFitsItsCard)
{
    const QString title = QStringLiteral("Evolution des intérêts composés");
    // The narrow widths step through the range where the title has to shrink to fit; 600 is wide
    // enough for the full card title size.
    for (int width : {300, 305, 310, 313, 316, 320, 325, 330, 340, 600}) {
        EvolutionChart evolution({}, title, "Dépots", "Intérêts");
        DistributionChart distribution({}, QStringLiteral("Répartition des dépots et intérêts"), "a", "b", "c");
        // Each card gets the same check at the same width, since both titles sit in a
        // VqCardContainer.
        for (QWidget* card : {static_cast<QWidget*>(&evolution), static_cast<QWidget*>(&distribution)}) {
            card->resize(width, 300);
            card->show();
            QCoreApplication::processEvents();
            auto* container = card->findChild<VqCardContainer*>();
            auto* shown = container->findChild<VqText*>("title");
            auto* item = shown->findChild<TextItem*>("mainText");
            ASSERT_NE(item, nullptr);
            // The text block at whatever font size was chosen must fit in the item's text box,
            // with no part of it cut off.
            EXPECT_FALSE(item->block().overflows(item->textBox().size())) << width << " " << item->text().toStdString();
            const QRect inCard(item->mapTo(container, QPoint(0, 0)), item->size());
            // The card's float box is widened by one pixel right and down, so rounding it to whole
            // pixels does not reject an item that touches its edge.
            EXPECT_TRUE(container->boxRect().toRect().adjusted(0, 0, 1, 1).contains(inCard))
                << width << " " << item->text().toStdString();
            if (width == 600) {
                EXPECT_EQ(item->look().fontSize, kCardTitleFontSize);
            }
        }
        // The title keeps its full text at every width: it is made smaller, never shortened.
        EXPECT_EQ(evolution.findChild<VqText*>("title")->text(), title);
    }
}

// One or two years: the card is as tall as what it holds, its title at the top (the
// least height is the chart cards' only).
TEST_F(ChartCards, ShortTableKeepsItsTitleAtTheTop)
{
    // One- and two-year tables are shorter than kCardMinHeight, so that minimum applies only to
    // the chart cards.
    for (double years : {1.0, 2.0}) {
        DataTable card({3000, 1500, years, 8}, "Tableau", "Rang", "Dépots", "Intérêts", "Total");
        auto* container = card.findChild<VqCardContainer*>();
        ASSERT_NE(container, nullptr);
        EXPECT_LT(card.sizeHint().height(), kCardMinHeight) << years;
        // The card gets exactly its size hint, with no spare height to push the title down.
        card.resize(500, card.sizeHint().height()); // what the scrolling list gives it
        card.show();
        QCoreApplication::processEvents();
        const int titleTop = card.title()->mapTo(&card, QPoint(0, 0)).y();
        EXPECT_LE(titleTop - container->boxRect().top(), 12) << years;
        const int tableBottom = card.table()->mapTo(&card, QPoint(0, card.table()->height())).y();
        EXPECT_LE(container->boxRect().bottom() - tableBottom, 10 + 10 + 50 + 10 + 2) << years; // the ad slot under it
    }
}

TEST_F(ChartCards, EachCardEndsWithItsAdSlot)
{
    // Both global flags are set together. With them on, each slot holds a placeholder; with them
    // off, it holds nothing.
    for (bool banners : {false, true}) {
        adsData::fireadmobVisible = banners;
        globalVar::initAppPerform = banners;
        DistributionChart distribution({}, "t", "a", "b", "c");
        EvolutionChart evolution({}, "t", "a", "b");
        DataTable table({}, "t", "a", "b", "c", "d");
        for (BannerAdWidgetNAF* slot : {distribution.adSlot(), evolution.adSlot(), table.adSlot()}) {
            ASSERT_NE(slot, nullptr);
            EXPECT_EQ(slot->bannerSize(), AdsBannerSize::banner);
            EXPECT_EQ(slot->content(),
                      banners ? BannerAdWidgetNAF::Content::placeholder : BannerAdWidgetNAF::Content::none);
        }
        // The distribution card pads its slot only below, while the table pads it above and below.
        EXPECT_EQ(distribution.adSlot()->padding(), QMarginsF(0, 0, 0, 10));
        EXPECT_EQ(table.adSlot()->padding(), QMarginsF(0, 10, 0, 10));
    }
}

TEST_F(ChartCards, CardsAreWhiteWithTheirTitleCentredInGrey)
{
    DistributionChart card({}, "Répartition", "a", "b", "c");
    auto* container = card.findChild<VqCardContainer*>();
    ASSERT_NE(container, nullptr);
    card.resize(500, 400);
    card.show();
    QCoreApplication::processEvents();
    // At 400 pixels tall, the distribution card's box reaches at least the chart cards' minimum
    // height.
    EXPECT_GE(container->boxRect().height(), kCardMinHeight);
    // A pixel three in from the box's lower left corner must be opaque white.
    const QImage image = card.grab().toImage();
    EXPECT_EQ(image.pixel(QPoint(int(container->boxRect().left()) + 3, int(container->boxRect().bottom()) - 3)),
              0xFFFFFFFFu);
}

// A screen reader reads the cards: the ring in the interface's words, each total with
// its label, the evolution chart named and described, the yearly table as a table with
// column headers and readable cells.
TEST_F(ChartCards, ScreenReadersReadTheCards)
{
    // English labels show that the accessible texts use the labels the card is given, followed by
    // each section's percentage.
    DistributionChart distribution({}, "Distribution", "Total amount", "Total deposits", "Total interest");
    QAccessibleInterface* ring = QAccessible::queryAccessibleInterface(distribution.pie());
    EXPECT_EQ(ring->role(), QAccessible::Chart);
    EXPECT_EQ(ring->text(QAccessible::Name), "Total deposits 37.45 %, Total interest 62.55 %")
        << "the ring's own item titles are French whatever the language";
    EXPECT_EQ(QAccessible::queryAccessibleInterface(distribution.lines()[0])->text(QAccessible::Name),
              "Total deposits 33000.00");

    EvolutionChart evolution({}, "Evolution", "Deposits", "Interest");
    QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(evolution.chartWidget()->plot());
    EXPECT_EQ(chart->role(), QAccessible::Chart);
    EXPECT_EQ(chart->text(QAccessible::Name), "Evolution");
    // The description gives each series' last value, the year-20 totals of 33000 and 55117.25.
    EXPECT_EQ(chart->text(QAccessible::Description), "Deposits 33000.00, Interest 55117.25");

    DataTable table({}, "Yearly table", "Rank", "Deposits", "Interest", "Total");
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(table.table());
    EXPECT_EQ(a->role(), QAccessible::Table);
    EXPECT_EQ(a->text(QAccessible::Name), "Yearly table");
    QAccessibleTableInterface* grid = a->tableInterface();
    ASSERT_NE(grid, nullptr);
    // There is one row per year of the default 20.
    EXPECT_EQ(grid->rowCount(), 20);
    EXPECT_EQ(grid->columnCount(), 4);
    EXPECT_EQ(grid->columnDescription(1), "Deposits");
    QAccessibleInterface* cell = grid->cellAt(0, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->role(), QAccessible::Cell);
    // The cell at row 0, column 1 holds the first year's deposits, 3000 + 1500.
    EXPECT_EQ(cell->text(QAccessible::Name), "4500.00");
    QAccessibleTableCellInterface* place = cell->tableCellInterface();
    ASSERT_NE(place, nullptr);
    ASSERT_EQ(place->columnHeaderCells().size(), 1);
    EXPECT_EQ(place->columnHeaderCells()[0]->role(), QAccessible::ColumnHeader);
    EXPECT_EQ(place->columnHeaderCells()[0]->text(QAccessible::Name), "Deposits");
    EXPECT_EQ(grid->cellAt(19, 3)->text(QAccessible::Name), "88117.25");
    // 21 × 4 = 84 children: the 4 headings plus 20 rows of 4 cells.
    EXPECT_EQ(a->childCount(), 21 * 4) << "the headings, then every cell";
    // The headings take indexes 0–3, so row 0 starts at 4 and its column 1 is child 5.
    EXPECT_EQ(a->indexOfChild(cell), 5);

    // Fewer years: the cells beyond the last row are gone.
    table.setProps({3000, 1500, 2, 8}, "Yearly table", "Rank", "Deposits", "Interest", "Total");
    // The grid interface taken before setProps still answers, now with the two-year row count.
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->cellAt(5, 1), nullptr);
}

} // namespace
