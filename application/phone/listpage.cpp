#include "application/phone/listpage.h"

#include "application/applog.h"
#include "application/pagestate.h"
#include "application/phone/editpage.h"
#include "application/phone/listrowcard.h"
#include "calculator/ads/banneradwidget.h"
#include "components/busyindicator.h"
#include "components/dialogs.h"
#include "components/velqpopupmenubutton.h"
#include "components/vqappbar.h"
#include "components/vqicons.h"
#include "components/vqsnackbar.h"
#include "core/async.h"
#include "core/globalstate.h"
#include "core/stringutils.h"
#include "core/translations.h"
#include "core/ui/navigator.h"

#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace brimvale {

using namespace varnhold;

void sortItemRows(std::vector<itemModel>& rows, itemSortColumns column, const LocalDateTime& now)
{
    if (column == itemSortColumns::title) {
        // QString's operator< compares UTF-16 code units, not the locale's collation.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const itemModel& a, const itemModel& b) { return a.Title < b.Title; });
        return;
    }
    const auto when = [&now](const itemModel& r) { return r.ActionDate.value_or(now); };
    std::stable_sort(rows.begin(), rows.end(), [&when](const itemModel& a, const itemModel& b) { return when(a) > when(b); });
}

// Counts a list read once it has been answered, whatever the answer.
class listpage::LoadCount {
public:
    explicit LoadCount(listpage* page) : m_page(page) {}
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

    m_list = new QScrollArea;
    m_list->setObjectName(QStringLiteral("list"));
    m_list->setWidgetResizable(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("rows"));
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(0, 0, 0, listBottomRoom);
    m_column->setSpacing(0);
    m_column->addStretch(1);
    m_list->setWidget(m_content);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_appBar);
    column->addWidget(m_list, 1);

    m_busyIndicator = busyIndicator(m_busy, this);
    m_busyIndicator->setObjectName(QStringLiteral("busy"));
    build();
}

listpage::~listpage() = default;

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

void listpage::build()
{
    if (m_firstBuild) {
        m_firstBuild = false;
        startDetached(firstLoad(), QStringLiteral("list page state"));
    }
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
    auto load = whileAlive(QPointer<QObject>(this), m_record->load(globalVar::userfileId));
    const auto loaded = co_await std::move(load);
    if (!loaded)
        co_return;
    const int64_t stored = m_record->sort();
    if (stored == int64_t(itemSortColumns::title) || stored == int64_t(itemSortColumns::actiondate))
        m_sort = itemSortColumns(stored);
    _loadData();
}

void listpage::setBusy(bool busy)
{
    m_busy = busy;
    build();
}

void listpage::_loadData()
{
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
        // The previous rows stay, and the page must not stay behind its busy barrier.
        logFailure(QStringLiteral("Loading the saved calculations"), describe(std::current_exception()));
        setBusy(false);
        co_return;
    }
    m_rows = std::move(*rows);
    _sortList(m_sort);
    setBusy(false);
}

void listpage::_sortList(itemSortColumns column)
{
    m_sort = column;
    sortItemRows(m_rows, column, LocalDateTime::now());
    buildRows();
    build();
}

QCoro::Task<> listpage::_savePersistentData()
{
    m_record->setSort(int64_t(m_sort));
    return m_record->save(globalVar::userfileId);
}

QCoro::Task<> listpage::_mainMenuSelection(QString key)
{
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
    Pages::pop(this, QVariant::fromValue<qint64>(id));
}

QCoro::Task<> listpage::_edit(itemModel row)
{
    auto values = std::make_shared<dataCompoundInterestValues>(row.values());
    auto pushed = whileAlive(QPointer<QObject>(this), Pages::pushAsync(this, new editpage(row.Id, values)));
    const auto result = co_await std::move(pushed);
    if (!result || !result->isValid() || result->isNull())
        co_return;
    _loadData();
}

QCoro::Task<> listpage::_delete(int64_t id)
{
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
    _loadData();
    if (!*deleted) {
        // The row is still stored and stays in the list: no deletion is announced.
        logFailure(QStringLiteral("Deleting the saved calculation ") + QString::number(id),
                   QStringLiteral("the storage layer refused the soft delete"));
        co_return;
    }
    SnackBarHost::of(this)->showSnackBar(std::make_unique<VqSnackBar>(
        VqSnackBarStyles::deletion, VqSnackBar::Props{.text = lingua().text(QStringLiteral("pages.list.informations.delete"))}));
}

std::vector<ListRowCard*> listpage::cards() const
{
    std::vector<ListRowCard*> found;
    for (int i = 0; i < m_column->count(); ++i) {
        QWidget* entry = m_column->itemAt(i)->widget();
        if (auto* card = qobject_cast<ListRowCard*>(entry))
            found.push_back(card);
        else if (entry)
            if (auto* inner = entry->findChild<ListRowCard*>())
                found.push_back(inner);
    }
    return found;
}

void listpage::buildRows()
{
    // Rows are plain views of the models: they are made anew for each list.
    while (m_column->count() > 1) {
        QLayoutItem* item = m_column->takeAt(0);
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const int count = int(m_rows.size());
    for (int i = 0; i < count; ++i) {
        const itemModel& row = m_rows[size_t(i)];
        const int64_t id = row.Id;
        auto* card = new ListRowCard(row, {.menuItems = _getListMenuitems(),
                                           .onTap = [this, id] { _calc(id); },
                                           .onLongPress = [this, row] { startDetached(_edit(row), QStringLiteral("list edit")); },
                                           .onMenu = [this, row](const QString& key) { _listMenuSelection(row, key); }});
        m_column->insertWidget(i, AdBanner::insertAdsInList(i, count, card));
    }
}

void listpage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The busy overlay covers the list, under the app bar.
    const int top = m_appBar->sizeHint().height();
    m_busyIndicator->setGeometry(0, top, width(), std::max(0, height() - top));
    m_busyIndicator->raise();
}

} // namespace brimvale
