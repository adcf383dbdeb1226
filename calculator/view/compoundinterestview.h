#pragma once
// The calculator screen body the desktop main window and the phone calculator page embed:
// a collapsible inputs section whose header sums the four values up, under it a scrolling
// list of the three result cards, the busy overlay and, on the desktop, a small button
// that saves the calculation or starts a new one. The page owns the values record; the
// view writes every input into it and reports through its callbacks.
#include "calculator/compoundinterest.h"
#include "calculator/view/calculatortexts.h"
#include "components/calculatorfab.h"
#include "components/inputlists.h"
#include "components/ownedwidget.h"
#include "core/typedlists.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QScrollArea;
class QVBoxLayout;

namespace varnhold {

class BusyIndicator;
class DataTable;
class DistributionChart;
class EvolutionChart;
class VqExpandedSection;
class VqFlex;
class VqInputCurrency;
class VqInputDouble;
class VqInputNumericComboBox;
class VqText;

using ValuesCallback = std::function<void(dataCompoundInterestValues& values)>;
// Saves the calculation shown; true once it is stored. Until then the button keeps
// offering to save, and a cancelled or failed save leaves it so.
using SaveCallback = std::function<QCoro::Task<bool>(dataCompoundInterestValues values)>;

// The named parameters of CompoundInterest, in alphabetical order.
struct CompoundInterestProps {
    int id = -1;                    // the saved calculation shown, -1 for none
    std::function<void()> onNew{};  // the desktop button in "new" mode
    SaveCallback onSave{};          // the desktop button in "save" mode
};

class CompoundInterest : public QWidget {
    Q_OBJECT
public:
    using Props = CompoundInterestProps;
    using FlagCallback = std::function<void(bool)>;

    static constexpr double initialHeaderHeight = 48;
    static constexpr double fabBottom = 10;
    static constexpr double fabEnd = 16;
    static constexpr char32_t saveIconCode = 0xF0C7;  // a floppy disk
    static constexpr char32_t newIconCode = 0xF2F9;   // a turning arrow
    static constexpr double amountMaxValue = 9999999.0;
    static constexpr double regularMaxValue = 99999.0;
    static constexpr QRgb inputTextColor = 0xFFFFFFFF;
    static constexpr QRgb cursorColor = 0x50FFFFFF; // white at alpha 80

    // `values` is the page's record: the view reads and writes it in place.
    CompoundInterest(std::shared_ptr<dataCompoundInterestValues> values, bool expanded, ValuesCallback onValuesChanged,
                     FlagCallback onExpansionChanged, FlagCallback onEntryUnfocused, bool entryUnfocused,
                     Props props = {}, QWidget* parent = nullptr);
    ~CompoundInterest() override;

    // The page's rebuild (another record is taken from here on).
    void setProps(std::shared_ptr<dataCompoundInterestValues> values, bool expanded, ValuesCallback onValuesChanged,
                  FlagCallback onExpansionChanged, FlagCallback onEntryUnfocused, bool entryUnfocused,
                  Props props = {});

    // Asks for a rebuild. A request made while the view builds is part of that build up
    // to its layout, and makes one more rebuild after it from the layout on; any number
    // of requests between two builds make one.
    void refresh();

    const std::shared_ptr<dataCompoundInterestValues>& values() const { return m_values; }
    // What the view wrote back into its parameters.
    bool expanded() const { return m_expanded; }
    bool entryUnfocused() const { return m_entryUnfocused; }

    bool busy() const { return m_busy; }
    bool modified() const { return m_modified; }
    int currentId() const { return m_currentId; }
    double headerHeight() const { return m_headerHeight; }
    const FocusDataList& focus() const { return m_focus; }
    const CompoundInterestTexts& texts() const { return m_texts; }
    // The inputs section, which paints over the top of the rest.
    QWidget* section() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Reads the error flags in the tests.
    friend struct CompoundInterestTestAccess;

    void build();
    void _updateCalc();
    void busyState(bool flag);
    void _onValuesChanged();
    void _onExpansionChanged(bool flag);
    void _onSave();
    static QCoro::Task<void> settleSave(QPointer<CompoundInterest> self, int edits, QCoro::Task<bool> save);
    void _onNew();
    QString _getPeriodYearLabel() const;
    OwnedWidget _getExpandedSectionTitle();
    OwnedWidget _getExpandedSectionChild();
    void makeParts();
    void buildHeader();
    void buildInputs();
    void buildCards();
    void onAmountChanged(double dataCompoundInterestValues::*field, double value);
    void afterValueChange();
    void onFocusChanged(const QString& name, bool flag);
    void dropFocus();
    void takeHeaderHeight(double height);
    void layOutOverlays();

    // The parameters.
    std::shared_ptr<dataCompoundInterestValues> m_values;
    bool m_expanded;
    ValuesCallback m_onValuesChanged;
    FlagCallback m_onExpansionChanged;
    FlagCallback m_onEntryUnfocused;
    bool m_entryUnfocused;
    Props m_props;

    // The state.
    bool m_firstBuild = true;
    bool m_busy = true;
    BoolStrucList m_errors;
    FocusDataList m_focus;
    int m_currentId = -1;
    double m_headerHeight = initialHeaderHeight;
    bool m_modified = false;
    int m_edits = 0; // input changes so far: a save settles only the values it was given
    CompoundInterestTexts m_texts;
    dataCompoundInterestDatas m_datas; // decides only the busy overlay

    // Rebuild requests.
    enum class Phase { idle, preparing, layingOut };
    Phase m_phase = Phase::idle;
    bool m_rebuildPosted = false;

    // Parts, named for tests: list, listContent, cards, distributionChart, evolutionChart,
    // dataTable, section, headerRow, inputs, the inputs by their names, busy, fab.
    QScrollArea* m_list = nullptr;
    QWidget* m_listContent = nullptr;
    QVBoxLayout* m_listLayout = nullptr;
    VqFlex* m_cards = nullptr;
    DistributionChart* m_distribution = nullptr;
    EvolutionChart* m_evolution = nullptr;
    DataTable* m_table = nullptr;
    VqExpandedSection* m_section = nullptr;
    QWidget* m_shadowBelow = nullptr; // the section's shadow over the list
    QPointer<QWidget> m_header;
    std::array<QPointer<VqText>, 4> m_headerCells;
    std::array<std::optional<HeaderCell>, 4> m_shownHeader{};
    std::array<double, 4> m_headerValueSizes{};
    std::array<double, 4> m_headerLabelSizes{};
    QPointer<QWidget> m_inputs;
    QPointer<VqInputCurrency> m_initialInput;
    QPointer<VqInputCurrency> m_regularInput;
    QPointer<VqInputDouble> m_rateInput;
    QPointer<VqInputNumericComboBox> m_durationInput;
    // What each input was last given (the texts are looked up once, the callbacks never change).
    struct InputLook {
        bool error;
        bool hasFocus;
        double value;
        QRgb backColor;
        bool operator==(const InputLook&) const = default;
    };
    std::array<std::optional<InputLook>, 4> m_inputLooks{};
    BusyIndicator* m_busyIndicator = nullptr;
    CalculatorFab* m_fab = nullptr;
};

} // namespace varnhold
