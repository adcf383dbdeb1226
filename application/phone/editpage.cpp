/*
 * Builds the phone page that edits one calculation: an app bar with a save action, above a
 * scrolling column of item fields and a banner. The first build starts _loadData, which reads the
 * stored row for a known id or makes a new item, sets the values passed in on it and marks the
 * page loaded. Saving checks the title, inserts a new row or updates the stored one, and pops the
 * page with the id as its result. Every state change goes through build, which enables or disables
 * the save button and refreshes the fields from m_errors.
 */
#include "application/phone/editpage.h"

#include "application/itemedit.h"
#include "application/itemfields.h"

#include "calculator/ads/banneradwidget.h"
#include "components/inputdecoration.h"
#include "components/kittoolbutton.h"
#include "components/ownedwidget.h"
#include "components/theme.h"
#include "components/vqappbar.h"
#include "components/vqsnackbar.h"
#include "core/async.h"
#include "core/translations.h"
#include "core/ui/navigator.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace brimvale {

using namespace varnhold;

namespace {
namespace fields = itemEditFields;
constexpr InputDecorationTypes kDecoration = InputDecorationTypes::roundborder1;
} // namespace

// Set while a save runs, cleared on every way out of it.
class editpage::SavingFlag {
public:
    // Raising the flag and rebuilding disables the save button for the whole save.
    explicit SavingFlag(editpage* page) : m_page(page)
    {
        page->m_saving = true;
        page->build();
    }
    ~SavingFlag()
    {
        // The page may have been destroyed while the save was suspended; the guarded pointer is
        // then null and nothing is reset.
        if (!m_page)
            return;
        m_page->m_saving = false;
        m_page->build();
    }
    SavingFlag(const SavingFlag&) = delete;
    SavingFlag& operator=(const SavingFlag&) = delete;

private:
    QPointer<editpage> m_page;
};

// A null values pointer gets a fresh default set, so m_values is never null afterwards.
editpage::editpage(int64_t id, std::shared_ptr<dataCompoundInterestValues> values, QWidget* parent)
    : QWidget(parent), m_id(id), m_values(values ? std::move(values) : std::make_shared<dataCompoundInterestValues>())
{
    setObjectName(QStringLiteral("editpage"));
    setAutoFillBackground(true);
    auto* save = new KitToolButton;
    save->setObjectName(QStringLiteral("save"));
    save->setLook(IconFonts::solid(saveIconCode), theme().appBarForeground, 24, 12,
                  lingua().text(QStringLiteral("pages.itemedit.tooltips.save")));
    connect(save, &QToolButton::clicked, this, [this] { startDetached(this->save(), QStringLiteral("edit page save")); });
    m_saveButton = save;
    std::vector<OwnedWidget> actions;
    actions.push_back(OwnedWidget(save));
    m_appBar = new VqAppBar(lingua().text(QStringLiteral("pages.edit.title")), {.actions = std::move(actions)});
    m_appBar->setObjectName(QStringLiteral("appbar"));

    // The phone page: a fixed decoration, no error lines under the amounts, no field
    // focused when it opens, and the banner between the amounts and the comment. A date
    // only shows again; a comment is kept as typed; any other change is checked.
    m_fields = std::make_unique<ItemFields>(
        &m_item, ItemFieldsOptions{.decoration = [] { return kDecoration; },
                                   .pictoMargins = QMarginsF(0, 10, 0, 10),
                                   .onChanged =
                                       [this](const QString& field) {
                                           if (field == fields::date)
                                               build();
                                           else if (field != fields::comment)
                                               changed();
                                       },
                                   .onFocusChanged = [this] { build(); }});
    m_banner = AdBanner::ShowBanner(QMarginsF(0, 10, 0, 10), AdsBannerSize::largeBanner);
    m_banner->setObjectName(QStringLiteral("banner"));

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("body"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(10, 0, 10, 10);
    column->setSpacing(5);
    m_fields->addTo(column, m_banner);
    column->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus); // Tab goes to what it holds, not to a stop of its own
    scroll->setWidget(body);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(m_appBar);
    page->addWidget(scroll, 1);
    build();
}

editpage::~editpage() = default;

void editpage::build()
{
    if (m_firstBuild) {
        m_firstBuild = false;
        // Every checked field starts without an error, so the fields show none before the first
        // save.
        if (m_errors.items.empty())
            for (const QString& name : fields::checked)
                m_errors.add(name, false);
        // Started only once; the builds that the load itself makes come after m_firstBuild is
        // cleared, so they start no other load.
        startDetached(_loadData(), QStringLiteral("edit page load"));
    }
    // Nothing to save until the calculation is in place, nor twice at once.
    if (m_saveButton)
        m_saveButton->setEnabled(m_loaded && !m_saving);
    m_fields->refresh(&m_errors);
}

const FocusDataList& editpage::focus() const { return m_fields->focus(); }

QCoro::Task<> editpage::_loadData()
{
    if (m_id != -1) {
        // A result with no value ends the load: the page stays not loaded and its save button
        // stays disabled.
        auto read = whileAlive(QPointer<QObject>(this), m_stored.fill(m_id));
        const auto found = co_await std::move(read);
        if (!found)
            co_return;
        // A positive count with a row present means the calculation still exists.
        if (*found > 0 && m_stored.datarow()) {
            m_item = *m_stored.datarow();
        } else {
            // Deleted meanwhile: saving it again is saving a new calculation, not updating
            // a row that is gone while success is shown.
            m_id = -1;
            m_item = itemModel::New();
        }
    } else {
        m_item = itemModel::New();
    }
    // Shows the item as read first; the values passed in are then set on it, and the second build
    // enables saving.
    build();
    m_item.setValues(*m_values);
    m_loaded = true;
    build();
}

bool editpage::checkData()
{
    // Before the first save attempt nothing is checked, so typing shows no errors.
    if (!m_validation)
        return true;
    // Only the title is checked on this page.
    m_errors.set(fields::title, m_item.Title.isEmpty());
    build();
    return !m_errors.containTrue();
}

void editpage::changed()
{
    checkData();
    build();
}

QCoro::Task<bool> editpage::_saveData()
{
    // A second tap while a save runs, or a tap before the load ends, returns false at once without
    // touching the flag.
    if (!m_loaded || m_saving)
        co_return false;
    // Declared after the early return, so only a save that goes ahead sets the flag, and it is
    // cleared on every way out below.
    const SavingFlag saving(this);
    m_validation = true;
    // From here on, every change is checked as it is typed.
    if (!checkData()) {
        SnackBarHost::of(this)->showSnackBar(std::make_unique<VqSnackBar>(VqSnackBarStyles::formvalidationerror));
        co_return false;
    }
    if (m_id == -1) {
        auto insert = whileAlive(QPointer<QObject>(this), itemDB::insertAsync(m_item));
        const auto newId = co_await std::move(insert);
        if (!newId)
            co_return false;
        // Keeping the new id makes a later save update this row instead of inserting another.
        m_id = *newId;
        m_item.Id = *newId;
    } else {
        m_stored.setRow(m_item);
        auto update = whileAlive(QPointer<QObject>(this), m_stored.sqlUpdateCurrent());
        const auto updated = co_await std::move(update);
        if (!updated)
            co_return false;
    }
    co_return true;
}

QCoro::Task<> editpage::save()
{
    auto saving = whileAlive(QPointer<QObject>(this), _saveData());
    const auto ok = co_await std::move(saving);
    // A missing or false result leaves the page open; success hands the id back to the page below.
    if (!ok || !*ok)
        co_return;
    Pages::pop(this, QVariant::fromValue<qint64>(m_id));
}

} // namespace brimvale
