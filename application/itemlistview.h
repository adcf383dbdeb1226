#pragma once
// The scrolling part of the desktop's saved-calculations list: the recycled list of
// recycledlist.h with the desktop's row (its card, menus and drag).
#include "application/itemlist.h"
#include "application/recycledlist.h"
#include "components/iconfont.h"

#include <QPointer>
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
class ItemListRow : public RecycledRow {
    Q_OBJECT
public:
    explicit ItemListRow(ItemListView* view);
    void bind(int index, const itemListEntry& row, QRgb color, bool selected);
    ItemRowContent* content() const { return m_content; }
    QWidget* focusTarget() const override;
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
    void describe(bool selected);

    ItemListView* m_view;
    QPoint m_pressedAt; // where a press that may become a drag started
    bool m_lifted = false;
    QRgb m_color = 0;
    bool m_selected = false;
    // Parts, named for tests: card, contentMenu, content (ItemRowContent), moreMenu.
    varnhold::VqCardContainer* m_card = nullptr;
    varnhold::VqWidgetMenu* m_menu = nullptr;
    varnhold::VqWidgetMenu* m_more = nullptr;
    ItemRowContent* m_content = nullptr;
};

class ItemListView : public RecycledListView {
    Q_OBJECT
public:
    static constexpr int freeBelow = 60; // under the last row

    explicit ItemListView(ItemListWidgetState* state, QWidget* parent = nullptr);

    int rowHeight() const { return baseRowHeight(); }
    // The row widget showing the index, or null when it is off screen.
    ItemListRow* rowWidget(int index) const { return static_cast<ItemListRow*>(boundRow(index)); }

    ItemListWidgetState* state() const { return m_state; }
    void tapped(int64_t id);
    void doubleTapped(int64_t id);
    void menuChosen(int64_t id, const QString& key);

    // A drag of the whole row: started by a row's press and move, dropped at a position.
    // While it lasts the row follows the pointer (over the others) and the drop line
    // shows where it would land.
    void dragStart(int index, QPoint pressedGlobal);
    void dragMoveTo(QPoint global);
    void dragDrop(QPoint global);
    bool dragging() const { return m_dragFrom >= 0; }

protected:
    int count() const override { return int(m_state->rows().size()); }
    int64_t idAt(int index) const override;
    RecycledRow* makeRow() override;
    void bindRow(RecycledRow* row, int index) override;

private:
    const itemListEntry* rowAt(int index) const;
    int dropPosition(int viewportY) const;

    ItemListWidgetState* m_state;
    int m_dragFrom = -1;
    int m_dropAt = -1;
    int m_grabOffset = 0; // from the dragged row's top to the pointer
    // Named "dropIndicator": the line where a dragged row would land.
    QWidget* m_dropLine = nullptr;
};

} // namespace brimvale
