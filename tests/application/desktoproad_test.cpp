// The whole desktop road on a real database file, through the widgets a user touches:
// start, an empty list, typed values, a new calculation saved (refused without a title),
// an update, one added from the list, reopened, edited, deleted; then a second process
// starts on the same folder and finds it all again. The file is checked through a
// second connection.
#include "app_test_support.h"
#include "tests/application/app_fixture.h"
#include "tests/application/mainwindows_access.h"
#include "tests/support/test_support.h"
#include "application/itemlistview.h"
#include "application/itemrowcontent.h"
#include "application/itemlistwidget.h"
#include "application/itemeditwidget.h"
#include "application/mainwindows.h"
#include "application/preferences.h"
#include "calculator/view/chartcards.h"
#include "calculator/view/compoundinterestview.h"
#include "components/vqcardcontainer.h"
#include "components/animationcontroller.h"
#include "components/custommodalform.h"
#include "components/showaboutform.h"
#include "components/dialogbuttonbar.h"
#include "components/enumnames.h"
#include "components/inputfield.h"
#include "components/vqexpandedsection.h"
#include "components/vqinputnumber.h"
#include "components/vqinputtext.h"
#include "components/vqsnackbar.h"
#include "components/textitem.h"
#include "components/vqtext.h"
#include "core/assetloader.h"
#include "core/globalstate.h"
#include "core/translations.h"
#include "core/ui/navigator.h"
#include "tests/storage/storage_fixture.h"

#include <QAbstractButton>
#include <algorithm>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetricsF>
#include "components/inputframe.h"
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>

namespace apptest {
namespace {

using namespace varnhold;
using namespace brimvale;

const char* const kRootVariable = "BRIMVALE_ROAD_ROOT";

// The program's root on the test's data folder, with its window shown.
class DesktopRoad : public storagetest::StorageTest {
protected:
    void startOn(const QString& dataRoot)
    {
        pathUtils::setRootOverride(dataRoot);
        PreferencesStore::setFilePathForTests(dataRoot + QStringLiteral("/preferences.json"));
        AssetLoader::setRoot(QStringLiteral(BRIMVALE_TEST_ASSETS));
        Navigator::setTransitionDuration(0);
        SnackBarHost::setDurationScale(0.3); // a bar lies over the buttons under it while it shows
        myApp::Options options = fakes.options();
        if (realAbout)
            options.showAbout = {}; // the program's own about form
        app = std::make_unique<myApp>(options);
        app->show();
        app->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app.get()));
        app->build();
        ASSERT_TRUE(testsupport::waitUntil([] { return globalVar::initAppPerform; }));
        page = qobject_cast<mainwindows*>(app->homePage());
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return MainWindowTestAccess::persistentData(*page).loaded() && !list()->state().busy(); }));
        testsupport::spin(20);
    }
    void TearDown() override
    {
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PreferencesStore::setFilePathForTests({});
        SnackBarHost::setDurationScale(1);
        StorageTest::TearDown();
    }

    ItemListWidget* list() const { return page->list(); }
    CompoundInterest* calc() const { return page->findChild<CompoundInterest*>("calc"); }
    CalculatorFab* fab() const { return calc()->findChild<CalculatorFab*>("fab"); }
    QWidget* top() const { return app->navigator()->topRoute().content(); }
    CustomModalForm* form() const { return qobject_cast<CustomModalForm*>(top()); }
    ItemEditWidget* editor() const { return form() ? form()->findChild<ItemEditWidget*>() : nullptr; }
    QString snack() const
    {
        VqSnackBar* bar = SnackBarHost::of(page)->current();
        return bar ? bar->look().message : QString();
    }
    storagetest::Inspector look() const { return storagetest::Inspector(dbFile()); }

    void clickOn(QWidget* w, QPoint at = {})
    {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(app->windowHandle(), Qt::LeftButton, {},
                          w->mapTo(app.get(), at.isNull() ? w->rect().center() : at));
        QCoreApplication::processEvents();
    }
    void doubleClickOn(QWidget* w)
    {
        const QPoint p = w->mapTo(app.get(), w->rect().center());
        QTest::mousePress(app->windowHandle(), Qt::LeftButton, {}, p);
        QTest::mouseRelease(app->windowHandle(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(app->windowHandle(), Qt::LeftButton, {}, p);
        QCoreApplication::processEvents();
    }
    // Clicks into the line and types over what it holds.
    void typeInto(QLineEdit* line, const QString& text)
    {
        ASSERT_NE(line, nullptr);
        clickOn(line);
        testsupport::spin(20); // the field's focus comes with a rebuild
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Backspace);
        QTest::keyClicks(line, text);
        QCoreApplication::processEvents();
    }
    QLineEdit* calcInput(const char* name) const { return calc()->findChild<VqInputNumber*>(QLatin1String(name))->editor(); }
    QWidget* button(QWidget* in, dialogResults result) const
    {
        return in ? in->findChild<DialogCellButton*>(QStringLiteral("cell_") + enumValueName(result)) : nullptr;
    }
    void answer(dialogResults result)
    {
        ASSERT_TRUE(testsupport::waitUntil([&] { return button(top(), result) != nullptr; }));
        clickOn(button(top(), result));
    }
    void waitSnackGone() { ASSERT_TRUE(testsupport::waitUntil([&] { return snack().isEmpty(); })); }
    void waitForForm() { ASSERT_TRUE(testsupport::waitUntil([&] { return editor() != nullptr; })); }
    void waitClosed() { ASSERT_TRUE(testsupport::waitUntil([&] { return form() == nullptr; })); }
    ItemListRow* rowOf(int64_t id) const
    {
        const auto& rows = list()->state().rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].Id == id)
                return list()->findChild<ItemListView*>("list")->rowWidget(int(i));
        return nullptr;
    }
    Value stored(const char* attribute)
    {
        return look().one(QStringLiteral("SELECT v.Value FROM OBJECT_VAL_FLOAT v JOIN OBJECT_ATTRIBUTE a ON "
                                         "a.Id = v.IdAttribute WHERE a.Name = '%1'")
                              .arg(QLatin1String(attribute)));
    }

    QString tableNames()
    {
        QStringList names;
        for (const auto& r : look().rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))
            names << *r.value("name").ifText();
        return names.join(u',');
    }

    // Keys go where a keyboard sends them: the focus, else the window.
    void pressKey(Qt::Key k, Qt::KeyboardModifiers mods = {})
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : app.get(), k, mods);
        QCoreApplication::processEvents();
    }
    void typeKeys(const QString& text)
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClicks(focus ? focus : app.get(), text);
        QCoreApplication::processEvents();
    }
    // Tab until `target` holds the focus (at most once round the window).
    bool tabUntil(QWidget* target)
    {
        for (int i = 0; i < 60 && QApplication::focusWidget() != target; ++i)
            pressKey(Qt::Key_Tab);
        return QApplication::focusWidget() == target;
    }
    // The calculator's section, once it stands open (null when it never does).
    VqExpandedSection* openSection() const
    {
        auto* section = calc()->findChild<VqExpandedSection*>("section");
        return testsupport::waitUntil([&] { return section->openFraction() >= 1.0; }) ? section : nullptr;
    }
    QLineEdit* formInput(const char* name) const
    {
        return editor()->findChild<VqInputNumber*>(QLatin1String(name))->editor();
    }

    Fakes fakes;
    bool realAbout = false;
    std::unique_ptr<myApp> app;
    mainwindows* page = nullptr;
};

