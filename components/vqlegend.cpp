/*
 * Lays out and paints a chart legend. legendRows and legendCells are plain layout functions that
 * place items row by row across the given number of columns, and vqLegend uses them both for its
 * size hint and for painting, so the height it asks for matches the rows it draws. setProps
 * replaces the items and column count, then asks for a new layout and a repaint.
 */
#include "components/vqlegend.h"

#include "components/kit.h"
#include "core/numberformat.h"
#include "core/ui/gfx.h"
#include "core/numbertext.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace varnhold {

int legendRows(int count, int columns)
{
    const int c = std::max(1, columns);
    // E.g. 7 items in 3 columns give 7 / 3 = 2.33, rounded up to 3 rows; a negative count gives 0
    // rows.
    return static_cast<int>(Numeric::roundUpToInt(double(std::max(0, count)) / c));
}

std::vector<LegendCell> legendCells(int count, int columns, double width)
{
    const int c = std::max(1, columns);
    const double d = width / c;
    const double h = vqLegend::rowHeight;
    std::vector<LegendCell> cells;
    // Items fill each row left to right: with 3 columns in a width of 300, item 4 is column 1, row
    // 1, its dot at (100, 21) and its label at x 117, y 18, 78 wide.
    for (int i = 0; i < count; ++i) {
        const int col = i % c;
        const int row = i / c;
        cells.push_back({QRectF(col * d, row * h + 3, vqLegend::dotSize, vqLegend::dotSize),
                         QRectF(col * d + 17, row * h, std::max(0.0, d - 22), h)});
    }
    return cells;
}

vqLegend::vqLegend(const listCoupleDynamic<QRgb>& items, int columns, bool visible, QWidget* parent)
    : QWidget(parent)
    , m_items(items)
    , m_columns(columns)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    applyVisible(this, visible);
}

void vqLegend::setProps(const listCoupleDynamic<QRgb>& items, int columns, bool visible)
{
    m_items = items;
    m_columns = columns;
    applyVisible(this, visible);
    updateGeometry();
    update();
}

QRectF vqLegend::drawingBox() const
{
    return QRectF(leftSpacing, 0, std::max(0.0, width() - leftSpacing),
                  legendRows(int(m_items.items.size()), m_columns) * rowHeight);
}

QSize vqLegend::sizeHint() const
{
    const double h = legendRows(int(m_items.items.size()), m_columns) * rowHeight + bottomSpacing;
    // The width hint is only the left spacing; the height is rows times 18 plus 10, e.g. 3 rows
    // give 64.
    return QSize(truncToInt(leftSpacing), truncToInt(std::ceil(h)));
}

QSize vqLegend::minimumSizeHint() const
{
    return sizeHint();
}

void vqLegend::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF box = drawingBox();
    painter.translate(box.topLeft());
    const auto cells = legendCells(int(m_items.items.size()), m_columns, box.width());
    // Item i is drawn in cell i: value2 colours the dot and value1 is the label text.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const auto& item = m_items.items[i];
        const QRectF& dot = cells[i].dot;
        const QRectF& label = cells[i].label;
        skiaDraw::arc(painter, vqRectangle{dot.x(), dot.y(), dot.width(), dot.height()}, item.value2);
        skiaDraw::textRect(painter, vqRectangle{label.x(), label.y(), label.width(), label.height()}, item.value1,
                           labelColor, labelFontSize);
    }
}

} // namespace varnhold
