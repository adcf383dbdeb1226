#include "application/itemlistview.h"

#include "application/itemrowcontent.h"
#include "components/accessibility.h"
#include "components/vqcardcontainer.h"
#include "components/vqgesturedetector.h"
#include "components/vqwidgetmenu.h"
#include "core/async.h"
#include "core/translations.h"
#include "core/ui/standard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace brimvale {

using namespace varnhold;

vqIconData listEditIcon() { return IconFonts::regular(0xF044); }   // a pen over a square
vqIconData listDeleteIcon() { return IconFonts::regular(0xF2ED); } // a bin

std::vector<vqMenuItem> listMenuItems()
{
    return {{.key = QStringLiteral("edit"), .text = lingua().text(QStringLiteral("pages.list.menus.edit")), .icon = listEditIcon()},
            {.key = QStringLiteral("delete"), .text = lingua().text(QStringLiteral("pages.list.menus.delete")),
             .icon = listDeleteIcon()}};
}

// --- ItemListRow ----------------------------------------------------------------------

namespace {

VqCardContainer::Props cardProps(QPointer<ItemListRow> row, ItemListView* view, const QString& key)
{
    return {.borderRadius = Standard::getListRowCardBorderRadius(),
            .key = key,
            .onTap =
                [row, view] {
                    if (row)
                        view->tapped(row->id());
                },
            .shadowVisible = Standard::getListRowCardShadowVisible(),
            .style = Standard::getListRowCardStyle()};
}

} // namespace

// The line where a dragged row would land.
class DropLine final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor::fromRgba(0xFF448AFF)); }
};

// What a row is made with before it is bound: a title (an accented capital and a
// descender, the tallest line a title makes) and valid amounts, so that the small graph
// shows. The list's row height is measured on it; an empty title would count no line.
static itemListEntry measuringRow()
{
    itemListEntry sample = itemListEntry::of(itemHelper::New());
    sample.Title = QStringLiteral("Éy");
    return sample;
}

ItemListRow::ItemListRow(ItemListView* view) : RecycledRow(view->viewport()), m_view(view)
{
    setObjectName(QStringLiteral("row"));
    m_content = new ItemRowContent(measuringRow());
    m_content->setObjectName(QStringLiteral("content"));
    QPointer<ItemListRow> self(this);
    const auto choose = [self](const QString& key) {
        if (self)
            self->m_view->menuChosen(self->id(), key);
    };
    m_menu = new VqWidgetMenu(listMenuItems(), vqMenuPosition::belowright, choose,
                              {.child = OwnedWidget(m_content),
                               .onDoubleTapChild =
                                   [self] {
                                       if (self)
                                           self->m_view->doubleTapped(self->id());
                                   },
                               .onTapChild =
                                   [self] {
                                       if (self)
                                           self->m_view->tapped(self->id());
                                   },
                               .rightclickbehavior = true});
    m_menu->setObjectName(QStringLiteral("contentMenu"));
    VqCardContainer::Props props = cardProps(self, view, {});
    props.child = OwnedWidget(m_menu);
    m_card = new VqCardContainer(Standard::getListRowCardColor(), Standard::getListRowCardMargin(), std::move(props), this);
    m_card->setObjectName(QStringLiteral("card"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card);

    m_more = new VqWidgetMenu(listMenuItems(), vqMenuPosition::belowleft, choose, {}, this);
    m_more->setObjectName(QStringLiteral("moreMenu"));
    m_more->raise();

    keepOneTabStop();
    for (QObject* watched : {static_cast<QObject*>(m_menu->tapArea()), static_cast<QObject*>(m_card->tapArea()),
                             static_cast<QObject*>(m_more->tapArea())})
        if (watched)
            watched->installEventFilter(this);
}

QWidget* ItemListRow::focusTarget() const { return m_menu->tapArea(); }

void ItemListRow::bind(int index, const itemListEntry& row, QRgb color, bool selected)
{
    const bool same = index == this->index() && row.Id == id() && color == m_color && selected == m_selected;
    if (same && m_content->sameRow(row))
        return; // shown as it is
    setBound(index, row.Id);
    if (!same || color != m_color) {
        QPointer<ItemListRow> self(this);
        m_card->setProps(color, Standard::getListRowCardMargin(), cardProps(self, m_view, QString::number(row.Id)));
        m_color = color;
        keepOneTabStop();
    }
    m_selected = selected;
    m_content->setRow(row);
    describe(selected);
}

// A screen reader meets the row as one list item: its title, date and values, and whether
// the calculator shows it; its "more" menu is named after it.
void ItemListRow::describe(bool selected)
{
    const ItemRowTexts& t = m_content->texts();
    if (QWidget* target = focusTarget())
        setAccessible(target, {.role = QAccessible::ListItem, .name = ItemRowContent::spokenName(t), .selected = selected});
    if (VqGestureDetector* more = m_more->tapArea())
        setAccessible(more, {.name = QStringLiteral("Menu ") + t.title});
}

// The row is one Tab stop, its content: the card around it answers the same tap to the
// pointer, and the "more" menu opens from the content with the menu key (or Shift+F10).
// A screen reader still reaches and presses both.
void ItemListRow::keepOneTabStop()
{
    for (VqGestureDetector* tap : {m_card->tapArea(), m_more->tapArea()})
        if (tap)
            tap->setFocusPolicy(Qt::NoFocus);
    // The card's tap area holds the content's: one item for a screen reader, not two.
    if (VqGestureDetector* card = m_card->tapArea())
        setAccessible(card, {.role = QAccessible::Client});
}

void ItemListRow::setLifted(bool lifted)
{
    if (lifted == m_lifted)
        return;
    m_lifted = lifted;
    update();
}

void ItemListRow::paintEvent(QPaintEvent*)
{
    if (!m_lifted)
        return;
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(0xFFFFFFFF));
    p.setPen(QColor::fromRgba(0xFF448AFF));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ItemListRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeMore();
}

