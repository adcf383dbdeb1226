// The phone calculator page as a user meets it: its restore, list, save and reset flows.
#include "application/phone/calcpage.h"
#include "application/phone/editpage.h"
#include "application/phone/listpage.h"
#include "calculator/view/compoundinterestview.h"
#include "components/kittoolbutton.h"
#include "components/vqappbar.h"
#include "components/vqinputnumber.h"
#include "components/vqinputnumericcombobox.h"
#include "components/vqinputtext.h"
#include "tests/application/phone_pages_fixture.h"
#include "tests/support/printers.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QHelpEvent>
#include <QApplication>
#include <QLineEdit>
#include <cstdlib>

namespace apptest {
namespace {

class CalcPageTest : public PhonePagesTest {
protected:
    // Sets a new calculator page as the home page and waits until its restore has finished and no
    // read is pending. Tests that compare what the page shows rely on this wait; without it they
    // could read values from before the stored state is applied. The wait's outcome is not checked
    // here.
    calcpage* open()
    {
        auto* page = home(new calcpage());
        waitFor([page] { return page->restored() && page->pendingReads() == 0; });
        return page;
    }
    // Copies the values held by the page's child named "view". A page without that child, or with
    // no values, fails here rather than in the test.
    static dataCompoundInterestValues shown(const calcpage* page) { return *part<CompoundInterest>(page, "view")->values(); }
    static KitToolButton* action(calcpage* page, const char* name)
    {
        // Returns null when no button has that object name, and the tests use the result without
        // checking it.
        return page->findChild<KitToolButton*>(QString::fromLatin1(name));
    }
    // Types a title on the edit page on top and saves it.
    void saveOnEditPage(const QString& title)
    {
        // The ASSERTs in this void helper only leave the helper, so the calling test carries on
        // after a failure here.
        auto* edit = top<editpage>();
        ASSERT_TRUE(edit);
        ASSERT_TRUE(waitFor([edit] { return edit->loaded(); }));
        auto* field = edit->findChild<VqInputText*>(QStringLiteral("title"));
        clickOn(field->lineEdit());
        QTest::keyClicks(field->lineEdit(), title);
        clickOn(part<KitToolButton>(edit, "save"));
        // The save closes the edit page, and the helper returns once the calculator page is back
        // on top.
        waitFor([this] { return top<calcpage>() != nullptr; });
    }
};

// The arguments are initial deposit, regular deposit, duration and rate, in that order: 3000,
// 1500, 20 and 8.
const dataCompoundInterestValues kDefaults(3000, 1500, 20, 8);

TEST_F(CalcPageTest, FirstStartShowsTheDefaultsExpandedUnderThePageTitle)
{
    calcpage* page = open();
    EXPECT_EQ(shown(page), kDefaults);
    EXPECT_TRUE(page->expanded());
    EXPECT_TRUE(part<CompoundInterest>(page, "view")->expanded());
    EXPECT_EQ(page->id(), -1);
    EXPECT_EQ(part<VqAppBar>(page, "appbar")->text(), text("pages.calc.title"));
    // Opening the page on a fresh database has already stored its default state.
    EXPECT_EQ(storedCalcState(), CalcPageValues{});

    // The save button's text is one the table holds, for the eye and for a screen reader.
    const QString fab = text("pages.calc.tooltips.fab.save");
    EXPECT_FALSE(fab.startsWith(QStringLiteral("**"))) << fab.toStdString();
    EXPECT_EQ(part<CalculatorFab>(page, "fab")->toolTip(), fab);
    // The accessible interface must report a button whose name equals the tooltip.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(part<CalculatorFab>(page, "fab"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->role(), QAccessible::Button);
    EXPECT_EQ(a->text(QAccessible::Name), fab);
    // The reset and list actions' tooltips also pass the check against a leading "**".
    for (const char* name : {"reset", "list"})
        EXPECT_FALSE(action(page, name)->toolTip().startsWith(QStringLiteral("**"))) << name;
}

TEST_F(CalcPageTest, RestartShowsTheStoredAmountsAndTheStoredTitleOnceRead)
{
    // The item's amounts (1000, 100, 10, 5) differ from the page state stored below, so the test
    // can tell which source the page shows.
    const int64_t id = addItem(QStringLiteral("Maison"), day(1), 1000, 100, 10, 5);
    calcpagePersistentData stored;
    runTask(stored.load());
    stored.setId(id);
    stored.setExpanded(false);
    stored.setInitialdeposit(4321);
    stored.setRegulardeposit(111);
    stored.setDuration(12);
    stored.setInterestrate(3.5);
    runTask(stored.save());

    // The title comes from the item with the stored id, and the amounts come from the stored page
    // state.
    calcpage* page = open();
    // The page's own stored amounts, not those saved with the calculation.
    EXPECT_EQ(shown(page), dataCompoundInterestValues(4321, 111, 12, 3.5));
    EXPECT_FALSE(page->expanded());
    EXPECT_EQ(page->id(), id);
    EXPECT_EQ(part<VqAppBar>(page, "appbar")->text(), QStringLiteral("Maison"));
}

TEST_F(CalcPageTest, ResetDeclinedByCancelOrBarrierChangesNothing)
{
    const int64_t id = addItem(QStringLiteral("Maison"), day(1), 1000, 100, 10, 5);
    calcpage* page = open();
    // Loads the item into the page. Tests wait for the page's id to change instead of assuming the
    // load is immediate.
    page->_load(id);
    ASSERT_TRUE(waitFor([page, id] { return page->id() == id; }));
    // The same checks run after each answer. Because a declined reset leaves everything as it was,
    // the second pass starts from the same state as the first.
    for (Answer answer : {Answer::cancel, Answer::barrier}) {
        clickOn(action(page, "reset"));
        answerConfirmation(answer);
        settle();
        EXPECT_EQ(page->id(), id);
        EXPECT_EQ(page->title(), QStringLiteral("Maison"));
        EXPECT_EQ(shown(page), dataCompoundInterestValues(1000, 100, 10, 5));
        EXPECT_EQ(snackBar(page), nullptr);
    }
}

TEST_F(CalcPageTest, ResetConfirmedStartsANewCalculationAndStoresIt)
{
    const int64_t id = addItem(QStringLiteral("Maison"), day(1), 1000, 100, 10, 5);
    calcpage* page = open();
    // With the second argument true, the test waits for the stored page state to take the id, so
    // this form stores the state as well.
    page->_load(id, true);
    ASSERT_TRUE(waitFor([this, id] { return storedCalcState().id == id; }));

    clickOn(action(page, "reset"));
    answerConfirmation(Answer::confirm);
    // The page itself changes as soon as the reset is confirmed, with no wait. The stored state
    // only catches up later, which is why the wait below is needed.
    EXPECT_EQ(page->id(), -1);
    EXPECT_EQ(page->title(), QString());
    EXPECT_EQ(shown(page), kDefaults);
    EXPECT_EQ(part<VqAppBar>(page, "appbar")->text(), text("pages.calc.title"));
    ASSERT_TRUE(snackBar(page));
    EXPECT_EQ(snackBar(page)->style(), VqSnackBarStyles::deletion);
    EXPECT_EQ(snackBar(page)->look().message, text("pages.calc.informations.reset"));
    EXPECT_TRUE(waitFor([this] { return storedCalcState().id == -1; }));
}

// The dialog picks its buttons by the device kind: an agreeing answer of the other set
// (the desktop's "Oui") must count as well.
TEST_F(CalcPageTest, ResetAgreedWithTheDesktopButtonSetCountsToo)
{
    const int64_t id = addItem(QStringLiteral("Maison"), day(1));
    calcpage* page = open();
    page->_load(id);
    ASSERT_TRUE(waitFor([page, id] { return page->id() == id; }));
    // Switches the device kind so that the dialog shows the desktop's set of buttons, in which
    // Answer::yes is the agreeing one.
    Device::setOverride(Device::Kind::real);
    clickOn(action(page, "reset"));
    answerConfirmation(Answer::yes);
    EXPECT_EQ(page->id(), -1);
    EXPECT_EQ(shown(page), kDefaults);
}

TEST_F(CalcPageTest, BackFromTheListOnANewCalculationLoadsTheFirstSavedOne)
{
    // The first item is added with the later day and the second with the earlier one. The page is
    // expected to end up on the second item added, not the first.
    addItem(QStringLiteral("Tard"), day(9), 9000, 900, 9, 9);
    const int64_t first = addItem(QStringLiteral("Tôt"), day(2), 2000, 200, 2, 2);
    calcpage* page = open();
    clickOn(action(page, "list"));
    ASSERT_TRUE(top<listpage>());
    EXPECT_TRUE(page->entryUnfocusRequest() == false) << "the view handed the request back";
    // systemBack returns whether the back was handled. A false result means the list page is still
    // on top.
    ASSERT_TRUE(nav->systemBack());
    ASSERT_TRUE(waitFor([page, first] { return page->id() == first; }));
    EXPECT_EQ(part<VqAppBar>(page, "appbar")->text(), QStringLiteral("Tôt"));
    EXPECT_EQ(shown(page), dataCompoundInterestValues(2000, 200, 2, 2));
    EXPECT_TRUE(waitFor([this, first] { return storedCalcState().id == first; }));
}

TEST_F(CalcPageTest, ChoosingARowInTheListShowsItAndDeletingTheShownOneStartsANewCalculation)
{
    const int64_t a = addItem(QStringLiteral("A"), day(1), 1000, 100, 10, 5);
    const int64_t b = addItem(QStringLiteral("B"), day(2), 2000, 200, 2, 2);
    calcpage* page = open();

    clickOn(action(page, "list"));
    auto* list = top<listpage>();
    // The list counts its completed loads. Waiting for the first one makes sure the rows exist
    // before one is chosen.
    ASSERT_TRUE(waitFor([list] { return list->loadsDone() == 1; }));
    list->_calc(b);
    ASSERT_TRUE(waitFor([page, b] { return page->id() == b; }));
    EXPECT_EQ(shown(page), dataCompoundInterestValues(2000, 200, 2, 2));

    clickOn(action(page, "list"));
    list = top<listpage>();
    ASSERT_TRUE(waitFor([list] { return list->loadsDone() == 1; }));
    list->_listMenuSelection(list->rows().front(), QStringLiteral("delete")); // B, the newest
    answerConfirmation(Answer::confirm);
    // Deleting a row reloads the list, so its load count goes from 1 to 2.
    ASSERT_TRUE(waitFor([list] { return list->loadsDone() == 2; }));
    ASSERT_EQ(list->rows().size(), 1u);
    EXPECT_EQ(list->rows().front().Id, a);
    ASSERT_TRUE(nav->systemBack());
    // Deleting the calculation being shown leaves the page, after the back, on a new calculation
    // with id -1 and no pending read.
    ASSERT_TRUE(waitFor([page] { return page->id() == -1 && page->pendingReads() == 0; }));
    EXPECT_EQ(page->title(), QString());
    EXPECT_EQ(shown(page), kDefaults);
    EXPECT_EQ(part<VqAppBar>(page, "appbar")->text(), text("pages.calc.title"));
}

TEST_F(CalcPageTest, SavingANewCalculationThroughTheEditPage)
{
    calcpage* page = open();
    // The amount is changed through the page's values directly. The edit page opened by the button
    // receives these values, and 2500 is what reaches the ITEMS row.
    page->values()->initialdeposit = 2500;
    clickOn(part<CalculatorFab>(page, "fab"));
    saveOnEditPage(QStringLiteral("Retraite"));
    ASSERT_TRUE(waitFor([&] { return snackBar(page) != nullptr; }));
    EXPECT_EQ(snackBar(page)->style(), VqSnackBarStyles::information);
    EXPECT_EQ(snackBar(page)->look().message, text("pages.calc.informations.save"));
    // The page takes the new row's id only after the edit page has closed with it, hence the wait.
    ASSERT_TRUE(waitFor([page] { return page->id() != -1; }));
    EXPECT_EQ(part<VqAppBar>(page, "appbar")->text(), QStringLiteral("Retraite"));
    EXPECT_EQ(inspect().count("ITEMS"), 1);
    EXPECT_EQ(*inspect().one("SELECT InitialDeposit FROM ITEMS").ifDouble(), 2500.0);
    EXPECT_EQ(*inspect().one("SELECT Id FROM ITEMS").ifInt(), page->id());

    // A back from the edit page saves nothing and changes nothing.
    const int64_t id = page->id();
    clickOn(part<CalculatorFab>(page, "fab"));
    ASSERT_TRUE(top<editpage>());
    ASSERT_TRUE(nav->systemBack());
    settle();
    EXPECT_EQ(page->id(), id);
    EXPECT_EQ(inspect().count("ITEMS"), 1);
}

TEST_F(CalcPageTest, APageClosedWhileItsReadWaitsIsLeftAlone)
{
    const int64_t id = addItem(QStringLiteral("Maison"), day(1));
    calcpage* first = open();
    // A second calculator page is pushed over the first and runs its own restore.
    auto* second = new calcpage();
    Pages::push(first, second);
    ASSERT_TRUE(waitFor([second] { return second->restored(); }));
    // The QPointer turns null once the page is deleted, which lets the test prove that the page is
    // really gone before its read finishes.
    QPointer<calcpage> gone(second);
    second->_load(id, true);
    ASSERT_EQ(second->pendingReads(), 1);
    ASSERT_TRUE(nav->systemBack());
    // Runs the deferred deletion now, so the page is destroyed while its read is still pending.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(gone);
    // Lets the pending read finish. It must then touch neither the remaining page nor the stored
    // state.
    settle();
    EXPECT_EQ(first->id(), -1);
    EXPECT_EQ(storedCalcState().id, -1) << "the closed page saved nothing after its read";
}

TEST_F(CalcPageTest, APressOnAnInputFocusesItAndAPressElsewhereTakesTheFocusAway)
{
    calcpage* page = open();
    auto* input = part<CompoundInterest>(page, "view")->findChild<VqInputCurrency*>(QStringLiteral("initialdeposit"));
    ASSERT_TRUE(input);
    QLineEdit* editor = input->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    // The section opens as the stored state comes in: wait until the field has its place.
    ASSERT_TRUE(waitFor([&] {
        // The field counts as placed once it lies below the top of the view and part of it is
        // visible.
        const int y = editor->mapTo(window, QPoint()).y();
        return y > part<CompoundInterest>(page, "view")->mapTo(window, QPoint()).y() && !editor->visibleRegion().isEmpty();
    }));
    testsupport::spin(400);
    clickOn(editor);
    ASSERT_TRUE(waitFor([editor] { return editor->hasFocus(); }));

    clickOn(part<VqAppBar>(page, "appbar"));
    EXPECT_TRUE(waitFor([input] {
        // A press elsewhere either clears the focus or moves it outside the input; either outcome
        // passes.
        QWidget* f = QApplication::focusWidget();
        return !f || !input->isAncestorOf(f);
    }));
    EXPECT_FALSE(page->entryUnfocusRequest()) << "the view handed the request back";
}

// Every change starts a save while the restore's load may still run: on a fresh database
// they must not make a second set of rows.
TEST_F(CalcPageTest, SavesOverlappingTheRestoreStoreOneRowPerValue)
{
    // The page is set as home without open(), so its restore is still running when the saves
    // start.
    auto* page = home(new calcpage());
    ASSERT_FALSE(page->restored());
    page->values()->initialdeposit = 1234;
    for (int i = 0; i < 3; ++i)
        startDetached(page->_savePersistentData());
    ASSERT_TRUE(waitFor([page] { return page->restored(); }));
    // There are four float values (the two deposits, duration and rate), one integer value (id)
    // and one boolean value (expanded): six attributes in total.
    ASSERT_TRUE(waitFor([this] { return inspect().count("OBJECT_VAL_FLOAT") >= 4 && inspect().count("OBJECT_VAL_INTEGER") >= 1; }));
    // The exact counts are checked only after everything has settled, so that a late duplicate set
    // of rows would also be caught.
    settle();
    EXPECT_EQ(inspect().count("OBJECT_CLASS WHERE Name = 'calcpagedatas'"), 1);
    EXPECT_EQ(inspect().count("OBJECT_ATTRIBUTE"), 6);
    EXPECT_EQ(inspect().count("OBJECT_VAL_FLOAT"), 4);
    EXPECT_EQ(inspect().count("OBJECT_VAL_INTEGER"), 1);
    EXPECT_EQ(inspect().count("OBJECT_VAL_BOOLEAN"), 1);
}

// A calculator page stacked over another (the side menu's calculator button) shows the back
// arrow beside its menu icon; on it and on the only page, a back with the duration list open closes the list only.
TEST_F(CalcPageTest, ABackWithTheDurationListOpenClosesOnlyTheListOnTheStackedAndTheOnlyPage)
{
    calcpage* first = open();
    EXPECT_EQ(part<VqAppBar>(first, "appbar")->leading(), VqAppBar::Leading::menu);
    auto* stacked = new calcpage();
    Pages::push(nav, stacked);
    ASSERT_TRUE(waitFor([stacked] { return stacked->restored() && stacked->pendingReads() == 0; }));
    ASSERT_TRUE(waitFor([this, stacked] { return top<calcpage>() == stacked; }));
    EXPECT_EQ(part<VqAppBar>(stacked, "appbar")->leading(), VqAppBar::Leading::backAndMenu);

    // On the stacked pass, the second Escape closes the stacked page, which makes the first page
    // the top one for the next pass. On that pass the same Escape leaves it in place.
    for (calcpage* page : {stacked, first}) {
        SCOPED_TRACE(page == stacked ? "stacked" : "only");
        NumericDropdown* dropdown = part<CompoundInterest>(page, "view")->findChild<VqInputNumericComboBox*>(QStringLiteral("duration"))->dropdown();
        // Waits until the dropdown's centre is visible, because the section opens as the stored
        // state arrives.
        ASSERT_TRUE(waitFor([dropdown] { return dropdown->visibleRegion().contains(dropdown->rect().center()); }));
        clickOn(dropdown);
        // The dropdown's list is shown in its own window, whose visibility tracks whether the list
        // is open.
        QWidget* list = dropdown->view()->window();
        ASSERT_TRUE(waitFor([list] { return list->isVisible(); }));
        // The first Escape must close only the list and leave the page where it is.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        ASSERT_TRUE(waitFor([list] { return !list->isVisible(); }));
        settle();
        EXPECT_EQ(top<calcpage>(), page);
        // Then the back closes the stacked page; the only one stays.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        settle();
        EXPECT_EQ(top<calcpage>(), first);
        EXPECT_EQ(nav->routes().size(), 1);
    }
}

// Amounts of 100 to 999.99 and rates of 10 % or more fill the header's four equal columns of
// a 360 px phone: the values are made smaller, and no two cells' texts touch.
TEST_F(CalcPageTest, TheHeaderKeepsFourEqualColumnsWhoseTextsNeverTouch)
{
    const int64_t id = addItem(QStringLiteral("plein"), day(1), 999.99, 999.99, 20, 12.5);
    // The page is built directly for the item's id and waits until that id is in place, so the
    // header shows 999.99 and 12.5.
    auto* page = home(new calcpage(id));
    ASSERT_TRUE(waitFor([page, id] { return page->restored() && page->pendingReads() == 0 && page->id() == id; }));
    settle();
    QWidget* header = part<CompoundInterest>(page, "view")->findChild<QWidget*>(QStringLiteral("headerRow"));
    ASSERT_TRUE(header);
    // The header spans the 360 px width minus equal margins on both sides. For example, a left
    // offset of 16 gives 360 − 32 = 328.
    EXPECT_EQ(header->width(), 360 - 2 * int(header->mapTo(page, QPoint(0, 0)).x()));
    for (const char* name : {"initialdepositCell", "regulardepositCell", "interestrateCell", "durationCell"}) {
        auto* cell = header->findChild<QWidget*>(QLatin1String(name));
        ASSERT_TRUE(cell) << name;
        // Each cell is within 1 px of a quarter of the header. For a 328 px header that is 82 px.
        EXPECT_NEAR(cell->width(), header->width() / 4.0, 1.0) << name;
    }
    // The blue under the cells is the section's.
    const QImage shot = page->grab(QRect(header->mapTo(page, QPoint(0, 0)), header->size())).toImage();
    // The shot is written to disk only when the environment variable is set. The checks below do
    // not depend on it.
    if (const char* dir = std::getenv("BRIMVALE_SHOT_DIR"))
        shot.save(QString::fromLocal8Bit(dir) + QStringLiteral("/calc-header-999.png"));
    // Text is white on the blue section: no light pixel on either side of a column's edge.
    for (int k = 1; k < 4; ++k) {
        // For k = 1, 2 and 3, the integer division puts the column edges of a 328 px header at x =
        // 82, 164 and 246.
        const int edge = header->width() * k / 4;
        // The one-pixel band on each side of an edge is scanned over the full height. White text
        // has a high red component, while the section's blue stays below 120.
        for (int x = edge - 1; x <= edge + 1; ++x)
            for (int y = 0; y < shot.height(); ++y)
                ASSERT_LT(qRed(shot.pixel(x, y)), 120) << "text at x=" << x << ", y=" << y;
    }
}

// The floating button's tooltip lies inside the phone window, not against the screen's edge.
TEST_F(CalcPageTest, TheFloatingButtonsTooltipStaysInsideTheWindow)
{
    calcpage* page = open();
    QWidget* fab = part<CalculatorFab>(page, "fab");
    ASSERT_TRUE(fab);
    // A synthetic tooltip help event is sent at the button's centre, with both its local and
    // global positions.
    const QPoint at = fab->rect().center();
    QHelpEvent ask(QEvent::ToolTip, at, fab->mapToGlobal(at));
    QApplication::sendEvent(fab, &ask);
    QWidget* tip = nullptr;
    ASSERT_TRUE(waitFor([&tip] {
        // Qt's tooltip is found as the visible top-level widget whose object name is
        // "qtooltip_label".
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("qtooltip_label") && w->isVisible())
                tip = w;
        return tip != nullptr;
    }));
    // This is the phone window's rectangle in global coordinates, the same space as the tooltip's
    // geometry.
    const QRect inside(window->mapToGlobal(QPoint(0, 0)), window->size());
    EXPECT_TRUE(inside.contains(tip->geometry())) << testing::PrintToString(tip->geometry()) << " in "
                                                  << testing::PrintToString(inside);
    // Hiding the tooltip keeps it from staying on screen into the tests that follow.
    tip->hide();
}

// A hovered app-bar action keeps its white glyph readable: a light tint on the bar's blue,
// not the platform's white raised face.
TEST_F(CalcPageTest, AHoveredAppBarActionStaysOnTheBarsColour)
{
    calcpage* page = open();
    KitToolButton* list = action(page, "list");
    ASSERT_TRUE(list);
    // Moves the mouse to the centre of the list button, in window coordinates, so that the button
    // is hovered.
    QTest::mouseMove(window->windowHandle(), list->mapTo(window, list->rect().center()));
    ASSERT_TRUE(waitFor([list] { return list->underMouse(); }));
    settle();
    const QImage shot = page->grab(QRect(list->mapTo(page, QPoint(0, 0)), list->size())).toImage();
    if (const char* dir = std::getenv("BRIMVALE_SHOT_DIR"))
        shot.save(QString::fromLocal8Bit(dir) + QStringLiteral("/appbar-hover.png"));
    // Above the glyph, inside the round tint: still clearly blue.
    const QRgb above = shot.pixel(shot.width() / 2, 6);
    // A white raised face has red close to blue, so their difference would be near 0. The bar's
    // tint keeps the difference above 60.
    EXPECT_GT(qBlue(above) - qRed(above), 60) << std::hex << above;
}

} // namespace
} // namespace apptest