TEST_F(DesktopRoad, FromTheFirstStartToTheNext)
{
    // 1. Start.
    testing::internal::CaptureStdout();
    startOn(root);
    EXPECT_EQ(globalVar::dataInitProgress().value, 9);
    fakes.shell->runPending();
    EXPECT_TRUE(fakes.shell->calls.contains(QStringLiteral("title Brimvale")));
    ASSERT_FALSE(fakes.menu->sent.isEmpty());
    const QVariantList menus = fakes.menu->sent.last();
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[0].toMap()["children"].toList()[0].toMap()["id"].toInt(), 1);
    EXPECT_EQ(menus[1].toMap()["children"].toList()[0].toMap()["id"].toInt(), 2);
    EXPECT_EQ(look().count("DATABASEINFO"), 1);
    EXPECT_EQ(look().count("ITEMS"), 0);
    EXPECT_TRUE(testsupport::waitUntil([&] { return look().count("DATABASE") == 1; }));

    // 2. The empty list.
    EXPECT_TRUE(list()->findChild<QWidget*>("emptyHint")->isVisible());
    EXPECT_EQ(page->currentId(), -1);

    // 3. Typed values are kept as page state, once the section has opened.
    auto* section = calc()->findChild<VqExpandedSection*>("section");
    ASSERT_TRUE(testsupport::waitUntil([&] { return section->openFraction() >= 1.0; }));
    typeInto(calcInput("initialdeposit"), "5000");
    EXPECT_EQ(page->values()->initialdeposit, 5000);
    EXPECT_TRUE(testsupport::waitUntil([&] { return stored("initialdeposit") == Value(5000.0); }));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(dbFile().toStdString()), std::string::npos) << out;
    EXPECT_NE(out.find("PERSISTENTDATAS.SAVE => _persistentDatas.expanded="), std::string::npos) << out;
    EXPECT_NE(out.find("PERSISTENTDATAS.LOAD => _expanded=true"), std::string::npos) << out;

    // 4. Saved as new: the form has the calculator's values and wants a title.
    ASSERT_EQ(fab()->iconCode(), CompoundInterest::saveIconCode);
    clickOn(fab());
    waitForForm();
    EXPECT_EQ(editor()->row().InitialDeposit, 5000);
    EXPECT_EQ(editor()->row().RegularDeposit, 1500);
    EXPECT_EQ(editor()->row().Duration, 20);
    EXPECT_EQ(editor()->row().InterestRate, 8);
    auto titleError = [&] { return form()->findChild<VqInputField*>("title")->decoration().errorText.value_or(QString()); };
    clickOn(button(form(), dialogResults::ok));
    ASSERT_NE(form(), nullptr);
    EXPECT_FALSE(titleError().isEmpty());
    typeInto(form()->findChild<VqInputText*>("title")->lineEdit(), "Plan A");
    EXPECT_TRUE(titleError().isEmpty());
    clickOn(button(form(), dialogResults::ok));
    waitClosed();
    ASSERT_TRUE(testsupport::waitUntil([&] { return list()->state().rows().size() == 1; }));
    const auto rowA = look().rows("SELECT * FROM ITEMS").front();
    const int64_t a = *rowA.value("Id").ifInt();
    EXPECT_EQ(rowA.value("Title"), Value(QStringLiteral("Plan A")));
    EXPECT_EQ(rowA.value("InitialDeposit"), Value(5000.0));
    EXPECT_EQ(rowA.value("InterestRate"), Value(8.0));
    EXPECT_EQ(rowA.value("Deleted"), Value(0));
    EXPECT_EQ(rowA.value("IdFile"), Value(-1));
    EXPECT_TRUE(storagetest::isVersion1Guid(*rowA.value("IdKey").ifText()));
    const QRegularExpression sqliteDate(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}(\d{3})?$)"));
    for (const char* column : {"AddDate", "ModDate", "ActionDate"})
        EXPECT_TRUE(sqliteDate.match(*rowA.value(column).ifText()).hasMatch()) << column;
    EXPECT_EQ(page->currentId(), a);
    EXPECT_TRUE(list()->state().isSelected(list()->state().rows().front()));
    EXPECT_EQ(snack(), lingua().text("pages.calc.informations.save"));

    // 5. An update of the stored calculation: no form, only the amounts and ModDate.
    typeInto(calcInput("interestrate"), "3");
    ASSERT_EQ(fab()->iconCode(), CompoundInterest::saveIconCode);
    waitSnackGone();
    clickOn(fab());
    EXPECT_TRUE(testsupport::waitUntil([&] { return snack() == lingua().text("pages.calc.informations.save"); }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return look().one("SELECT InterestRate FROM ITEMS") == Value(3.0); }));
    EXPECT_EQ(form(), nullptr);
    const auto updatedA = look().rows("SELECT * FROM ITEMS").front();
    EXPECT_EQ(updatedA.value("Title"), Value(QStringLiteral("Plan A")));
    EXPECT_NE(updatedA.value("ModDate"), rowA.value("ModDate"));
    waitSnackGone();

    // 6. One added from the list starts from the form's own defaults.
    clickOn(list()->findChild<QWidget*>("add"));
    waitForForm();
    EXPECT_EQ(editor()->row().InitialDeposit, 1000);
    EXPECT_EQ(editor()->row().RegularDeposit, 0);
    typeInto(form()->findChild<VqInputText*>("title")->lineEdit(), "Plan B");
    clickOn(button(form(), dialogResults::ok));
    waitClosed();
    ASSERT_TRUE(testsupport::waitUntil([&] { return list()->state().rows().size() == 2; }));
    const int64_t b = *look().one("SELECT Id FROM ITEMS WHERE Title = 'Plan B'").ifInt();
    ASSERT_TRUE(testsupport::waitUntil([&] { return page->currentId() == b; }));
    EXPECT_EQ(page->values()->initialdeposit, 1000);

    // 7. Reopened by a tap on the other row.
    testsupport::spin(20);
    clickOn(rowOf(a)->findChild<QWidget*>("card"), {30, 8});
    ASSERT_TRUE(testsupport::waitUntil([&] { return page->currentId() == a; }));
    EXPECT_EQ(page->values()->initialdeposit, 5000);
    EXPECT_EQ(page->values()->interestrate, 3);

    // 8. Edited with a double tap: the comment changes, the row stays.
    testsupport::spin(20);
    doubleClickOn(rowOf(a)->findChild<QWidget*>("card"));
    waitForForm();
    EXPECT_EQ(editor()->row().Id, a);
    QPlainTextEdit* comment = form()->findChild<VqInputText*>("comment")->plainTextEdit();
    ASSERT_NE(comment, nullptr);
    clickOn(comment);
    testsupport::spin(20);
    QTest::keyClicks(comment, "for later");
    clickOn(button(form(), dialogResults::ok));
    waitClosed();
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return look().one("SELECT Comment FROM ITEMS WHERE Id = " + QString::number(a)) == Value(QStringLiteral("for later")); }));

    // 9. Deleted from the bar: "Non" keeps it, "Oui" removes it and selects the next row.
    waitSnackGone();
    clickOn(list()->findChild<QWidget*>("button:delete"));
    answer(dialogResults::no);
    testsupport::spin(20);
    EXPECT_EQ(look().count("ITEMS WHERE Deleted = 1"), 0);
    clickOn(list()->findChild<QWidget*>("button:delete"));
    answer(dialogResults::yes);
    EXPECT_TRUE(testsupport::waitUntil([&] { return snack() == lingua().text("pages.list.informations.delete"); }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return list()->state().rows().size() == 1; }));
    const auto deleted = look().rows("SELECT * FROM ITEMS WHERE Id = " + QString::number(a)).front();
    EXPECT_EQ(deleted.value("Deleted"), Value(1));
    // The delete writes SQLite's own clock text.
    const QRegularExpression sqliteNow(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$)"));
    EXPECT_TRUE(sqliteNow.match(*deleted.value("DeletedDate").ifText()).hasMatch());
    EXPECT_TRUE(sqliteNow.match(*deleted.value("ModDate").ifText()).hasMatch());
    EXPECT_TRUE(testsupport::waitUntil([&] { return page->currentId() == b; }));

    // The section closed by the user, for the next start.
    clickOn(calc()->findChild<QWidget*>("tapLayer"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !page->expanded(); }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return look().one("SELECT v.Value FROM OBJECT_VAL_BOOLEAN v JOIN OBJECT_ATTRIBUTE a ON a.Id = v.IdAttribute WHERE a.Name = 'expanded'") == Value(0); }));
    const QString tables = tableNames();

    // 10. Quit, then a fresh process on the same folder.
    fakes.menu->handler(1);
    EXPECT_EQ(fakes.exits, QList<int>{0});
    app.reset();
    sqlite::shutdown();
    QProcess again;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kRootVariable), root);
    env.insert(QStringLiteral("BRIMVALE_ROAD_TABLES"), tables);
    env.insert(QStringLiteral("BRIMVALE_ROAD_SHOWN"), QString::number(b));
    again.setProcessEnvironment(env);
    again.setProcessChannelMode(QProcess::MergedChannels);
    again.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=DesktopRoad.SecondStartFindsTheStateAgain")});
    ASSERT_TRUE(again.waitForFinished(testsupport::kWaitLimitMs));
    const QByteArray log = again.readAll();
    EXPECT_EQ(again.exitCode(), 0) << log.constData();
    EXPECT_TRUE(log.contains("[  PASSED  ] 1 test")) << log.constData();
}

