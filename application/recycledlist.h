#pragma once
// A lazily built scrolling list, the saved calculations' on the desktop and on the phone.
// Only the rows on screen exist as widgets: a few row widgets are bound to whichever rows
// the scroll position shows, so ten thousand rows cost what a screenful costs.
#include <QAbstractScrollArea>
#include <QRgb>
#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

namespace brimvale {

class RecycledListView;

// A row widget of a RecycledListView: bound to one row of the list at a time.
class RecycledRow : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    int index() const { return m_index; }
    int64_t id() const { return m_id; }
    // The row's one Tab stop (what the arrows and focusRow move to).
    virtual QWidget* focusTarget() const = 0;
    // The last Tab stop of the row (its menu, say); the focus target when it has one stop.
    virtual QWidget* lastTabStop() const { return focusTarget(); }

protected:
    void setBound(int index, int64_t id)
    {
        m_index = index;
        m_id = id;
    }

private:
    int m_index = -1;
    int64_t m_id = -1;
};

// A lazily built scrolling list: only the rows on screen exist as widgets, bound to the
// rows the scroll position shows and reused as it moves. When the rows change, a widget
// whose row is still listed follows it to its place, and a row is bound again only where
// what it shows changed (the row decides: a bind of the same values does nothing). Tab,
// the arrows and a screen reader meet the rows in the order they are drawn.
class RecycledListView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // The face the list stands on. The viewport fills it itself, so a scroll moves what is
    // on screen and paints only the strip that comes into view.
    static constexpr QRgb face = 0xFFFFFFFF;

    // `freeBelow`: the room under the last row.
    RecycledListView(int freeBelow, QWidget* parent = nullptr);
    using QAbstractScrollArea::setViewportMargins;

    // The rows changed (another list, an order, a value, the selection).
    void refreshRows();
    int rowCount() const { return int(m_tops.size()) - 1; }
    // The row's top in list coordinates (0 at the first row's top), and its height.
    int rowTop(int index) const;
    int rowExtent(int index) const;
    bool intersectsViewport(int index) const;
    // The widget showing the row, or null when it is off screen.
    RecycledRow* boundRow(int index) const;
    // The widgets on screen, top to bottom.
    std::vector<RecycledRow*> rowsOnScreen() const;

    // Keyboard: the focus goes to the row at the index, scrolled into view.
    void focusRow(int index);
    // Scrolls just enough for the whole row to be on screen.
    void ensureRowVisible(int index);

protected:
    virtual int count() const = 0;
    virtual int64_t idAt(int index) const = 0;
    // The height of the row (all rows have the base height unless they say otherwise).
    virtual int extentOf(int /*index*/) const { return m_rowHeight; }
    virtual RecycledRow* makeRow() = 0;
    // Shows the row at the index; the widget may show that row already.
    virtual void bindRow(RecycledRow* row, int index) = 0;
    void setRowHeight(int height) { m_rowHeight = std::max(1, height); }
    int baseRowHeight() const { return m_rowHeight; }
    // The first row whose bottom lies below that list height.
    int rowAtY(int y) const;
    // A row widget made before the list was shown (a measuring one, say) joins the pool.
    void addToPool(RecycledRow* row);

    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void measure();
    void updateScrollRange();
    void layoutRows(bool rebind);
    void orderRows();
    RecycledRow* takeRow();

    int m_freeBelow;
    int m_rowHeight = 1;
    std::vector<int> m_tops{0}; // each row's top, and the end of the last
    std::vector<RecycledRow*> m_free;
    std::map<int, RecycledRow*> m_bound;
};

} // namespace brimvale
