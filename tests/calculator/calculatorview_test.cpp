// The calculator view: its first display, the way an edit reaches the page and the
// cards, the desktop button, the focus and the phone form.
#include "calculator/charts/chartanimation.h"
#include "calculator/charts/vqchartpie.h"
#include "calculator/view/chartcards.h"
#include "calculator/view/compoundinterestview.h"
#include "calculator/view/yeartable.h"
#include "components/kit.h"
#include "components/busyindicator.h"
#include "components/vqexpandedsection.h"
#include "components/vqflex.h"
#include "components/vqinputnumber.h"
#include "components/vqinputnumericcombobox.h"
#include "components/vqtext.h"
#include "core/device.h"
#include "tests/support/test_support.h"

#include <QAccessible>
#include <QLayout>
#include <QLineEdit>
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <chrono>
#include <limits>
#include <qcoro/qcorotimer.h>

using namespace varnhold;

namespace varnhold {
// Gives the tests below read access to the view's m_errors list.
struct CompoundInterestTestAccess {
    static const BoolStrucList& errors(const CompoundInterest& view) { return view.m_errors; }
};
} // namespace varnhold

namespace {

// The view's parts, by name.
DataTable* dataTable(const CompoundInterest& view) { return view.findChild<DataTable*>("dataTable"); }
DistributionChart* distributionChart(const CompoundInterest& view)
{
    return view.findChild<DistributionChart*>("distributionChart");
}
EvolutionChart* evolutionChart(const CompoundInterest& view) { return view.findChild<EvolutionChart*>("evolutionChart"); }
CalculatorFab* viewFab(const CompoundInterest& view) { return view.findChild<CalculatorFab*>("fab"); }

// A page as the owners are: it keeps the record, counts the callbacks, and hands back
// what the view reported at its next rebuild.
struct Page {
    // The page and the view share this record, so an edit in the view shows up here without a
    // copy.
    std::shared_ptr<dataCompoundInterestValues> values = std::make_shared<dataCompoundInterestValues>();
    bool expanded = true;
    // This flag is handed to the view at each build. The view's callback writes its report back
    // here, so the next rebuild passes the view's own last answer.
    bool entryUnfocused = false;
    int id = -1;
    int valuesChanged = 0;
    // Every expanded value the view reported, in order.
    std::vector<bool> expansions;
    std::vector<bool> unfocused;
    int saves = 0;
    int news = 0;
    dataCompoundInterestValues savedValues;
    // What the page's save answers, after that delay.
    bool saveOutcome = true;
    // How long the save's answer waits. Zero answers without sleeping.
    std::chrono::milliseconds saveDelay{0};
    int answered = 0; // saves whose answer the view has had
    // What the cards showed while the page was told of a change.
    std::vector<double> cardTotalsAtReport;
    // Built by make(). The values callback reads the cards only once this exists.
    std::unique_ptr<CompoundInterest> view;