// The road as a user walks it with the keyboard: keys go where the keyboard focus is, with
// no click first in the edit form, and what is checked is what the widgets show.
// A digit typed into the initial deposit repaints what it changes, in the frame that shows
// it: the field, its header cell and the three result cards; not the other inputs, the
// list beside, the section around them or the scroll bar; and no text first at its old size.
TEST_F(DesktopRoad, AKeystrokeRepaintsOnlyWhatItChanges)
{
    CoutCapture quiet;
    startOn(root);
    app->resize(1024, 768); // as the host sizes its window
    auto* section = calc()->findChild<VqExpandedSection*>("section");
    ASSERT_TRUE(testsupport::waitUntil([&] { return section->openFraction() >= 1.0; }));
    auto* initial = calc()->findChild<VqInputNumber*>("initialdeposit");
    // The keyboard alone brings the focus to the field.
    for (int i = 0; i < 40 && QApplication::focusWidget() != initial->editor(); ++i) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : app.get(), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(QApplication::focusWidget(), initial->editor());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home); // "9" then makes 93000.00
    // Every animation of the calculator (the charts after the focus change) is over.
    const auto still = [&] {
        const QList<AnimationController*> running = calc()->findChildren<AnimationController*>();
        return std::none_of(running.begin(), running.end(), [](const AnimationController* a) { return a->isAnimating(); });
    };
    ASSERT_FALSE(calc()->findChildren<AnimationController*>().isEmpty()) << "no chart animation to wait for";
    ASSERT_TRUE(testsupport::waitUntil(still));

    struct Painted : QObject {
        QSet<const QWidget*> widgets;
        std::vector<std::pair<const TextItem*, QSize>> texts; // each text painted, at its size then
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Paint && o->isWidgetType()) {
                widgets.insert(static_cast<QWidget*>(o));
                if (auto* t = qobject_cast<const TextItem*>(o))
                    texts.emplace_back(t, t->size());
            }
            return false;
        }
    } painted;
    qApp->installEventFilter(&painted);
    auto* total = calc()->findChild<QWidget*>("total");
    ASSERT_NE(total, nullptr);
    const QString totalBefore = total->findChild<TextItem*>("mainText")->text();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_9);
    ASSERT_TRUE(testsupport::waitUntil([&] { return painted.widgets.contains(total->findChild<TextItem*>("mainText")); }));
    // The charts move to the new values; every paint of the change is counted once they stand.
    ASSERT_TRUE(testsupport::waitUntil(still));
    qApp->removeEventFilter(&painted);
    ASSERT_NE(total->findChild<TextItem*>("mainText")->text(), totalBefore);

    const auto paintedInside = [&](const QWidget* w) {
        for (const QWidget* p : painted.widgets)
            if (p == w || w->isAncestorOf(p))
                return true;
        return false;
    };
    EXPECT_TRUE(paintedInside(initial));
    EXPECT_TRUE(paintedInside(calc()->findChild<QWidget*>("distributionChart")));
    EXPECT_TRUE(paintedInside(calc()->findChild<QWidget*>("evolutionChart")));
    EXPECT_TRUE(paintedInside(calc()->findChild<QWidget*>("dataTable")));
    for (const char* still : {"regulardeposit", "interestrate", "duration", "regulardepositCell", "interestrateCell",
                              "durationCell"})
        EXPECT_FALSE(paintedInside(calc()->findChild<QWidget*>(QLatin1String(still)))) << still;
    EXPECT_FALSE(paintedInside(list())) << "the list beside";
    EXPECT_FALSE(paintedInside(section->findChild<QWidget*>("arrow"))) << "the section's arrow";
    for (const QScrollBar* bar : calc()->findChildren<QScrollBar*>())
        EXPECT_FALSE(painted.widgets.contains(bar)) << "the calculator's scroll bar";
    for (const auto& [text, size] : painted.texts)
        EXPECT_EQ(size, text->size()) << text->text().toStdString() << " was painted at another size first";
}

