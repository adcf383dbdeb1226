#include "application/mainwindows.h"

#include "application/applog.h"
#include "application/itemlistwidget.h"
#include "application/showitemedit.h"
#include "calculator/view/compoundinterestview.h"
#include "components/vqcardcontainer.h"
#include "components/vqsnackbar.h"
#include "core/async.h"
#include "core/debuglog.h"
#include "core/storage/pendingsaves.h"
#include "core/translations.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <iostream>

namespace brimvale {

using varnhold::CompoundInterest;
using varnhold::dataCompoundInterestValues;
using varnhold::ModalFormReturn;
using varnhold::OwnedWidget;
using varnhold::VqCardContainer;

namespace {

constexpr QRgb kCardColor = 0xFFFFFFFF;
const QMarginsF kListMargin{10, 5, 10, 5};
const QMarginsF kCalculatorMargin{0, 5, 10, 5};

const char* boolText(bool flag) { return flag ? "true" : "false"; }

// The four amounts of a stored calculation, as one save the end of the program waits for;
// the row's Id afterwards, -1 when it is no longer stored.
QCoro::Task<int64_t> updateAmounts(int64_t id, dataCompoundInterestValues values)
{
    itemDataSet dataset;
    const int64_t found = co_await dataset.fill(id);
    itemModel* row = dataset.datarow();
    if (found <= 0 || !row)
        co_return -1;
    row->setValues(values);
    co_return co_await dataset.sqlUpdateCurrent();
}

VqCardContainer::Props cardProps(QWidget* child)
{
    return {.child = OwnedWidget(child), .style = varnhold::vqContainerStyle::radius6offset2};
}

} // namespace

mainwindows::mainwindows(QWidget* parent) : mainwindows(Options{}, parent) {}

mainwindows::mainwindows(Options options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)),
      m_values(std::make_shared<dataCompoundInterestValues>())
{
    setObjectName(QStringLiteral("mainwindows"));
    if (!m_options.showItemEdit)
        m_options.showItemEdit = [](QWidget* context, int64_t id, std::optional<dataCompoundInterestValues> values) {
            return ShowItemEdit(context, id, values);
        };
    build();
}

mainwindows::~mainwindows() = default;

void mainwindows::refresh()
{
    if (m_building) {
        m_buildAgain = true;
        return;
    }
    build();
}

void mainwindows::build()
{
    QPointer<mainwindows> self(this);
    m_building = true;
    if (m_firstBuild) {
        m_firstBuild = false;
        varnhold::startDetached(loadState(self, m_persistentDatas.load(-1)), QStringLiteral("page state load"));
    }
    do {
        m_buildAgain = false;
        ItemListParams listParams{
            .id = m_currentId,
            .reload = m_reload,
            .onSelect = [](int64_t) {},
            .onChangeData = [this](const itemListEntry& row) { onChangeData(row); },
            .onCount =
                [this](int) {
                    if (m_listLoaded)
                        return;
                    m_listLoaded = true;
                    m_listLoadedFirst = !m_calculatorDrawn;
                    traceUsable();
                },
            .onLoad = [this] { m_reload = false; },
            .onBusy = [](bool) {},
        };
        // The view has written the values into the record it shares with the page.
        auto onValuesChanged = [this](dataCompoundInterestValues&) {
            m_valuesTyped = true;
            _savePersistentData();
        };
        auto onExpansionChanged = [this](bool flag) {
            m_expanded = flag;
            m_expansionToggled = true;
            _savePersistentData();
        };
        auto onEntryUnfocused = [this](bool flag) {
            m_entryUnfocused = flag;
            varnhold::DevUtils::myDebugWriteLine(QStringLiteral("_entryUnfocused=") + QLatin1String(boolText(flag)));
        };
        CompoundInterest::Props calcProps{
            .id = int(m_currentId),
            .onNew = [this] { onNew(); },
            .onSave = [this](dataCompoundInterestValues values) { return _save(values); },
        };
        if (!m_list) {
            m_list = new ItemListWidget(std::move(listParams));
            m_list->setObjectName(QStringLiteral("list"));
            if (!self)
                return;
            m_calculator = new CompoundInterest(m_values, m_expanded, onValuesChanged, onExpansionChanged,
                                                onEntryUnfocused, m_entryUnfocused, std::move(calcProps));
            m_calculator->setObjectName(QStringLiteral("calc"));
            // The calculator paints through its parts; its inputs section is always on top.
            m_calculatorFace = m_calculator->section();
            if (m_calculatorFace)
                m_calculatorFace->installEventFilter(this);

            m_listCard = new VqCardContainer(kCardColor, kListMargin, cardProps(m_list), this);
            m_listCard->setObjectName(QStringLiteral("listCard"));
            m_calculatorCard = new VqCardContainer(kCardColor, kCalculatorMargin, cardProps(m_calculator), this);
            m_calculatorCard->setObjectName(QStringLiteral("calculatorCard"));
            auto* row = new QHBoxLayout(this);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(0);
            row->addWidget(m_listCard, 2);
            row->addWidget(m_calculatorCard, 4);
            // Above the calculator card's shadow layer, which reaches over the list's edge: a
            // widget with anything stacked over it repaints whole when it scrolls, instead of
            // moving its pixels. The two shadows meet only in the margin, where their order
            // gives the same colour.
            m_listCard->raise();
        } else {
            m_list->setProps(std::move(listParams));
            if (!self)
                return;
            m_calculator->setProps(m_values, m_expanded, onValuesChanged, onExpansionChanged, onEntryUnfocused,
                                   m_entryUnfocused, std::move(calcProps));
        }
        if (!self)
            return;
    } while (m_buildAgain);
    m_building = false;
}

