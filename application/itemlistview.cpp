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

// What a row is made with before it is bound: a title (an accented capital and a
// descender, the tallest line a title makes) and valid amounts, so that the small graph
// shows. The list's row height is measured on it; an empty title would count no line.
// The line where a dragged row would land.
class DropLine final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor::fromRgba(0xFF448AFF)); }
};

static itemListEntry measuringRow()
{
    itemListEntry sample = itemListEntry::of(itemHelper::New());
    sample.Title = QStringLiteral("Éy");
    return sample;
}

ItemListRow::ItemListRow(ItemListView* view) : QWidget(view->viewport()), m_view(view)
{
    setObjectName(QStringLiteral("row"));
    m_content = new ItemRowContent(measuringRow());
    m_content->setObjectName(QStringLiteral("content"));
    QPointer<ItemListRow> self(this);
    const auto choose = [self](const QString& key) {
        if (self)
            self->m_view->menuChosen(self->m_id, key);
    };
    m_menu = new VqWidgetMenu(listMenuItems(), vqMenuPosition::belowright, choose,
                              {.child = OwnedWidget(m_content),
                               .onDoubleTapChild =
                                   [self] {
                                       if (self)
                                           self->m_view->doubleTapped(self->m_id);
                                   },
                               .onTapChild =
                                   [self] {
                                       if (self)
                                           self->m_view->tapped(self->m_id);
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
    for (QObject* watched : {static_cast<QObject*>(m_menu->findChild<VqGestureDetector*>(QStringLiteral("tapArea"))),
                             static_cast<QObject*>(m_card->findChild<VqGestureDetector*>(QStringLiteral("tapArea"))),
                             static_cast<QObject*>(m_more->findChild<VqGestureDetector*>(QStringLiteral("tapArea")))})
        if (watched)
            watched->installEventFilter(this);
}

void ItemListRow::bind(int index, const itemListEntry& row, QRgb color)
{
    m_index = index;
    m_id = row.Id;
    QPointer<ItemListRow> self(this);
    m_card->setProps(color, Standard::getListRowCardMargin(), cardProps(self, m_view, QString::number(row.Id)));
    m_content->setRow(row);
    keepOneTabStop();
}

// The row is one Tab stop, its content: the card around it answers the same tap to the
// pointer, and the "more" menu opens from the content with the menu key (or Shift+F10).
// A screen reader still reaches and presses both.
void ItemListRow::keepOneTabStop()
{
    for (QWidget* part : {static_cast<QWidget*>(m_card), static_cast<QWidget*>(m_more)})
        for (auto* tap : part->findChildren<VqGestureDetector*>(QStringLiteral("tapArea")))
            if (!m_menu->isAncestorOf(tap))
                tap->setFocusPolicy(Qt::NoFocus);
    if (auto* more = m_more->findChild<VqGestureDetector*>(QStringLiteral("tapArea"), Qt::FindDirectChildrenOnly))
        setAccessible(more, {.name = QStringLiteral("Menu ") + m_content->texts().title});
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

// The whole row is the start area of a drag; the arrows move the focus between rows.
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
            m_view->dragStart(m_index, m_pressedAt);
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
    case QEvent::FocusIn:
        m_view->ensureRowVisible(m_index);
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            m_view->focusRow(m_index + (key == Qt::Key_Down ? 1 : -1));
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// --- ItemListView ---------------------------------------------------------------------

ItemListView::ItemListView(ItemListWidgetState* state, QWidget* parent) : QAbstractScrollArea(parent), m_state(state)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    // Opaque: a repaint of the rows stops at the viewport instead of going through the
    // cards under it, and a scroll moves the pixels on screen (QWidget::scroll).
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Every row has the height of a new one (its content measures a full row): the content's
    // lines do not depend on the values shown.
    auto* probe = new ItemListRow(this);
    m_rowHeight = std::max(1, probe->sizeHint().height());
    probe->hide();
    m_free.push_back(probe);
    // Painted by itself: a filled background does not show on the see-through viewport.
    m_dropLine = new DropLine(viewport());
    m_dropLine->setObjectName(QStringLiteral("dropIndicator"));
    m_dropLine->hide();
    verticalScrollBar()->setSingleStep(std::max(1, m_rowHeight / 3));
}

const itemListEntry* ItemListView::rowAt(int index) const
{
    const auto& rows = m_state->rows();
    return index >= 0 && index < int(rows.size()) ? &rows[size_t(index)] : nullptr;
}

void ItemListView::refreshRows()
{
    updateScrollRange();
    layoutRows(true);
}

void ItemListView::updateScrollRange()
{
    const int content = int(m_state->rows().size()) * m_rowHeight + freeBelow;
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setRange(0, std::max(0, content - viewport()->height()));
}

bool ItemListView::intersectsViewport(int index) const
{
    const int top = rowTop(index) - verticalScrollBar()->value();
    return top + m_rowHeight > 0 && top < viewport()->height();
}

ItemListRow* ItemListView::rowWidget(int index) const
{
    const auto it = m_bound.find(index);
    return it == m_bound.end() ? nullptr : it->second;
}

// The rows on screen keep their widgets as they scroll; only those coming into view are
// bound, from the widgets of those that left.
void ItemListView::layoutRows(bool rebindAll)
{
    const int n = int(m_state->rows().size());
    const int scroll = verticalScrollBar()->value();
    const int first = std::max(0, scroll / m_rowHeight);
    const int last = std::min(n - 1, (scroll + viewport()->height()) / m_rowHeight);
    QWidget* focused = QApplication::focusWidget();
    for (auto it = m_bound.begin(); it != m_bound.end();) {
        const bool keep = it->first >= first && it->first <= last;
        if (keep) {
            ++it;
            continue;
        }
        ItemListRow* row = it->second;
        // A focused row that leaves the screen hands its focus to the list.
        if (focused && row->isAncestorOf(focused))
            viewport()->setFocus();
        row->hide();
        m_free.push_back(row);
        it = m_bound.erase(it);
    }
    const int width = viewport()->width();
    for (int i = first; i <= last; ++i) {
        auto it = m_bound.find(i);
        ItemListRow* row = nullptr;
        bool bind = rebindAll;
        if (it == m_bound.end()) {
            if (m_free.empty()) {
                row = new ItemListRow(this);
            } else {
                row = m_free.back();
                m_free.pop_back();
            }
            m_bound.emplace(i, row);
            bind = true;
        } else {
            row = it->second;
        }
        if (bind) {
            const itemListEntry& r = m_state->rows()[size_t(i)];
            row->bind(i, r, m_state->isSelected(r) ? Standard::getListRowCardSelectedColor() : Standard::getListRowCardIndexColor(i));
        }
        row->setGeometry(0, rowTop(i) - scroll, width, m_rowHeight);
        row->show();
    }
}

// The rows on screen move with their pixels; only those coming into view are bound and
// painted.
void ItemListView::scrollContentsBy(int dx, int dy)
{
    viewport()->scroll(dx, dy);
    layoutRows(false);
}

void ItemListView::paintEvent(QPaintEvent* event)
{
    QPainter(viewport()).fillRect(event->rect(), QColor::fromRgba(face));
}

void ItemListView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
    layoutRows(false);
    for (auto& [index, row] : m_bound)
        row->setGeometry(0, rowTop(index) - verticalScrollBar()->value(), viewport()->width(), m_rowHeight);
}

void ItemListView::ensureRowVisible(int index)
{
    if (index < 0 || index >= int(m_state->rows().size()))
        return;
    QScrollBar* bar = verticalScrollBar();
    const int top = rowTop(index);
    if (top < bar->value())
        bar->setValue(top);
    else if (top + m_rowHeight > bar->value() + viewport()->height())
        bar->setValue(top + m_rowHeight - viewport()->height());
}

void ItemListView::focusRow(int index)
{
    if (index < 0 || index >= int(m_state->rows().size()))
        return;
    ensureRowVisible(index);
    if (ItemListRow* row = rowWidget(index))
        if (auto* target = row->findChild<VqWidgetMenu*>(QStringLiteral("contentMenu")))
            if (auto* tap = target->findChild<VqGestureDetector*>(QStringLiteral("tapArea")))
                tap->setFocus(Qt::TabFocusReason);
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
    return std::clamp((y + m_rowHeight / 2) / m_rowHeight, 0, int(m_state->rows().size()));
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