TEST_F(DesktopRoad, AsAUserTypes)
{
    CoutCapture quiet;
    startOn(root);
    auto* section = calc()->findChild<VqExpandedSection*>("section");
    ASSERT_TRUE(testsupport::waitUntil([&] { return section->openFraction() >= 1.0; }));
    // A keyboard types into whatever holds the focus, the window itself when nothing does.
    const auto keys = [&](const QString& text) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClicks(target ? target : app.get(), text);
        QCoreApplication::processEvents();
    };
    const auto key = [&](Qt::Key k, Qt::KeyboardModifiers mods = {}) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : app.get(), k, mods);
        QCoreApplication::processEvents();
    };
    const auto addFromTheList = [&](const QString& title) {
        clickOn(list()->findChild<QWidget*>("add"));
        waitForForm();
        testsupport::spin(20);
        keys(title); // no click: the form opens with the keyboard in the title
        EXPECT_EQ(editor()->row().Title, title);
        key(Qt::Key_Return); // Return in the title is "Ok"
        waitClosed();
    };
    auto* initial = calc()->findChild<VqInputNumber*>("initialdeposit");
    const auto headerInitial = [&] { return calc()->findChild<VqText*>("initialdepositCell")->text(); };
    const auto fieldFocused = [&] { return QApplication::focusWidget() == initial->editor(); };

    // Two calculations added with the keyboard alone.
    addFromTheList(QStringLiteral("Plan A"));
    ASSERT_EQ(look().count("ITEMS WHERE Title = 'Plan A'"), 1);
    addFromTheList(QStringLiteral("Retraite"));
    ASSERT_EQ(look().count("ITEMS WHERE Title = 'Retraite'"), 1);
    const int64_t a = *look().one("SELECT Id FROM ITEMS WHERE Title = 'Plan A'").ifInt();
    const int64_t r = *look().one("SELECT Id FROM ITEMS WHERE Title = 'Retraite'").ifInt();
    ASSERT_TRUE(testsupport::waitUntil([&] { return page->currentId() == r && list()->state().rows().size() == 2; }));

    // Retraite's deposit becomes 5000 (a click into the field, then keys).
    clickOn(initial->editor());
    key(Qt::Key_A, Qt::ControlModifier);
    keys(QStringLiteral("5000"));
    waitSnackGone();
    clickOn(fab());
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return look().one("SELECT InitialDeposit FROM ITEMS WHERE Id = " + QString::number(r)) == Value(5000.0); }));

    // 7777 typed for Plan A, then the row Retraite chosen: the field shows Retraite's value
    // and lets the keyboard go, so the next key cannot write into Retraite.
    waitSnackGone();
    clickOn(rowOf(a)->findChild<QWidget*>("card"), {30, 8});
    ASSERT_TRUE(testsupport::waitUntil([&] { return page->currentId() == a; }));
    clickOn(initial->editor());
    key(Qt::Key_A, Qt::ControlModifier);
    keys(QStringLiteral("7777"));
    ASSERT_EQ(initial->editor()->text(), QStringLiteral("7777"));
    clickOn(rowOf(r)->findChild<QWidget*>("card"), {30, 8});
    ASSERT_TRUE(testsupport::waitUntil([&] { return page->currentId() == r; }));
    testsupport::spin(20);
    EXPECT_EQ(headerInitial(), QStringLiteral("5K"));
    EXPECT_EQ(initial->editor()->text(), QStringLiteral("5000.00"));
    EXPECT_FALSE(fieldFocused());
    keys(QStringLiteral("1"));
    EXPECT_EQ(initial->editor()->text(), QStringLiteral("5000.00"));
    EXPECT_EQ(page->values()->initialdeposit, 5000);
    // Back in the field, a key edits the value it shows.
    clickOn(initial->editor());
    key(Qt::Key_End);
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Backspace);
    keys(QStringLiteral("9"));
    EXPECT_EQ(initial->editor()->text(), QStringLiteral("50009"));
    EXPECT_EQ(page->values()->initialdeposit, 50009);
    EXPECT_EQ(look().one("SELECT InitialDeposit FROM ITEMS WHERE Id = " + QString::number(a)), Value(1000.0));

    // A save with the keyboard in the field, then "new": the field shows the defaults.
    clickOn(rowOf(a)->findChild<QWidget*>("card"), {30, 8});
    ASSERT_TRUE(testsupport::waitUntil([&] { return page->currentId() == a; }));
    clickOn(initial->editor());
    key(Qt::Key_A, Qt::ControlModifier);
    keys(QStringLiteral("2000"));
    waitSnackGone();
    clickOn(fab());
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return look().one("SELECT InitialDeposit FROM ITEMS WHERE Id = " + QString::number(a)) == Value(2000.0); }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return fab()->iconCode() == CompoundInterest::newIconCode; }));
    waitSnackGone();
    clickOn(fab());
    ASSERT_TRUE(testsupport::waitUntil([&] { return page->currentId() == -1; }));
    testsupport::spin(20);
    EXPECT_EQ(headerInitial(), QStringLiteral("3K"));
    EXPECT_EQ(initial->editor()->text(), QStringLiteral("3000.00"));
    EXPECT_FALSE(fieldFocused());

    // A deletion moves the selection while the field holds the focus.
    waitSnackGone();
    clickOn(rowOf(a)->findChild<QWidget*>("card"), {30, 8});
    ASSERT_TRUE(testsupport::waitUntil([&] { return page->currentId() == a; }));
    clickOn(initial->editor());
    ASSERT_TRUE(fieldFocused());
    clickOn(list()->findChild<QWidget*>("button:delete"));
    answer(dialogResults::yes);
    ASSERT_TRUE(testsupport::waitUntil([&] { return page->currentId() == r && list()->state().rows().size() == 1; }));
    testsupport::spin(20);
    EXPECT_EQ(headerInitial(), QStringLiteral("5K"));
    EXPECT_EQ(initial->editor()->text(), QStringLiteral("5000.00"));
    EXPECT_FALSE(fieldFocused());

    // "Modifier" opens the form with the keyboard in the title; Escape is "Annuler".
    waitSnackGone();
    clickOn(list()->findChild<QWidget*>("button:edit"));
    waitForForm();
    testsupport::spin(20);
    keys(QStringLiteral("Oubli"));
    EXPECT_EQ(form()->findChild<VqInputText*>("title")->lineEdit()->text(), QStringLiteral("Oubli"));
    key(Qt::Key_Escape);
    waitClosed();
    EXPECT_EQ(look().count("ITEMS WHERE Title = 'Retraite'"), 1);
    // A double click opens it the same way.
    testsupport::spin(20);
    doubleClickOn(rowOf(r)->findChild<QWidget*>("card"));
    waitForForm();
    testsupport::spin(20);
    keys(QStringLiteral("Maison"));
    key(Qt::Key_Return);
    waitClosed();
    EXPECT_TRUE(testsupport::waitUntil([&] { return look().count("ITEMS WHERE Title = 'Maison'") == 1; }));
}

