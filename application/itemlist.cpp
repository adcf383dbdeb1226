/*
 * Keeps the saved-calculations list's state and runs its flows as coroutines. _loadData fills the
 * rows from itemDB, _edit awaits the form, reloads and then selects the saved id, and _delete
 * confirms, deletes in storage, drops the row and selects a neighbour. Each step that calls out to
 * a callback, a dialog or storage checks a QPointer afterwards and stops if the state was
 * destroyed meanwhile. A failed load keeps its message in m_loadError, which makes refuseSave
 * block writes until a later load succeeds. _setBusy and moveRow redraw through refresh.
 */
#include "application/itemlist.h"

#include "application/applog.h"
#include "core/async.h"
#include "core/storage/dberror.h"
#include "core/translations.h"

#include <QPointer>
#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace brimvale {

using varnhold::lingua;
using varnhold::startDetached;
using varnhold::whileAlive;

// Dropped where it was (to == from) it stays: taking one off would move it up a place.
int reorderedIndex(int from, int to) { return to <= from ? to : to - 1; }

// Example with four rows: from=1 and to=3 gives target 2, so the row lands just before the former
// row 3. With to=4 the target is 3, which is past the end once the row is erased, so the row goes
// last. When from is out of range the rows are left as they are.
void reorderRows(std::vector<itemListEntry>& rows, int from, int to)
{
    const int n = int(rows.size());
    if (from < 0 || from >= n)
        return;
    // The clamp to n - 1 is needed because the insert happens after the erase, when only n - 1
    // rows remain.
    const int target = std::clamp(reorderedIndex(from, std::clamp(to, 0, n)), 0, n - 1);
    itemListEntry moved = std::move(rows[size_t(from)]);
    rows.erase(rows.begin() + from);
    rows.insert(rows.begin() + target, std::move(moved));
}

namespace {
// What the list says of a failed load: the storage layer's code and message, not its SQL.
QString userText(const std::exception_ptr& error)
{
    // The error is rethrown only to pick it apart by type; any type other than DbError falls
    // through to describe.
    try {
        std::rethrow_exception(error);
    } catch (const varnhold::DbError& e) {
        return e.code() + QStringLiteral(": ") + e.message();
    } catch (...) {
    }
    const QString text = describe(error);
    return text.isEmpty() ? QStringLiteral("unknown error") : text;
}

ItemListWidgetState::FillGate& fillGate()
{
    // One gate is shared by every list state. It stays empty, and is skipped, unless
    // setFillGateForTests set it.
    static ItemListWidgetState::FillGate gate;
    return gate;
}
} // namespace

void ItemListWidgetState::setFillGateForTests(FillGate gate) { fillGate() = std::move(gate); }

ItemListWidgetState::ItemListWidgetState(QObject* parent) : QObject(parent) {}

// Answers false when the last load succeeded. Otherwise it starts a reload, unless a load is
// already running.
bool ItemListWidgetState::refuseSave()
{
    if (!loadFailed())
        return false;
    if (auto show = showSaveError)
        show();
    if (!m_busy)
        startDetached(_loadData(), QStringLiteral("ItemListWidgetState._loadData"));
    return true;
}

void ItemListWidgetState::build(ItemListParams params)
{
    m_params = std::move(params);
    // A reload asked for while busy starts no second load.
    if (m_params.reload && !m_busy)
        startDetached(_loadData(), QStringLiteral("ItemListWidgetState._loadData"));
}

QCoro::Task<void> ItemListWidgetState::_loadData()
{
    // Each callback below may destroy this state, so self is checked after every one of them.
    QPointer<ItemListWidgetState> self(this);
    m_params.reload = false;
    if (auto onLoad = m_params.onLoad) {
        onLoad();
        if (!self)
            co_return;
    }
    _setBusy(true);
    if (auto onBusy = m_params.onBusy) {
        onBusy(true);
        if (!self)
            co_return;
    }
    std::optional<std::vector<itemListEntry>> loaded;
    QString failure;
    try {
        if (auto gate = fillGate()) {
            // For a void task, whileAlive yields false when self is gone before the task ends.
            auto wait = whileAlive(QPointer<QObject>(self), gate());
            const bool stillThere = co_await std::move(wait);
            if (!stillThere)
                co_return;
        }
        auto fill = whileAlive(QPointer<QObject>(self), itemDB::getListEntriesAsync());
        loaded = co_await std::move(fill);
        if (!self)
            co_return;
    } catch (...) {
        // The previous rows stay; the busy state must not.
        if (!self)
            co_return;
        // The log gets the full description; the list keeps only userText's shorter form.
        logFailure(QStringLiteral("Loading the saved calculations"), describe(std::current_exception()));
        failure = userText(std::current_exception());
    }
#ifdef __GLIBC__
    // The rows were read as maps on the storage worker; what they left free goes back to the
    // system instead of staying in the process's heap.
    if (loaded)
        malloc_trim(0);
#endif
    // A failed load leaves the rows as they were, but says so until a load succeeds.
    m_loadError = failure;
    if (loaded) {
        m_rows = std::move(*loaded);
        m_loaded = true;
    }
    if (loaded) {
        // The page's row is looked up again in the new rows: the same id, else the first row, else
        // an empty entry.
        _onChangeData(_searchDataFromId(m_params.id));
        if (!self)
            co_return;
    }
    _setBusy(false);
    if (auto onBusy = m_params.onBusy) {
        onBusy(false);
        if (!self)
            co_return;
    }
    // The count is reported only after a load that succeeded.
    if (loaded)
        if (auto onCount = m_params.onCount)
            onCount(int(m_rows.size()));
}

