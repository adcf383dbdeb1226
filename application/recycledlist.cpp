#include "application/recycledlist.h"

#include "components/accessibility.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

namespace brimvale {

using namespace varnhold;

RecycledListView::RecycledListView(int freeBelow, QWidget* parent) : QAbstractScrollArea(parent), m_freeBelow(freeBelow)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    // Opaque: a repaint of the rows stops at the viewport instead of going through the
    // cards under it, and a scroll moves the pixels on screen (QWidget::scroll).
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessible(viewport(), {.role = QAccessible::List});
}

int RecycledListView::rowTop(int index) const
{
    if (index <= 0)
        return 0;
    return index < int(m_tops.size()) ? m_tops[size_t(index)] : m_tops.back();
}

int RecycledListView::rowExtent(int index) const
{
    return index >= 0 && index + 1 < int(m_tops.size()) ? m_tops[size_t(index) + 1] - m_tops[size_t(index)] : 0;
}

int RecycledListView::rowAtY(int y) const
{
    // The first row whose end lies below y.
    const auto it = std::upper_bound(m_tops.begin() + 1, m_tops.end(), y);
    return int(it - m_tops.begin()) - 1;
}

void RecycledListView::measure()
{
    const int n = count();
    m_tops.resize(size_t(n) + 1);
    m_tops[0] = 0;
    for (int i = 0; i < n; ++i)
        m_tops[size_t(i) + 1] = m_tops[size_t(i)] + extentOf(i);
}

void RecycledListView::refreshRows()
{
    measure();
    updateScrollRange();
    layoutRows(true);
}

void RecycledListView::updateScrollRange()
{
    const int content = m_tops.back() + m_freeBelow;
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setRange(0, std::max(0, content - viewport()->height()));
}

bool RecycledListView::intersectsViewport(int index) const
{
    const int top = rowTop(index) - verticalScrollBar()->value();
    return top + rowExtent(index) > 0 && top < viewport()->height();
}

RecycledRow* RecycledListView::boundRow(int index) const
{
    const auto it = m_bound.find(index);
    return it == m_bound.end() ? nullptr : it->second;
}

std::vector<RecycledRow*> RecycledListView::rowsOnScreen() const
{
    std::vector<RecycledRow*> rows;
    rows.reserve(m_bound.size());
    for (const auto& [index, row] : m_bound)
        rows.push_back(row);
    return rows;
}

void RecycledListView::addToPool(RecycledRow* row)
{
    row->hide();
    if (QWidget* target = row->focusTarget())
        target->installEventFilter(this);
    m_free.push_back(row);
}

RecycledRow* RecycledListView::takeRow()
{
    if (m_free.empty()) {
        RecycledRow* row = makeRow();
        if (QWidget* target = row->focusTarget())
            target->installEventFilter(this);
        return row;
    }
    RecycledRow* row = m_free.back();
    m_free.pop_back();
    return row;
}

// The rows on screen keep their widgets as they scroll; only those coming into view are
// bound, from the widgets of those that left. With `rebind` the rows may have changed: a
// widget whose row is still on screen follows it, and each row is bound again (which does
// nothing where its values are the same).
void RecycledListView::layoutRows(bool rebind)
{
    const int n = rowCount();
    const int scroll = verticalScrollBar()->value();
    const int first = n > 0 ? std::min(n - 1, rowAtY(scroll)) : 0;
    const int last = n > 0 ? std::min(n - 1, rowAtY(scroll + viewport()->height() - 1)) : -1;
    QWidget* focused = QApplication::focusWidget();
    std::map<int, RecycledRow*> kept;
    std::multimap<int64_t, RecycledRow*> byId;
    for (auto& [index, row] : m_bound) {
        if (!rebind && index >= first && index <= last)
            kept.emplace(index, row);
        else if (rebind)
            byId.emplace(row->id(), row);
        else
            m_free.push_back(row);
    }
    if (rebind)
        for (int i = first; i <= last; ++i)
            if (const auto it = byId.find(idAt(i)); it != byId.end()) {
                kept.emplace(i, it->second);
                byId.erase(it);
            }
    for (auto& [id, row] : byId)
        m_free.push_back(row);
    bool moved = false;
    for (RecycledRow* row : m_free) {
        if (!row->isVisible())
            continue;
        // A focused row that leaves the screen hands its focus to the list.
        if (focused && row->isAncestorOf(focused))
            viewport()->setFocus();
        row->hide();
        moved = true;
    }
    const int width = viewport()->width();
    std::map<int, RecycledRow*> bound;
    for (int i = first; i <= last; ++i) {
        RecycledRow* row = nullptr;
        if (const auto it = kept.find(i); it != kept.end()) {
            row = it->second;
            if (rebind || row->index() != i)
                bindRow(row, i);
        } else {
            row = takeRow();
            bindRow(row, i);
            moved = true;
        }
        bound.emplace(i, row);
        row->setGeometry(0, rowTop(i) - scroll, width, rowExtent(i));
        row->show();
    }
    m_bound = std::move(bound);
    if (moved || rebind)
        orderRows();
}

