// The three result cards and the yearly table, as widgets.
#include "calculator/view/yeartable.h"

#include <QImage>
#include <QPalette>
#include <QWidget>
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

TEST(YearTable, IsOpaqueExactlyWhileItsRowsCoverIt)
{
    // An opaque widget must paint every pixel of a repaint: under a red parent, no red may
    // show in a whole repaint of the table.
    QWidget parent;
    parent.setAutoFillBackground(true);
    QPalette red = parent.palette();
    red.setColor(QPalette::Window, Qt::red);
    parent.setPalette(red);
    auto* table = new YearTable(&parent);
    table->setRows({"Rang", "Dépots", "Intérêts", "Total"},
                   {{"1", "4500.00", "360.00", "4860.00"}, {"2", "6000.00", "748.80", "6748.80"}});
    const int covered = table->sizeHint().height();
    parent.resize(351, covered + 20);
    struct Case {
        const char* what;
        int height;
        bool opaque;
    };
    for (const Case& c : {Case{"rows to the bottom", covered, true}, Case{"taller than its rows", covered + 10, false}}) {
        table->setGeometry(0, 0, 351, c.height);
        // The grab delivers the resize a hidden widget holds back.
        const QImage image = parent.grab(table->geometry()).toImage();
        EXPECT_EQ(table->testAttribute(Qt::WA_OpaquePaintEvent), c.opaque) << c.what;
        bool redShows = false;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                redShows = redShows || image.pixel(x, y) == qRgb(255, 0, 0);
        EXPECT_EQ(redShows, !c.opaque) << c.what; // below the rows the parent shows through
    }
    // One row fewer: the table is shorter than its height until the layout sizes it again.
    table->setGeometry(0, 0, 351, covered);
    table->setRows(table->headings(), {{"1", "4500.00", "360.00", "4860.00"}});
    EXPECT_FALSE(table->testAttribute(Qt::WA_OpaquePaintEvent));
}

} // namespace