    // onNew counts its calls. onSave counts, keeps a copy of the values and returns answer(), so
    // the view's save completes with saveOutcome after saveDelay.
    CompoundInterest::Props props()
    {
        return {.id = id,
                .onNew = [this] { ++news; },
                .onSave =
                    [this](dataCompoundInterestValues v) {
                        ++saves;
                        savedValues = v;
                        // The outcome and delay are read at the moment of each save, so a test may
                        // change them between clicks.
                        return answer(saveOutcome, saveDelay, &answered);
                    }};
    }
    // The view resumes as this task completes: once `answered` counts it, the view has the answer.
    static QCoro::Task<bool> answer(bool outcome, std::chrono::milliseconds delay, int* answered)
    {
        // Only a positive delay suspends. With zero, the answer is counted as soon as the task
        // runs.
        if (delay.count() > 0)
            co_await QCoro::sleepFor(delay);
        ++*answered;
        co_return outcome;
    }
    // Counts each report and records the table's total at that moment. This shows whether the
    // cards had recalculated before the page heard of the change.
    ValuesCallback onValues()
    {
        return [this](dataCompoundInterestValues&) {
            ++valuesChanged;
            // view is still null while make() constructs it, so a report from the constructor is
            // only counted.
            if (view)
                cardTotalsAtReport.push_back(dataTable(*view)->calculation().datas().total());
        };
    }
    void make()
    {
        // Builds the view from the page's current fields, with each callback writing back into the
        // page.
        view = std::make_unique<CompoundInterest>(
            values, expanded, onValues(), [this](bool e) { expansions.push_back(e); },
            [this](bool f) {
                unfocused.push_back(f);
                entryUnfocused = f;
            },
            entryUnfocused, props());
        view->resize(1024, 768);
    }
    // Hands the page's current state to the existing view through setProps, with freshly made
    // callbacks, as an owner's rebuild would.
    void rebuild()
    {
        view->setProps(values, expanded, onValues(), [this](bool e) { expansions.push_back(e); },
                       [this](bool f) {
                           unfocused.push_back(f);
                           entryUnfocused = f;
                       },
                       entryUnfocused, props());
    }
};

class CalculatorView : public ::testing::Test {
protected:
    // Chart animations take no time, so values are final at once. The device is the desktop unless
    // a test sets another kind.
    void SetUp() override
    {
        ChartAnimation::setDurationForTests(0);
        Device::setOverride(Device::Kind::real);
    }

    // Delivers the events already posted, which include the cards' deferred refreshes.
    static void settle() { QCoreApplication::processEvents(); }

