#pragma once
// A chart legend: a coloured dot and a label per (label, colour) couple, in columns.
#include "core/typedlists.h"

#include <QRectF>
#include <QWidget>
#include <vector>

namespace varnhold {

struct LegendCell {
    QRectF dot;   // the square the dot is inscribed in
    QRectF label; // the label's rectangle

    bool operator==(const LegendCell&) const = default;
};

// Rows of a legend: count / columns rounded up (real division). Fewer than one column
// counts as one.
int legendRows(int count, int columns);
// The cells of the items in a drawing box of that width (origin at the box's top-left).
std::vector<LegendCell> legendCells(int count, int columns, double width);

class vqLegend : public QWidget {
    Q_OBJECT
public:
    static constexpr double rowHeight = 18;
    static constexpr double dotSize = 12;
    static constexpr QRgb labelColor = 0xDD000000;
    static constexpr double labelFontSize = 11;
    static constexpr double leftSpacing = 15;
    static constexpr double bottomSpacing = 10;

    vqLegend(const listCoupleDynamic<QRgb>& items, int columns, bool visible, QWidget* parent = nullptr);

    void setProps(const listCoupleDynamic<QRgb>& items, int columns, bool visible);
    const listCoupleDynamic<QRgb>& items() const { return m_items; }
    int columns() const { return m_columns; }

    // The drawing box: the whole width after the left spacing, rows x 18 high.
    QRectF drawingBox() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    listCoupleDynamic<QRgb> m_items;
    int m_columns;
};

} // namespace varnhold
