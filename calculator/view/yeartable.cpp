#include "calculator/view/yeartable.h"

#include "core/ui/gfx.h"
#include "core/numbertext.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPaintEvent>
#include <cmath>

namespace varnhold {

const QRgb YearTable::headingBackground = gfxColor::getGray(220);
const QRgb YearTable::rowBackground = gfxColor::getGray(240);
const QRgb YearTable::borderColor = gfxColor::getGray(250);
const QRgb YearTable::textColor = gfxColor::getGray(120);

namespace {

const QFont& headingFont()
{
    static const QFont font = fontAtPixelSize(YearTable::fontSize, 700);
    return font;
}

const QFont& rowFont()
{
    static const QFont font = fontAtPixelSize(YearTable::fontSize, 600);
    return font;
}

} // namespace

QRectF YearTableGeometry::cell(int row, int column) const
{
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
    for (double w : YearTable::columnWeights)
        total += w;
    double x = 0;
    for (size_t i = 0; i < YearTable::columnWeights.size(); ++i) {
        g.columnEdges[i] = std::round(x);
        x += usable * YearTable::columnWeights[i] / total;
    }
    g.columnEdges[4] = std::round(usable);
    g.rowHeight = rowHeight;
    g.rows = 1 + std::max(0, yearRows);
    return g;
}

YearTable::YearTable(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("table"));
}

void YearTable::setRows(const std::array<QString, 4>& headings, std::vector<TableRowTexts> rows)
{
    const bool resized = rows.size() != m_rows.size();
    m_headings = headings;
    m_rows = std::move(rows);
    setAccessibleName(QStringList{m_headings.begin(), m_headings.end()}.join(QStringLiteral(", ")));
    if (resized)
        updateGeometry();
    update();
}

double YearTable::rowHeight() const
{
    static const double h = std::ceil(QFontMetricsF(headingFont()).height()) + 2 * cellPadding + 1;
    return h;
}

YearTableGeometry YearTable::geometryFor(double width) const
{
    return yearTableGeometry(width, int(m_rows.size()), rowHeight());
}

QSize YearTable::sizeHint() const
{
    return {200, truncToInt(std::ceil(geometryFor(200).height()))};
}

QSize YearTable::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void YearTable::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const YearTableGeometry g = geometryFor(width());
    const QRect dirty = event->rect();
    const QColor border = QColor::fromRgba(borderColor);
    painter.setPen(QColor::fromRgba(textColor));

    const auto paintRow = [&](int row, QRgb background, const std::array<const QString*, 4>& texts,
                              const std::array<Qt::Alignment, 4>& align) {
        const QRectF whole(g.columnEdges[0], row * g.rowHeight, g.columnEdges[4] - g.columnEdges[0] + 1,
                           g.rowHeight + 1);
        if (!whole.intersects(dirty))
            return;
        painter.fillRect(whole, border);
        for (int c = 0; c < 4; ++c) {
            const QRectF cell = g.cell(row, c).adjusted(1, 1, 0, 0); // the line is the cell's left and top
            painter.fillRect(cell, QColor::fromRgba(background));
            painter.drawText(cell.adjusted(cellPadding, 0, -cellPadding, 0), int(align[size_t(c)] | Qt::AlignVCenter),
                             *texts[size_t(c)]);
        }
    };

    painter.setFont(headingFont());
    const Qt::Alignment centre = Qt::AlignHCenter;
    paintRow(0, headingBackground, {&m_headings[0], &m_headings[1], &m_headings[2], &m_headings[3]},
             {centre, centre, centre, centre});
    painter.setFont(rowFont());
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const TableRowTexts& r = m_rows[i];
        paintRow(int(i) + 1, rowBackground, {&r.year, &r.deposits, &r.interests, &r.total},
                 {centre, Qt::AlignRight, Qt::AlignRight, Qt::AlignRight});
    }
}

} // namespace varnhold
