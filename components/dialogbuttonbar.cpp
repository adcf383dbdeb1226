/*
 * Builds the row of action cells for one button set, plus the frame helpers the dialog panels
 * share. DialogButtonBar takes the set's cells from dialogButtonCells and makes one
 * DialogCellButton for each, with a 1-pixel line between neighbours. It rounds the bottom corners
 * of the outer cells and wires each click to onTap with that cell's result. Each cell sizes itself
 * from its label font plus either a fixed height or padding, and paints its press, hover and focus
 * tints inside its corner path.
 */
#include "components/dialogbuttonbar.h"

#include "components/kit.h"
#include "components/theme.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <cmath>

namespace varnhold {

namespace {
constexpr double labelFontSize = 14;
constexpr int labelWeight = 500;
constexpr double labelSidePadding = 8;
} // namespace

QRegion roundedMask(const QSize& size, double radius)
{
    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), radius, radius);
    // toFillPolygon flattens the rounded corners into straight segments, so the mask follows them
    // in whole pixels, without antialiasing.
    return QRegion(shape.toFillPolygon().toPolygon());
}

void paintBorderedPanel(QPainter& painter, const QRectF& rect, double radius, QRgb fill, QRgb border)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Inset by half a pixel so the 1-pixel pen covers whole pixels just inside the rect rather
    // than straddling its edge.
    shape.addRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(shape, QColor::fromRgba(fill));
    painter.setPen(QPen(QColor::fromRgba(border), 1));
    painter.drawPath(shape);
    painter.restore();
}

void showThrough(QScrollArea* scroll, QWidget* content)
{
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(content);
    // With the viewport's background off, whatever the panel paints behind the scroll view shows
    // through it.
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false); // setWidget turned it on
}

DialogCellButton::DialogCellButton(const DialogButtonCell& cell, QWidget* parent)
    : QAbstractButton(parent), m_result(cell.result)
{
    setText(cell.label());
    // Tab focus only: a mouse click does not give the cell focus, so the focus tint and ring
    // appear only when the cell is reached by keyboard.
    setFocusPolicy(Qt::TabFocus);
    // WA_Hover makes Qt send HoverEnter and HoverLeave, which event() turns into repaints for the
    // hover tint.
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void DialogCellButton::setCorners(double radius, RoundedCorners corners)
{
    m_radius = radius;
    m_corners = corners;
    update();
}

void DialogCellButton::setVerticalRoom(double padding, double fixedHeight)
{
    m_padding = padding;
    m_fixedHeight = fixedHeight;
    updateGeometry();
}

QFont DialogCellButton::labelFont() const
{
    return fontFor(TextLook{.fontSize = labelFontSize, .fontWeight = labelWeight}, TextScale::effective(this));
}

QSize DialogCellButton::sizeHint() const
{
    const QFontMetricsF metrics(labelFont());
    // A fixed height wins over padding: a panel cell is 40 high whatever the font. A form cell
    // with padding 5 and a font 17 high is 17 + 10 = 27.
    const double height = m_fixedHeight > 0 ? m_fixedHeight : metrics.height() + 2 * m_padding;
    // The width is the label's advance plus 8 on each side, rounded up.
    return {int(std::ceil(metrics.horizontalAdvance(text()) + 2 * labelSidePadding)), int(std::ceil(height))};
}

// A minimum width of 0 lets the shared layout squeeze cells below their label width, while the
// height stays whole.
QSize DialogCellButton::minimumSizeHint() const { return {0, sizeHint().height()}; }

bool DialogCellButton::event(QEvent* event)
{
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave)
        update();
    return QAbstractButton::event(event);
}

void DialogCellButton::keyPressEvent(QKeyEvent* event)
{
    if (!clickOnReturn(this, event))
        QAbstractButton::keyPressEvent(event);
}

void DialogCellButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Theme& t = theme();
    const QPainterPath shape = cornerPath(QRectF(rect()), m_radius, m_corners);
    // The press tint takes the place of the hover tint, and the focus tint is laid over either
    // one.
    if (isDown())
        p.fillPath(shape, QColor::fromRgba(t.buttonSplashColor));
    else if (underMouse())
        p.fillPath(shape, QColor::fromRgba(t.buttonHoverColor));
    if (hasFocus()) {
        p.fillPath(shape, QColor::fromRgba(t.focusColor));
        // The ring is stroked on a path inset by half its width, with the radius shrunk by the
        // same amount (never below 0), so the stroke stays inside the cell's rounded shape.
        const double half = focusRingWidth / 2;
        paintFocusRing(p, cornerPath(QRectF(rect()).adjusted(half, half, -half, -half), std::max(0.0, m_radius - half),
                                     m_corners));
    }
    p.setFont(labelFont());
    p.setPen(QColor::fromRgba(t.accentColor));
    p.drawText(QRectF(rect()), Qt::AlignCenter | Qt::TextSingleLine, text());
}

DialogButtonBar::DialogButtonBar(dialogButtons set, Layout layout, double bottomRadius,
                                 std::function<void(dialogResults)> onTap, QWidget* parent)
    : QWidget(parent), m_layout(layout)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const std::vector<DialogButtonCell>& cells = dialogButtonCells(set);
    // In the form, a stretch pushes the cells to the right end, and a line also goes before the
    // first cell, so every cell has a line on its left.
    if (layout == Layout::rightAligned) {
        row->addStretch(1);
        row->addWidget(makeLine());
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            row->addWidget(makeLine());
        auto* cell = new DialogCellButton(cells[i], this);
        cell->setObjectName(QStringLiteral("cell_") + enumValueName(cells[i].result));
        const bool first = i == 0;
        const bool last = i + 1 == cells.size();
        RoundedCorners corners{};
        // Only the shared layout rounds the first cell's bottom-left corner, while the last cell
        // always rounds its bottom-right. Two shared cells give cell 0 the left corner and cell 1
        // the right; a single shared cell gets both.
        corners.bottomLeft = first && layout == Layout::shared;
        corners.bottomRight = last;
        cell->setCorners(bottomRadius, corners);
        if (layout == Layout::shared) {
            // Panels: a fixed 40 height and stretch factor 1, so the cells split the width
            // equally. The form uses a padded height and a fixed 100 width instead.
            cell->setVerticalRoom(0, panelCellHeight);
            row->addWidget(cell, 1);
        } else {
            cell->setVerticalRoom(formLabelPadding, 0);
            cell->setFixedWidth(int(formCellWidth));
            row->addWidget(cell);
        }
        // The result is captured by value, so each cell reports its own result; onTap is checked
        // because it may be empty.
        const dialogResults result = cells[i].result;
        connect(cell, &QAbstractButton::clicked, this, [onTap, result] {
            if (onTap)
                onTap(result);
        });
        m_cells.push_back(cell);
    }
}

QWidget* DialogButtonBar::makeLine()
{
    auto* line = new QWidget(this);
    line->setObjectName(QStringLiteral("cellLine"));
    line->setFixedWidth(1);
    // In the shared layout the line has the cell's fixed height; in the form it stretches to the
    // band's height.
    if (m_layout == Layout::shared)
        line->setFixedHeight(int(panelCellHeight));
    line->setSizePolicy(QSizePolicy::Fixed, m_layout == Layout::shared ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(lineColor));
    line->setPalette(pal);
    return line;
}

// The form's band: light grey with a faint shadow along its top edge.
void DialogButtonBar::paintEvent(QPaintEvent*)
{
    // Only the form's layout paints a band; the shared bar stays transparent over the panel.
    if (m_layout != Layout::rightAligned)
        return;
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(0xFFF5F5F5));
    // The shadow runs over the top 4 pixels, from black at alpha 0x1F to fully transparent.
    QLinearGradient shade(0, 0, 0, 4);
    shade.setColorAt(0, QColor::fromRgba(0x1F000000));
    shade.setColorAt(1, QColor::fromRgba(0x00000000));
    p.fillRect(QRectF(0, 0, width(), 4), shade);
}

} // namespace varnhold
