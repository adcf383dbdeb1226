/*
 * Shows the saved calculations as a recycled list: the page owns the rows, and listpageView binds
 * pooled listpageRow entries, each a card with an optional ad slot, to row indexes. Construction
 * ends in build, whose first call starts firstLoad: the stored sort is read, then _loadData sets
 * the page busy and applyList reads, sorts and shows the rows. Menu choices re-sort and save the
 * sort, open a row, edit it or delete it, and reload the list afterwards. Each await goes through
 * whileAlive, and an empty result ends the coroutine before any member is touched.
 */
#include "application/phone/listpage.h"

#include "application/applog.h"
#include "application/pagestate.h"
#include "application/phone/editpage.h"
#include "application/recycledlist.h"
#include "application/phone/listrowcard.h"
#include "calculator/ads/banneradwidget.h"
#include "components/accessibility.h"
#include "components/busyindicator.h"
#include "components/dialogs.h"
#include "components/velqpopupmenubutton.h"
#include "components/vqappbar.h"
#include "components/vqicons.h"
#include "components/vqsnackbar.h"
#include "components/vqtext.h"
#include "core/async.h"
#include "core/globalstate.h"
#include "core/stringutils.h"
#include "core/translations.h"
#include "core/ui/navigator.h"

#include <QEvent>
#include <QGridLayout>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

namespace brimvale {

using namespace varnhold;

// std::stable_sort keeps rows with equal keys in their previous relative order.
void sortItemRows(std::vector<itemModel>& rows, itemSortColumns column, const LocalDateTime& now)
{
    if (column == itemSortColumns::title) {
        // QString's operator< compares UTF-16 code units, not the locale's collation.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const itemModel& a, const itemModel& b) { return a.Title < b.Title; });
        return;
    }
    // A missing date counts as now: at noon today, an undated row sorts below rows dated tomorrow
    // but above rows dated yesterday.
    const auto when = [&now](const itemModel& r) { return r.ActionDate.value_or(now); };
    std::stable_sort(rows.begin(), rows.end(), [&when](const itemModel& a, const itemModel& b) { return when(a) > when(b); });
}

// One entry of the list: a row card, followed by an ad slot where the list places one.
class listpageRow final : public RecycledRow {
public:
    listpageRow(listpage* page, QWidget* parent) : RecycledRow(parent)
    {
        setObjectName(QStringLiteral("entry"));
        // Every callback holds QPointers, so a tap reaching a destroyed entry or page does
        // nothing; row() reads the card's current row, so after a rebind the callbacks act on the
        // newly bound row.
        QPointer<listpageRow> self(this);
        QPointer<listpage> owner(page);
        const auto row = [self]() -> const itemModel* { return self ? &self->m_card->row() : nullptr; };
        // The card starts with a blank model; bind gives it its row.
        m_card = new ListRowCard(itemModel::New(),
                                 {.menuItems = listpage::_getListMenuitems(),
                                  .onTap =
                                      [owner, row] {
                                          if (owner && row())
                                              owner->_calc(row()->Id);
                                      },
                                  .onLongPress =
                                      [owner, row] {
                                          if (owner && row())
                                              startDetached(owner->_edit(*row()), QStringLiteral("list edit"));
                                      },
                                  .onMenu =
                                      [owner, row](const QString& key) {
                                          if (owner && row())
                                              owner->_listMenuSelection(*row(), key);
                                      }},
                                 this);
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(0);
        m_layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_layout->addWidget(m_card);
    }

    ListRowCard* card() const { return m_card; }
    BannerAdWidgetNAF* banner() const { return m_banner && !m_banner->isHidden() ? m_banner : nullptr; }
    QWidget* focusTarget() const override { return m_card->tapArea(); }
    QWidget* lastTabStop() const override { return m_card->menuButton(); }

