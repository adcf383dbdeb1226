// The edit form in its modal form over a page: what "Ok", "Annuler" and the close icon
// store and return, against a real database file.
#include "tests/application/window_fixture.h"

#include "application/itemeditwidget.h"
#include "application/showitemedit.h"
#include "components/inputframe.h"
#include "components/vqgesturedetector.h"
#include "components/vqinputnumber.h"
#include "components/vqinputtext.h"
#include "components/vqsnackbar.h"
#include "core/translations.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <functional>
#include <map>

namespace apptest {
namespace {

// The box outlives the test: a form still open at its end completes afterwards.
QCoro::Task<> runEdit(QWidget* context, int64_t id, std::optional<dataCompoundInterestValues> values,
                      std::shared_ptr<std::optional<ModalFormReturn>> out)
{
    *out = co_await ShowItemEdit(context, id, values);
}

class ShowItemEditTest : public WindowTest {
protected:
    // Opens the form and waits until it is on screen (or the task has ended).
    void open(int64_t id, std::optional<dataCompoundInterestValues> values = std::nullopt)
    {
        box = std::make_shared<std::optional<ModalFormReturn>>();
        runEdit(page, id, values, box);
        ASSERT_TRUE(waitFor([&] { return form() || outcome(); }));
        testsupport::spin(20);
    }
    const itemModel& edited() { return form()->findChild<ItemEditWidget*>()->row(); }
    void typeTitle(const QString& text)
    {
        QLineEdit* line = form()->findChild<VqInputText*>(QStringLiteral("title"))->lineEdit();
        line->setFocus();
        line->selectAll();
        QTest::keyClicks(line, text);
    }
    std::optional<QString> titleError()
    {
        return form()->findChild<VqInputField*>(QStringLiteral("title"))->decoration().errorText;
    }
    bool closed() { return waitFor([&] { return outcome().has_value(); }); }

