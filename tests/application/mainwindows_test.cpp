// The desktop main window over a real database: saving new and stored calculations, the
// fallback when the shown one was deleted, "new", the page state and its first load.
#include "tests/application/app_fixture.h"
#include "tests/application/mainwindows_access.h"
#include "tests/support/test_support.h"

#include "application/itemlistwidget.h"
#include "application/mainwindows.h"
#include "calculator/view/chartcards.h"
#include "calculator/view/compoundinterestview.h"
#include "components/animationcontroller.h"
#include "components/theme.h"
#include "components/vqcardcontainer.h"
#include "components/vqexpandedsection.h"
#include "components/vqinputnumber.h"
#include "components/vqsnackbar.h"
#include "core/assetloader.h"
#include "core/translations.h"

#include <QScreen>
#include <algorithm>
#include <QTest>

namespace apptest {
namespace {

using varnhold::ModalFormActionResults;
using varnhold::ModalFormReturn;

// The edit form as the page sees it: it records what it was opened with and answers.
struct FakeForm {
    int opens = 0;
    int64_t openedId = 0;
    std::optional<dataCompoundInterestValues> shown;
    ModalFormReturn answer{.result = ModalFormActionResults::cancel};
    // Stores a row as the real form's "Ok" does, with these amounts.
    bool storeOnOk = true;

    // Returns a callable that captures this object, so the form must outlive the page that holds
    // the callable; the fixture declares form before page, so page is destroyed first.
    mainwindows::EditForm fn()
    {
        // The parent widget is ignored, because the fake shows nothing. It only records the id and
        // values and answers with the preset result.
        return [this](QWidget*, int64_t id, std::optional<dataCompoundInterestValues> values) {
            ++opens;
            openedId = id;
            shown = values;
            ModalFormReturn r = answer;
            // Only an ok answer with values inserts a row, and only while storeOnOk is set. Cancel
            // and close return the preset answer as it is, so the page gets no new id.
            if (r.ok() && storeOnOk && values) {
                itemModel m = itemHelper::New();
                m.Title = QStringLiteral("Plan");
                m.InitialDeposit = values->initialdeposit;
                m.RegularDeposit = values->regulardeposit;
                m.Duration = values->duration;
                m.InterestRate = values->interestrate;
                // The new row's id goes back in the result, which is how the page learns what to
                // select. runTask waits until the insert finishes, so the row exists before the
                // page reads the answer.
                r.id = runTask(itemDB::insertAsync(m));
            }
            // The answer is wrapped in an already finished coroutine, so the page's co_await gets
            // it at once.
            return ready(r);
        };
    }
    static QCoro::Task<ModalFormReturn> ready(ModalFormReturn r) { co_return r; }
};

class MainWindowTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The tables must exist before any test adds rows or builds the page.
        makeSchema();
        AssetLoader::setRoot(QStringLiteral(BRIMVALE_TEST_ASSETS));
        // The page's texts come from these translations; the tests compare snackbar messages with
        // lingua().text, so both sides read the same texts.
        runTask(lingua().init({QStringLiteral("fr"), QStringLiteral("en")}));
        SnackBarHost::setDurationScale(100); // bars stay while the test looks
    }
    void TearDown() override
    {
        // The page goes before the duration scale is restored and before the base fixture tears
        // down, so no page work outlives them.
        page.reset();
        SnackBarHost::setDurationScale(1);
        AppTest::TearDown();
    }