    // Records the index and id, shows the row, and then sets the ad slot for this index: hidden
    // when there is none, made on first need, resized when the size differs.
    void bind(int index, const itemModel& row, std::optional<AdsBannerSize> banner, QObject* bannerWatcher)
    {
        setBound(index, row.Id);
        m_card->setRow(row);
        // One list item for a screen reader: the whole card, named with what it shows.
        if (QWidget* area = m_card->tapArea())
            setAccessible(area, {.role = QAccessible::ListItem, .name = ItemRowContent::spokenName(m_card->texts())});
        if (!banner) {
            // The slot is hidden, not deleted, so a later bind of an index with a slot reuses it.
            if (m_banner)
                m_banner->hide();
            return;
        }
        if (!m_banner) {
            m_banner = AdBanner::ShowBanner({}, *banner, this);
            // The view watches the slot so that a change in its content's height is learned.
            m_banner->installEventFilter(bannerWatcher);
            m_layout->addWidget(m_banner);
        } else if (m_banner->bannerSize() != *banner) {
            m_banner->setProps({}, *banner);
        }
        m_banner->show();
    }

private:
    ListRowCard* m_card = nullptr;
    BannerAdWidgetNAF* m_banner = nullptr; // made the first time the entry has one
    QVBoxLayout* m_layout = nullptr;
};

// The page's list: the recycled view of its rows. Every card has the height of a new one;
// an entry with an ad slot is as much higher as the slots of its size are now.
class listpageView final : public RecycledListView {
public:
    explicit listpageView(listpage* page) : RecycledListView(listpage::listBottomRoom), m_page(page)
    {
        // The base row height is a new card's size hint with a sample title; the probe then goes
        // into the pool to be reused as a row.
        auto* probe = new listpageRow(page, viewport());
        itemModel sample = itemModel::New();
        sample.Title = QStringLiteral("Éy");
        probe->card()->setRow(sample);
        setRowHeight(probe->card()->sizeHint().height());
        addToPool(probe);
        // A third of a row per scroll step, at least 1: a 72-pixel row gives 24, a 2-pixel row
        // gives 1.
        verticalScrollBar()->setSingleStep(std::max(1, baseRowHeight() / 3));
    }

    ListRowCard* card(int index) const
    {
        // Indexes with no bound entry, such as those off screen, give null.
        auto* row = static_cast<listpageRow*>(boundRow(index));
        return row ? row->card() : nullptr;
    }

protected:
    // count and idAt read the page's rows directly, so every change to them must be followed by
    // refreshRows, as _sortList does.
    int count() const override { return int(m_page->rows().size()); }
    int64_t idAt(int index) const override { return m_page->rows()[size_t(index)].Id; }
    // Rows without a slot take the base height; with a slot, the height learned for its size is
    // added, 0 until learned: a 72-pixel base with a 50-pixel slot gives 122.
    int extentOf(int index) const override
    {
        const std::optional<AdsBannerSize> banner = AdBanner::listBanner(index, count());
        if (!banner)
            return baseRowHeight();
        const auto it = m_bannerHeights.find(*banner);
        return baseRowHeight() + (it == m_bannerHeights.end() ? 0 : it->second);
    }
    RecycledRow* makeRow() override { return new listpageRow(m_page, viewport()); }
    void bindRow(RecycledRow* row, int index) override
    {
        auto* entry = static_cast<listpageRow*>(row);
        entry->bind(index, m_page->rows()[size_t(index)], AdBanner::listBanner(index, count()), this);
        // Only a visible slot is measured; banner() gives null for a hidden one.
        if (BannerAdWidgetNAF* banner = entry->banner())
            learn(banner);
    }
    // A slot whose content changed height: the entries with slots of its size are measured
    // again.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            if (auto* banner = qobject_cast<BannerAdWidgetNAF*>(watched); banner && !banner->isHidden())
                learn(banner);
        return RecycledListView::eventFilter(watched, event);
    }

private:
    // Heights are kept per slot size. operator[] inserts 0 for a new size, so a 0 height for it
    // changes nothing. A changed height queues one refreshRows on the next event loop turn, and
    // m_remeasure folds several changes in one turn into that single refresh.
    void learn(BannerAdWidgetNAF* banner)
    {
        const int height = banner->sizeHint().height();
        int& known = m_bannerHeights[banner->bannerSize()];
        if (known == height)
            return;
        known = height;
        if (m_remeasure)
            return;
        m_remeasure = true;
        // With this view as context, the queued call is dropped if the view is destroyed first.
        QTimer::singleShot(0, this, [this] {
            m_remeasure = false;
            refreshRows();
        });
    }

    listpage* m_page;
    std::map<AdsBannerSize, int> m_bannerHeights;
    bool m_remeasure = false;
};

// Counts a list read once it has been answered, whatever the answer.
class listpage::LoadCount {
public:
    explicit LoadCount(listpage* page) : m_page(page) {}
    // Runs on every exit from applyList, returns and caught failures alike; the QPointer skips the
    // count when the page is gone.
    ~LoadCount()
    {
        if (m_page)
            ++m_page->m_loadsDone;
    }
    LoadCount(const LoadCount&) = delete;
    LoadCount& operator=(const LoadCount&) = delete;

private:
    QPointer<listpage> m_page;
};