// Tab and a screen reader meet the rows top to bottom, as they are drawn, whatever widget
// shows which row.
void RecycledListView::orderRows()
{
    // Row widgets made later than what follows the list would come after it in the focus
    // chain: the rows go right after the last stop before the list.
    QWidget* before = nullptr;
    for (QWidget* w = previousInFocusChain(); w && w != this; w = w->previousInFocusChain())
        if (!isAncestorOf(w) && w->focusPolicy() != Qt::NoFocus) {
            before = w;
            break;
        }
    std::vector<RecycledRow*> rows;
    for (auto& [index, row] : m_bound) {
        rows.push_back(row);
        if (QWidget* target = row->focusTarget()) {
            if (before)
                QWidget::setTabOrder(before, target);
            QWidget* last = row->lastTabStop();
            if (last && last != target)
                QWidget::setTabOrder(target, last);
            before = last ? last : target;
        }
    }
    // The stacking order is the order a screen reader reads; a restack repaints the row,
    // so a scroll step restacks only the row it brings in.
    const QObjectList& children = viewport()->children();
    const auto place = [&children](const RecycledRow* row) { return children.indexOf(row); };
    const auto orderedFrom = [&](size_t from, size_t to) {
        for (size_t i = from + 1; i < to; ++i)
            if (place(rows[i]) < place(rows[i - 1]))
                return false;
        return true;
    };
    const size_t n = rows.size();
    if (n < 2 || orderedFrom(0, n))
        return;
    if (orderedFrom(1, n) && place(rows[0]) > place(rows[1])) {
        rows[0]->stackUnder(rows[1]);
        return;
    }
    if (orderedFrom(0, n - 1) && place(rows[n - 1]) < place(rows[n - 2])) {
        rows[n - 1]->raise();
        return;
    }
    for (RecycledRow* row : rows)
        row->raise();
}

// The rows on screen move with their pixels; only those coming into view are bound and
// painted.
void RecycledListView::scrollContentsBy(int dx, int dy)
{
    viewport()->scroll(dx, dy);
    layoutRows(false);
}

void RecycledListView::paintEvent(QPaintEvent* event)
{
    QPainter(viewport()).fillRect(event->rect(), QColor::fromRgba(face));
}

void RecycledListView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
    layoutRows(false);
    for (auto& [index, row] : m_bound)
        row->setGeometry(0, rowTop(index) - verticalScrollBar()->value(), viewport()->width(), rowExtent(index));
}

// A row's Tab stop: focused, its row comes into view; the arrows go to the row above or
// below.
bool RecycledListView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::KeyPress)
        return QAbstractScrollArea::eventFilter(watched, event);
    for (auto& [index, row] : m_bound) {
        if (row->focusTarget() != watched)
            continue;
        if (event->type() == QEvent::FocusIn) {
            ensureRowVisible(index);
            break;
        }
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            focusRow(index + (key == Qt::Key_Down ? 1 : -1));
            return true;
        }
        break;
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

void RecycledListView::ensureRowVisible(int index)
{
    if (index < 0 || index >= rowCount())
        return;
    QScrollBar* bar = verticalScrollBar();
    const int top = rowTop(index);
    const int bottom = top + std::min(rowExtent(index), viewport()->height());
    if (top < bar->value())
        bar->setValue(top);
    else if (bottom > bar->value() + viewport()->height())
        bar->setValue(bottom - viewport()->height());
}

void RecycledListView::focusRow(int index)
{
    if (index < 0 || index >= rowCount())
        return;
    ensureRowVisible(index);
    if (RecycledRow* row = boundRow(index))
        if (QWidget* target = row->focusTarget())
            target->setFocus(Qt::TabFocusReason);
}

} // namespace brimvale
