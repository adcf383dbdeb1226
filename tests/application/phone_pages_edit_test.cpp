// The phone edit page: new and stored calculations, the title check, what it refuses to
// save (twice at once, before its calculation is in), and a calculation deleted meanwhile.
#include "application/phone/editpage.h"
#include "components/kittoolbutton.h"
#include "components/vqinputdate.h"
#include "components/vqinputnumericcombobox.h"
#include "components/vqinputnumber.h"
#include "components/vqinputtext.h"
#include "tests/application/phone_pages_fixture.h"
#include "tests/support/printers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <cmath>

namespace apptest {
namespace {
using storagetest::intOf;
using storagetest::textOf;

// Extends the phone page fixture: it pushes an edit page, records the value the page closes with,
// and reads back the stored ITEMS row.
class EditPageTest : public PhonePagesTest {
protected:
    void SetUp() override
    {
        PhonePagesTest::SetUp();
        // A plain widget serves as home, so the edit page is pushed over it, and a back returns to
        // that widget.
        home(new QWidget);
    }

    editpage* open(int64_t id, dataCompoundInterestValues values, bool waitLoaded = true)
    {
        // The given values are copied into a new shared object for the page. The result slot is
        // replaced on every call, so closedWith reads only this page's outcome.
        auto* page = new editpage(id, std::make_shared<dataCompoundInterestValues>(values));
        result = std::make_shared<std::optional<QVariant>>();
        // The detached task writes the pushed page's result into the slot once the page closes.
        startDetached(awaitResult(Pages::pushAsync(nav, page), result));
        // Passing false lets a test see the page before its stored calculation has been read.
        if (waitLoaded)
            waitFor([page] { return page->loaded(); });
        return page;
    }
    // The output slot is held by a shared_ptr, so it stays alive for as long as the detached
    // coroutine does.
    static QCoro::Task<> awaitResult(QCoro::Task<QVariant> task, std::shared_ptr<std::optional<QVariant>> out)
    {
        *out = co_await std::move(task);
    }
    // The value the page closed with; nothing after a back.
    std::optional<qint64> closedWith()
    {
        // Returns nothing both when the wait times out and when the page closed with an invalid
        // QVariant, which is what a back gives.
        if (!waitFor([this] { return result->has_value(); }) || !result->value().isValid())
            return std::nullopt;
        return result->value().toLongLong();
    }
    static VqInputText* titleField(editpage* page) { return page->findChild<VqInputText*>(QStringLiteral("title")); }
    void typeTitle(editpage* page, const QString& title)
    {
        clickOn(titleField(page)->lineEdit());
        QTest::keyClicks(titleField(page)->lineEdit(), title);
    }
    struct Row {
        QString title, comment;
        double initial, regular, duration, rate;
        int64_t deleted;
    };
    Row storedRow(int64_t id)
    {
        // When no row has the id, an empty Row is returned. Otherwise the four amounts are read by
        // dereferencing ifDouble, which assumes those columns hold reals.
        const auto rows = inspect().rows(QStringLiteral("SELECT * FROM ITEMS WHERE Id = ") + QString::number(id));
        if (rows.empty())
            return {};
        const auto& r = rows.front();
        return {textOf(r.value("Title")),        textOf(r.value("Comment")),      *r.value("InitialDeposit").ifDouble(),
                *r.value("RegularDeposit").ifDouble(), *r.value("Duration").ifDouble(), *r.value("InterestRate").ifDouble(),
                intOf(r.value("Deleted"))};
    }