    // Inserts a stored calculation directly, setting only title, comment, initial deposit and
    // rate; the other amounts keep what itemHelper::New gives.
    int64_t addRow(const QString& title, double initial, double rate)
    {
        itemModel m = itemHelper::New();
        m.Title = title;
        m.Comment = QStringLiteral("note");
        m.InitialDeposit = initial;
        m.InterestRate = rate;
        return runTask(itemDB::insertAsync(m));
    }
    void open()
    {
        // Silences what the page prints while it is built and loads.
        CoutCapture quiet;
        page = std::make_unique<mainwindows>(mainwindows::Options{.showItemEdit = form.fn()});
        page->resize(1024, 748);
        page->show();
        // Opening ends only once the page state has loaded and the list is not busy. Tests then
        // see the list's first selection, or -1 when the list is empty.
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return MainWindowTestAccess::persistentData(*page).loaded() && !page->list()->state().busy(); }));
    }
    bool save()
    {
        CoutCapture quiet;
        // Calls the page's own save with its current values and waits for the result: true when a
        // row was stored or updated.
        return runTask(page->_save(*page->values()));
    }
    QString snack() const
    {
        // No current bar yields an empty string, which the tests read as no message.
        VqSnackBar* bar = SnackBarHost::of(page.get())->current();
        return bar ? bar->look().message : QString();
    }
    static QString text(const char* key) { return lingua().text(QString::fromLatin1(key)); }
    // The stored page state of one attribute.
    Value stored(const char* table, const char* attribute)
    {
        // Joins the value table to OBJECT_ATTRIBUTE by attribute name. Table and attribute are
        // pasted into the SQL, so only fixed names from the tests belong here.
        return inspect().one(QStringLiteral("SELECT v.Value FROM %1 v JOIN OBJECT_ATTRIBUTE a ON a.Id = v.IdAttribute "
                                            "WHERE a.Name = '%2'")
                                 .arg(QLatin1String(table), QLatin1String(attribute)));
    }
    void waitStored(const char* table, const char* attribute, const Value& expected)
    {
        // The page state is saved asynchronously, so the check polls until the value appears. On
        // timeout, the message shows what was stored instead.
        EXPECT_TRUE(testsupport::waitUntil([&] { return stored(table, attribute) == expected; }))
            << attribute << " is " << stored(table, attribute).debugString().toStdString();
    }

    // A tap on the section's header, as the user opens or closes it.
    void toggleSection()
    {
        // Remembering the state lets the wait below end on a change either way, open to closed or
        // closed to open.
        const bool before = page->expanded();
        QWidget* tap = page->findChild<CompoundInterest*>("calc")->findChild<QWidget*>("tapLayer");
        ASSERT_NE(tap, nullptr);
        QTest::mouseClick(tap, Qt::LeftButton, {}, QPoint(tap->width() / 2, tap->height() / 2));
        ASSERT_TRUE(testsupport::waitUntil([&] { return page->expanded() != before; }));
    }

    // Declared before page so it is destroyed after it, because the page keeps the callable from
    // form.fn(), which points at this object.
    FakeForm form;
    std::unique_ptr<mainwindows> page;
};

TEST_F(MainWindowTest, PanesSplitTwoToFourWithTheDefaultsAndNoSelection)
{
    open();
    // -1 is the page's id for no selected calculation.
    EXPECT_EQ(page->currentId(), -1);
    EXPECT_EQ(*page->values(), dataCompoundInterestValues(3000, 1500, 20, 8)); // the empty list leaves them
    EXPECT_FALSE(page->reload());
    const QWidget* list = page->findChild<QWidget*>("listCard");
    const QWidget* calc = page->findChild<QWidget*>("calculatorCard");
    ASSERT_TRUE(list && calc);
    // Two to four means the calculator card is twice the list card's width; 0.02 allows for pixel
    // rounding of the two widths.
    EXPECT_NEAR(double(calc->width()) / list->width(), 2.0, 0.02);
}

// One outcome of the form: name labels the test case, result is the fake form's answer, and saved
// is what save() must return.
struct NewSaveCase {
    const char* name;
    ModalFormActionResults result;
    bool saved;
};

// Lets gtest print a case in failure messages as its name, its result and whether it saved,
// instead of raw bytes.
void PrintTo(const NewSaveCase& c, std::ostream* os)
{
    *os << c.name << ": " << ::testing::PrintToString(c.result) << (c.saved ? ", saved" : ", not saved");
}

class NewSave : public MainWindowTest, public ::testing::WithParamInterface<NewSaveCase> {};

TEST_P(NewSave, OpensTheFormWithTheCalculatorsValues)
{
    open();
    // Moving the values off the defaults proves that the form receives the calculator's current
    // values.
    page->values()->update(dataCompoundInterestValues(5000, 1200, 15, 4));
    form.answer.result = GetParam().result;
    EXPECT_EQ(save(), GetParam().saved);
    EXPECT_EQ(form.opens, 1);
    // An empty list leaves no selection, so the form opens for a new calculation.
    EXPECT_EQ(form.openedId, -1);
    ASSERT_TRUE(form.shown);
    EXPECT_EQ(*form.shown, dataCompoundInterestValues(5000, 1200, 15, 4)); // not 1000, 0, 10, 10
    if (GetParam().saved) {
        // The only row in ITEMS is the one the fake form inserted.
        const int64_t id = *inspect().one("SELECT Id FROM ITEMS").ifInt();
        EXPECT_EQ(page->currentId(), id);
        EXPECT_EQ(snack(), text("pages.calc.informations.save"));
        // The list reloads and selects the new row.
        ASSERT_TRUE(testsupport::waitUntil([&] { return page->list()->state().rows().size() == 1; }));
        EXPECT_EQ(page->list()->state().current().Id, id);
    } else {
        EXPECT_EQ(page->currentId(), -1);
        EXPECT_EQ(snack(), QString());
        EXPECT_EQ(inspect().count("ITEMS"), 0);
    }
}

