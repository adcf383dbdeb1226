#pragma once
// The yearly table of the calculator: a heading row and one row per year, four columns
// of relative widths 0.5 : 1 : 1 : 1, a thin line round every cell. Painted in one
// widget: thirty years of four cells repaint on every keystroke.
#include "calculator/view/cardcontent.h"

#include <QRectF>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

class QTextLayout;

namespace varnhold {

struct YearTableGeometry {
    std::array<double, 5> columnEdges{}; // x of each column's left edge, then the right end
    double rowHeight = 0;
    int rows = 0; // the heading included

    QRectF cell(int row, int column) const;
    double height() const { return rows * rowHeight + 1; }
};

// The table's cells in a box of that width, rows of that height (the line round the
// cells included): the heading is row 0.
YearTableGeometry yearTableGeometry(double width, int yearRows, double rowHeight);

class YearTable : public QWidget {
    Q_OBJECT
public:
    static constexpr double fontSize = 12;
    static constexpr double cellPadding = 4; // inside a cell, left and right, top and bottom
    static constexpr std::array<double, 4> columnWeights{0.5, 1, 1, 1};
    static const QRgb headingBackground; // grey 220
    static const QRgb rowBackground;     // grey 240
    static const QRgb borderColor;       // grey 250
    static const QRgb textColor;         // grey 120

    explicit YearTable(QWidget* parent = nullptr);
    ~YearTable() override;

    // A build: the four headings and the rows. With as many rows as before, only the cells
    // whose text changed are laid out again and repainted.
    void setRows(const std::array<QString, 4>& headings, std::vector<TableRowTexts> rows);
    const std::array<QString, 4>& headings() const { return m_headings; }
    const std::vector<TableRowTexts>& rows() const { return m_rows; }

    double rowHeight() const;
    YearTableGeometry geometryFor(double width) const;

    bool hasHeightForWidth() const override { return false; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    using RowLayouts = std::array<std::unique_ptr<QTextLayout>, 4>;
    void keepOpaqueWhileCovered();
    void repaintCell(int row, int column);

    std::array<QString, 4> m_headings;
    std::vector<TableRowTexts> m_rows;
    // Each cell's text laid out once, row 0 the headings; null until it is first painted.
    std::vector<RowLayouts> m_layouts;
};

} // namespace varnhold