int64_t ItemListWidgetState::indexOfId(int64_t id) const
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].Id == id)
            return int64_t(i);
    return -1;
}

itemListEntry ItemListWidgetState::_searchDataFromId(int64_t id) const
{
    const int64_t index = indexOfId(id);
    if (index >= 0)
        return m_rows[size_t(index)];
    // Example: with rows holding ids 7 and 9, asking for id 5 gives the row with id 7; with no
    // rows it gives the empty entry, whose Id is -1.
    return m_rows.empty() ? itemListEntry() : m_rows.front();
}

QCoro::Task<void> ItemListWidgetState::_selectData(int64_t id)
{
    QPointer<ItemListWidgetState> self(this);
    // Selecting the page's own id fires no change or select callbacks, but the row is still
    // scrolled into view.
    if (id != m_params.id) {
        _onChangeData(_searchDataFromId(id));
        if (!self)
            co_return;
        if (auto onSelect = m_params.onSelect) {
            onSelect(id);
            if (!self)
                co_return;
        }
    }
    const int64_t index = indexOfId(id);
    if (index < 0 || !scrollToIndex)
        co_return;
    auto scroll = scrollToIndex;
    co_await scroll(int(index));
}

QCoro::Task<void> ItemListWidgetState::_edit(std::optional<itemListEntry> row)
{
    QPointer<ItemListWidgetState> self(this);
    // Editing is refused while the rows cannot be read. An absent row reaches showItemEdit as the
    // id -1.
    if (!showItemEdit || refuseSave())
        co_return;
    auto show = showItemEdit;
    auto edit = whileAlive(QPointer<QObject>(self), show(row ? row->Id : -1));
    const std::optional<ItemEditOutcome> outcome = co_await std::move(edit);
    if (!outcome || !outcome->ok)
        co_return;
    auto load = whileAlive(QPointer<QObject>(self), _loadData());
    // The reload runs before the select, so that a newly saved id is already in m_rows.
    const bool stillShown = co_await std::move(load); // named: gcc 12 and co_await in a condition
    if (!stillShown)
        co_return;
    co_await _selectData(outcome->id);
}

QCoro::Task<void> ItemListWidgetState::_delete(int64_t id)
{
    if (id == -1 || !confirmDelete)
        co_return;
    QPointer<ItemListWidgetState> self(this);
    auto confirm = confirmDelete;
    auto asked = whileAlive(QPointer<QObject>(self), confirm(lingua().text(QStringLiteral("pages.list.messages.delete")),
                                          lingua().commontext(QStringLiteral("deletion"))));
    const std::optional<bool> yes = co_await std::move(asked);
    if (!yes || !*yes)
        co_return;
    auto removal = whileAlive(QPointer<QObject>(self), itemDB::deleteAsync(id));
    const std::optional<bool> deleted = co_await std::move(removal);
    if (!deleted)
        co_return;
    if (!*deleted) {
        // The row is still stored: it stays in the list, and no deletion is announced.
        logFailure(QStringLiteral("Deleting the saved calculation ") + QString::number(id),
                   QStringLiteral("the storage layer refused the soft delete"));
        co_return;
    }
    // The row may have left m_rows during the awaits, for instance through a reload.
    const int64_t index = indexOfId(id);
    if (index < 0)
        co_return;
    m_rows.erase(m_rows.begin() + index);
    if (refresh)
        refresh();
    if (!self)
        co_return;
    if (m_rows.empty()) {
        // Nothing is current any more: the bar's edit and delete do nothing.
        m_current = itemListEntry();
    } else {
        // The neighbour is the row that took the deleted one's place, or the new last row.
        // Example: deleting B from A, B, C at index 1 picks C; deleting C at index 2 picks B.
        const int64_t next = m_rows[size_t(std::min<int64_t>(index, int64_t(m_rows.size()) - 1))].Id;
        // Only a current row that was deleted is replaced here. _selectData changes the current
        // row only when next differs from the page's id.
        if (m_current.Id == id)
            m_current = _searchDataFromId(next);
        auto select = whileAlive(QPointer<QObject>(self), _selectData(next));
        const bool stillShown = co_await std::move(select);
        if (!stillShown)
            co_return;
    }
    if (auto show = showDeletionSnackBar)
        show(lingua().text(QStringLiteral("pages.list.informations.delete")));
}

void ItemListWidgetState::_onChangeData(const itemListEntry& row)
{
    m_current = row;
    if (auto onChangeData = m_params.onChangeData)
        onChangeData(row);
}

void ItemListWidgetState::_actions(const QString& key, const itemListEntry& row)
{
    // The empty entry, which is there when no row is current, is ignored.
    if (!row.isNotEmpty())
        return;
    _setMenuSelection(row, key);
}

void ItemListWidgetState::_setMenuSelection(const itemListEntry& row, const QString& key)
{
    if (key == u"edit")
        startDetached(_edit(row), QStringLiteral("ItemListWidgetState._edit"));
    else if (key == u"delete")
        startDetached(_delete(row.Id), QStringLiteral("ItemListWidgetState._delete"));
}

void ItemListWidgetState::_setBusy(bool busy)
{
    // A call that leaves the busy state as it was does not redraw.
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (refresh)
        refresh();
}

void ItemListWidgetState::moveRow(int from, int to)
{
    // The new order lives only in memory and is lost at the next load.
    reorderRows(m_rows, from, to);
    if (refresh)
        refresh();
}

} // namespace brimvale