// The desktop road with the keyboard alone, through the real root: not one pointer event.
// Keys go where a keyboard sends them (the focus, else the window); Tab walks to each
// control. The menu bar is the host's native one: "&A propos" and "&Quitter" come from it as
// the item it reports (its F10 and arrows are the menu bar's own, tested with it).
TEST_F(DesktopRoad, WithTheKeyboardAlone)
{
    CoutCapture quiet;
    realAbout = true;
    startOn(root);
    // Counts the pointer's presses and releases the widgets get while the road runs.
    testsupport::EventCounter pointer{QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick};
    pointer.watch(qApp);
    const auto focus = [] { return QApplication::focusWidget(); };
    const auto key = [&](Qt::Key k, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(focus() ? focus() : app.get(), k, mods);
        QCoreApplication::processEvents();
    };
    const auto keys = [&](const QString& text) {
        QTest::keyClicks(focus() ? focus() : app.get(), text);
        QCoreApplication::processEvents();
    };
    // Tab until the focus is on `target` (at most once round the window).
    const auto tabTo = [&](const std::function<bool(QWidget*)>& target) {
        for (int i = 0; i < 60 && !(focus() && target(focus())); ++i) {
            key(Qt::Key_Tab);
            testsupport::spin(5);
        }
        return focus() && target(focus());
    };
    const auto is = [](QWidget* w) { return [w](QWidget* f) { return f == w; }; };
    const auto title = [&] { return form()->findChild<VqInputText*>("title")->lineEdit()->text(); };

    // 1. Tab to the initial deposit and type.
    QLineEdit* initial = calcInput("initialdeposit");
    ASSERT_TRUE(tabTo(is(initial)));
    key(Qt::Key_A, Qt::ControlModifier);
    keys(QStringLiteral("5000"));
    EXPECT_EQ(page->values()->initialdeposit, 5000);

    // 2. The round button saves: the form opens with the keyboard in the title.
    waitSnackGone();
    ASSERT_TRUE(tabTo(is(fab())));
    key(Qt::Key_Space);
    waitForForm();
    testsupport::spin(20);
    keys(QStringLiteral("Plan clavier"));
    EXPECT_EQ(title(), QStringLiteral("Plan clavier"));
    key(Qt::Key_Return);
    waitClosed();
    ASSERT_TRUE(testsupport::waitUntil([&] { return look().count("ITEMS WHERE Title = 'Plan clavier'") == 1; }));
    EXPECT_EQ(look().one("SELECT InitialDeposit FROM ITEMS WHERE Title = 'Plan clavier'"), Value(5000.0));

    // 3. "+" adds one.
    waitSnackGone();
    ASSERT_TRUE(tabTo(is(list()->findChild<QWidget*>("add"))));
    key(Qt::Key_Space);
    waitForForm();
    testsupport::spin(20);
    keys(QStringLiteral("Retraite"));
    key(Qt::Key_Return);
    waitClosed();
    ASSERT_TRUE(testsupport::waitUntil([&] { return list()->state().rows().size() == 2; }));

    // 4. A row's menu (the menu key on the row), "Modifier", a new title.
    waitSnackGone();
    ItemListView* rows = list()->findChild<ItemListView*>("list");
    ASSERT_TRUE(tabTo([&](QWidget* f) { return rows->isAncestorOf(f); }));
    const auto onRow = [&](const char* t) {
        ItemListRow* r = nullptr;
        for (QWidget* w = focus(); w && !r; w = w->parentWidget())
            r = qobject_cast<ItemListRow*>(w);
        return r && r->content()->texts().title == QLatin1String(t);
    };
    for (int i = 0; i < 2 && !onRow("Plan clavier"); ++i)
        key(Qt::Key_Down);
    if (!onRow("Plan clavier"))
        key(Qt::Key_Up);
    ASSERT_TRUE(onRow("Plan clavier"));
    key(Qt::Key_Menu);
    ASSERT_TRUE(testsupport::waitUntil([&] { return top() && top()->findChild<QWidget*>("row_edit"); }));
    ASSERT_EQ(focus(), top()->findChild<QWidget*>("row_edit")) << "the list opens on its first row";
    key(Qt::Key_Return);
    waitForForm();
    testsupport::spin(20);
    EXPECT_EQ(title(), QStringLiteral("Plan clavier"));
    key(Qt::Key_A, Qt::ControlModifier);
    keys(QStringLiteral("Maison"));
    key(Qt::Key_Return);
    waitClosed();
    ASSERT_TRUE(testsupport::waitUntil([&] { return look().count("ITEMS WHERE Title = 'Maison'") == 1; }));
    const int64_t maison = *look().one("SELECT Id FROM ITEMS WHERE Title = 'Maison'").ifInt();

    // 5. Delete from the bar: "Non" (focused first) keeps it, then "Oui" deletes it.
    waitSnackGone();
    if (page->currentId() != maison) {
        ASSERT_TRUE(tabTo([&](QWidget* f) { return rows->isAncestorOf(f); }));
        for (int i = 0; i < 2 && !onRow("Maison"); ++i)
            key(Qt::Key_Down);
        if (!onRow("Maison"))
            key(Qt::Key_Up);
        key(Qt::Key_Space);
        ASSERT_TRUE(testsupport::waitUntil([&] { return page->currentId() == maison; }));
    }
    QWidget* remove = list()->findChild<QWidget*>("button:delete");
    ASSERT_TRUE(tabTo(is(remove)));
    key(Qt::Key_Space);
    ASSERT_TRUE(testsupport::waitUntil([&] { return button(top(), dialogResults::no) != nullptr; }));
    EXPECT_EQ(focus(), button(top(), dialogResults::no));
    key(Qt::Key_Return);
    ASSERT_TRUE(testsupport::waitUntil([&] { return button(top(), dialogResults::no) == nullptr; }));
    EXPECT_EQ(look().count("ITEMS WHERE Title = 'Maison' AND Deleted = 0"), 1);
    testsupport::spin(20);
    ASSERT_TRUE(tabTo(is(remove)));
    key(Qt::Key_Space);
    ASSERT_TRUE(testsupport::waitUntil([&] { return button(top(), dialogResults::yes) != nullptr; }));
    key(Qt::Key_Tab);
    EXPECT_EQ(focus(), button(top(), dialogResults::yes));
    key(Qt::Key_Return);
    ASSERT_TRUE(testsupport::waitUntil([&] { return list()->state().rows().size() == 1; }));
    EXPECT_EQ(look().count("ITEMS WHERE Title = 'Maison' AND Deleted = 0"), 0);

    // 6. "&A propos" from the menu bar; Escape closes the about form.
    fakes.menu->handler(2);
    ASSERT_TRUE(testsupport::waitUntil([&] { return AboutFormVisible; }));
    testsupport::spin(20);
    EXPECT_TRUE(top()->isAncestorOf(focus())) << "the keyboard is in the about form";
    key(Qt::Key_Escape);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !AboutFormVisible; }));

    // 7. "&Quitter": the program ends with 0.
    fakes.menu->handler(1);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !fakes.exits.isEmpty(); }));
    EXPECT_EQ(fakes.exits, QList<int>{0});
    qApp->removeEventFilter(&pointer);
    EXPECT_EQ(pointer.count, 0);
}

