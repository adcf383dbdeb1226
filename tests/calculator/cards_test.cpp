// The three result cards and the yearly table, as widgets.
#include "calculator/view/yeartable.h"
#include "core/ui/gfx.h"
#include "tests/support/test_support.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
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

const std::array<QString, 4> kHeadings{"Rang", "Dépots", "Intérêts", "Total"};

std::vector<TableRowTexts> someRows()
{
    return {{"1", "4500.00", "360.00", "4860.00"},
            {"2", "6000.00", "748.80", "6748.80"},
            {"3", "7500.00", "1168.70", "8668.70"}};
}

// The table as QPainter::drawText paints each cell's text in its box.
QImage drawnByDrawText(const std::vector<TableRowTexts>& rows, int width)
{
    YearTable sizes;
    sizes.setRows(kHeadings, rows);
    const YearTableGeometry g = sizes.geometryFor(width);
    QImage image(width, sizes.sizeHint().height(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(QRectF(0, 0, g.columnEdges[4] + 1, g.height()), QColor::fromRgba(YearTable::borderColor));
    painter.setPen(QColor::fromRgba(YearTable::textColor));
    for (int row = 0; row < g.rows; ++row) {
        painter.setFont(fontAtPixelSize(YearTable::fontSize, row == 0 ? 700 : 600));
        for (int c = 0; c < 4; ++c) {
            const QRectF cell = g.cell(row, c).adjusted(1, 1, 0, 0);
            painter.fillRect(cell, QColor::fromRgba(row == 0 ? YearTable::headingBackground : YearTable::rowBackground));
            const TableRowTexts* r = row == 0 ? nullptr : &rows[size_t(row - 1)];
            const QString text = !r ? kHeadings[size_t(c)] : std::array{r->year, r->deposits, r->interests, r->total}[size_t(c)];
            const Qt::Alignment align = row == 0 || c == 0 ? Qt::AlignHCenter : Qt::AlignRight;
            painter.drawText(cell.adjusted(YearTable::cellPadding, 0, -YearTable::cellPadding, 0),
                             int(align | Qt::AlignVCenter), text);
        }
    }
    return image;
}

QImage grabbed(YearTable& table)
{
    return table.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The regions of the paints a widget receives.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
    std::vector<QRegion> regions;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
};

TEST(YearTable, DrawsEachCellsTextWhereDrawTextWould)
{
    // The texts are laid out once and kept: they must land on the same pixels, a text too
    // wide for its cell clipped at the cell's padding as drawText clips it.
    struct Case {
        const char* what;
        int width;
        std::vector<TableRowTexts> rows;
    };
    const Case cases[] = {
        {"plain rows", 351, someRows()},
        {"an odd width", 517, someRows()},
        {"texts wider than their cells", 160, {{"12", "123456789.00", "98765432.10", "222222221.10"}}},
        {"an empty cell", 351, {{"1", "", "360.00", "4860.00"}}},
    };
    for (const Case& c : cases) {
        YearTable table;
        table.setRows(kHeadings, c.rows);
        table.resize(c.width, table.sizeHint().height());
        EXPECT_EQ(grabbed(table), drawnByDrawText(c.rows, c.width)) << c.what;
    }
}

TEST(YearTable, AChangeRepaintsOnlyTheCellsWhoseTextChanged)
{
    YearTable table;
    table.setRows(kHeadings, someRows());
    table.resize(351, table.sizeHint().height());
    table.show();
    PaintWatch watch(&table);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !watch.regions.empty(); }));
    const YearTableGeometry g = table.geometryFor(351);
    const auto inside = [&](int row, int column) { return g.cell(row, column).adjusted(1, 1, 0, 0).toAlignedRect(); };

    // A keystroke: the interests and totals of the last two years change.
    std::vector<TableRowTexts> rows = someRows();
    rows[1].interests = "748.81";
    rows[1].total = "6748.81";
    rows[2].total = "8668.71";
    watch.regions.clear();
    table.setRows(kHeadings, rows);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !watch.regions.empty(); }));
    EXPECT_EQ(watch.regions.front(), QRegion(inside(2, 2)) + inside(2, 3) + inside(3, 3));
    // What it shows is what a table built with those rows shows.
    EXPECT_EQ(grabbed(table), drawnByDrawText(rows, 351));

    // Another number of rows: the whole table.
    rows.pop_back();
    watch.regions.clear();
    table.setRows(kHeadings, rows);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !watch.regions.empty(); }));
    EXPECT_TRUE(watch.regions.front().contains(inside(0, 0)));
    EXPECT_EQ(grabbed(table).copy(0, 0, 351, table.sizeHint().height()), drawnByDrawText(rows, 351));
}

} // namespace
