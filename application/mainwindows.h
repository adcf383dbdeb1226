#pragma once
// The desktop main window: the saved calculations on the left, the calculator on the right.
// It owns the calculator's values record and the id of the calculation shown, saves and
// starts calculations, and keeps the calculator's page state.
#include "application/items.h"
#include "application/pagestate.h"
#include "calculator/compoundinterest.h"
#include "components/dialogresults.h"

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace varnhold {
class CompoundInterest;
class VqCardContainer;
} // namespace varnhold

namespace brimvale {

class ItemListWidget;

class mainwindows : public QWidget {
    Q_OBJECT
public:
    using EditForm = std::function<QCoro::Task<varnhold::ModalFormReturn>(
        QWidget* context, int64_t id, std::optional<varnhold::dataCompoundInterestValues> values)>;

    struct Options {
        EditForm showItemEdit; // none: ShowItemEdit
    };

    explicit mainwindows(QWidget* parent = nullptr);
    explicit mainwindows(Options options, QWidget* parent = nullptr);
    ~mainwindows() override;

    // A rebuild of both panes; one asked for during a rebuild runs right after it.
    void refresh();

    int64_t currentId() const { return m_currentId; }
    bool expanded() const { return m_expanded; }
    bool reload() const { return m_reload; }
    const std::shared_ptr<varnhold::dataCompoundInterestValues>& values() const { return m_values; }
    ItemListWidget* list() const { return m_list; }

    // Saves the calculation shown: through the edit form when it is new (or no longer
    // stored), else its four amounts. True once stored; storage errors are logged.
    QCoro::Task<bool> _save(varnhold::dataCompoundInterestValues values);
    // Copies the page into its record and stores it, not awaited.
    void _savePersistentData();
    void onNew();
    void onChangeData(const itemListEntry& row);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Reads the page state in the tests.
    friend struct MainWindowTestAccess;

    void build();
    void traceUsable();
    void applyLoadedState(bool expanded);
    void savedAs(int64_t id);
    static QCoro::Task<bool> refused();
    void showInformation(const QString& key);
    static QCoro::Task<void> loadState(QPointer<mainwindows> self, QCoro::Task<bool> load);
    static QCoro::Task<bool> saveTask(QPointer<mainwindows> self, int64_t id, varnhold::dataCompoundInterestValues values,
                                      EditForm edit);

    Options m_options;
    bool m_firstBuild = true;
    calcpagePersistentData m_persistentDatas;
    std::shared_ptr<varnhold::dataCompoundInterestValues> m_values;
    bool m_expanded = false;
    bool m_expansionToggled = false; // by the user, before the stored state arrived
    bool m_entryUnfocused = false;
    int64_t m_currentId = -1;
    bool m_reload = true;

    bool m_valuesTyped = false;      // the user changed a value
    bool m_firstRowSeen = false;     // the list's first report came
    bool m_listLoaded = false;       // the start-up trace: the first load ended
    bool m_calculatorDrawn = false;  // and the calculator was painted
    bool m_listLoadedFirst = false;  // the rows were ready before the calculator's first paint
    bool m_usableTraced = false;
    QPointer<QWidget> m_frameWatched; // the window whose next frame shows the loaded rows
    bool m_building = false;
    bool m_buildAgain = false;
    // Parts, named for tests: listCard with list, calculatorCard with calc.
    varnhold::VqCardContainer* m_listCard = nullptr;
    varnhold::VqCardContainer* m_calculatorCard = nullptr;
    ItemListWidget* m_list = nullptr;
    varnhold::CompoundInterest* m_calculator = nullptr;
    QPointer<QWidget> m_calculatorFace; // watched for the start-up trace
};

} // namespace brimvale