// A saved calculation shown, the round button offers "new": a click or a Tab into a field
// with nothing typed leaves it so, and its press starts a new calculation without writing
// the row. A real edit still turns it to "save".
TEST_F(DesktopRoad, AFieldTakingTheFocusIsNoEdit)
{
    CoutCapture quiet;
    startOn(root);
    VqExpandedSection* section = openSection();
    ASSERT_NE(section, nullptr);
    clickOn(list()->findChild<QWidget*>("add"));
    waitForForm();
    testsupport::spin(20);
    typeKeys(QStringLiteral("Gamma"));
    pressKey(Qt::Key_Return);
    waitClosed();
    ASSERT_TRUE(testsupport::waitUntil([&] { return look().count("ITEMS WHERE Title = 'Gamma'") == 1; }));
    const int64_t id = *look().one("SELECT Id FROM ITEMS WHERE Title = 'Gamma'").ifInt();
    ASSERT_TRUE(testsupport::waitUntil([&] { return page->currentId() == id; }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return fab()->iconCode() == CompoundInterest::newIconCode; }));
    waitSnackGone();
    const Value modDate = look().one("SELECT ModDate FROM ITEMS WHERE Id = " + QString::number(id));

    for (const char* name : {"initialdeposit", "regulardeposit", "interestrate"}) {
        SCOPED_TRACE(name);
        clickOn(calcInput(name));
        testsupport::spin(20);
        ASSERT_EQ(QApplication::focusWidget(), calcInput(name));
        EXPECT_EQ(fab()->iconCode(), CompoundInterest::newIconCode);
    }
    ASSERT_TRUE(tabUntil(calcInput("initialdeposit")));
    ASSERT_TRUE(tabUntil(fab())); // the road crosses every field
    EXPECT_EQ(fab()->iconCode(), CompoundInterest::newIconCode);
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(testsupport::waitUntil([&] { return page->currentId() == -1; }));
    EXPECT_EQ(look().one("SELECT ModDate FROM ITEMS WHERE Id = " + QString::number(id)), modDate);

    // An edit is one.
    waitSnackGone();
    clickOn(rowOf(id)->findChild<QWidget*>("card"), {30, 8});
    ASSERT_TRUE(testsupport::waitUntil([&] { return page->currentId() == id; }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return fab()->iconCode() == CompoundInterest::newIconCode; }));
    clickOn(calcInput("initialdeposit"));
    testsupport::spin(20);
    pressKey(Qt::Key_End);
    for (int i = 0; i < 3; ++i)
        pressKey(Qt::Key_Backspace);
    typeKeys(QStringLiteral("1"));
    EXPECT_EQ(fab()->iconCode(), CompoundInterest::saveIconCode);
}