void ItemListRow::placeMore()
{
    const QSize hint = m_more->sizeHint();
    m_more->setGeometry(width() - hint.width(), 0, hint.width(), hint.height());
    m_more->raise();
}

// The whole row is the start area of a drag.
bool ItemListRow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton)
            m_pressedAt = e->globalPosition().toPoint();
        break;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (m_view->dragging()) {
            m_view->dragMoveTo(e->globalPosition().toPoint());
            return true;
        }
        if ((e->buttons() & Qt::LeftButton)
            && (e->globalPosition().toPoint() - m_pressedAt).manhattanLength() >= QApplication::startDragDistance()) {
            m_view->dragStart(index(), m_pressedAt);
            m_view->dragMoveTo(e->globalPosition().toPoint());
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (m_view->dragging()) {
            m_view->dragDrop(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// --- ItemListView ---------------------------------------------------------------------

ItemListView::ItemListView(ItemListWidgetState* state, QWidget* parent) : RecycledListView(freeBelow, parent), m_state(state)
{
    // Every row has the height of a new one (its content measures a full row): the content's
    // lines do not depend on the values shown.
    auto* probe = new ItemListRow(this);
    setRowHeight(probe->sizeHint().height());
    addToPool(probe);
    // Painted by itself: a filled background does not show on the see-through viewport.
    m_dropLine = new DropLine(viewport());
    m_dropLine->setObjectName(QStringLiteral("dropIndicator"));
    m_dropLine->hide();
    verticalScrollBar()->setSingleStep(std::max(1, rowHeight() / 3));
}

const itemListEntry* ItemListView::rowAt(int index) const
{
    const auto& rows = m_state->rows();
    return index >= 0 && index < int(rows.size()) ? &rows[size_t(index)] : nullptr;
}

int64_t ItemListView::idAt(int index) const { return m_state->rows()[size_t(index)].Id; }

RecycledRow* ItemListView::makeRow() { return new ItemListRow(this); }

void ItemListView::bindRow(RecycledRow* row, int index)
{
    const itemListEntry& r = m_state->rows()[size_t(index)];
    const bool selected = m_state->isSelected(r);
    static_cast<ItemListRow*>(row)->bind(index, r,
                                         selected ? Standard::getListRowCardSelectedColor() : Standard::getListRowCardIndexColor(index),
                                         selected);
}

void ItemListView::tapped(int64_t id) { startDetached(m_state->_selectData(id), QStringLiteral("ItemListWidgetState._selectData")); }

// Select first, then edit the row as it is now.
void ItemListView::doubleTapped(int64_t id)
{
    startDetached(m_state->_selectData(id), QStringLiteral("ItemListWidgetState._selectData"));
    if (const itemListEntry* row = rowAt(int(m_state->indexOfId(id))))
        startDetached(m_state->_edit(*row), QStringLiteral("ItemListWidgetState._edit"));
}

void ItemListView::menuChosen(int64_t id, const QString& key)
{
    if (const itemListEntry* row = rowAt(int(m_state->indexOfId(id))))
        m_state->_setMenuSelection(*row, key);
}

void ItemListView::dragStart(int index, QPoint pressedGlobal)
{
    if (!rowAt(index))
        return;
    m_dragFrom = index;
    m_dropAt = index;
    m_grabOffset = viewport()->mapFromGlobal(pressedGlobal).y() - (rowTop(index) - verticalScrollBar()->value());
    // The pressed part keeps the mouse until the release: its events come through the row.
}

// Where a drop at that height lands, counted before the row is taken out.
int ItemListView::dropPosition(int viewportY) const
{
    const int y = viewportY + verticalScrollBar()->value();
    return std::clamp((y + rowHeight() / 2) / rowHeight(), 0, int(m_state->rows().size()));
}

void ItemListView::dragMoveTo(QPoint global)
{
    const int y = viewport()->mapFromGlobal(global).y();
    m_dropAt = dropPosition(y);
    if (ItemListRow* row = rowWidget(m_dragFrom)) {
        row->setLifted(true);
        row->move(0, y - m_grabOffset);
        row->raise();
    }
    m_dropLine->setGeometry(0, rowTop(m_dropAt) - verticalScrollBar()->value() - 1, viewport()->width(), 2);
    m_dropLine->show();
    m_dropLine->raise();
}

void ItemListView::dragDrop(QPoint global)
{
    if (m_dragFrom < 0)
        return;
    dragMoveTo(global);
    m_dropLine->hide();
    if (ItemListRow* row = rowWidget(m_dragFrom))
        row->setLifted(false);
    const int from = std::exchange(m_dragFrom, -1);
    if (m_dropAt != from && m_dropAt != from + 1)
        m_state->moveRow(from, m_dropAt);
    else if (ItemListRow* row = rowWidget(from)) // back in its place
        row->move(0, rowTop(from) - verticalScrollBar()->value());
}

} // namespace brimvale
