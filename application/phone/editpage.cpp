#include "application/phone/editpage.h"

#include "application/itemedit.h"

#include "calculator/ads/banneradwidget.h"
#include "components/inputdecoration.h"
#include "components/kittoolbutton.h"
#include "components/ownedwidget.h"
#include "components/theme.h"
#include "components/vqappbar.h"
#include "components/vqcirclechar.h"
#include "components/vqinputdate.h"
#include "components/vqinputnumber.h"
#include "components/vqinputnumericcombobox.h"
#include "components/vqinputtext.h"
#include "components/vqsnackbar.h"
#include "core/async.h"
#include "core/translations.h"
#include "core/ui/navigator.h"

#include <QGridLayout>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

namespace brimvale {

using namespace varnhold;

namespace {
namespace fields = itemEditFields;
constexpr InputDecorationTypes kDecoration = InputDecorationTypes::roundborder1;
} // namespace

// Set while a save runs, cleared on every way out of it.
class editpage::SavingFlag {
public:
    explicit SavingFlag(editpage* page) : m_page(page)
    {
        page->m_saving = true;
        page->build();
    }
    ~SavingFlag()
    {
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

    const auto focusSetter = [this](const QString& name) { return [this, name](bool f) { setFocusFlag(name, f); }; };
    m_picto = new VqCircleChar([] {}, [this] { setFocusFlag(fields::picto, true); }, QMarginsF(0, 10, 0, 10), m_item.Title);
    m_title = new VqInputText(
        kDecoration,
        [this](const QString& text) {
            m_item.Title = text;
            changed();
        },
        {.globalFocus = true, .onFocusedChange = focusSetter(fields::title)});
    m_date = new VqInputDate({.decorationType = kDecoration,
                              .onChanged =
                                  [this](const LocalDateTime& d) {
                                      m_item.ActionDate = d;
                                      build();
                                  },
                              .onFocusedChange = focusSetter(fields::date)});
    // Amounts and the rate are stored as their absolute values (minus zero as zero).
    const auto amount = [&](double itemModel::*field, double max, const QString& name) {
        return new VqInputCurrency({.decorationType = kDecoration,
                                    .maxValue = max,
                                    .onChanged =
                                        [this, field](double v) {
                                            m_item.*field = std::fabs(v);
                                            changed();
                                        },
                                    .onFocusedChange = focusSetter(name)});
    };
    m_initial = amount(&itemModel::InitialDeposit, initialDepositMax, fields::initialdeposit);
    m_regular = amount(&itemModel::RegularDeposit, regularDepositMax, fields::regulardeposit);
    m_rate = new VqInputDouble({.decorationType = kDecoration,
                                .onChanged =
                                    [this](double v) {
                                        m_item.InterestRate = std::fabs(v);
                                        changed();
                                    },
                                .onFocusedChange = focusSetter(fields::interestrate)});
    m_duration = new VqInputNumericComboBox({.decorationType = kDecoration,
                                             .onChanged =
                                                 [this](int years) {
                                                     m_item.Duration = double(years);
                                                     changed();
                                                 },
                                             .onFocusedChange = focusSetter(fields::duration)});
    m_banner = AdBanner::ShowBanner(QMarginsF(0, 10, 0, 10), AdsBannerSize::largeBanner);
    m_comment = new VqInputText(kDecoration, [this](const QString& text) { m_item.Comment = text; },
                                {.globalFocus = true,
                                 .maxLines = 5,
                                 .multiline = true,
                                 .onFocusedChange = focusSetter(fields::comment)});
    const std::pair<QWidget*, const char*> names[] = {
        {m_picto, "picto"},       {m_title, "title"}, {m_date, "date"},         {m_initial, "initialdeposit"},
        {m_regular, "regulardeposit"}, {m_rate, "interestrate"}, {m_duration, "duration"}, {m_banner, "banner"},
        {m_comment, "comment"}};
    for (const auto& [w, name] : names)
        w->setObjectName(QLatin1String(name));

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("body"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(10, 0, 10, 10);
    column->setSpacing(5);
    column->addWidget(m_picto, 0, Qt::AlignHCenter);
    column->addWidget(m_title);
    column->addWidget(m_date);
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(5);
    grid->addWidget(m_initial, 0, 0);
    grid->addWidget(m_regular, 0, 1);
    grid->addWidget(m_rate, 1, 0);
    grid->addWidget(m_duration, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
    column->addWidget(m_banner);
    column->addWidget(m_comment);
    column->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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
        auto& tr = lingua();
        m_labelInitial = tr.commontext(QStringLiteral("compoundinterestwidget.initialdeposit"), m_labelInitial);
        m_labelRegular = tr.commontext(QStringLiteral("compoundinterestwidget.regulardeposit"), m_labelRegular);
        m_labelRate = tr.commontext(QStringLiteral("compoundinterestwidget.interestrate"), m_labelRate);
        m_labelDuration = tr.commontext(QStringLiteral("compoundinterestwidget.duration"), m_labelDuration);
        // No field has the focus when the page opens.
        if (m_focus.items().empty())
            for (const QString& name : {fields::picto, fields::title, fields::date, fields::initialdeposit, fields::regulardeposit, fields::interestrate, fields::duration, fields::comment})
                m_focus.add(name, false);
        if (m_errors.items.empty())
            for (const QString& name : {fields::title, fields::initialdeposit, fields::regulardeposit, fields::interestrate, fields::duration})
                m_errors.add(name, false);
        startDetached(_loadData(), QStringLiteral("edit page load"));
    }
    // Nothing to save until the calculation is in place, nor twice at once.
    if (m_saveButton)
        m_saveButton->setEnabled(m_loaded && !m_saving);

    m_picto->setProps([] {}, [this] { setFocusFlag(fields::picto, true); }, QMarginsF(0, 10, 0, 10), m_item.Title);

    VqInputText::Props title = m_title->props();
    title.labelText = lingua().text(QStringLiteral("pages.edit.labels.title"));
    title.inputValue = m_item.Title;
    title.error = m_errors.get(fields::title);
    title.errorText = lingua().text(QStringLiteral("pages.edit.errors.title"));
    title.hasFocus = m_focus.get(fields::title);
    m_title->setProps(kDecoration,
                      [this](const QString& text) {
                          m_item.Title = text;
                          changed();
                      },
                      title);

    VqInputDate::Props date = m_date->props();
    date.date = m_item.ActionDate;
    date.hasFocus = m_focus.get(fields::date);
    date.labelText = lingua().text(QStringLiteral("pages.edit.labels.date"));
    m_date->setProps(date);

    const auto amount = [this](VqInputCurrency* w, double value, const QString& name, const QString& label) {
        VqInputCurrency::Props p = w->props();
        p.error = m_errors.get(name);
        p.hasFocus = m_focus.get(name);
        p.value = value;
        p.labelText = label;
        w->setProps(p);
    };
    amount(m_initial, m_item.InitialDeposit, fields::initialdeposit, m_labelInitial);
    amount(m_regular, m_item.RegularDeposit, fields::regulardeposit, m_labelRegular);

    VqInputDouble::Props rate = m_rate->props();
    rate.error = m_errors.get(fields::interestrate);
    rate.hasFocus = m_focus.get(fields::interestrate);
    rate.value = m_item.InterestRate;
    rate.labelText = m_labelRate;
    m_rate->setProps(rate);

    VqInputNumericComboBox::Props duration = m_duration->props();
    duration.error = m_errors.get(fields::duration);
    duration.hasFocus = m_focus.get(fields::duration);
    duration.value = int(m_item.Duration);
    duration.labelText = m_labelDuration;
    m_duration->setProps(duration);

    VqInputText::Props comment = m_comment->props();
    comment.labelText = lingua().text(QStringLiteral("pages.edit.labels.comment"));
    comment.inputValue = m_item.Comment;
    comment.hasFocus = m_focus.get(fields::comment);
    m_comment->setProps(kDecoration, [this](const QString& text) { m_item.Comment = text; }, comment);
}

QCoro::Task<> editpage::_loadData()
{
    if (m_id != -1) {
        auto read = whileAlive(QPointer<QObject>(this), itemDB::getAsync(m_id));
        const auto stored = co_await std::move(read);
        if (!stored)
            co_return;
        if (stored->isNotEmpty()) {
            m_item = *stored;
        } else {
            // Deleted meanwhile: saving it again is saving a new calculation, not updating
            // a row that is gone while success is shown.
            m_id = -1;
            m_item = itemModel::New();
        }
    } else {
        m_item = itemModel::New();
    }
    build();
    m_item.InitialDeposit = m_values->initialdeposit;
    m_item.RegularDeposit = m_values->regulardeposit;
    m_item.InterestRate = m_values->interestrate;
    m_item.Duration = m_values->duration;
    m_loaded = true;
    build();
}

bool editpage::checkData()
{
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

void editpage::setFocusFlag(const QString& name, bool focused)
{
    m_focus.set(name, focused);
    build();
}

QCoro::Task<bool> editpage::_saveData()
{
    if (!m_loaded || m_saving)
        co_return false;
    const SavingFlag saving(this);
    m_validation = true;
    if (!checkData()) {
        SnackBarHost::of(this)->showSnackBar(std::make_unique<VqSnackBar>(VqSnackBarStyles::formvalidationerror));
        co_return false;
    }
    if (m_id == -1) {
        auto insert = whileAlive(QPointer<QObject>(this), itemDB::insertAsync(m_item));
        const auto newId = co_await std::move(insert);
        if (!newId)
            co_return false;
        m_id = *newId;
        m_item.Id = *newId;
    } else {
        auto update = whileAlive(QPointer<QObject>(this), itemDB::updateAsync(m_item));
        const auto changedRows = co_await std::move(update);
        if (!changedRows)
            co_return false;
    }
    co_return true;
}

QCoro::Task<> editpage::save()
{
    auto saving = whileAlive(QPointer<QObject>(this), _saveData());
    const auto ok = co_await std::move(saving);
    if (!ok || !*ok)
        co_return;
    Pages::pop(this, QVariant::fromValue<qint64>(m_id));
}

} // namespace brimvale
