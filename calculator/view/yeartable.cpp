/*
 * Paints the yearly table in one widget and exposes it to screen readers as a table.
 * yearTableGeometry splits the width by the column weights into rounded column edges, and
 * geometryFor feeds it the row count and a fixed row height; painting, single-cell repaints, hit
 * tests and the accessible cells' rectangles all come from it. setRows compares the new texts with
 * the old: a change in row count drops every cached layout and repaints everything, otherwise only
 * the cells whose text changed lose their layout and are repainted. paintEvent then lays out any
 * cell that has no layout. The accessible cells are made on demand and kept under the key (row +
 * 1) * 4 + column, so the headings take keys 0 to 3.
 */
#include "calculator/view/yeartable.h"

#include "components/accessibility.h"
#include "core/ui/gfx.h"
#include "core/numbertext.h"

#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPaintEvent>
#include <QTextLayout>
#include <cmath>

namespace varnhold {

const QRgb YearTable::headingBackground = gfxColor::getGray(220);
const QRgb YearTable::rowBackground = gfxColor::getGray(240);
const QRgb YearTable::borderColor = gfxColor::getGray(250);
const QRgb YearTable::textColor = gfxColor::getGray(120);

namespace {

const QFont& headingFont()
{
    // Built on the first call and shared by every table; the headings use weight 700, the rows
    // weight 600 below.
    static const QFont font = fontAtPixelSize(YearTable::fontSize, 700);
    return font;
}

const QFont& rowFont()
{
    static const QFont font = fontAtPixelSize(YearTable::fontSize, 600);
    return font;
}

// Pointers into `r` in column order, so callers can compare or draw the four texts without copying
// them; they stay valid only as long as `r` does.
std::array<const QString*, 4> cellTexts(const TableRowTexts& r)
{
    return {&r.year, &r.deposits, &r.interests, &r.total};
}

// One line, laid out as QPainter::drawText lays out a text in a box (no wrapping).
std::unique_ptr<QTextLayout> layOut(const QString& text, const QFont& font)
{
    auto layout = std::make_unique<QTextLayout>(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout->setTextOption(option);
    // The layout is kept in m_layouts and drawn on every later paint of its cell, so its cached
    // shaping is reused.
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    // If no line is made, the layout ends with none, and drawLaidOut then draws nothing.
    if (line.isValid()) {
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
    }
    layout->endLayout();
    return layout;
}

// Draws it in `box` as drawText(box, align | Qt::AlignVCenter, text) would: placed by its
// natural width and line height, clipped to the box only when it does not fit.
void drawLaidOut(QPainter& painter, const QTextLayout& layout, const QRectF& box, Qt::Alignment align)
{
    // Empty text or no line: nothing is drawn and the painter state is left untouched.
    if (layout.lineCount() == 0 || layout.text().isEmpty())
        return;
    const QTextLine line = layout.lineAt(0);
    const double width = line.naturalTextWidth();
    const double height = line.height();
    // Example with a box 100 wide and a text 40 wide: left alignment gives x 0, AlignRight gives
    // 60, AlignHCenter gives 30.
    double x = 0;
    if (align & Qt::AlignRight)
        x = box.width() - width;
    else if (align & Qt::AlignHCenter)
        x = (box.width() - width) / 2;
    // Centred vertically; this is negative when the line is taller than the box, and the clip
    // below then trims it.
    const double y = (box.height() - height) / 2;
    const QRectF bounds(box.x() + x, box.y() + y, width, height);
    // Clipping is set up only for text that overflows its box, so most cells are drawn without a
    // save and restore.
    const bool clip = !box.contains(bounds);
    if (clip) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
    }
    line.draw(&painter, bounds.topLeft());
    if (clip)
        painter.restore();
}

} // namespace

QRectF YearTableGeometry::cell(int row, int column) const
{
    // The column is clamped to 0..3, so its right edge index is at most 4; the row is not clamped,
    // and row -1 lies above the widget.
    const double left = columnEdges[size_t(std::clamp(column, 0, 3))];
    const double right = columnEdges[size_t(std::clamp(column, 0, 3)) + 1];
    return {left, row * rowHeight, right - left, rowHeight};
}

YearTableGeometry yearTableGeometry(double width, int yearRows, double rowHeight)
{
    YearTableGeometry g;
    // The right and bottom lines sit inside the box: the cells share the width less one.
    const double usable = std::max(0.0, width - 1);
    double total = 0;
    // The weights 0.5, 1, 1, 1 sum to 3.5. With a width of 351, usable is 350 and the edges come
    // out as 0, 50, 150, 250, 350.
    for (double w : YearTable::columnWeights)
        total += w;
    double x = 0;
    for (size_t i = 0; i < YearTable::columnWeights.size(); ++i) {
        g.columnEdges[i] = std::round(x);
        x += usable * YearTable::columnWeights[i] / total;
    }
    // The last edge is set from usable rather than from the running sum, so the rounding of the
    // inner edges cannot move the right end.
    g.columnEdges[4] = std::round(usable);
    g.rowHeight = rowHeight;
    // The heading row is counted; a negative year count counts as zero.
    g.rows = 1 + std::max(0, yearRows);
    return g;
}

namespace {

// A screen reader reads the painted table as a table: a column header cell for each
// heading and a cell for each value, named by its text.
class YearTableAccessible;

// Holds a plain pointer to its table. Cells made for rows that have since gone report themselves
// invalid, invisible and without text.
class YearTableCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    YearTableCell(const YearTableAccessible* table, int row, int column) // row -1: the headings
        : m_table(table), m_row(row), m_column(column)
    {
    }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return m_row < 0 ? QAccessible::ColumnHeader : QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.readOnly = true;
        if (!isValid())
            s.invisible = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

private:
    const YearTableAccessible* m_table;
    int m_row;
    int m_column;
};

class YearTableAccessible : public QAccessibleWidget, public CellSelectionTable {
public:
    explicit YearTableAccessible(YearTable* table) : QAccessibleWidget(table, QAccessible::Table) {}
    ~YearTableAccessible() override
    {
        for (QAccessible::Id id : std::as_const(m_cells))
            QAccessible::deleteAccessibleInterface(id);
    }

