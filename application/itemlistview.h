#pragma once
// The scrolling part of the saved-calculations list. Only the rows on screen exist as
// widgets: a few row widgets are bound to whichever calculations the scroll position
// shows, so ten thousand rows cost what a screenful costs.
#include "application/itemlist.h"
#include "components/iconfont.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <map>
#include <vector>

namespace varnhold {
class VqCardContainer;
class VqWidgetMenu;
struct vqMenuItem;
} // namespace varnhold

namespace brimvale {

class ItemRowContent;

varnhold::vqIconData listEditIcon();
varnhold::vqIconData listDeleteIcon();
// The two commands of both row menus.
std::vector<varnhold::vqMenuItem> listMenuItems();

class ItemListView;

// One row on screen: the card, the menu around its content and the top-right menu.
class ItemListRow : public QWidget {
    Q_OBJECT
public:
    explicit ItemListRow(ItemListView* view);
    void bind(int index, const itemListEntry& row, QRgb color);
    int index() const { return m_index; }
    int64_t id() const { return m_id; }
    ItemRowContent* content() const { return m_content; }
    // While dragged the row lies over the others on an opaque face (its card is see-through).
    void setLifted(bool lifted);
    bool lifted() const { return m_lifted; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeMore();
    void keepOneTabStop();

    ItemListView* m_view;
    int m_index = -1;
    int64_t m_id = -1;
    QPoint m_pressedAt; // where a press that may become a drag started
    bool m_lifted = false;
    // Parts, named for tests: card, contentMenu, content (ItemRowContent), moreMenu.
    varnhold::VqCardContainer* m_card = nullptr;
    varnhold::VqWidgetMenu* m_menu = nullptr;
    varnhold::VqWidgetMenu* m_more = nullptr;
    ItemRowContent* m_content = nullptr;
};

class ItemListView : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int freeBelow = 60; // under the last row
    // The face of the card the list stands on. The viewport fills it itself, so a scroll
    // moves what is on screen and paints only the strip that comes into view.
    static constexpr QRgb face = 0xFFFFFFFF;

    explicit ItemListView(ItemListWidgetState* state, QWidget* parent = nullptr);
    using QAbstractScrollArea::setViewportMargins;

    // The rows or the selection changed: the rows on screen are bound again.
    void refreshRows();
    int rowHeight() const { return m_rowHeight; }
    // The row's top in list coordinates (0 at the first row's top).
    int rowTop(int index) const { return index * m_rowHeight; }
    bool intersectsViewport(int index) const;
    // The row widget showing the index, or null when it is off screen.
    ItemListRow* rowWidget(int index) const;

    ItemListWidgetState* state() const { return m_state; }
    void tapped(int64_t id);
    void doubleTapped(int64_t id);
    void menuChosen(int64_t id, const QString& key);

    // Keyboard: the focus goes to the row at the index, scrolled into view.
    void focusRow(int index);
    // Scrolls just enough for the whole row to be on screen.
    void ensureRowVisible(int index);

    // A drag of the whole row: started by a row's press and move, dropped at a position.
    // While it lasts the row follows the pointer (over the others) and the drop line
    // shows where it would land.
    void dragStart(int index, QPoint pressedGlobal);
    void dragMoveTo(QPoint global);
    void dragDrop(QPoint global);
    bool dragging() const { return m_dragFrom >= 0; }

protected:
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateScrollRange();
    void layoutRows(bool rebindAll);
    const itemListEntry* rowAt(int index) const;
    int dropPosition(int viewportY) const;

    ItemListWidgetState* m_state;
    int m_rowHeight = 0;
    std::vector<ItemListRow*> m_free;
    std::map<int, ItemListRow*> m_bound;
    int m_dragFrom = -1;
    int m_dropAt = -1;
    int m_grabOffset = 0; // from the dragged row's top to the pointer
    // Named "dropIndicator": the line where a dragged row would land.
    QWidget* m_dropLine = nullptr;
};

} // namespace brimvale
