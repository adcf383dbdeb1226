#pragma once
// The bar of action buttons shared by the dialog panels and the modal form (the cells of
// one button set from the shared table, with 1-pixel grey lines between them), and the few
// parts of their frames they share.
#include "components/dialogresults.h"
#include "components/painting.h"

#include <QAbstractButton>
#include <QRegion>
#include <QRgb>
#include <QWidget>
#include <functional>
#include <vector>

class QHBoxLayout;
class QPainter;
class QScrollArea;

namespace varnhold {

// The region of a rectangle of that size with all corners rounded: the clip of the panels
// that are "clipped to their shape".
QRegion roundedMask(const QSize& size, double radius);

// A panel's fill and its 1-pixel border, rounded on every corner.
void paintBorderedPanel(QPainter& painter, const QRectF& rect, double radius, QRgb fill, QRgb border);

// Makes `scroll` a bare vertical scroll view of `content` through which the panel shows:
// no frame, no background, no focus of its own, no horizontal bar.
void showThrough(QScrollArea* scroll, QWidget* content);

// One action: its label centred (14, medium, blue accent) over a transparent surface whose
// hover, focus and press tints keep inside the rounded corners it is given.
class DialogCellButton : public QAbstractButton {
    Q_OBJECT
public:
    DialogCellButton(const DialogButtonCell& cell, QWidget* parent = nullptr);

    dialogResults result() const { return m_result; }
    void setCorners(double radius, RoundedCorners corners);
    // Space above and below the label (the form's cells) or a fixed height (the panels').
    void setVerticalRoom(double padding, double fixedHeight);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    QFont labelFont() const;

    dialogResults m_result;
    double m_radius = 0;
    RoundedCorners m_corners{};
    double m_padding = 0;
    double m_fixedHeight = 40;
};

class DialogButtonBar : public QWidget {
    Q_OBJECT
public:
    enum class Layout {
        shared,       // the panels: equal cells over the whole width, 40 high
        rightAligned, // the form: 100-wide cells at the right end of a light grey band
    };

    static constexpr double panelCellHeight = 40;
    static constexpr double formCellWidth = 100;
    static constexpr double formLabelPadding = 5;
    static constexpr QRgb lineColor = 0xFF9E9E9E; // grey

    // `bottomRadius` rounds the tints of the outer cells along the card's bottom corners.
    DialogButtonBar(dialogButtons set, Layout layout, double bottomRadius, std::function<void(dialogResults)> onTap,
                    QWidget* parent = nullptr);

    const std::vector<DialogCellButton*>& cells() const { return m_cells; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* makeLine();

    Layout m_layout;
    std::vector<DialogCellButton*> m_cells;
};

} // namespace varnhold