    YearTable* yearTable() const { return static_cast<YearTable*>(widget()); }

    // The cell of a row (-1: the headings) and a column, made once and kept.
    QAccessibleInterface* cell(int row, int column) const
    {
        // Row -1 is allowed, for the headings; rows run 0..rowCount()-1, which counts only the
        // years.
        if (row < -1 || row >= rowCount() || column < 0 || column >= columnCount())
            return nullptr;
        // Example: row 2, column 1 gives 3 * 4 + 1 = 13. child(13) maps back to row 13 / 4 - 1 = 2
        // and column 13 % 4 = 1, and indexOfChild gives 13 again.
        const int key = (row + 1) * 4 + column;
        if (const auto found = m_cells.constFind(key); found != m_cells.cend())
            return QAccessible::accessibleInterface(*found);
        auto* made = new YearTableCell(this, row, column);
        // Once registered, QAccessible holds the interface under its id; the destructor above
        // deletes every id kept here.
        m_cells.insert(key, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    // One more row than rowCount(), for the headings.
    int childCount() const override { return (rowCount() + 1) * columnCount(); }
    QAccessibleInterface* child(int index) const override
    {
        return index < 0 ? nullptr : cell(index / 4 - 1, index % 4);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // tableCellInterface() is not const, hence the cast; a child that is not a table cell gets
        // -1.
        if (const QAccessibleTableCellInterface* c = const_cast<QAccessibleInterface*>(child)->tableCellInterface())
            return (c->rowIndex() + 1) * 4 + c->columnIndex();
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // The point arrives in screen coordinates. Geometry row 0 is the headings, so r - 1 gives
        // the accessible row.
        const QPoint local = yearTable()->mapFromGlobal(QPoint(x, y));
        const YearTableGeometry g = yearTable()->geometryFor(yearTable()->width());
        for (int r = 0; r < g.rows; ++r)
            for (int c = 0; c < 4; ++c)
                if (g.cell(r, c).contains(local))
                    return cell(r - 1, c);
        return nullptr;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    // Negative rows get null here; screen readers reach the headings through each cell's
    // columnHeaderCells instead.
    QAccessibleInterface* cellAt(int row, int column) const override { return row < 0 ? nullptr : cell(row, column); }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override
    {
        return column >= 0 && column < 4 ? yearTable()->headings()[size_t(column)] : QString();
    }
    int columnCount() const override { return 4; }
    int rowCount() const override { return int(yearTable()->rows().size()); }

private:
    // Mutable because cell() is const but creates and stores interfaces on demand.
    mutable QHash<int, QAccessible::Id> m_cells;
};

bool YearTableCell::isValid() const
{
    return m_table->isValid() && m_row < m_table->rowCount();
}

QWindow* YearTableCell::window() const { return m_table->window(); }

QAccessibleInterface* YearTableCell::parent() const { return const_cast<YearTableAccessible*>(m_table); }

QAccessibleInterface* YearTableCell::table() const { return parent(); }

QList<QAccessibleInterface*> YearTableCell::columnHeaderCells() const
{
    // A heading cell has no header of its own.
    if (m_row < 0)
        return {};
    return {m_table->cell(-1, m_column)};
}

QString YearTableCell::text(QAccessible::Text t) const
{
    if (t != QAccessible::Name || !isValid())
        return {};
    const YearTable* table = m_table->yearTable();
    if (m_row < 0)
        return table->headings()[size_t(m_column)];
    const TableRowTexts& r = table->rows()[size_t(m_row)];
    const QString* texts[4] = {&r.year, &r.deposits, &r.interests, &r.total};
    return *texts[m_column];
}

QRect YearTableCell::rect() const
{
    if (!isValid())
        return {};
    const YearTable* table = m_table->yearTable();
    // m_row + 1 because geometry row 0 is the headings; the rectangle is then moved to screen
    // coordinates.
    const QRect local = table->geometryFor(table->width()).cell(m_row + 1, m_column).toAlignedRect();
    return QRect(table->mapToGlobal(local.topLeft()), local.size());
}

// Only YearTable objects get this interface; any other object gets null from this factory.
QAccessibleInterface* yearTableFactory(const QString&, QObject* object)
{
    if (auto* table = qobject_cast<YearTable*>(object))
        return new YearTableAccessible(table);
    return nullptr;
}

} // namespace

YearTable::YearTable(QWidget* parent)
    : QWidget(parent)
{
    // The static initialiser runs once per process, so the factory is installed by the first table
    // constructed and never again.
    static const bool installed = [] {
        QAccessible::installFactory(yearTableFactory);
        return true;
    }();
    (void)installed;
    // The height is fixed to sizeHint, which grows with the number of rows.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

YearTable::~YearTable() = default;

void YearTable::setRows(const std::array<QString, 4>& headings, std::vector<TableRowTexts> rows)
{
    // Rows are compared index by index only when the count is unchanged; a new count repaints the
    // whole widget instead.
    const bool resized = rows.size() != m_rows.size();
    if (resized) {
        m_layouts.clear();
        update();
    } else {
        // The headings are geometry row 0, so row r of the data is geometry row r + 1.
        for (int c = 0; c < 4; ++c)
            if (headings[size_t(c)] != m_headings[size_t(c)])
                repaintCell(0, c);
        for (size_t r = 0; r < rows.size(); ++r) {
            const auto before = cellTexts(m_rows[r]);
            const auto after = cellTexts(rows[r]);
            for (int c = 0; c < 4; ++c)
                if (*before[size_t(c)] != *after[size_t(c)])
                    repaintCell(int(r) + 1, c);
        }
    }
    m_headings = headings;
    m_rows = std::move(rows);
    // After a clear this refills the cache with null layouts, which paintEvent lays out as it
    // paints; with an unchanged count it changes nothing.
    m_layouts.resize(m_rows.size() + 1);
    // The height from sizeHint depends on the row count, so the layout is told only when that
    // count changes.
    if (resized)
        updateGeometry();
    keepOpaqueWhileCovered();
    // A model reset is announced on every call, even when no text changed.
    QAccessibleTableModelChangeEvent changed(this, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&changed);
}

void YearTable::repaintCell(int row, int column)
{
    // The size_t cast turns a negative row into a huge index, so only rows held in the cache are
    // reset.
    if (size_t(row) < m_layouts.size())
        m_layouts[size_t(row)][size_t(column)].reset();
    // Inside the lines round it, which never change.
    update(geometryFor(width()).cell(row, column).adjusted(1, 1, 0, 0).toAlignedRect());
}

double YearTable::rowHeight() const
{
    // Computed once for all tables. Example: a heading font 14.3 high gives 15 + 2 * 4 + 1 = 24.
    static const double h = std::ceil(QFontMetricsF(headingFont()).height()) + 2 * cellPadding + 1;
    return h;
}

YearTableGeometry YearTable::geometryFor(double width) const
{
    return yearTableGeometry(width, int(m_rows.size()), rowHeight());
}

QSize YearTable::sizeHint() const
{
    // The height does not depend on the width, so 200 serves only as a nominal width.
    return {200, truncToInt(std::ceil(geometryFor(200).height()))};
}

QSize YearTable::minimumSizeHint() const
{
    // Any width is allowed, but the height never goes below the rows' height.
    return {0, sizeHint().height()};
}

void YearTable::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The widget's height changes here, so whether the rows still cover it must be checked again.
    keepOpaqueWhileCovered();
}

// While the rows (opaque fills, rounded to whole pixels as aliased fills are) reach the
// bottom, every pixel is the table's: Qt then paints nothing of the card under it, which a
// keystroke would otherwise repaint, shadows and all, under all thirty rows.
void YearTable::keepOpaqueWhileCovered()
{
    // When the widget is taller than the rounded rows, the strip below them is not painted by the
    // table, so the attribute is cleared.
    setAttribute(Qt::WA_OpaquePaintEvent, qRound(geometryFor(width()).height()) >= height());
}

void YearTable::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const YearTableGeometry g = geometryFor(width());
    const QRegion& dirty = event->region();
    const QColor border = QColor::fromRgba(borderColor);
    painter.setPen(QColor::fromRgba(textColor));
    // Keeps one entry per year row plus the headings, so the row indexes below stay in range.
    m_layouts.resize(m_rows.size() + 1);

    const auto paintRow = [&](int row, QRgb background, const std::array<const QString*, 4>& texts,
                              const std::array<Qt::Alignment, 4>& align, const QFont& font) {
        RowLayouts& layouts = m_layouts[size_t(row)];
        for (int c = 0; c < 4; ++c) {
            const QRectF withLines = g.cell(row, c).adjusted(0, 0, 1, 1); // the line is the cell's left and top
            // Cells outside the dirty region are skipped, so a repaintCell redraws only its own
            // cell.
            if (!dirty.intersects(withLines.toAlignedRect()))
                continue;
            // The line colour fills the cell and its 1-pixel margin, and the inset background
            // leaves it showing at the left and top. The last column and row reach one pixel
            // further, into the width left over by the geometry, which draws the outer right and
            // bottom lines.
            painter.fillRect(withLines, border);
            const QRectF cell = g.cell(row, c).adjusted(1, 1, 0, 0);
            painter.fillRect(cell, QColor::fromRgba(background));
            std::unique_ptr<QTextLayout>& layout = layouts[size_t(c)];
            // Laid out only when first painted, and kept until setRows resets it.
            if (!layout)
                layout = layOut(*texts[size_t(c)], font);
            // Horizontal padding only; drawLaidOut centres the line vertically.
            drawLaidOut(painter, *layout, cell.adjusted(cellPadding, 0, -cellPadding, 0), align[size_t(c)]);
        }
    };

    const Qt::Alignment centre = Qt::AlignHCenter;
    paintRow(0, headingBackground, {&m_headings[0], &m_headings[1], &m_headings[2], &m_headings[3]},
             {centre, centre, centre, centre}, headingFont());
    // In the year rows the year is centred and the three amounts are right-aligned.
    for (size_t i = 0; i < m_rows.size(); ++i)
        paintRow(int(i) + 1, rowBackground, cellTexts(m_rows[i]),
                 {centre, Qt::AlignRight, Qt::AlignRight, Qt::AlignRight}, rowFont());
}

} // namespace varnhold