listpage::listpage(QWidget* parent) : QWidget(parent), m_record(std::make_unique<listpagePersistentData>())
{
    setObjectName(QStringLiteral("listpage"));
    setAutoFillBackground(true);
    auto* sort = new velqPopupMenuButton({.color = 0xFFFFFFFF,
                                          .icon = IconFonts::solid(sortIconCode),
                                          .items = _getMainMenuitems(),
                                          .onSelected =
                                              [this](const QString& key) {
                                                  startDetached(_mainMenuSelection(key), QStringLiteral("list sort"));
                                              },
                                          .tooltip = Strings::toFirstCharUpper(lingua().commontext(QStringLiteral("sort")))});
    sort->setObjectName(QStringLiteral("sort"));
    m_sortButton = sort;
    std::vector<OwnedWidget> actions;
    actions.push_back(OwnedWidget(sort));
    m_appBar = new VqAppBar(lingua().text(QStringLiteral("pages.list.title")), {.actions = std::move(actions)});
    m_appBar->setObjectName(QStringLiteral("appbar"));

    // The body: the list with the busy indicator over it. The app bar stays outside, usable
    // while the list loads and after a failed read.
    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("body"));
    auto* grid = new QGridLayout(m_body);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    m_list = new listpageView(this);
    m_list->setObjectName(QStringLiteral("list"));
    grid->addWidget(m_list, 0, 0);
    auto* failure = new VqText(lingua().commontext(QStringLiteral("list.loadfailed"),
                                                   QStringLiteral("Les calculs enregistrés n'ont pas pu être lus")),
                               {.multiLines = true, .textAlign = TextAlign::center, .textColor = 0x8A000000, .textFontSize = 16});
    m_failure = failure;
    m_failure->setObjectName(QStringLiteral("loadFailure"));
    m_failure->hide();
    grid->addWidget(m_failure, 0, 0, Qt::AlignCenter);
    // m_busy starts true, so the indicator shows until the first read is answered.
    m_busyIndicator = busyIndicator(m_busy, m_body);
    m_busyIndicator->setObjectName(QStringLiteral("busy"));
    grid->addWidget(m_busyIndicator, 0, 0);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_appBar);
    column->addWidget(m_body, 1);

    build();
}

listpage::~listpage() = default;

// The checked entry follows m_sort; build rebuilds these entries after each sort.
std::vector<velqPopupMenuItem> listpage::_getMainMenuitems() const
{
    auto& tr = lingua();
    return {{.key = QStringLiteral("title"),
             .text = Strings::toFirstCharUpper(tr.commontext(QStringLiteral("title"))),
             .checked = m_sort == itemSortColumns::title},
            {.key = QStringLiteral("date"),
             .text = Strings::toFirstCharUpper(tr.commontext(QStringLiteral("datetime.date"))),
             .checked = m_sort == itemSortColumns::actiondate}};
}

// Static: each row's card gets its own copy when the row is made.
std::vector<velqPopupMenuItem> listpage::_getListMenuitems()
{
    auto& tr = lingua();
    const QRgb color = 0x8A000000;
    return {{.key = QStringLiteral("calc"),
             .text = tr.text(QStringLiteral("pages.list.menus.calc")),
             .icon = glyphIcon(IconFonts::solid(0xF1EC), color, 24)},
            {.key = QStringLiteral("edit"),
             .text = tr.text(QStringLiteral("pages.list.menus.edit")),
             .icon = glyphIcon(IconFonts::solid(0xF303), color, 24)},
            {.key = QStringLiteral("delete"),
             .text = tr.text(QStringLiteral("pages.list.menus.delete")),
             .icon = glyphIcon(IconFonts::solid(0xF2ED), color, 24)}};
}

// Only the first call starts firstLoad; later calls only bring the sort menu and the busy
// indicator up to date with m_sort and m_busy.
void listpage::build()
{
    if (m_firstBuild) {
        m_firstBuild = false;
        startDetached(firstLoad(), QStringLiteral("list page state"));
    }
    // The QPointer is null if the sort button has been destroyed.
    if (m_sortButton) {
        velqPopupMenuButton::Props props = m_sortButton->props();
        props.items = _getMainMenuitems();
        m_sortButton->setProps(std::move(props));
    }
    m_busyIndicator->setProps(m_busy);
    m_busyIndicator->raise();
}

QCoro::Task<> listpage::firstLoad()
{
    try {
        auto load = whileAlive(QPointer<QObject>(this), m_record->load(globalVar::userfileId));
        const auto loaded = co_await std::move(load);
        // Gone before the record loaded: no rows are read either.
        if (!loaded)
            co_return;
        const int64_t stored = m_record->sort();
        // A stored number other than these two columns leaves the default, action date.
        if (stored == int64_t(itemSortColumns::title) || stored == int64_t(itemSortColumns::actiondate))
            m_sort = itemSortColumns(stored);
    } catch (...) {
        // The stored sort could not be read: the rows still come, in the default order.
        logFailure(QStringLiteral("Loading the list's sort"), describe(std::current_exception()));
    }
    // Reached after a successful load and after a caught failure alike.
    _loadData();
}

void listpage::setBusy(bool busy)
{
    m_busy = busy;
    build();
}

void listpage::_loadData()
{
    // Reads can overlap when this is called again before an earlier read is answered; each one is
    // counted by its LoadCount.
    setBusy(true);
    startDetached(applyList(), QStringLiteral("list load"));
}