// The lambda names each case by its name field, so the three runs end in ok, cancel and close.
INSTANTIATE_TEST_SUITE_P(Outcome, NewSave,
                         ::testing::Values(NewSaveCase{"ok", ModalFormActionResults::ok, true},
                                           NewSaveCase{"cancel", ModalFormActionResults::cancel, false},
                                           NewSaveCase{"close", ModalFormActionResults::close, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, SavingAStoredCalculationChangesOnlyItsAmountsAndModDate)
{
    const int64_t id = addRow("Plan A", 2000, 3);
    open();
    // open() waits for the list's first load, which selects the only row.
    ASSERT_EQ(page->currentId(), id); // the list's first report
    EXPECT_EQ(page->values()->initialdeposit, 2000);
    // The whole row before saving is the baseline for checking every column afterwards.
    const auto before = inspect().rows("SELECT * FROM ITEMS").front();
    page->values()->update(dataCompoundInterestValues(2500, 100, 12, 6));
    // Without a pause the update could fall on the same time stamp, and the final ModDate check
    // would fail.
    QTest::qWait(5); // a later ModDate
    EXPECT_TRUE(save());
    EXPECT_EQ(form.opens, 0);
    EXPECT_EQ(page->currentId(), id);
    EXPECT_EQ(snack(), text("pages.calc.informations.save"));

    const auto after = inspect().rows("SELECT * FROM ITEMS").front();
    // Only the four amounts and ModDate are replaced, so a change to any other column makes the
    // comparison fail.
    ColumnMap expected = before;
    expected.set("InitialDeposit", Value(2500.0));
    expected.set("RegularDeposit", Value(100.0));
    expected.set("Duration", Value(12.0));
    expected.set("InterestRate", Value(6.0));
    // ModDate is taken from the new row because its exact value is not known in advance; the last
    // check only requires that it moved.
    expected.set("ModDate", after.value("ModDate"));
    EXPECT_EQ(after, expected);
    EXPECT_NE(after.value("ModDate"), before.value("ModDate"));
}

// A row another program wrote, with a title and a comment that are not valid UTF-8 and dates
// that do not read: saving its amounts leaves every other column's type and bytes as stored.
TEST_F(MainWindowTest, SavingAStoredCalculationKeepsTheOtherColumnsBytes)
{
    Inspector db = inspect();
    insertForeignItem(db);
    const QString bytes = itemBytesQuery(db);
    const ColumnMap before = inspect().rows(bytes).front();
    EXPECT_EQ(before.value("Title"), Value(u"text:48C328FFFE41"));

    open();
    // The foreign row is the list's only row, so the first load selects it.
    ASSERT_EQ(page->currentId(), 1);
    page->values()->update(dataCompoundInterestValues(2500, 100, 12, 6));
    EXPECT_TRUE(save());

    const ColumnMap after = inspect().rows(bytes).front();
    ColumnMap expected = before;
    // Builds a real column's expected form: the prefix real: followed by the upper-case hex of the
    // number's text, as the bytes query reports it.
    auto real = [](const char* text) { return Value("real:" + QString::fromLatin1(QByteArray(text).toHex().toUpper())); };
    expected.set("InitialDeposit", real("2500.0"));
    expected.set("Duration", real("12.0"));
    expected.set("InterestRate", real("6.0"));
    expected.set("ModDate", after.value("ModDate"));
    EXPECT_EQ(after, expected); // the regular deposit, unchanged, too
    const Value modDate = inspect().one("SELECT ModDate FROM ITEMS");
    // The new ModDate must read as date, time and three digits of fractions, optionally followed
    // by three more digits.
    EXPECT_TRUE(QRegularExpression(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}(\d{3})?$)")
                    .match(*modDate.ifText())
                    .hasMatch())
        << modDate.debugString().toStdString();
}

TEST_F(MainWindowTest, SavingAfterTheShownCalculationWasDeletedTakesTheNewRoad)
{
    const int64_t id = addRow("Plan A", 2000, 3);
    open();
    ASSERT_EQ(page->currentId(), id);
    // The row is deleted without telling the page, so the page still shows it as selected.
    runTask(itemDB::deleteAsync(id));
    page->values()->update(dataCompoundInterestValues(7000, 0, 5, 2));

    form.answer.result = ModalFormActionResults::cancel;
    // The save finds the row gone and opens the form as for a new calculation. A cancel then
    // leaves no selection.
    EXPECT_FALSE(save());
    EXPECT_EQ(form.opens, 1);
    EXPECT_EQ(*form.shown, dataCompoundInterestValues(7000, 0, 5, 2));
    EXPECT_EQ(page->currentId(), -1);

    form.answer.result = ModalFormActionResults::ok;
    // On the second try the fake inserts a new row with the calculator's values, and the page
    // selects that row instead of the deleted one.
    EXPECT_TRUE(save());
    EXPECT_EQ(inspect().count("ITEMS WHERE Deleted = 0 AND InitialDeposit = 7000"), 1);
    EXPECT_NE(page->currentId(), id);
}

TEST_F(MainWindowTest, AStorageErrorInSaveIsLoggedAndShowsNoSuccess)
{
    const int64_t id = addRow("Plan A", 2000, 3);
    open();
    ASSERT_EQ(page->currentId(), id);
    // Dropping the table makes the save's storage work fail.
    inspect().exec("DROP TABLE ITEMS");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(save());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Saving the calculation failed"), std::string::npos) << err;
    EXPECT_EQ(snack(), lingua().commontext("errors.save", "Le calcul n'a pas pu être enregistré"));
    // A failed save keeps the selection and never opens the form, unlike the case where the row
    // was deleted.
    EXPECT_EQ(page->currentId(), id);
    EXPECT_EQ(form.opens, 0);
}

// The storage refuses the update of the shown calculation: the screen says so, as the edit
// form does, and the round button still offers to save what the row does not hold.
TEST_F(MainWindowTest, AFailedUpdateSaysSoAndKeepsTheButtonInSaveMode)
{
    const int64_t id = addRow("Plan A", 2000, 3);
    open();
    ASSERT_EQ(page->currentId(), id);
    // The trigger aborts every UPDATE on ITEMS, so the save's update fails while reads still work.
    inspect().exec("CREATE TRIGGER refuse BEFORE UPDATE ON ITEMS BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    CoutCapture quiet;
    testing::internal::CaptureStderr();
    // Calls the input's change handler directly, as typing does. 2500 differs from the stored
    // 2000, so the button should switch to save.
    page->findChild<CompoundInterest*>("calc")->findChild<VqInputCurrency*>("initialdeposit")->props().onChanged(2500);
    auto* fab = page->findChild<CompoundInterest*>("calc")->findChild<varnhold::CalculatorFab*>("fab");
    // The click must come only after the button shows the save icon.
    ASSERT_TRUE(testsupport::waitUntil([&] { return fab->iconCode() == CompoundInterest::saveIconCode; }));
    QTest::mouseClick(fab, Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !snack().isEmpty(); }));
    // The logged error is dropped; this test checks only the screen.
    testing::internal::GetCapturedStderr();
    VqSnackBar* bar = SnackBarHost::of(page.get())->current();
    EXPECT_EQ(bar->style(), varnhold::VqSnackBarStyles::error1);
    EXPECT_EQ(snack(), lingua().commontext("errors.save", "Le calcul n'a pas pu être enregistré"));
    // Lets pending events run, so a late change of the button's icon would show before the check.
    testsupport::spin(20);
    EXPECT_EQ(fab->iconCode(), CompoundInterest::saveIconCode);
    // The trigger kept the stored row at its old amount.
    EXPECT_EQ(inspect().one("SELECT InitialDeposit FROM ITEMS"), Value(2000.0));
}

