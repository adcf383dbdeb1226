// The three result cards and the yearly table, as widgets.
#include "calculator/view/yeartable.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace varnhold;

namespace {

TEST(YearTable, ColumnsShareTheWidthHalfOneOneOne)
{
    const YearTableGeometry g = yearTableGeometry(351, 20, 23);
    // 350 pixels of cells (the last line inside the box): 50, 100, 100, 100.
    EXPECT_EQ(g.columnEdges, (std::array<double, 5>{0, 50, 150, 250, 350}));
    EXPECT_EQ(g.rows, 21);
    EXPECT_EQ(g.height(), 21 * 23 + 1);
    EXPECT_EQ(g.cell(3, 1), QRectF(50, 69, 100, 23));
    EXPECT_EQ(yearTableGeometry(0, -4, 23).rows, 1); // the heading stays
}

TEST(YearTable, PaintsTheHeadingAndRowsOnTheirGreysWithLinesRoundEveryCell)
{
    YearTable table;
    table.setRows({"Rang", "Dépots", "Intérêts", "Total"}, {{"1", "4500.00", "360.00", "4860.00"}});
    table.resize(351, table.sizeHint().height());
    EXPECT_EQ(table.sizeHint().height(), int(2 * table.rowHeight() + 1));
    const QImage image = table.grab().toImage();
    const int h = int(table.rowHeight());
    EXPECT_EQ(image.pixel(0, 5), YearTable::borderColor);       // left line
    EXPECT_EQ(image.pixel(10, 0), YearTable::borderColor);      // top line
    EXPECT_EQ(image.pixel(50, h + 5), YearTable::borderColor);  // between the first two columns
    EXPECT_EQ(image.pixel(350, h + 5), YearTable::borderColor); // right line
    EXPECT_EQ(image.pixel(3, 3), YearTable::headingBackground);
    EXPECT_EQ(image.pixel(3, h + 3), YearTable::rowBackground);
    EXPECT_EQ(image.pixel(3, 2 * h), YearTable::borderColor); // bottom line

    table.setRows(table.headings(), {});
    EXPECT_EQ(table.sizeHint().height(), int(table.rowHeight() + 1)); // the heading only
}

} // namespace
