#pragma once
// What the saved-calculations list keeps and does, apart from how it is drawn: the loaded
// rows, the current row, the busy flag, and the flows of loading, selecting, editing and
// deleting. The list widget draws it and fills in the dialogs it opens.
#include "application/items.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brimvale {

// Where a row dragged from `from` to the position `to` lands, `to` counting the positions
// before the row is taken out: at `to` when it moves up (or stays), else at `to` - 1.
int reorderedIndex(int from, int to);
// Moves the row so; the order is not stored.
void reorderRows(std::vector<itemListEntry>& rows, int from, int to);

// The outcome of the edit form as the list reads it.
struct ItemEditOutcome {
    bool ok = false;
    int64_t id = -1;
};

// The parameters of ItemListWidget, as the page gives them at each build.
struct ItemListParams {
    int64_t id = -1; // the page's calculation; rows with it are drawn as selected
    bool reload = false;
    std::function<void(int64_t id)> onSelect{};
    std::function<void(const itemListEntry& row)> onChangeData{};
    std::function<void(int count)> onCount{};
    std::function<void()> onLoad{};
    std::function<void(bool busy)> onBusy{};
};

class ItemListWidgetState : public QObject {
    Q_OBJECT
public:
    explicit ItemListWidgetState(QObject* parent = nullptr);

    // What the list opens; the widget fills them in (tests put their own).
    std::function<QCoro::Task<bool>(QString message, QString title)> confirmDelete;
    std::function<QCoro::Task<ItemEditOutcome>(int64_t id)> showItemEdit;
    std::function<void(QString text)> showDeletionSnackBar;
    // Brings the row at the index into view (when it is not), 1 second long.
    std::function<QCoro::Task<void>(int index)> scrollToIndex;
    // A rebuild of what is drawn.
    std::function<void()> refresh;
    // The error snack bar of a refused save ("errors.save").
    std::function<void()> showSaveError;

    // Awaited before every fill; tests hold the first load with it.
    using FillGate = std::function<QCoro::Task<void>()>;
    static void setFillGateForTests(FillGate gate);

    // A build: new parameters; a reload asked for while not busy starts a load.
    void build(ItemListParams params);
    const ItemListParams& params() const { return m_params; }

    bool busy() const { return m_busy; }
    // The first load runs: nothing is known yet about the stored rows.
    bool loadingFirst() const { return m_busy && !m_loaded && m_loadError.isNull(); }
    // The last load failed (null when it did not): what the storage layer said.
    const QString& loadError() const { return m_loadError; }
    bool loadFailed() const { return !m_loadError.isNull(); }
    // While the rows cannot be read, nothing is written into their table: shows the error
    // snack bar, tries the load again, and says true.
    bool refuseSave();
    const itemListEntry& current() const { return m_current; }
    // What the list keeps of each row, in the order shown.
    const std::vector<itemListEntry>& rows() const { return m_rows; }
    // The row's place, -1 when it is not listed.
    int64_t indexOfId(int64_t id) const;
    // Drawn as selected: a stored row with the page's id.
    bool isSelected(const itemListEntry& row) const { return row.Id != -1 && row.Id == m_params.id; }

    QCoro::Task<void> _loadData();
    itemListEntry _searchDataFromId(int64_t id) const;
    QCoro::Task<void> _selectData(int64_t id);
    QCoro::Task<void> _edit(std::optional<itemListEntry> row = std::nullopt);
    QCoro::Task<void> _delete(int64_t id);
    void _onChangeData(const itemListEntry& row);
    // The button bar: nothing for the entry of no row.
    void _actions(const QString& key, const itemListEntry& row);
    // A row menu.
    void _setMenuSelection(const itemListEntry& row, const QString& key);
    void _setBusy(bool busy);
    // A drag ended.
    void moveRow(int from, int to);

private:
    ItemListParams m_params;
    bool m_busy = false;
    bool m_loaded = false; // a fill has succeeded
    QString m_loadError;
    itemListEntry m_current;
    std::vector<itemListEntry> m_rows;
};

} // namespace brimvale