TEST_F(MainWindowTest, NewResetsTheValuesAndTheSelectionAndStoresThePageState)
{
    addRow("Plan A", 2000, 3);
    open();
    ASSERT_NE(page->currentId(), -1);
    CoutCapture out;
    page->onNew();
    EXPECT_EQ(page->currentId(), -1);
    EXPECT_EQ(*page->values(), dataCompoundInterestValues(3000, 1500, 20, 8));
    EXPECT_EQ(snack(), text("pages.calc.informations.reset"));
    EXPECT_FALSE(snack().startsWith("**"));
    // The reset writes the page state asynchronously: id -1 and the default amounts in their value
    // tables.
    waitStored("OBJECT_VAL_INTEGER", "id", Value(-1));
    waitStored("OBJECT_VAL_FLOAT", "initialdeposit", Value(3000.0));
    // The debug line shows that the reset also saved the section's state, which stays open.
    EXPECT_TRUE(out.lines().contains("PERSISTENTDATAS.SAVE => _persistentDatas.expanded=true"));
}

TEST_F(MainWindowTest, TypedValuesAndToggleAreStoredAndTheSectionComesBackAtTheNextStart)
{
    open();
    EXPECT_TRUE(page->expanded()); // a fresh database gives the record's default
    CoutCapture out;
    // Quick typing: each change starts a save; the last values win, in one class row.
    auto* input = page->findChild<CompoundInterest*>("calc")->findChild<VqInputCurrency*>("initialdeposit");
    ASSERT_NE(input, nullptr);
    // Twenty quick changes from 1000 to 20000; only the final 20000 must end up stored.
    for (int i = 1; i <= 20; ++i)
        input->props().onChanged(1000.0 * i);
    toggleSection();
    EXPECT_FALSE(page->expanded());
    waitStored("OBJECT_VAL_FLOAT", "initialdeposit", Value(20000.0));
    waitStored("OBJECT_VAL_BOOLEAN", "expanded", Value(0));
    // Many saves but one class row for the page state: they do not create duplicates.
    EXPECT_EQ(inspect().count("OBJECT_CLASS WHERE Name = 'calcpagedatas'"), 1);
    // Exactly four float values are stored, not one per change.
    EXPECT_EQ(inspect().count("OBJECT_VAL_FLOAT"), 4);
    EXPECT_TRUE(out.lines().contains("PERSISTENTDATAS.SAVE => _persistentDatas.expanded=false"));

    // Destroying and rebuilding the page on the same database acts as a restart.
    page.reset();
    open();
    EXPECT_FALSE(page->expanded());
    EXPECT_EQ(page->values()->initialdeposit, 3000); // the values are not taken from the page state
}

