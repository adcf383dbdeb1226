#pragma once
// The bar at the foot of the desktop list (ItemListWidget): its button bar, with a round
// notch cut where the add button sits.
#include <QWidget>
#include <functional>

namespace brimvale {

class NotchedBar : public QWidget {
    Q_OBJECT
public:
    // The round button of `fabSide` sits `endMargin` from the bar's end, its centre on the
    // bar's top edge, in a notch `notchMargin` wider than the button.
    NotchedBar(QWidget* content, double fabSide, double endMargin, double notchMargin, QWidget* parent = nullptr);
    // Where the button goes, in the bar's coordinates.
    QPoint fabTopLeft() const;
    // Run when the bar was moved or resized.
    std::function<void()> onPlaced;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    QWidget* m_content;
    QWidget* m_notch = nullptr;
    double m_fabSide, m_endMargin, m_notchMargin;
};

} // namespace brimvale
