/*
 * Tests the list row: textsFor turns an itemListEntry into display strings, and setRow rebinds a
 * built row to another entry. rowOf builds entries from New with a fixed title and date and varies
 * only the amounts and the id. The rebind test looks up child widgets by object name before and
 * after setRow to show that the same objects are reused.
 */
#include "tests/application/app_fixture.h"

#include "application/itemrowcontent.h"
#include "calculator/charts/smallgraphs.h"
#include "components/animationcontroller.h"
#include "components/vqicons.h"
#include "components/vqtext.h"
#include "core/dateformat.h"

namespace apptest {
namespace {

// id defaults to 1; passing 2 stands for a different calculation.
itemListEntry rowOf(double initial, double regular, double rate, double duration, int64_t id = 1)
{
    itemModel r = itemHelper::New();
    r.Title = "Retraite";
    r.ActionDate = LocalDateTime{2024, 3, 5, 14, 7};
    r.InitialDeposit = initial;
    r.RegularDeposit = regular;
    r.InterestRate = rate;
    r.Duration = duration;
    r.Id = id;
    return itemListEntry::of(r);
}

TEST(ItemRowContent, TextsOfARow)
{
    const ItemRowTexts t = ItemRowContent::textsFor(rowOf(3000, 1500, 8, 20));
    EXPECT_EQ(t.title, "Retraite");
    EXPECT_EQ(t.date, Date::getLocalString(LocalDateTime{2024, 3, 5, 14, 7}, true));
    // The rate is shown with two decimals. The years are cut to a whole number (1.5 shows "1"),
    // but the unit is singular only for exactly 1.
    EXPECT_EQ(t.rate, "8.00");
    EXPECT_EQ(t.years, "20");
    EXPECT_EQ(t.yearsUnit, "ans");
    EXPECT_EQ(ItemRowContent::textsFor(rowOf(3000, 1500, 8, 1)).yearsUnit, "an");
    EXPECT_EQ(ItemRowContent::textsFor(rowOf(3000, 1500, 8, 1.5)).years, "1");
    EXPECT_EQ(ItemRowContent::textsFor(rowOf(3000, 1500, 8, 1.5)).yearsUnit, "ans");
}

// A row bound to another calculation (as the list scrolls) shows that one's values in the
// same parts, its icons included, and its graph at once; the same calculation with other
// amounts moves its graph to the new curve.
TEST(ItemRowContent, RebindKeepsItsParts)
{
    ItemRowContent row(rowOf(3000, 1500, 8, 20));
    auto* cell = row.findChild<varnhold::VqText*>("duration");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(), "20");
    const QList<varnhold::vqIcons*> icons = row.findChildren<varnhold::vqIcons*>();
    auto* graph = row.findChild<varnhold::SparklineInterestEvolutionGraph*>("graph");
    ASSERT_NE(graph, nullptr);

    row.setRow(rowOf(100, 0, 2.5, 1, 2));
    EXPECT_EQ(row.findChild<varnhold::VqText*>("duration"), cell);
    EXPECT_EQ(cell->text(), "1");
    EXPECT_EQ(row.findChild<varnhold::VqText*>("interestrate")->text(), "2.50");
    // Runs pending deferred deletions, so a replaced icon would already be gone; an unchanged list
    // shows the icons are kept.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(row.findChildren<varnhold::vqIcons*>(), icons);
    // Switching to another id (1 to 2) redraws the graph at once, while new amounts under the same
    // id 2 start an animation.
    EXPECT_FALSE(graph->animation()->isAnimating());

    row.setRow(rowOf(5000, 0, 2.5, 10, 2));
    EXPECT_TRUE(graph->animation()->isAnimating());
}

} // namespace
} // namespace apptest
