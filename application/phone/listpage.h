#pragma once
// The phone layout's page of saved calculations: a card per calculation with its small
// graph and four values (in a recycled list: only the cards on screen exist), sorted by title or by action date (the choice is kept between
// runs), a menu per row to open, edit or delete it, and ad slots between the rows. It
// closes with the identifier of the calculation to show, or with nothing after a back.
#include "application/items.h"
#include "components/velqpopupmenubutton.h"

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <qcoro/qcorotask.h>
#include <vector>


namespace varnhold {
class BusyIndicator;
class VqAppBar;
} // namespace varnhold

namespace brimvale {

class listpagePersistentData;

class ListRowCard;
class listpageView;
class RecycledListView;

// The rows in the order of the column: titles by UTF-16 code unit (upper case before
// lower case), action dates newest first with a missing date counting as `now`.
void sortItemRows(std::vector<itemModel>& rows, itemSortColumns column, const LocalDateTime& now);

class listpage : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t sortIconCode = 0xF15D; // sort by letters
    static constexpr int listBottomRoom = 60;

    explicit listpage(QWidget* parent = nullptr);
    ~listpage() override;

    bool busy() const { return m_busy; }
    const std::vector<itemModel>& rows() const { return m_rows; }
    itemSortColumns sortColumn() const { return m_sort; }
    const listpagePersistentData& persistentData() const { return *m_record; }
    // The reads answered so far (each applied or failed).
    int loadsDone() const { return m_loadsDone; }

    // The sort menu's entries.
    std::vector<varnhold::velqPopupMenuItem> _getMainMenuitems() const;
    static std::vector<varnhold::velqPopupMenuItem> _getListMenuitems();

    void _loadData();
    void _sortList(itemSortColumns column);
    QCoro::Task<> _savePersistentData();
    QCoro::Task<> _mainMenuSelection(QString key);
    void _listMenuSelection(const itemModel& row, const QString& key);
    void _calc(int64_t id);
    QCoro::Task<> _edit(itemModel row);
    QCoro::Task<> _delete(int64_t id);

    // The cards on screen, top to bottom.
    std::vector<ListRowCard*> cards() const;
    // The scrolling list ("list").
    RecycledListView* listView() const;

private:
    class LoadCount;
    void build();
    QCoro::Task<> firstLoad();
    QCoro::Task<> applyList();
    void setBusy(bool busy);

    bool m_firstBuild = true;
    bool m_busy = true;
    std::vector<itemModel> m_rows;
    // Not in this header: moc cannot read the headers it needs.
    std::unique_ptr<listpagePersistentData> m_record;
    itemSortColumns m_sort = itemSortColumns::actiondate;
    int m_loadsDone = 0;

    // Parts, named for tests: appbar, sort, body (holding list and busy), list, busy,
    // loadFailure.
    varnhold::VqAppBar* m_appBar = nullptr;
    QPointer<varnhold::velqPopupMenuButton> m_sortButton;
    QWidget* m_body = nullptr;
    listpageView* m_list = nullptr;
    varnhold::BusyIndicator* m_busyIndicator = nullptr;
    QWidget* m_failure = nullptr;
};

} // namespace brimvale