QCoro::Task<> listpage::applyList()
{
    const LoadCount count(this);
    std::optional<std::vector<itemModel>> rows;
    try {
        auto read = whileAlive(QPointer<QObject>(this), itemDB::getListAsync());
        rows = co_await std::move(read);
        if (!rows)
            co_return;
    } catch (...) {
        // The previous rows stay, the page says the read failed, and it must not stay
        // behind its busy barrier.
        logFailure(QStringLiteral("Loading the saved calculations"), describe(std::current_exception()));
        // The failure text shows only when there are no earlier rows to keep on screen.
        m_failure->setVisible(m_rows.empty());
        setBusy(false);
        co_return;
    }
    m_failure->hide();
    // Applying the rows: sorting refreshes the view, and the busy state is cleared last.
    m_rows = std::move(*rows);
    _sortList(m_sort);
    setBusy(false);
}

void listpage::_sortList(itemSortColumns column)
{
    m_sort = column;
    // Each sort takes the current time for undated rows, so their place among dated rows can
    // change between sorts.
    sortItemRows(m_rows, column, LocalDateTime::now());
    m_list->refreshRows();
    build();
}

QCoro::Task<> listpage::_savePersistentData()
{
    // The column is stored as its integer value, which firstLoad checks when it reads it back.
    m_record->setSort(int64_t(m_sort));
    return m_record->save(globalVar::userfileId);
}

QCoro::Task<> listpage::_mainMenuSelection(QString key)
{
    // An unknown key neither sorts nor saves.
    if (key == QStringLiteral("date"))
        _sortList(itemSortColumns::actiondate);
    else if (key == QStringLiteral("title"))
        _sortList(itemSortColumns::title);
    else
        co_return;
    co_await _savePersistentData();
}

void listpage::_listMenuSelection(const itemModel& row, const QString& key)
{
    if (key == QStringLiteral("calc"))
        _calc(row.Id);
    else if (key == QStringLiteral("edit"))
        startDetached(_edit(row), QStringLiteral("list edit"));
    else if (key == QStringLiteral("delete"))
        startDetached(_delete(row.Id), QStringLiteral("list delete"));
}

void listpage::_calc(int64_t id)
{
    // Closes this page with the id as a qint64 QVariant, which is the id of the calculation to
    // show.
    Pages::pop(this, QVariant::fromValue<qint64>(id));
}

// The row is taken by value because the coroutine outlives the caller's reference.
QCoro::Task<> listpage::_edit(itemModel row)
{
    auto values = std::make_shared<dataCompoundInterestValues>(row.values());
    auto pushed = whileAlive(QPointer<QObject>(this), Pages::pushAsync(this, new editpage(row.Id, values)));
    const auto result = co_await std::move(pushed);
    // A back closes the edit page with nothing; only a page closed with an id reloads the list.
    if (!result || !result->isValid() || result->isNull())
        co_return;
    _loadData();
}

QCoro::Task<> listpage::_delete(int64_t id)
{
    // -1 is the id of a calculation that was never stored: there is nothing to delete.
    if (id == -1)
        co_return;
    auto asked = whileAlive(QPointer<QObject>(this),
                            Dialogs::showConfirm(this, lingua().text(QStringLiteral("pages.list.messages.delete")),
                                                 lingua().commontext(QStringLiteral("deletion"))));
    const auto answer = co_await std::move(asked);
    // Any answer that agrees counts, whichever button set the dialog showed.
    if (!answer || !answer->ok())
        co_return;
    auto removal = whileAlive(QPointer<QObject>(this), itemDB::deleteAsync(id));
    const auto deleted = co_await std::move(removal);
    if (!deleted)
        co_return;
    // The list is reloaded whatever the storage answered, before that answer is checked.
    _loadData();
    if (!*deleted) {
        // The row is still stored and stays in the list: no deletion is announced.
        logFailure(QStringLiteral("Deleting the saved calculation ") + QString::number(id),
                   QStringLiteral("the storage layer refused the soft delete"));
        co_return;
    }
    // Announced only once the storage has confirmed the deletion.
    SnackBarHost::of(this)->showSnackBar(std::make_unique<VqSnackBar>(
        VqSnackBarStyles::deletion, VqSnackBar::Props{.text = lingua().text(QStringLiteral("pages.list.informations.delete"))}));
}

RecycledListView* listpage::listView() const { return m_list; }

std::vector<ListRowCard*> listpage::cards() const
{
    std::vector<ListRowCard*> found;
    // Only the entries bound on screen exist, so cards off screen are not included.
    for (RecycledRow* row : m_list->rowsOnScreen())
        found.push_back(static_cast<listpageRow*>(row)->card());
    return found;
}

} // namespace brimvale