    // Finds a header cell by its object name; null when there is none.
    static VqText* cell(CompoundInterest& view, const char* name)
    {
        return view.findChild<VqText*>(QLatin1String(name));
    }
};

TEST_F(CalculatorView, FirstDisplayWithTheDefaults)
{
    Page page;
    page.make();
    CompoundInterest& view = *page.view;
    settle();

    // The header shows the defaults in short form: 3000 as "3K", 1500 as "1.5K", the rate with two
    // decimals and the duration in whole years.
    const std::vector<std::pair<const char*, QString>> cells{
        {"initialdepositCell", "3K"}, {"regulardepositCell", "1.5K"}, {"interestrateCell", "8.00"}, {"durationCell", "20"}};
    for (const auto& [name, value] : cells) {
        ASSERT_NE(cell(view, name), nullptr) << name;
        EXPECT_EQ(cell(view, name)->text(), value) << name;
    }
    EXPECT_FALSE(view.busy());
    EXPECT_TRUE(view.findChild<BusyIndicator*>("busy")->isHidden());
    EXPECT_FALSE(view.modified());
    EXPECT_EQ(viewFab(view)->iconCode(), CompoundInterest::newIconCode);
    EXPECT_EQ(viewFab(view)->toolTip(), plainToolTip(fabNewTooltip()));
    // Building the view reports nothing to the page.
    EXPECT_EQ(page.valuesChanged, 0);

    // The cards, each from its own calculation of the same record.
    EXPECT_EQ(distributionChart(view)->lines()[2]->text(), "88.1K");
    // Twenty rows, one for each year of the default duration.
    EXPECT_EQ(dataTable(view)->table()->rows().size(), 20u);
    // Year 1 holds 3000 initial plus 1500 regular, giving 4500.00 in deposits. Interest is 8% of
    // that, 360.00, for an end value of 4860.00.
    EXPECT_EQ(dataTable(view)->table()->rows()[0], (TableRowTexts{"1", "4500.00", "360.00", "4860.00"}));
    EXPECT_EQ(evolutionChart(view)->chart().series.series[0].points.size(), 20u);

    // The focus and error lists hold the four names in order.
    ASSERT_EQ(view.focus().items().size(), 4u);
    EXPECT_EQ(view.focus().items()[0].name, "initialdeposit");
    EXPECT_EQ(view.focus().items()[3].name, "duration");
    EXPECT_EQ(CompoundInterestTestAccess::errors(view).items.size(), 4u);
}

TEST_F(CalculatorView, TypingAnAmountTellsThePageFirstThenRefreshesEachCardOnce)
{
    Page page;
    page.make();
    CompoundInterest& view = *page.view;
    view.show();
    settle();
    auto* field = view.findChild<VqInputCurrency*>(kInitialDepositName);
    ASSERT_NE(field, nullptr);
    // The click gives the editor focus, and the view's focus list follows it.
    QTest::mouseClick(field->editor(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(view.focus().get(kInitialDepositName));
    // Selecting all makes the next key replace the value instead of adding to it.
    field->editor()->selectAll();

    const auto calculations = [&] {
        return std::array<int, 3>{distributionChart(view)->calculation().calculations(),
                                  evolutionChart(view)->calculation().calculations(),
                                  dataTable(view)->calculation().calculations()};
    };
    const int reportsBefore = page.valuesChanged;
    const std::array<int, 3> before = calculations();
    QTest::keyClick(field->editor(), Qt::Key_4);
    // One key press is one report, with the new value already stored in the shared record.
    EXPECT_EQ(page.valuesChanged, reportsBefore + 1);
    EXPECT_EQ(page.values->initialdeposit, 4);
    ASSERT_FALSE(page.cardTotalsAtReport.empty());
    EXPECT_DOUBLE_EQ(page.cardTotalsAtReport.back(), 88117.25359449627); // the cards had not moved yet
    // Only once events are processed does each card recalculate, exactly once.
    settle();
    const std::array<int, 3> after = calculations();
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(after[i], before[i] + 1) << "card " << i;

    QTest::keyClicks(field->editor(), "000");
    settle();
    EXPECT_EQ(page.values->initialdeposit, 4000);
    // With 4000 initial, year 1 deposits become 4000 + 1500 = 5500.00.
    EXPECT_EQ(dataTable(view)->table()->rows()[0].deposits, "5500.00");
    EXPECT_EQ(cell(view, "initialdepositCell")->text(), "4K");
    // The edit leaves the record modified, so the button now offers to save.
    EXPECT_EQ(viewFab(view)->iconCode(), CompoundInterest::saveIconCode);

    // Idle afterwards: no rebuild keeps asking for another one.
    testsupport::EventCounter calls{QEvent::MetaCall};
    // MetaCall events are queued calls. Counting those sent to the view shows whether it keeps
    // scheduling work.
    calls.watch(&view);
    testsupport::spin(50);
    EXPECT_EQ(calls.count, 0);
}

TEST_F(CalculatorView, ButtonSavesNewsAndFollowsTheSelectedCalculation)
{
    Page page;
    page.make();
    CompoundInterest& view = *page.view;
    CalculatorFab* fab = viewFab(view);

    // Drives the field's change callback directly with a negative rate.
    view.findChild<VqInputDouble*>(kInterestRateName)->props().onChanged(-5);
    EXPECT_EQ(page.values->interestrate, 5); // stored as its absolute value
    settle();
    EXPECT_TRUE(view.modified());
    EXPECT_EQ(fab->toolTip(), plainToolTip(fabSaveTooltip()));

    // The page answers true at once, so modified clears and the button turns to "new".
    fab->click();
    settle();
    EXPECT_EQ(page.saves, 1);
    EXPECT_EQ(page.savedValues, *page.values);
    EXPECT_EQ(fab->iconCode(), CompoundInterest::newIconCode);

    fab->click(); // "new"
    settle();
    EXPECT_EQ(page.news, 1);
    // "New" drops the id to -1 and the button offers to save again.
    EXPECT_EQ(view.currentId(), -1);
    EXPECT_EQ(fab->iconCode(), CompoundInterest::saveIconCode);

    page.id = 7; // another saved calculation selected, even after edits
    page.rebuild();
    EXPECT_EQ(view.currentId(), 7);
    EXPECT_FALSE(view.modified());
    EXPECT_EQ(fab->iconCode(), CompoundInterest::newIconCode);

    view.findChild<VqInputCurrency*>(kRegularDepositName)->props().onChanged(2000);
    page.rebuild(); // the same id again changes nothing
    EXPECT_TRUE(view.modified());

    // The keyboard reaches the button: Return presses it, a reader hears its tooltip.
    fab->setFocus();
    // Return on the focused button saves, since the edit above left the record modified.
    QTest::keyClick(fab, Qt::Key_Return);
    settle();
    EXPECT_EQ(page.saves, 2);
    EXPECT_EQ(fab->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    // After this save the button offers "new" again, and its accessible name is that tooltip.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(fab)->text(QAccessible::Name), fabNewTooltip());
}

// The page answers whether the save happened: only a stored save clears "modified", and
// input typed while it ran still needs saving.
TEST_F(CalculatorView, ButtonKeepsOfferingToSaveUntilTheSaveIsStored)
{
    Page page;
    page.make();
    CompoundInterest& view = *page.view;
    CalculatorFab* fab = viewFab(view);
    auto* rate = view.findChild<VqInputDouble*>(kInterestRateName);
    rate->props().onChanged(3);
    settle();

    page.saveOutcome = false; // cancelled or failed
    fab->click();
    settle();
    EXPECT_EQ(page.saves, 1);
    EXPECT_TRUE(view.modified());
    // A refused save keeps the record modified and the button on save.
    EXPECT_EQ(fab->iconCode(), CompoundInterest::saveIconCode);

    page.saveOutcome = true;
    // The delay keeps the second save running while the rate changes to 4.
    page.saveDelay = std::chrono::milliseconds(30);
    fab->click();
    rate->props().onChanged(4); // while the save runs
    // Once answered reaches 2 the view has the second answer. It still counts as modified, because
    // the stored values held rate 3, not 4.
    ASSERT_TRUE(testsupport::waitUntil([&] { return page.answered == 2; }));
    EXPECT_EQ(page.saves, 2);
    EXPECT_TRUE(view.modified());
    EXPECT_EQ(page.savedValues.interestrate, 3);

    // The third save stores rate 4, and only then does modified clear.
    fab->click();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !view.modified(); }));
    EXPECT_EQ(page.savedValues.interestrate, 4);
    settle();
    EXPECT_EQ(fab->iconCode(), CompoundInterest::newIconCode);
}

TEST_F(CalculatorView, PageAskingToDropTheFocusIsAnsweredOnce)
{
    Page page;
    page.make();
    CompoundInterest& view = *page.view;
    // Focus is set through the field's own callback.
    view.findChild<VqInputCurrency*>(kRegularDepositName)->props().onFocusedChange(true);
    settle();
    ASSERT_TRUE(view.focus().get(kRegularDepositName));

    // The page asks the view to drop the focus at its next rebuild.
    page.entryUnfocused = true;
    page.rebuild();
    settle();
    // The view answers with a single false and clears every focus entry and its own flag.
    EXPECT_EQ(page.unfocused, std::vector<bool>{false});
    EXPECT_FALSE(view.entryUnfocused());
    for (const FocusData& f : view.focus().items())
        EXPECT_FALSE(f.value) << f.name.toStdString();
    // The callback wrote false back into the page, so a second rebuild asks for nothing and the
    // view sends no further report.
    page.rebuild();
    EXPECT_EQ(page.unfocused.size(), 1u);
}

TEST_F(CalculatorView, TapOnTheListDropsTheFocus)
{
    Page page;
    page.make();
    CompoundInterest& view = *page.view;
    view.show();
    settle();
    view.findChild<VqInputDouble*>(kInterestRateName)->props().onFocusedChange(true);
    settle();
    ASSERT_TRUE(view.focus().get(kInterestRateName));
    auto* content = view.findChild<QWidget*>("listContent");
    // A click near the bottom-left of the list content lands away from every field.
    QTest::mouseClick(content, Qt::LeftButton, {}, QPoint(2, content->height() - 2));
    settle();
    EXPECT_FALSE(view.focus().get(kInterestRateName));
}

TEST_F(CalculatorView, DurationShowsItsWholeYearsAndTheSuffix)
{
    // Each case gives the stored duration, the header text, the combo value and the unit.
    // Fractions are cut to whole years, so 2.5 shows "2" and the combo takes 2. One year takes the
    // singular "an" and the others take "ans".
    const std::vector<std::tuple<double, QString, int, QString>> cases{
        {2.5, "2", 2, "ans"}, {1, "1", 1, "an"}, {30, "30", 30, "ans"}};
    for (const auto& [duration, shown, comboValue, suffix] : cases) {
        Page page;
        page.values->duration = duration;
        page.make();
        EXPECT_EQ(cell(*page.view, "durationCell")->text(), shown);
        EXPECT_EQ(page.view->findChild<VqInputNumericComboBox*>(kDurationName)->props().value, comboValue);
        EXPECT_EQ(headerCells(*page.values, page.view->texts())[3].unit, suffix);
    }

    Page page;
    page.make();
    // Picking 1 in the combo stores 1.0, and the table shrinks to a single row.
    page.view->findChild<VqInputNumericComboBox*>(kDurationName)->props().onChanged(1);
    settle();
    EXPECT_EQ(page.values->duration, 1.0);
    EXPECT_EQ(dataTable(*page.view)->table()->rows().size(), 1u);
}

TEST_F(CalculatorView, InvalidValuesKeepTheLastResultOrShowTheEmptyForms)
{
    Page page;
    // A duration of 0 is invalid, so the cards start in their empty forms.
    page.values->duration = 0;
    page.make();
    CompoundInterest& view = *page.view;
    settle();
    EXPECT_FALSE(view.busy()); // never locked behind its own overlay
    EXPECT_TRUE(dataTable(view)->table()->rows().empty());
    EXPECT_EQ(distributionChart(view)->lines()[2]->text(), "0.00");
    EXPECT_TRUE(distributionChart(view)->pie()->pieDatas().isEmpty());
    EXPECT_TRUE(evolutionChart(view)->chart().series.series[0].points.empty());

    // A valid duration brings the cards back: three years give three rows.
    view.findChild<VqInputNumericComboBox*>(kDurationName)->props().onChanged(3);
    settle();
    EXPECT_EQ(dataTable(view)->table()->rows().size(), 3u);

    page.values->duration = 0; // the page hands invalid values again
    page.values->initialdeposit = -10;
    page.rebuild();
    settle();
    // The table keeps its last valid result of three rows, while the deposit's error shows in the
    // error list and on the field.
    EXPECT_EQ(dataTable(view)->table()->rows().size(), 3u);
    EXPECT_TRUE(CompoundInterestTestAccess::errors(view).get(kInitialDepositName));
    EXPECT_TRUE(view.findChild<VqInputCurrency*>(kInitialDepositName)->props().error);
}

// A negative initial deposit from the page shows its error text under that field: the
// fields of the other column stay level with their neighbours.
TEST_F(CalculatorView, ErrorTextKeepsTheTwoColumnsLevel)
{
    Page page;
    page.values->initialdeposit = -500;
    page.make();
    page.view->show();
    auto* section = page.view->findChild<VqExpandedSection*>("section");
    // Positions are read only after the section has fully opened, since they move while it
    // animates.
    ASSERT_TRUE(testsupport::waitUntil([&] { return section->openFraction() >= 1.0; }));
    settle();
    auto* initial = page.view->findChild<VqInputCurrency*>(kInitialDepositName);
    ASSERT_TRUE(initial->decoration().errorText.has_value());
    const auto top = [&](const QString& name) { return page.view->findChild<QWidget*>(name)->y(); };
    // The error line makes the initial field taller, yet both columns keep the same tops.
    EXPECT_GT(initial->height(), page.view->findChild<QWidget*>(kRegularDepositName)->height()); // the error line
    EXPECT_EQ(top(kInitialDepositName), top(kRegularDepositName));
    EXPECT_EQ(top(kInterestRateName), top(kDurationName));
}

TEST_F(CalculatorView, RateZeroLeavesOneRingSection)
{
    Page page;
    page.values->interestrate = 0;
    page.make();
    // With a zero rate, the ring keeps a single section and the second line reads "0.00".
    EXPECT_EQ(distributionChart(*page.view)->pie()->sections().size(), 1u);
    EXPECT_EQ(distributionChart(*page.view)->lines()[1]->text(), "0.00");
}

TEST_F(CalculatorView, PhoneStacksTheCardsAndShowsNoButton)
{
    for (auto kind : {Device::Kind::real, Device::Kind::android}) {
        Device::setOverride(kind);
        Page page;
        page.make();
        auto* cards = page.view->findChild<VqFlex*>("cards");
        ASSERT_NE(cards, nullptr);
        const bool phone = kind == Device::Kind::android;
        // The desktop lays the cards out in a row that expands. The phone stacks them without
        // expanding and hides the button.
        EXPECT_EQ(cards->direction(), phone ? Qt::Vertical : Qt::Horizontal);
        EXPECT_EQ(cards->expanded(), !phone);
        EXPECT_EQ(viewFab(*page.view)->isHidden(), phone);
    }
}

TEST_F(CalculatorView, SectionReportsReachThePageAndTheListFollowsItsHeight)
{
    Page page;
    page.make();
    CompoundInterest& view = *page.view;
    view.show();
    settle();
    auto* section = view.findChild<VqExpandedSection*>("section");
    ASSERT_NE(section, nullptr);
    // The list content's top margin is the section's height plus 10, so the first card starts
    // below the header.
    EXPECT_EQ(view.headerHeight(), section->height());
    auto* content = view.findChild<QWidget*>("listContent");
    EXPECT_EQ(content->layout()->contentsMargins().top(), section->height() + 10);

    // A tap on the header closes the section: the page hears of it.
    auto* tapLayer = section->findChild<QWidget*>("tapLayer");
    ASSERT_NE(tapLayer, nullptr);
    QTest::mouseClick(tapLayer, Qt::LeftButton, {}, QPoint(5, 5));
    settle();
    EXPECT_EQ(page.expansions, std::vector<bool>{false});
    EXPECT_FALSE(view.expanded());
}

TEST_F(CalculatorView, ListShowsTheWholeYearlyTable)
{
    // The list scrolls: no card may be squeezed into the viewport, the table least of all.
    // On the phone every card takes the list's width.
    for (auto kind : {Device::Kind::real, Device::Kind::android}) {
        Device::setOverride(kind);
        Page page;
        page.values->duration = 30;
        page.make();
        page.view->show();
        const YearTable* table = dataTable(*page.view)->table();
        // The table fits when its height is at least what its geometry asks for at its current
        // width.
        const auto fits = [table] { return table->height() >= table->geometryFor(table->width()).height(); };
        EXPECT_TRUE(testsupport::waitUntil(fits)) << int(kind) << ": " << table->height();
        if (kind == Device::Kind::android) {
            EXPECT_EQ(distributionChart(*page.view)->width(), dataTable(*page.view)->width());
            EXPECT_EQ(evolutionChart(*page.view)->width(), dataTable(*page.view)->width());
        }
        // Shrinking to 5 years and growing to 25 checks that the table's height follows the
        // rebuild both ways.
        page.values->duration = 5;
        page.rebuild();
        page.values->duration = 25;
        page.rebuild();
        EXPECT_TRUE(testsupport::waitUntil(fits)) << int(kind) << ": " << table->height();
    }
}


// Tab walks the controls of the calculator; the scrolling list around the cards is not a
// stop of its own (it would show nothing), and Page Down from a card still scrolls it.
TEST_F(CalculatorView, TabNeverStopsOnTheScrollingList)
{
    Page page;
    page.make();
    CompoundInterest& view = *page.view;
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    auto* list = view.findChild<QScrollArea*>("list");
    ASSERT_NE(list, nullptr);
    std::vector<QWidget*> stops;
    // Tabbing starts from the button and goes twelve times, recording the focus widget after each
    // key.
    viewFab(view)->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        stops.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(std::count(stops.begin(), stops.end(), list), 0);
    EXPECT_NE(std::find(stops.begin(), stops.end(), distributionChart(view)->pie()), stops.end());
    // Page Down is tried only once the list has room to scroll.
    ASSERT_TRUE(testsupport::waitUntil([&] { return list->verticalScrollBar()->maximum() > 0; }));
    distributionChart(view)->pie()->setFocus(Qt::TabFocusReason);
    // Page Down sent to the focused pie chart scrolls the list around it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    EXPECT_GT(list->verticalScrollBar()->value(), 0);
}
} // namespace