// A refused edit in the real calculator shows the field's range error, and it stays up
// until an edit is taken, whatever came before it (an error already up, an emptied field,
// a refused paste after another); the same sequence twice.
TEST_F(DesktopRoad, ARefusedEditShowsTheRangeError)
{
    CoutCapture quiet;
    startOn(root);
    VqExpandedSection* section = openSection();
    ASSERT_NE(section, nullptr);
    auto* field = calc()->findChild<VqInputNumber*>("initialdeposit");
    const auto errorShown = [&] {
        const auto* frame = field->findChild<InputFrame*>();
        return frame && InputFrame::resolve(frame->props()).errorLine.has_value();
    };
    const auto paste = [&](const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        pressKey(Qt::Key_V, Qt::ControlModifier);
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        clickOn(calcInput("interestrate"));
        pressKey(Qt::Key_A, Qt::ControlModifier);
        typeKeys(QStringLiteral("99"));
        clickOn(field->editor());
        pressKey(Qt::Key_A, Qt::ControlModifier);
        typeKeys(QStringLiteral("1000000000")); // the eighth digit is over the maximum
        EXPECT_TRUE(errorShown());
        const QString held = field->editor()->text();
        pressKey(Qt::Key_A, Qt::ControlModifier);
        paste(QStringLiteral("1,234.56"));
        EXPECT_EQ(field->editor()->text(), held);
        EXPECT_TRUE(errorShown()) << "a refusal after another";
        pressKey(Qt::Key_A, Qt::ControlModifier);
        pressKey(Qt::Key_Backspace);
        EXPECT_FALSE(errorShown()) << "an edit taken";
        paste(QStringLiteral("1,234.56"));
        EXPECT_TRUE(field->editor()->text().isEmpty());
        EXPECT_TRUE(errorShown()) << "into the emptied field";
        paste(QStringLiteral("1234.56"));
        EXPECT_EQ(field->editor()->text(), QStringLiteral("1234.56"));
        EXPECT_FALSE(errorShown());
        pressKey(Qt::Key_End);
        paste(QStringLiteral("1e12"));
        EXPECT_EQ(field->editor()->text(), QStringLiteral("1234.56"));
        EXPECT_TRUE(errorShown()) << "a paste at the end";
        pressKey(Qt::Key_A, Qt::ControlModifier);
        typeKeys(QStringLiteral("112"));
        typeKeys(QStringLiteral("e"));
        EXPECT_EQ(field->editor()->text(), QStringLiteral("112"));
        EXPECT_TRUE(errorShown()) << "a typed letter";
        // The editor telling its unchanged text again (as its revert of a refused edit can)
        // is no edit taken.
        Q_EMIT field->editor()->textChanged(field->editor()->text());
        EXPECT_TRUE(errorShown()) << "the revert told again";
        testsupport::spin(50);
        EXPECT_TRUE(errorShown()) << "it stays";
    }
}

// The largest values: the ring card's totals shrink to show whole inside the card, the
// exact lines under them as they were.
TEST_F(DesktopRoad, TheRingCardsTotalsFitTheCard)
{
    CoutCapture quiet;
    startOn(root);
    app->resize(1024, 768); // as the host sizes its window
    VqExpandedSection* section = openSection();
    ASSERT_NE(section, nullptr);
    const std::array<std::pair<const char*, QString>, 3> values{{{"initialdeposit", QStringLiteral("9999999")},
                                                                 {"regulardeposit", QStringLiteral("99999")},
                                                                 {"interestrate", QStringLiteral("99")}}};
    for (const auto& [name, text] : values) {
        clickOn(calcInput(name));
        pressKey(Qt::Key_A, Qt::ControlModifier);
        typeKeys(text);
    }
    // 30 years: the duration's last entry, from the keyboard.
    auto* duration = calc()->findChild<QWidget*>("duration")->findChild<QComboBox*>();
    ASSERT_TRUE(tabUntil(duration));
    pressKey(Qt::Key_End);
    ASSERT_TRUE(testsupport::waitUntil([&] { return page->values()->duration == 30; }));
    auto* card = calc()->findChild<DistributionChart*>("distributionChart");
    auto* box = card->findChild<VqCardContainer*>();
    testsupport::spin(20);
    for (VqText* line : card->lines()) {
        SCOPED_TRACE(line->objectName().toStdString());
        const auto* value = line->findChild<TextItem*>(QStringLiteral("mainText"));
        ASSERT_NE(value, nullptr);
        const double wide = QFontMetricsF(fontFor(value->look(), value->scale())).horizontalAdvance(value->text());
        EXPECT_LE(wide, value->textBox().width() + 0.5) << value->text().toStdString();
        const QRect shown(value->mapTo(box, QPoint()), value->size());
        EXPECT_LE(shown.x() + value->textBox().left() + wide, box->boxRect().right() + 1) << value->text().toStdString();
    }
    EXPECT_LT(card->lines()[1]->findChild<TextItem*>(QStringLiteral("mainText"))->look().fontSize,
              DistributionChart::valueFontSize);
    EXPECT_EQ(card->lines()[0]->findChild<TextItem*>(QStringLiteral("mainText"))->look().fontSize,
              DistributionChart::valueFontSize)
        << "a short total keeps its size";
}