    std::shared_ptr<std::optional<QVariant>> result;
};

const dataCompoundInterestValues kGiven(2500, 150, 15, 4.5);

TEST_F(EditPageTest, ANewCalculationTakesTheGivenValuesAndIsInsertedUnderItsTitle)
{
    editpage* page = open(-1, kGiven);
    const itemModel& item = page->item();
    EXPECT_EQ((std::array{item.InitialDeposit, item.RegularDeposit, item.Duration, item.InterestRate}),
              (std::array{2500.0, 150.0, 15.0, 4.5}));
    EXPECT_EQ(page->findChild<VqInputCurrency*>(QStringLiteral("initialdeposit"))->props().value, 2500.0);
    ASSERT_TRUE(item.ActionDate);
    // A new calculation's action date is today.
    EXPECT_EQ(QDate(item.ActionDate->year, item.ActionDate->month, item.ActionDate->day), QDate::currentDate());
    EXPECT_TRUE(item.Title.isEmpty());
    EXPECT_TRUE(item.Comment.isEmpty());
    // The page's focus list reports every field as unfocused before the first interaction.
    for (const FocusData& f : page->focus().items())
        EXPECT_FALSE(f.value) << "no field is focused at first: " << f.name.toStdString();
    EXPECT_FALSE(part<KitToolButton>(page, "save")->toolTip().startsWith(QStringLiteral("**")));

    typeTitle(page, QStringLiteral("Etudes"));
    clickOn(part<KitToolButton>(page, "save"));
    const std::optional<qint64> id = closedWith();
    ASSERT_TRUE(id);
    EXPECT_NE(*id, -1);
    const Row row = storedRow(*id);
    EXPECT_EQ(row.title, QStringLiteral("Etudes"));
    EXPECT_EQ((std::array{row.initial, row.regular, row.duration, row.rate}), (std::array{2500.0, 150.0, 15.0, 4.5}));
    EXPECT_EQ(inspect().count("ITEMS"), 1);
}

TEST_F(EditPageTest, AStoredCalculationKeepsItsTextsTakesTheGivenValuesAndIsUpdated)
{
    // The row is inserted directly, with texts and a date that the edit page must keep, and its
    // ModDate is read before the page saves.
    itemModel stored = itemModel::New();
    stored.Title = QStringLiteral("Maison");
    stored.Comment = QStringLiteral("à revoir");
    stored.ActionDate = day(5);
    stored.InitialDeposit = 1;
    const int64_t id = runTask(itemDB::insertAsync(stored));
    const QString modBefore = textOf(inspect().one("SELECT ModDate FROM ITEMS"));

    editpage* page = open(id, kGiven);
    EXPECT_EQ(page->item().Title, QStringLiteral("Maison"));
    EXPECT_EQ(page->item().Comment, QStringLiteral("à revoir"));
    EXPECT_EQ(page->item().ActionDate, std::optional(day(5)));
    EXPECT_EQ(page->item().InitialDeposit, 2500.0);
    EXPECT_EQ(titleField(page)->text(), QStringLiteral("Maison"));

    testsupport::spin(5); // a later modification date
    clickOn(part<KitToolButton>(page, "save"));
    EXPECT_EQ(closedWith(), std::optional<qint64>(id));
    EXPECT_EQ(inspect().count("ITEMS"), 1);
    const Row row = storedRow(id);
    EXPECT_EQ(row.title, QStringLiteral("Maison"));
    EXPECT_EQ(row.initial, 2500.0);
    // The update rewrote the modification date.
    EXPECT_NE(textOf(inspect().one("SELECT ModDate FROM ITEMS")), modBefore);
}

// The phone's update takes the desktop's road: a row another program wrote keeps every column
// the page did not change, type and bytes, while the amounts it was given are stored.
TEST_F(EditPageTest, AStoredCalculationsOtherColumnsKeepTheirBytes)
{
    Inspector db = inspect();
    // A row written by another program is placed in ITEMS with id 1. The bytes query reports each
    // of its columns by type and bytes.
    insertForeignItem(db);
    const QString bytes = itemBytesQuery(db);
    const ColumnMap before = db.rows(bytes).front();

    editpage* page = open(1, kGiven);
    clickOn(part<KitToolButton>(page, "save"));
    EXPECT_EQ(closedWith(), std::optional<qint64>(1));

    const ColumnMap after = db.rows(bytes).front();
    ColumnMap expected = before;
    // Builds the expected form of a real as "real:" followed by the uppercase hex of its text. For
    // example, "4.5" becomes "real:342E35".
    auto real = [](const char* text) { return Value("real:" + QString::fromLatin1(QByteArray(text).toHex().toUpper())); };
    expected.set("InitialDeposit", real("2500.0"));
    expected.set("RegularDeposit", real("150.0"));
    expected.set("Duration", real("15.0"));
    expected.set("InterestRate", real("4.5"));
    // ModDate changes on every update, so the expected map takes its new value as found.
    expected.set("ModDate", after.value("ModDate"));
    EXPECT_EQ(after, expected);
}

// A long stored title shows its start while the field is not entered; Tab goes from field
// to field with no stop on the scrolling area that holds them.
TEST_F(EditPageTest, ALongTitleShowsItsStartAndTabStopsOnlyOnControls)
{
    itemModel stored = itemModel::New();
    // The title is "Début " followed by 194 x's, 200 characters in all.
    stored.Title = QStringLiteral("Début ") + QString(194, u'x');
    stored.ActionDate = day(5);
    const int64_t id = runTask(itemDB::insertAsync(stored));
    editpage* page = open(id, kGiven);
    QLineEdit* title = titleField(page)->lineEdit();
    ASSERT_EQ(title->text(), stored.Title);
    EXPECT_FALSE(title->hasFocus());
    // A cursor position of 0 means that the field scrolls to the title's start.
    EXPECT_EQ(title->cursorPosition(), 0) << "the field shows the title's end";

    QWidget* first = QApplication::focusWidget();
    ASSERT_TRUE(first);
    // Each of thirty Tab presses is checked, so a stop on the scroll area anywhere along the way
    // fails the test.
    for (int i = 0; i < 30; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        EXPECT_EQ(qobject_cast<QScrollArea*>(focus), nullptr) << "a Tab stop that shows nothing";
    }
}

TEST_F(EditPageTest, AnEmptyTitleIsRefusedUntilOneIsTyped)
{
    editpage* page = open(-1, kGiven);
    // Before the first save attempt, the title field shows no error even though it is empty.
    EXPECT_FALSE(titleField(page)->props().error) << "nothing is checked before the first save";
    clickOn(part<KitToolButton>(page, "save"));
    settle();
    EXPECT_EQ(top<editpage>(), page);
    EXPECT_TRUE(titleField(page)->props().error);
    EXPECT_EQ(titleField(page)->props().errorText, text("pages.edit.errors.title"));
    ASSERT_TRUE(snackBar(page));
    EXPECT_EQ(snackBar(page)->style(), VqSnackBarStyles::formvalidationerror);
    EXPECT_EQ(inspect().count("ITEMS"), 0);
    // The refused save clears the saving flag and enables the button again, so the user can retry.
    EXPECT_FALSE(page->saving());
    EXPECT_TRUE(part<KitToolButton>(page, "save")->isEnabled());

    typeTitle(page, QStringLiteral("x"));
    EXPECT_FALSE(titleField(page)->props().error) << "the error goes with the first letter";
}

TEST_F(EditPageTest, ZeroRateAndZeroDepositsAreAccepted)
{
    // Covers two cases: a zero rate, and zero initial and regular deposits.
    for (const dataCompoundInterestValues& values :
         {dataCompoundInterestValues(1000, 100, 10, 0), dataCompoundInterestValues(0, 0, 10, 5)}) {
        editpage* page = open(-1, values);
        typeTitle(page, QStringLiteral("zero"));
        clickOn(part<KitToolButton>(page, "save"));
        const std::optional<qint64> id = closedWith();
        ASSERT_TRUE(id) << values.toString().toStdString();
        EXPECT_EQ(storedRow(*id).rate, values.interestrate);
        EXPECT_EQ(storedRow(*id).initial, values.initialdeposit);
    }
}

TEST_F(EditPageTest, ABackWritesNothingAndGivesNoResult)
{
    editpage* page = open(-1, kGiven);
    typeTitle(page, QStringLiteral("abandon"));
    ASSERT_TRUE(nav->systemBack());
    // A back closes the page without a valid result, so closedWith gives nothing.
    EXPECT_EQ(closedWith(), std::nullopt);
    EXPECT_EQ(inspect().count("ITEMS"), 0);
}

// A back with the duration list open closes the list and nothing else: the page and what
// was typed on it stay; the next back closes the page. The list lies inside the window.
TEST_F(EditPageTest, ABackWithTheDurationListOpenClosesOnlyTheList)
{
    // Both Escape and Alt+Left act as a back. Each one runs the whole sequence on a fresh page.
    const std::pair<const char*, QKeyCombination> backs[] = {{"escape", QKeyCombination(Qt::Key_Escape)},
                                                             {"alt+left", QKeyCombination(Qt::AltModifier, Qt::Key_Left)}};
    for (const auto& [name, back] : backs) {
        SCOPED_TRACE(name);
        editpage* page = open(-1, kGiven);
        typeTitle(page, QStringLiteral("garde"));
        NumericDropdown* dropdown = page->findChild<VqInputNumericComboBox*>(QStringLiteral("duration"))->dropdown();
        clickOn(dropdown);
        QWidget* list = dropdown->view()->window();
        ASSERT_TRUE(waitFor([list] { return list->isVisible(); }));
        // The list's window geometry must lie fully within the phone window.
        const QRect inside(window->mapToGlobal(QPoint(0, 0)), window->size());
        EXPECT_TRUE(inside.contains(list->geometry())) << testing::PrintToString(list->geometry()) << " in " << testing::PrintToString(inside);

        QTest::keyClick(QApplication::focusWidget(), back.key(), back.keyboardModifiers());
        ASSERT_TRUE(waitFor([list] { return !list->isVisible(); }));
        settle();
        ASSERT_EQ(top<editpage>(), page);
        // No result means that the page has not closed.
        EXPECT_FALSE(result->has_value());
        EXPECT_EQ(titleField(page)->lineEdit()->text(), QStringLiteral("garde"));

        // The second back closes the page itself, again with no result.
        QTest::keyClick(QApplication::focusWidget(), back.key(), back.keyboardModifiers());
        EXPECT_EQ(closedWith(), std::nullopt);
        EXPECT_TRUE(waitFor([this, page] { return top<editpage>() != page; }));
    }
    EXPECT_EQ(inspect().count("ITEMS"), 0);
}

TEST_F(EditPageTest, ACalculationDeletedMeanwhileIsSavedAsANewOne)
{
    const int64_t id = addItem(QStringLiteral("parti"), day(1));
    runTask(itemDB::deleteAsync(id));
    // An id whose row is deleted makes the page start as a new calculation, with id -1.
    editpage* page = open(id, kGiven);
    EXPECT_EQ(page->id(), -1);
    typeTitle(page, QStringLiteral("revenu"));
    clickOn(part<KitToolButton>(page, "save"));
    const std::optional<qint64> newId = closedWith();
    ASSERT_TRUE(newId);
    EXPECT_NE(*newId, id);
    EXPECT_EQ(storedRow(*newId).title, QStringLiteral("revenu"));
    EXPECT_EQ(storedRow(*newId).deleted, 0);
    // Saving inserts a new row rather than reviving the old one, whose Deleted flag stays at 1.
    EXPECT_EQ(storedRow(id).deleted, 1) << "the deleted row stays deleted";
}

TEST_F(EditPageTest, TwoQuickSavesWriteOneRow)
{
    editpage* page = open(-1, kGiven);
    typeTitle(page, QStringLiteral("une fois"));
    // The first save is kept but not awaited. The saving flag is already set, and the button is
    // already disabled, when the call returns.
    auto first = page->_saveData();
    EXPECT_TRUE(page->saving());
    EXPECT_FALSE(part<KitToolButton>(page, "save")->isEnabled());
    // A second save while the first is running returns false at once and writes nothing.
    EXPECT_FALSE(runTask(page->_saveData())) << "refused while the first runs";
    EXPECT_TRUE(runTask(std::move(first)));
    EXPECT_FALSE(page->saving());
    // Only the first save's insert reached the table.
    EXPECT_EQ(inspect().count("ITEMS"), 1);
}

TEST_F(EditPageTest, NothingIsSavedBeforeTheStoredCalculationIsIn)
{
    const int64_t id = addItem(QStringLiteral("lu"), day(1), 9, 9, 9, 9);
    // The page is opened without waiting, so its read of the stored calculation is still pending.
    editpage* page = open(id, kGiven, false);
    ASSERT_FALSE(page->loaded());
    EXPECT_FALSE(part<KitToolButton>(page, "save")->isEnabled());
    const QString modBefore = textOf(inspect().one("SELECT ModDate FROM ITEMS"));
    // A save before the read completes returns false. The row's ModDate is unchanged and the page
    // stays open.
    EXPECT_FALSE(runTask(page->_saveData()));
    EXPECT_EQ(textOf(inspect().one("SELECT ModDate FROM ITEMS")), modBefore);
    EXPECT_EQ(top<editpage>(), page);

    ASSERT_TRUE(waitFor([page] { return page->loaded(); }));
    EXPECT_TRUE(part<KitToolButton>(page, "save")->isEnabled());
    clickOn(part<KitToolButton>(page, "save"));
    EXPECT_EQ(closedWith(), std::optional<qint64>(id));
    // The title comes from the stored row, while the amount is the given 2500 and not the stored
    // 9.
    EXPECT_EQ(storedRow(id).title, QStringLiteral("lu"));
    EXPECT_EQ(storedRow(id).initial, 2500.0);
}

TEST_F(EditPageTest, NegativeAndMinusZeroAmountsAreStoredAsTheirAbsoluteValues)
{
    editpage* page = open(-1, kGiven);
    struct Case {
        const char* field;
        double typed;
        // A pointer to the itemModel member the typed value should land in, so that one loop
        // checks both deposits.
        double itemModel::*stored;
    };
    // -0.0 compares equal to 0.0, so only the signbit check below can tell whether a minus zero
    // was stored.
    for (const Case& c : {Case{"initialdeposit", -500, &itemModel::InitialDeposit},
                          Case{"regulardeposit", -0.0, &itemModel::RegularDeposit}}) {
        auto* input = page->findChild<VqInputCurrency*>(QLatin1String(c.field));
        ASSERT_TRUE(input) << c.field;
        // Calls the field's change handler directly with the value, as a typed entry would reach
        // it.
        input->props().onChanged(c.typed);
        EXPECT_EQ(page->item().*c.stored, std::fabs(c.typed)) << c.field;
        EXPECT_FALSE(std::signbit(page->item().*c.stored)) << c.field;
    }
    auto* rate = page->findChild<VqInputDouble*>(QStringLiteral("interestrate"));
    // The rate field gets the same treatment: -3.5 is stored as 3.5.
    rate->props().onChanged(-3.5);
    EXPECT_EQ(page->item().InterestRate, 3.5);
}

} // namespace
} // namespace apptest