TEST_F(MainWindowTest, AToggleBeforeTheFirstLoadArrivesIsKept)
{
    // The first run stores the section as closed.
    open();
    toggleSection();
    waitStored("OBJECT_VAL_BOOLEAN", "expanded", Value(0));
    page.reset();

    CoutCapture out;
    // The page is built without open(), so the toggle below comes before the page state has
    // loaded.
    page = std::make_unique<mainwindows>(mainwindows::Options{.showItemEdit = form.fn()});
    page->resize(1024, 748);
    page->show();
    toggleSection(); // the section starts closed; the stored value says closed too
    // Confirms that the toggle did come before the load.
    ASSERT_FALSE(MainWindowTestAccess::persistentData(*page).loaded());
    ASSERT_TRUE(testsupport::waitUntil([&] { return MainWindowTestAccess::persistentData(*page).loaded(); }));
    // Lets the loaded state reach the widgets before expanded() is read.
    QCoreApplication::processEvents();
    // The user's toggle to open wins over the stored closed state that loads after it.
    EXPECT_TRUE(page->expanded());
    EXPECT_TRUE(out.lines().contains("PERSISTENTDATAS.LOAD => _expanded=true"));
}

// What the window shows, as the screen has it.
QImage shown(QWidget* window)
{
    // Pending paint events run first, so the grab shows the current frame.
    QCoreApplication::processEvents();
    // Grabbing from the screen compares what is actually shown. Converting both images to ARGB32
    // makes pixel() return the same format for each.
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Alpha must match exactly, and each colour channel may differ by up to tolerance. For example,
// red 200 against 202 passes with tolerance 2 but fails with 1.
bool nearColor(QRgb actual, QRgb expected, int tolerance)
{
    return qAlpha(actual) == qAlpha(expected) && std::abs(qRed(actual) - qRed(expected)) <= tolerance &&
           std::abs(qGreen(actual) - qGreen(expected)) <= tolerance &&
           std::abs(qBlue(actual) - qBlue(expected)) <= tolerance;
}

// Inside the window's white card, the calculator paints as it does alone: the section's
// blue under the header row, the result cards white with their shadows on the grey.
TEST_F(MainWindowTest, TheCalculatorInItsCardPaintsAsItDoesAlone)
{
    open();
    // The window is set to 768 high here, not the 748 that open() uses.
    page->resize(1024, 768);
    CompoundInterest* hosted = page->findChild<CompoundInterest*>("calc");
    // A second calculator is built as its own top-level window, with a copy of the page's values
    // and section state. Its callbacks do nothing, and its save always succeeds.
    CompoundInterest alone(std::make_shared<dataCompoundInterestValues>(*page->values()), page->expanded(),
                           [](dataCompoundInterestValues&) {}, [](bool) {}, [](bool) {}, false,
                           {.id = -1, .onNew = [] {}, .onSave = [](dataCompoundInterestValues) -> QCoro::Task<bool> {
                                co_return true;
                            }});
    QCoreApplication::processEvents();
    alone.resize(hosted->size());
    alone.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&alone));
    // The section and the charts (the ring's turn included) stand in both.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        for (const QWidget* w : {static_cast<QWidget*>(page.get()), static_cast<QWidget*>(&alone)}) {
            const QList<AnimationController*> all = w->findChildren<AnimationController*>();
            if (std::any_of(all.begin(), all.end(), [](const AnimationController* a) { return a->isAnimating(); }))
                return false;
        }
        return true;
    }));
    // Equal sizes make the same calculator coordinates land on the same content in both images.
    ASSERT_EQ(alone.size(), hosted->size());

    const QImage inWindow = shown(page.get());
    const QImage byItself = shown(&alone);
    auto card = [](CompoundInterest* calc) {
        return calc->findChild<DistributionChart*>()->findChild<VqCardContainer*>();
    };
    const QRectF box = card(hosted)->boxRect();
    // The card's box must match in both, so probes computed from the hosted card also fit the
    // alone one.
    ASSERT_EQ(box, card(&alone)->boxRect());
    const QWidget* firstCell = hosted->findChild<QWidget*>("initialdepositCell");
    ASSERT_NE(firstCell, nullptr);

    struct Probe {
        const char* what;
        QPoint at; // in the calculator
        std::optional<QRgb> expected;
    };
    // The card's top-left corner in calculator coordinates, the base for the probes inside the
    // card.
    const QPoint cardAt = card(hosted)->mapTo(hosted, QPoint(0, 0));
    // Each probe is a point in calculator coordinates. A colour is expected only where known; the
    // shadow point has none and is only compared between the two images.
    const std::vector<Probe> probes{
        {"header row beside its first value", firstCell->mapTo(hosted, QPoint(firstCell->width() - 4, 2)),
         theme().primaryColor},
        {"distribution card inside its left edge", cardAt + QPoint(int(box.left()) + 3, int(box.center().y())),
         kCardColor},
        {"distribution card's shadow under it", cardAt + QPoint(int(box.center().x()), int(box.bottom()) + 2), {}},
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.what);
        // The window image covers the whole page, so the point is mapped from the calculator into
        // the page; the alone image needs no mapping.
        const QRgb there = inWindow.pixel(hosted->mapTo(page.get(), probe.at));
        const QRgb alonePixel = byItself.pixel(probe.at);
        if (probe.expected) {
            EXPECT_PRED3(nearColor, alonePixel, *probe.expected, 1);
        }
        // The hosted pixel may differ from the alone pixel by 2 per channel, one more than the
        // check against the known colour.
        EXPECT_PRED3(nearColor, there, alonePixel, 2)
            << std::hex << "window 0x" << there << ", alone 0x" << alonePixel;
    }
    // The shadow is seen: darker than the grey beside the card.
    const QRgb grey = inWindow.pixel(hosted->mapTo(page.get(), QPoint(1, cardAt.y() + int(box.center().y()))));
    // The shadow point, two pixels under the card, must be darker in red than the grey at x 1 at
    // the card's middle height.
    EXPECT_LT(qRed(inWindow.pixel(hosted->mapTo(page.get(), probes[2].at))), qRed(grey));
}

} // namespace
} // namespace apptest