// The blue section casts its shadow all round: under its bottom edge as at its sides,
// also over cards scrolled under it.
TEST_F(DesktopRoad, TheSectionsShadowFallsBelowItToo)
{
    CoutCapture quiet;
    startOn(root);
    app->resize(1024, 768); // as the host sizes its window
    VqExpandedSection* section = openSection();
    ASSERT_NE(section, nullptr);
    testsupport::spin(20);
    const auto grayAt = [&](const QImage& image, QPoint inSection) {
        return qGray(image.pixel(section->mapTo(app.get(), inSection) * image.devicePixelRatio()));
    };
    const int mid = section->width() / 2;
    const int below = section->height();
    for (int scrolled : {0, 60}) {
        SCOPED_TRACE(scrolled);
        calc()->findChild<QScrollArea*>("list")->verticalScrollBar()->setValue(scrolled);
        const QImage image = app->grab().toImage();
        // Just under the edge, darker than a little farther down, as just beside it.
        EXPECT_LT(grayAt(image, {mid, below}), grayAt(image, {mid, below + 12}) - 20);
        EXPECT_LT(grayAt(image, {mid, below + 1}), grayAt(image, {mid, below + 12}) - 8);
    }
}

// Return in any single-line field of the edit form is its "Ok"; the comment keeps Return
// for its new lines.
TEST_F(DesktopRoad, ReturnInTheFormsFieldsIsOk)
{
    CoutCapture quiet;
    startOn(root);
    clickOn(list()->findChild<QWidget*>("add"));
    waitForForm();
    testsupport::spin(20);
    typeKeys(QStringLiteral("RetTest"));
    ASSERT_TRUE(tabUntil(formInput("initialdeposit")));
    pressKey(Qt::Key_A, Qt::ControlModifier);
    typeKeys(QStringLiteral("1234"));
    pressKey(Qt::Key_Return);
    waitClosed();
    ASSERT_TRUE(testsupport::waitUntil([&] { return look().count("ITEMS WHERE Title = 'RetTest'") == 1; }));
    EXPECT_EQ(look().one("SELECT InitialDeposit FROM ITEMS WHERE Title = 'RetTest'"), Value(1234.0));

    waitSnackGone();
    clickOn(list()->findChild<QWidget*>("add"));
    waitForForm();
    testsupport::spin(20);
    typeKeys(QStringLiteral("Taux"));
    auto* comment = form()->findChild<QPlainTextEdit*>();
    ASSERT_NE(comment, nullptr);
    ASSERT_TRUE(tabUntil(comment));
    typeKeys(QStringLiteral("a"));
    pressKey(Qt::Key_Return);
    typeKeys(QStringLiteral("b"));
    EXPECT_EQ(comment->toPlainText(), QStringLiteral("a\nb"));
    ASSERT_NE(form(), nullptr);
    ASSERT_TRUE(tabUntil(formInput("interestrate")));
    pressKey(Qt::Key_A, Qt::ControlModifier);
    typeKeys(QStringLiteral("5"));
    pressKey(Qt::Key_Enter, Qt::KeypadModifier);
    waitClosed();
    ASSERT_TRUE(testsupport::waitUntil([&] { return look().count("ITEMS WHERE Title = 'Taux'") == 1; }));
    EXPECT_EQ(look().one("SELECT InterestRate FROM ITEMS WHERE Title = 'Taux'"), Value(5.0));
    EXPECT_EQ(look().one("SELECT Comment FROM ITEMS WHERE Title = 'Taux'"), Value(QStringLiteral("a\nb")));
}

// Run by the test above in a second process; skipped on its own.
TEST_F(DesktopRoad, SecondStartFindsTheStateAgain)
{
    const QString dataRoot = qEnvironmentVariable(kRootVariable);
    if (dataRoot.isEmpty())
        GTEST_SKIP() << "started by FromTheFirstStartToTheNext";
    root = dataRoot;
    startOn(dataRoot);
    EXPECT_FALSE(page->expanded());
    ASSERT_EQ(list()->state().rows().size(), 1u); // the deleted one stays out
    const itemListEntry& shown = list()->state().rows().front();
    EXPECT_EQ(shown.Title, "Plan B");
    EXPECT_EQ(page->currentId(), qEnvironmentVariable("BRIMVALE_ROAD_SHOWN").toLongLong());
    EXPECT_EQ(page->values()->initialdeposit, shown.InitialDeposit);
    EXPECT_EQ(look().count("DATABASEINFO"), 1);
    EXPECT_TRUE(testsupport::waitUntil([&] { return look().count("DATABASE") == 1; }));
    EXPECT_EQ(tableNames(), qEnvironmentVariable("BRIMVALE_ROAD_TABLES"));
}


// "&A propos" opens the about form over the root's navigator; a second selection while it
// shows opens no second one, and after "OK" it opens again.
TEST(AboutMenu, OpensOneAboutFormOverTheWindow)
{
    Fakes fakes;
    myApp::Options options = fakes.options(quietSteps());
    options.showAbout = {}; // the real one
    options.makeMainPage = [] { return new QWidget; };
    myApp app(options);
    app.show();
    app.build();
    ASSERT_TRUE(testsupport::waitUntil([] { return globalVar::initAppPerform; }));
    const qsizetype before = app.navigator()->routes().size();
    fakes.menu->handler(2);
    fakes.menu->handler(2);
    ASSERT_TRUE(testsupport::waitUntil([&] { return AboutFormVisible; }));
    testsupport::spin(20);
    EXPECT_EQ(app.navigator()->routes().size(), before + 1);
    QWidget* ok = app.navigator()->topRoute().content()->findChild<QAbstractButton*>();
    ASSERT_NE(ok, nullptr);
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_Return);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !AboutFormVisible; }));
    fakes.menu->handler(2);
    EXPECT_TRUE(testsupport::waitUntil([&] { return AboutFormVisible; }));
}

} // namespace
} // namespace apptest
