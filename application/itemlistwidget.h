#pragma once
// The saved-calculations list on the left of the desktop main window: one card per stored
// calculation with its small graph, a bar at the foot with edit, delete and an add button
// docked in a notch, a busy overlay while rows load, and a hint when there are none.
#include "application/itemlist.h"

#include <QPointer>
#include <QWidget>

namespace brimvale {

class ItemListView;

class ItemListWidget : public QWidget {
    Q_OBJECT
public:
    using Props = ItemListParams;

    // The first build: a load starts when `reload` is set.
    explicit ItemListWidget(ItemListParams params, QWidget* parent = nullptr);
    ~ItemListWidget() override;

    // A build with the page's new parameters. The list clears its own `reload` when a load
    // starts and runs `onLoad`; the page clears its flag there, so that its next builds do
    // not load again.
    void setProps(ItemListParams params);

    ItemListWidgetState& state() { return *m_state; }
    const ItemListWidgetState& state() const { return *m_state; }

    // The scrolling rows (only those on screen are made).
    ItemListView* view() const;
    // How long a scroll to the selected row takes: 1 second; 0 jumps.
    void setScrollDuration(int ms);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void placeAdd();
    static QCoro::Task<bool> confirm(QPointer<ItemListWidget> self, QString message, QString title);
    static QCoro::Task<ItemEditOutcome> edit(QPointer<ItemListWidget> self, int64_t id);
    static QCoro::Task<void> scrollTo(QPointer<ItemListWidget> self, int index);

    ItemListWidgetState* m_state = nullptr;
    // Parts, named for tests: list (the rows), emptyHint (with emptyAdd and emptyText),
    // loading (with loadingText), loadFailure, busy, bottomBar (holding the button bar), add.
    ItemListView* m_list = nullptr;
    QWidget* m_emptyHint = nullptr;
    QWidget* m_loading = nullptr; // the first load runs: a spinner and "loading"
    class ListNotice* m_failure = nullptr; // the rows could not be read: why, and where
    QWidget* m_busy = nullptr;
    QWidget* m_bottom = nullptr;
    QWidget* m_add = nullptr;
    int m_scrollMs = 1000;
};

} // namespace brimvale
