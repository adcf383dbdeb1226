/*
 * The phone calculator page: an app bar with reset and list actions, the compound interest view,
 * and a floating save button. The first build starts restoring the stored page record, then loads
 * the calculation it was opened with, if any. Every change to the values or the expanded section,
 * each load asked to save, and each reset queues a save of the page record. Awaited reads, pushed
 * pages and the confirm dialog go through whileAlive, and each coroutine returns early when the
 * result is empty. An application-wide event filter takes the focus from the inputs and keeps the
 * button above the snack bar.
 */
#include "application/phone/calcpage.h"

#include "application/items.h"
#include "application/pagestate.h"
#include "application/phone/editpage.h"
#include "application/phone/listpage.h"
#include "application/phone/sidemenu.h"
#include "calculator/view/compoundinterestview.h"
#include "components/calculatorfab.h"
#include "components/dialogs.h"
#include "components/inputfield.h"
#include "components/kittoolbutton.h"
#include "components/ownedwidget.h"
#include "components/theme.h"
#include "components/vqappbar.h"
#include "components/vqsnackbar.h"
#include "core/async.h"
#include "core/globalstate.h"
#include "core/translations.h"
#include "core/ui/navigator.h"

#include <QApplication>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace brimvale {

using namespace varnhold;

namespace {

KitToolButton* actionButton(char32_t code, const QString& tooltip, const char* name)
{
    auto* button = new KitToolButton;
    button->setObjectName(QLatin1String(name));
    button->setLook(IconFonts::solid(code), theme().appBarForeground, 24, 12, tooltip);
    return button;
}

void showSnackBar(QWidget* page, VqSnackBarStyles style, const QString& text)
{
    SnackBarHost::of(page)->showSnackBar(std::make_unique<VqSnackBar>(style, VqSnackBar::Props{.text = text}));
}

} // namespace

std::function<void()> calcpage::openDrawer()
{
    return [this] { mainDrawer::open(this); };
}