void mainwindows::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(0xFFFAFAFA)); // the light theme's page
}

bool mainwindows::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_calculatorFace && event->type() == QEvent::Paint && !m_calculatorDrawn) {
        m_calculatorDrawn = true;
        m_calculatorFace->removeEventFilter(this);
        traceUsable();
    } else if (watched == m_frameWatched && event->type() == QEvent::UpdateRequest) {
        // This turn paints the loaded list and flushes it; the line follows it.
        m_frameWatched->removeEventFilter(this);
        m_frameWatched = nullptr;
        QTimer::singleShot(0, this, [] { traceStartup("main window"); });
    }
    return QWidget::eventFilter(watched, event);
}

// Usable: the saved calculations are listed and the calculator is on screen. The line comes
// once the frame that shows both has been painted and flushed, not at a paint event before.
void mainwindows::traceUsable()
{
    if (!m_listLoaded || !m_calculatorDrawn || m_usableTraced)
        return;
    m_usableTraced = true;
    if (m_listLoadedFirst) {
        // The calculator's first paint is in the frame being painted now, after the rows'.
        QTimer::singleShot(0, this, [] { traceStartup("main window"); });
        return;
    }
    // The rows came after the calculator was drawn: they are in the next frame.
    m_frameWatched = window();
    m_frameWatched->installEventFilter(this);
    m_list->update();
}

QCoro::Task<void> mainwindows::loadState(QPointer<mainwindows> self, QCoro::Task<bool> load)
{
    try {
        co_await std::move(load);
    } catch (...) {
        logFailure(QStringLiteral("Loading the page state"), describe(std::current_exception()));
        co_return; // the section stays as it is
    }
    if (self)
        self->applyLoadedState(self->m_persistentDatas.expanded());
}

void mainwindows::applyLoadedState(bool expanded)
{
    // A toggle made while the state was loading is the newer wish.
    if (!m_expansionToggled)
        m_expanded = expanded;
    m_entryUnfocused = true;
    std::cout << "PERSISTENTDATAS.LOAD => _expanded=" << boolText(m_expanded) << std::endl;
    refresh();
}

void mainwindows::_savePersistentData()
{
    m_persistentDatas.setId(m_currentId);
    m_persistentDatas.setExpanded(m_expanded);
    m_persistentDatas.setCalculation(*m_values);
    std::cout << "PERSISTENTDATAS.SAVE => _persistentDatas.expanded=" << boolText(m_expanded) << std::endl;
    varnhold::startDetached(m_persistentDatas.save(-1), QStringLiteral("page state save"));
}

void mainwindows::onChangeData(const itemListEntry& row)
{
    // The empty model (no rows) leaves the values as they are: its zeros would show a
    // calculation of no years.
    // The first load's row does not replace what the user typed while it ran: the typed
    // values are a new calculation of theirs.
    const bool first = !std::exchange(m_firstRowSeen, true);
    if (first && m_valuesTyped)
        return;
    m_currentId = row.Id;
    if (row.Id == -1)
        return;
    m_values->update(row.values());
    // A focused field keeps its text: without this it would show, and save, what was
    // typed for the calculation shown before.
    m_entryUnfocused = true;
    refresh();
}

void mainwindows::onNew()
{
    QPointer<mainwindows> self(this);
    m_currentId = -1;
    m_values->reset();
    m_entryUnfocused = true;
    _savePersistentData();
    refresh();
    if (self)
        showInformation(QStringLiteral("pages.calc.informations.reset"));
}

QCoro::Task<bool> mainwindows::_save(dataCompoundInterestValues values)
{
    // The saved calculations could not be read: nothing is written into their table.
    if (m_list && m_list->state().refuseSave())
        return refused();
    return saveTask(QPointer<mainwindows>(this), m_currentId, values, m_options.showItemEdit);
}

QCoro::Task<bool> mainwindows::saveTask(QPointer<mainwindows> self, int64_t id, dataCompoundInterestValues values,
                                        EditForm edit)
{
    int64_t savedId = -1;
    std::exception_ptr error;
    try {
        if (id != -1) {
            auto update = varnhold::PendingSaves::track(updateAmounts(id, values));
            savedId = co_await std::move(update);
            if (savedId == -1) {
                // Deleted meanwhile: the values are saved as a new calculation instead.
                id = -1;
                if (self)
                    self->m_currentId = -1;
            }
        }
        if (id == -1) {
            if (!self)
                co_return false;
            auto form = edit(self.data(), -1, values);
            const ModalFormReturn result = co_await std::move(form);
            if (!result.ok())
                co_return false;
            savedId = result.id;
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        logFailure(QStringLiteral("Saving the calculation"), describe(error));
        // As the edit form does: the button keeps offering the save (false).
        if (self)
            showSaveError(self.data(), error);
        co_return false;
    }
    if (self)
        self->savedAs(savedId);
    co_return true;
}

QCoro::Task<bool> mainwindows::refused() { co_return false; }

void mainwindows::savedAs(int64_t id)
{
    QPointer<mainwindows> self(this);
    m_currentId = id;
    m_reload = true;
    refresh();
    if (self)
        showInformation(QStringLiteral("pages.calc.informations.save"));
}

void mainwindows::showInformation(const QString& key)
{
    varnhold::SnackBarHost::of(this)->showSnackBar(std::make_unique<varnhold::VqSnackBar>(
        varnhold::VqSnackBarStyles::information, varnhold::VqSnackBarProps{.text = varnhold::lingua().text(key)}));
}

} // namespace brimvale