    std::optional<ModalFormReturn>& outcome() { return *box; }
    std::shared_ptr<std::optional<ModalFormReturn>> box;
};

TEST_F(ShowItemEditTest, NewCalculationStartsFromTheValuesGivenElseTheDefaults)
{
    open(-1);
    EXPECT_EQ(std::tuple(edited().InitialDeposit, edited().RegularDeposit, edited().Duration, edited().InterestRate),
              std::tuple(1000, 0, 10, 10));
    clickOn(cell(form(), dialogResults::cancel));
    ASSERT_TRUE(closed());

    open(-1, dataCompoundInterestValues(3000, 1500, 20, 8));
    EXPECT_EQ(std::tuple(edited().InitialDeposit, edited().RegularDeposit, edited().Duration, edited().InterestRate),
              std::tuple(3000, 1500, 20, 8));
    EXPECT_EQ(form()->findChild<VqInputCurrency*>(QStringLiteral("initialdeposit"))->value(), 3000);
}

// A refused "Ok" marks the title and stores nothing; typing clears the mark at once; the
// close icon then returns close / -1 without a row.
TEST_F(ShowItemEditTest, RefusedOkThenTheCloseIcon)
{
    open(-1);
    EXPECT_FALSE(titleError());
    clickOn(cell(form(), dialogResults::ok));
    testsupport::spin(50);
    ASSERT_TRUE(form());
    EXPECT_EQ(titleError(), "** pages.edit.errors.title not found");
    typeTitle(QStringLiteral("R"));
    EXPECT_FALSE(titleError());
    typeTitle(QString());
    QTest::keyClick(form()->findChild<VqInputText*>(QStringLiteral("title"))->lineEdit(), Qt::Key_Backspace);
    EXPECT_TRUE(titleError());

    clickOn(form()->findChild<VqGestureDetector*>(QStringLiteral("closeIcon")));
    ASSERT_TRUE(closed());
    EXPECT_EQ(outcome()->result, ModalFormActionResults::close);
    EXPECT_EQ(outcome()->id, -1);
    EXPECT_EQ(inspect().count("ITEMS"), 0);
}

TEST_F(ShowItemEditTest, CancelDropsTheEdits)
{
    const int64_t id = add(QStringLiteral("Retraite"), 1);
    open(id);
    typeTitle(QStringLiteral("Autre"));
    clickOn(cell(form(), dialogResults::cancel));
    ASSERT_TRUE(closed());
    EXPECT_EQ(outcome()->result, ModalFormActionResults::cancel);
    EXPECT_EQ(outcome()->id, -1);
    EXPECT_EQ(inspect().one("SELECT Title FROM ITEMS"), Value(u"Retraite"));
}

// Two quick "Ok" and an "Annuler" while the save runs: one row, one close, outcome ok.
TEST_F(ShowItemEditTest, DoubleOkInsertsOnceAndClosesOnce)
{
    open(-1);
    typeTitle(QStringLiteral("Maison"));
    DialogCellButton* ok = cell(form(), dialogResults::ok);
    DialogCellButton* cancel = cell(form(), dialogResults::cancel);
    ok->click();
    ok->click();
    cancel->click();
    ASSERT_TRUE(closed());
    testsupport::spin(100);
    EXPECT_EQ(outcome()->result, ModalFormActionResults::ok);
    EXPECT_EQ(inspect().count("ITEMS"), 1);
    EXPECT_EQ(outcome()->id, storagetest::intOf(inspect().one("SELECT Id FROM ITEMS")));
    EXPECT_EQ(inspect().one("SELECT Title FROM ITEMS"), Value(u"Maison"));
    EXPECT_EQ(nav->routes().size(), 1);
}

TEST_F(ShowItemEditTest, OkOnAStoredRowUpdatesItAndReturnsItsId)
{
    add(QStringLiteral("Autre"), 1);
    const int64_t id = add(QStringLiteral("Retraite"), 2);
    open(id);
    EXPECT_EQ(edited().Title, "Retraite");
    typeTitle(QStringLiteral("Retraite anticipee"));
    clickOn(cell(form(), dialogResults::ok));
    ASSERT_TRUE(closed());
    EXPECT_TRUE(outcome()->ok());
    EXPECT_EQ(outcome()->id, id);
    EXPECT_EQ(inspect().count("ITEMS"), 2);
    EXPECT_EQ(inspect().one(QStringLiteral("SELECT Title FROM ITEMS WHERE Id = %1").arg(id)), Value(u"Retraite anticipee"));
}

// A save the storage refuses: the form stays with what was typed, says so and logs it;
// once the storage works again the same "Ok" saves.
TEST_F(ShowItemEditTest, FailedSaveKeepsTheFormAndItsValues)
{
    inspect().exec("CREATE TRIGGER refuse BEFORE INSERT ON ITEMS BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    open(-1);
    typeTitle(QStringLiteral("Maison"));
    clickOn(cell(form(), dialogResults::ok));
    ASSERT_TRUE(waitFor([&] { return !debugLines("Saving the calculation").isEmpty(); }));
    testsupport::spin(50);
    ASSERT_TRUE(form());
    EXPECT_FALSE(outcome());
    EXPECT_EQ(edited().Title, "Maison");
    EXPECT_FALSE(form()->isBusy());
    VqSnackBar* bar = SnackBarHost::of(page)->current();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->style(), VqSnackBarStyles::error1);

    inspect().exec("DROP TRIGGER refuse");
    clickOn(cell(form(), dialogResults::ok));
    ASSERT_TRUE(closed());
    EXPECT_TRUE(outcome()->ok());
    EXPECT_EQ(inspect().count("ITEMS"), 1);
}

// A save refused for a cause the user can act on says which, in the interface's language:
// another program holding the database, a full disk. The form stays open.
struct RefusalCause {
    const char* name;
    std::function<void(Inspector&)> make;  // before "Ok"
    std::function<void(Inspector&)> clear; // after the refusal
    const char* key;
    const char* french;
};

void PrintTo(const RefusalCause& c, std::ostream* os) { *os << c.name; }

class SaveRefusedTest : public ShowItemEditTest, public ::testing::WithParamInterface<RefusalCause> {};

TEST_P(SaveRefusedTest, TheSnackBarNamesTheCause)
{
    std::unique_ptr<Inspector> other = std::make_unique<Inspector>(sqlite::dbPath);
    open(-1);
    typeTitle(QStringLiteral("Maison"));
    GetParam().make(*other);
    CoutCapture quiet;
    testing::internal::CaptureStderr();
    clickOn(cell(form(), dialogResults::ok));
    ASSERT_TRUE(waitFor([&] { return SnackBarHost::of(page)->current() != nullptr; }));
    const std::string err = testing::internal::GetCapturedStderr();
    GetParam().clear(*other);
    const QString cause = lingua().commontext(QString::fromLatin1(GetParam().key), QString::fromUtf8(GetParam().french));
    EXPECT_EQ(SnackBarHost::of(page)->current()->look().message,
              lingua().commontext("errors.save", "Le calcul n'a pas pu être enregistré") + ". " + cause);
    EXPECT_NE(err.find("Saving the calculation failed"), std::string::npos) << err;
    EXPECT_TRUE(form());
    EXPECT_EQ(inspect().count("ITEMS WHERE Title = 'Maison'"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, SaveRefusedTest,
    ::testing::Values(
        RefusalCause{"LockedByAnotherProgram", [](Inspector& other) { other.exec("BEGIN EXCLUSIVE"); },
                     [](Inspector& other) { other.exec("COMMIT"); }, "startup.reasons.locked",
                     "La base de données est verrouillée par un autre programme."},
        // The file may not grow: a row that fills ITEMS's only page leaves no room for the new one.
        RefusalCause{"DiskFull",
                     [](Inspector& other) {
                         other.exec("INSERT INTO ITEMS (IdKey, Deleted, Title, Comment) VALUES ('filler', 1, 'f', ?)",
                                    {Value(QString(4000, u'x'))});
                         runTask(sqlite::db->execute(QStringLiteral("PRAGMA max_page_count = 1")));
                     },
                     [](Inspector&) {}, "errors.full", "Le disque est plein."}),
    [](const auto& info) { return std::string(info.param.name); });

// The keys a user types as the form opens go into the title, for a new and for a stored
// calculation: no click first, the keys go where the keyboard focus is.
TEST_F(ShowItemEditTest, OpensWithTheKeyboardInTheTitle)
{
    const int64_t id = add(QStringLiteral("Retraite"), 1);
    for (const int64_t opened : {int64_t(-1), id}) {
        SCOPED_TRACE(opened);
        open(opened);
        QLineEdit* title = form()->findChild<VqInputText*>(QStringLiteral("title"))->lineEdit();
        ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == title; }));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Plan"));
        EXPECT_EQ(title->text(), QStringLiteral("Plan"));
        EXPECT_EQ(edited().Title, QStringLiteral("Plan"));
        clickOn(cell(form(), dialogResults::cancel));
        ASSERT_TRUE(closed());
    }
}

// In a window too low for the whole form its body scrolls: the scroll bar keeps clear of
// the fields' right borders, and the comment's frame is as high as its five lines.
TEST_F(ShowItemEditTest, AScrollingBodyKeepsItsBarClearOfTheFields)
{
    root->resize(1024, 480);
    open(-1);
    auto* scroll = form()->findChild<QScrollArea*>(QStringLiteral("bodyScroll"));
    ASSERT_TRUE(scroll);
    ASSERT_TRUE(waitFor([scroll] { return scroll->verticalScrollBar()->isVisible(); }));
    const auto rightEdges = [&] {
        std::map<std::string, int> edges;
        for (const char* name : {"title", "regulardeposit", "duration", "comment"}) {
            const InputFrame* frame = form()->findChild<VqInputField*>(QString::fromLatin1(name))->frame();
            edges[name] = frame->mapTo(scroll->viewport(), frame->boxRect().topRight().toPoint()).x();
        }
        return edges;
    };
    const auto clear = [&] {
        for (const auto& [name, x] : rightEdges())
            if (x > scroll->viewport()->width() - 8)
                return false;
        return true;
    };
    EXPECT_TRUE(waitFor(clear)) << "viewport " << scroll->viewport()->width() << ", title's edge "
                                << rightEdges()["title"];

    auto* comment = form()->findChild<VqInputText*>(QStringLiteral("comment"));
    const QRectF box = comment->frame()->boxRect();
    const QMarginsF padding = comment->frame()->props().decoration.contentPadding;
    EXPECT_NEAR(box.bottom() - padding.bottom(), comment->editor()->geometry().bottom() + 1, 1.0);
    clickOn(cell(form(), dialogResults::cancel));
    ASSERT_TRUE(closed());
}

// Escape is the keyboard's "Annuler" (the form's barrier ignores taps); Return in the
// title is its "Ok", refused like the button while the title is empty.
TEST_F(ShowItemEditTest, EscapeCancelsAndReturnInTheTitleSaves)
{
    open(-1);
    ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() != nullptr; }));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Oubli"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(closed());
    EXPECT_EQ(outcome()->result, ModalFormActionResults::cancel);
    EXPECT_EQ(inspect().count("ITEMS"), 0);

    open(-1);
    ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() != nullptr; }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    testsupport::spin(20);
    ASSERT_TRUE(form());
    EXPECT_TRUE(titleError().has_value());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Maison"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(closed());
    EXPECT_TRUE(outcome()->ok());
    EXPECT_EQ(inspect().count("ITEMS"), 1);
}

// Deleted meanwhile, or never stored: no form, close / -1, logged.
TEST_F(ShowItemEditTest, RowThatCannotBeLoadedOpensNoForm)
{
    const int64_t id = add(QStringLiteral("Retraite"), 1);
    runTask(itemDB::deleteAsync(id));
    open(id);
    ASSERT_TRUE(closed());
    EXPECT_FALSE(form());
    EXPECT_EQ(outcome()->result, ModalFormActionResults::close);
    EXPECT_EQ(outcome()->id, -1);
    EXPECT_EQ(debugLines(QStringLiteral("Opening the calculation %1").arg(id)).size(), 1);
}

} // namespace
} // namespace apptest