calcpage::calcpage(std::optional<int64_t> openId, QWidget* parent)
    : QWidget(parent)
    , m_openId(openId)
    , m_record(std::make_unique<calcpagePersistentData>())
    , m_values(std::make_shared<dataCompoundInterestValues>())
{
    setObjectName(QStringLiteral("calcpage"));
    setAutoFillBackground(true);
    auto& tr = lingua();
    // The side menu opens the pages of this layout.
    mainDrawer::setPages({.calcPage = [] { return new calcpage(); },
                          .calcPageShowing = [](qint64 id) { return new calcpage(int64_t(id)); },
                          .listPage = [] { return new listpage(); }});
    std::vector<OwnedWidget> actions;
    m_resetButton = actionButton(resetIconCode, tr.text(QStringLiteral("pages.calc.menus.reset")), "reset");
    m_listButton = actionButton(listIconCode, tr.text(QStringLiteral("pages.calc.menus.list")), "list");
    // Started detached: the click handler returns at once and the coroutine carries on through the
    // pushed page or the dialog.
    connect(m_resetButton, &QToolButton::clicked, this, [this] { startDetached(_reset(), QStringLiteral("calcpage reset")); });
    connect(m_listButton, &QToolButton::clicked, this, [this] { startDetached(_list(), QStringLiteral("calcpage list")); });
    actions.push_back(OwnedWidget(m_resetButton.data()));
    actions.push_back(OwnedWidget(m_listButton.data()));
    m_appBar = new VqAppBar(_getTitle(), {.actions = std::move(actions), .elevation = 0, .onOpenDrawer = openDrawer()});
    m_appBar->setObjectName(QStringLiteral("appbar"));

    // The values and expanded callbacks both queue a page-record save; the third stores the view's
    // report of the unfocused state, so the next build passes it back unchanged.
    m_view = new CompoundInterest(
        m_values, m_expanded, [this](dataCompoundInterestValues&) { startSave(); },
        [this](bool flag) {
            m_expanded = flag;
            startSave();
        },
        [this](bool flag) { m_entryUnfocused = flag; }, m_entryUnfocused);
    m_view->setObjectName(QStringLiteral("view"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_appBar);
    column->addWidget(m_view, 1);

    m_fab = new CalculatorFab(this, CalculatorFab::phoneSide, CalculatorFab::phoneIconSize);
    m_fab->setObjectName(QStringLiteral("fab"));
    // The key of the phone FAB's own text ("pages.calc.tooltips.fab") ends on a node of
    // the table, not a text: the save button's key is the one that resolves.
    m_fab->setProps(saveIconCode, tr.text(QStringLiteral("pages.calc.tooltips.fab.save")));
    connect(m_fab, &QAbstractButton::clicked, this, [this] { startDetached(_save(), QStringLiteral("calcpage save")); });
    // The button is a child outside the layout, placed by placeFab; raised so it stays above the
    // view.
    m_fab->raise();

    // A press anywhere on the page takes the focus away from the inputs: the application
    // sees every press before the widget under it does.
    qApp->installEventFilter(this);
    build();
}

calcpage::~calcpage() = default;

QString calcpage::_getTitle() const
{
    // The stored title shows only once the record has loaded, a calculation id is set and its
    // title is not empty; otherwise the translated page title.
    if (m_record->loaded() && m_id != -1 && !m_title.isEmpty())
        return m_title;
    return lingua().text(QStringLiteral("pages.calc.title"));
}

void calcpage::build()
{
    // Restoring starts once, from the build the constructor runs; later builds only hand the
    // current state to the app bar and the view.
    if (m_firstBuild) {
        m_firstBuild = false;
        startDetached(restore(m_openId), QStringLiteral("calcpage restore"));
    }
    m_appBar->setProps(_getTitle(), {.elevation = 0, .onOpenDrawer = openDrawer()});
    // The same callbacks go to the view again with the current m_values, so a values object
    // replaced by restore reaches it.
    m_view->setProps(
        m_values, m_expanded, [this](dataCompoundInterestValues&) { startSave(); },
        [this](bool flag) {
            m_expanded = flag;
            startSave();
        },
        [this](bool flag) { m_entryUnfocused = flag; }, m_entryUnfocused);
}

QCoro::Task<> calcpage::restore(std::optional<int64_t> openId)
{
    auto load = whileAlive(QPointer<QObject>(this), m_record->load(globalVar::userfileId));
    const auto loaded = co_await std::move(load);
    // An empty result (the load failed or the page went) leaves the page on its defaults.
    if (!loaded)
        co_return;
    m_expanded = m_record->expanded();
    // A new shared object replaces m_values rather than changing the old one in place; build then
    // hands it to the view.
    auto values = std::make_shared<dataCompoundInterestValues>(m_record->calculation());
    // Only the id and the title come from the stored calculation: the amounts stored with
    // the page are its latest state.
    if (m_record->id() != -1)
        startDetached(applyStoredTitle(m_record->id()), QStringLiteral("calcpage stored title"));
    m_values = std::move(values);
    m_restored = true;
    build();
    if (openId)
        _load(*openId, true);
}

// Counts a read of the item store from its start until it is applied, fails or its page
// goes.
class calcpage::PendingRead {
public:
    // The counter goes up at once; the QPointer lets the destructor skip the decrement when the
    // page is already gone.
    explicit PendingRead(calcpage* page) : m_page(page) { ++page->m_pendingReads; }
    ~PendingRead()
    {
        if (m_page)
            --m_page->m_pendingReads;
    }
    PendingRead(const PendingRead&) = delete;
    PendingRead& operator=(const PendingRead&) = delete;

private:
    QPointer<calcpage> m_page;
};

QCoro::Task<> calcpage::applyStoredTitle(int64_t id)
{
    // Counted for the whole coroutine, across the await, until it returns.
    const PendingRead pending(this);
    auto read = whileAlive(QPointer<QObject>(this), itemDB::getAsync(id));
    const auto item = co_await std::move(read);
    if (!item)
        co_return;
    m_id = item->Id;
    m_title = item->Title;
    build();
}

void calcpage::_load(int64_t id, bool savePersistentData)
{
    build();
    startDetached(applyLoad(id, savePersistentData), QStringLiteral("calcpage load"));
}

QCoro::Task<> calcpage::applyLoad(int64_t id, bool savePersistentData)
{
    const PendingRead pending(this);
    auto read = whileAlive(QPointer<QObject>(this), itemDB::getAsync(id));
    const auto item = co_await std::move(read);
    if (!item)
        co_return;
    // An item with Id -1 returns the page to a new calculation: id, title and amounts are cleared.
    if (item->Id == -1) {
        m_id = -1;
        m_title.clear();
        m_values->reset();
    } else {
        m_id = item->Id;
        m_title = item->Title;
        // Updated in place, so the view and any edit page holding this shared object see the
        // loaded amounts.
        m_values->update(item->values());
    }
    build();
    if (savePersistentData)
        startSave();
}

void calcpage::requestUnfocus()
{
    // build passes the true flag to the view, which reports the state back through its callback.
    m_entryUnfocused = true;
    build();
}

QCoro::Task<> calcpage::_list()
{
    requestUnfocus();
    // The id shown before the list opened; it is kept when the list closes with an invalid, null
    // or -1 result. Shown 5 and the list gives -1: 5 is loaded again and the page record saved.
    int64_t remembered = m_id;
    auto pushed = whileAlive(QPointer<QObject>(this), Pages::pushAsync(this, new listpage()));
    const auto result = co_await std::move(pushed);
    if (!result)
        co_return;
    if (result->isValid() && !result->isNull() && result->toLongLong() != -1)
        remembered = result->toLongLong();
    // Reloads from the store even when the id is unchanged.
    _load(remembered, true);
}

QCoro::Task<> calcpage::_save()
{
    requestUnfocus();
    // The edit page gets the current id and the same shared values object the view uses.
    auto pushed = whileAlive(QPointer<QObject>(this), Pages::pushAsync(this, new editpage(m_id, m_values)));
    const auto result = co_await std::move(pushed);
    // Only an edit page that closes with a stored id goes on to the load and the snack bar; any
    // other result ends here.
    if (!result || !result->isValid() || result->isNull() || result->toLongLong() == -1)
        co_return;
    _load(result->toLongLong());
    showSnackBar(this, VqSnackBarStyles::information, lingua().text(QStringLiteral("pages.calc.informations.save")));
}

QCoro::Task<> calcpage::_reset()
{
    requestUnfocus();
    auto asked = whileAlive(QPointer<QObject>(this),
                            Dialogs::showConfirm(this, lingua().text(QStringLiteral("pages.calc.messages.reset")),
                                                 lingua().commontext(QStringLiteral("confirmation"))));
    const auto answer = co_await std::move(asked);
    // Any answer that agrees counts, whichever button set the dialog showed.
    if (!answer || !answer->ok())
        co_return;
    // Amounts are reset in place, then the page record is saved, so the next start also comes up
    // on a new calculation.
    m_id = -1;
    m_title.clear();
    m_values->reset();
    build();
    startSave();
    showSnackBar(this, VqSnackBarStyles::deletion, lingua().text(QStringLiteral("pages.calc.informations.reset")));
}

QCoro::Task<> calcpage::_savePersistentData()
{
    // The page's fields are copied into the record first: the queued save stores the values the
    // record holds when save is called.
    m_record->setId(m_id);
    m_record->setExpanded(m_expanded);
    m_record->setCalculation(*m_values);
    // The record's save runs on state it shares with its queue: the page may go meanwhile.
    return m_record->save(globalVar::userfileId);
}

void calcpage::startSave()
{
    startDetached(_savePersistentData(), QStringLiteral("calcpage state save"));
}

bool calcpage::eventFilter(QObject* watched, QEvent* event)
{
    // The floating button stays above the snack bar, as a scaffold lifts it.
    if (watched->parent() == this && qobject_cast<SnackBarHost*>(watched)) {
        const QEvent::Type t = event->type();
        if (t == QEvent::Show || t == QEvent::Hide || t == QEvent::Move || t == QEvent::Resize)
            placeFab();
    }
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // Presses on widgets outside this page, such as those in other windows, pass through
        // untouched.
        if (widget == this || isAncestorOf(widget)) {
            // A press on an input is the user going into it: taking the focus away there
            // would leave no way to type.
            for (QWidget* w = widget; w && w != this; w = w->parentWidget())
                if (qobject_cast<VqInputField*>(w))
                    return QWidget::eventFilter(watched, event);
            requestUnfocus();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void calcpage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeFab();
}

void calcpage::placeFab()
{
    const QSize s = m_fab->sizeHint();
    int bottom = height();
    // With the page 800 high and a visible host at y 740, the button's bottom edge sits fabMargin
    // above 740 instead of 800.
    if (auto* host = findChild<SnackBarHost*>(QString(), Qt::FindDirectChildrenOnly); host && host->isVisible())
        bottom = host->y();
    m_fab->setGeometry(width() - fabMargin - s.width(), bottom - fabMargin - s.height(), s.width(), s.height());
    m_fab->raise();
}

} // namespace brimvale
