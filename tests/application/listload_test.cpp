// The main window while its list's first load runs and when that load fails: a loading
// state, not the invitation to add a first calculation; what the user types meanwhile
// stays; a damaged or foreign ITEMS table is said to be so, and nothing is written into it.
#include "tests/application/app_fixture.h"
#include "tests/application/mainwindows_access.h"
#include "tests/support/test_support.h"

#include "application/itemlistwidget.h"
#include "application/mainwindows.h"
#include "application/pagestate.h"
#include "calculator/view/compoundinterestview.h"
#include "components/vqinputnumber.h"
#include "components/vqsnackbar.h"
#include "components/vqtext.h"
#include "core/assetloader.h"
#include "core/culture.h"
#include "core/translations.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <qcoro/qcorotimer.h>

namespace apptest {
namespace {

using namespace std::chrono_literals;
using varnhold::ModalFormActionResults;
using varnhold::ModalFormReturn;

// testsupport::waitUntil with its default time limit.
bool waitLong(const std::function<bool()>& condition) { return testsupport::waitUntil(condition); }

// The window as the host sizes it: 1024 x 768 less the status bar, the main window in it.
class LoadFixture : public AppTest {
protected:
    // The parameterised subclasses give "fr" or "en". SetUp uses it to choose the locale and the
    // translations.
    virtual const char* language() const = 0;
    void SetUp() override
    {
        AppTest::SetUp();
        makeSchema();
        AssetLoader::setRoot(QStringLiteral(BRIMVALE_TEST_ASSETS));
        const bool english = QByteArray(language()) == "en";
        Culture::setLocaleNameProvider([english] { return english ? "en_US" : "fr_FR"; });
        runTask(lingua().init({QStringLiteral("fr"), QStringLiteral("en")}));
        // Set to 100 for the test and back to 1 in TearDown.
        SnackBarHost::setDurationScale(100);
    }
    void TearDown() override
    {
        // Clears the fill gate so that a later test's first load is not held. Deleted widgets are
        // flushed before the locale and translations are reset, undoing SetUp in reverse order.
        ItemListWidgetState::setFillGateForTests({});
        delete window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SnackBarHost::setDurationScale(1);
        Culture::setLocaleNameProvider({});
        lingua().resetForTests();
        AppTest::TearDown();
    }
    bool english() const { return QByteArray(language()) == "en"; }
    int64_t addRow(const QString& title, double initial)
    {
        itemModel m = itemHelper::New();
        m.Title = title;
        m.InitialDeposit = initial;
        return runTask(itemDB::insertAsync(m));
    }
    // The first load waits until `released`.
    void holdFirstLoad()
    {
        // The gate coroutine polls released every 5 ms. The list's first load waits on it, so the
        // list stays busy until the test sets released.
        ItemListWidgetState::setFillGateForTests([this]() -> QCoro::Task<void> {
            while (!released)
                co_await QCoro::sleepFor(5ms);
        });
    }
    void open()
    {
        CoutCapture quiet;
        window = new QWidget;
        window->resize(1024, 748);
        auto* column = new QVBoxLayout(window);
        column->setContentsMargins(0, 0, 0, 0);
        // The form opener is replaced: each request only increments formOpens and answers cancel,
        // so no real form opens.
        page = new mainwindows(mainwindows::Options{.showItemEdit = formFn()}, window);
        column->addWidget(page);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    mainwindows::EditForm formFn()
    {
        return [this](QWidget*, int64_t, std::optional<dataCompoundInterestValues>) {
            ++formOpens;
            return cancelled();
        };
    }
    static QCoro::Task<ModalFormReturn> cancelled() { co_return ModalFormReturn{.result = ModalFormActionResults::cancel}; }
    ItemListWidget* list() const { return page->list(); }
    QWidget* part(const char* name) const { return list()->findChild<QWidget*>(QString::fromLatin1(name)); }
    QString snack() const
    {
        // Empty when no bar is showing.
        VqSnackBar* bar = SnackBarHost::of(page)->current();
        return bar ? bar->look().message : QString();
    }
    QString field(const char* name) const
    {
        auto* calc = page->findChild<CompoundInterest*>("calc");
        // The calculator is found by the object name "calc", then the named section, then its line
        // edit. An empty string means the section has no line edit.
        auto* edit = calc->findChild<QWidget*>(QString::fromLatin1(name))->findChild<QLineEdit*>();
        return edit ? edit->text() : QString();
    }
    // Keys to whatever has the focus, no click first: Tab to the initial deposit (its section
    // opens once the page state is read), select what is there and type.
    void typeInitialDeposit(const char* text)
    {
        // The initial deposit's section opens only after the page state is read, so the test waits
        // for that first. It then tabs at most 40 times; Ctrl+A selects the old text so the typing
        // replaces it.
        ASSERT_TRUE(waitLong([&] { return MainWindowTestAccess::persistentData(*page).loaded(); }));
        QCoreApplication::processEvents();
        ASSERT_NE(QApplication::focusWidget(), nullptr) << "nothing has the focus at start";
        QWidget* initial = page->findChild<CompoundInterest*>("calc")->findChild<QWidget*>("initialdeposit")->findChild<QLineEdit*>();
        ASSERT_TRUE(waitLong([&] { return initial->isVisible(); })) << "expanded " << page->expanded();
        for (int i = 0; i < 40 && QApplication::focusWidget() != initial; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), initial);
        QTest::keyClick(initial, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(text));
    }
    // Another bar in place of the one showing, so the next one is seen to come.
    void marker()
    {
        // Putting "marker" in place of the current bar lets a later check for the refusal text
        // prove that a new bar came, not that the old one was still showing.
        SnackBarHost::of(page)->showSnackBar(std::make_unique<VqSnackBar>(
            VqSnackBarStyles::information, VqSnackBar::Props{.text = QStringLiteral("marker")}));
        ASSERT_EQ(snack(), "marker");
    }
    void savePicture(const QString& name)
    {
        QCoreApplication::processEvents();
        // Pictures are saved only when BRIMVALE_SHOTS_DIR is set, as <name>_<language>.png.
        const QString dir = QString::fromLocal8Bit(qgetenv("BRIMVALE_SHOTS_DIR"));
        if (!dir.isEmpty())
            window->grab().save(dir + u'/' + name + u'_' + QString::fromLatin1(language()) + QStringLiteral(".png"));
    }

    // window is the parent of page, so deleting window in TearDown removes both.
    QWidget* window = nullptr;
    mainwindows* page = nullptr;
    // Set by a test to let the held first load go on.
    bool released = false;
    int formOpens = 0;
};

class ListLoadTest : public LoadFixture, public ::testing::WithParamInterface<const char*> {
protected:
    const char* language() const override { return GetParam(); }
};

TEST_P(ListLoadTest, TheFirstLoadShowsLoadingAndKeepsWhatTheUserTypedMeanwhile)
{
    addRow("First", 1234);
    addRow("Second", 5678);
    holdFirstLoad();
    open();
    ASSERT_TRUE(waitLong([&] { return list()->state().busy(); }));
    QCoreApplication::processEvents();
    // While the held load runs, the loading part shows and the empty-list hint does not.
    EXPECT_TRUE(part("loading")->isVisible());
    EXPECT_FALSE(part("emptyHint")->isVisible());
    EXPECT_EQ(static_cast<VqText*>(part("loadingText"))->text(),
              english() ? QString("Loading the calculations…") : QString("Chargement des calculs…"));
    savePicture("list-loading");

    typeInitialDeposit("4200");
    // The typed value reaches the shared values while the load is still held.
    ASSERT_TRUE(waitLong([&] { return page->values()->initialdeposit == 4200; }));

    released = true;
    // After the release, both rows arrive, and the typed 4200 is not overwritten by the first row.
    ASSERT_TRUE(waitLong([&] { return !list()->state().busy() && list()->state().rows().size() == 2; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(part("loading")->isVisible());
    EXPECT_EQ(page->values()->initialdeposit, 4200);
    EXPECT_EQ(field("initialdeposit"), "4200");
    EXPECT_EQ(page->currentId(), -1); // the typed values are a calculation of their own
}

TEST_P(ListLoadTest, WithoutTypingTheFirstRowComesIntoTheCalculator)
{
    const int64_t first = addRow("First", 1234);
    addRow("Second", 5678);
    holdFirstLoad();
    open();
    ASSERT_TRUE(waitLong([&] { return list()->state().busy(); }));
    released = true;
    // With no typing, the first row becomes current once the load finishes, and its 1234 fills the
    // calculator.
    ASSERT_TRUE(waitLong([&] { return !list()->state().busy() && page->currentId() == first; }));
    EXPECT_EQ(page->values()->initialdeposit, 1234);
}

// The language becomes the test name's suffix, as in .../fr.
INSTANTIATE_TEST_SUITE_P(Languages, ListLoadTest, ::testing::Values("fr", "en"),
                         [](const auto& info) { return std::string(info.param); });

// ITEMS damaged in the file (pages overwritten) or of another shape: the first load fails.
enum class Damage { leafPages, rootPage, foreignTable };

struct DamageCase {
    const char* name;
    Damage damage;
    const char* language;
    // The first line of the failure notice's description must contain this text.
    const char* error; // in the storage layer's error text
};

// Lets gtest print a case as name_language instead of its raw bytes.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name << "_" << c.language; }

class DamagedListTest : public LoadFixture, public ::testing::WithParamInterface<DamageCase> {
protected:
    const char* language() const override { return GetParam().language; }
    void damage(Damage how)
    {
        // 400 rows of about 160 characters spread ITEMS over many pages; at least 10 leaves are
        // required below.
        for (int i = 0; i < 400; ++i)
            addRow(QStringLiteral("Plan %1 ").arg(i) + QString(150, u'x'), 1000 + i);
        // The page state an earlier run left, as a real file has it.
        calcpagePersistentData earlier;
        ASSERT_TRUE(runTask(earlier.load(-1)));
        if (how == Damage::foreignTable) {
            // Same table name but other columns, so the first load fails with "no such column".
            inspect().exec("DROP TABLE [ITEMS]");
            inspect().exec("CREATE TABLE [ITEMS] ([Key] TEXT, [Payload] BLOB)");
            inspect().exec("INSERT INTO [ITEMS] VALUES('a', x'00')");
            // Closing and reopening makes the later reads come from the file, not from a
            // connection that was already open.
            sqlite::shutdown(); // all in the file itself, as after a program's end
            init();
            return;
        }
        const int64_t rootPage = storagetest::intOf(inspect().one("SELECT rootpage FROM sqlite_master WHERE name = 'ITEMS'"));
        QList<int64_t> leaves;
        // dbstat gives the page number of each leaf of ITEMS; SQLite numbers pages from 1.
        for (const auto& row : inspect().rows("SELECT pageno FROM dbstat WHERE name = 'ITEMS' AND pagetype = 'leaf'"))
            leaves << storagetest::intOf(row.begin()->second);
        ASSERT_GE(leaves.size(), 10);
        const int64_t pageSize = storagetest::intOf(inspect().one("PRAGMA page_size"));
        const int64_t pageCount = storagetest::intOf(inspect().one("PRAGMA page_count"));
        // The database is closed before the raw write, so no open connection holds the pages being
        // overwritten.
        sqlite::shutdown();
        QFile file(dbFile());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Three of the table's leaves, or its root.
        QList<int64_t> pages{rootPage};
        if (how == Damage::leafPages)
            pages = {leaves[1], leaves[leaves.size() / 2], leaves.back()};
        for (int64_t p : pages) {
            ASSERT_LE(p, pageCount);
            // Page p starts at byte (p - 1) * pageSize: with 4096-byte pages, page 3 starts at
            // 8192.
            file.seek((p - 1) * pageSize);
            file.write(QByteArray(int(pageSize), char(0xA5)));
        }
        file.close();
        // Reopens the damaged file for the test.
        init();
    }
};

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    // Empty when the file cannot be opened; the test asserts that it is not.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_P(DamagedListTest, TheListSaysSoAndNothingIsWrittenIntoTheFile)
{
    damage(GetParam().damage);
    const QByteArray before = fileBytes(dbFile());
    ASSERT_FALSE(before.isEmpty());
    // Records every SQL statement run from here on, for the check on writes at the end.
    StatementSpy spy;
    // The failing load writes to stderr. That output is captured so it can be shown if the wait
    // fails, and capture starts again to swallow what follows.
    testing::internal::CaptureStderr();
    open();
    const bool failed = waitLong([&] { return list()->state().loadFailed() && !list()->state().busy(); });
    const std::string err = testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(failed) << err << " rows " << list()->state().rows().size();
    QCoreApplication::processEvents();
    EXPECT_FALSE(part("emptyHint")->isVisible());
    EXPECT_FALSE(part("loading")->isVisible());
    QWidget* notice = part("loadFailure");
    ASSERT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->accessibleName(), english() ? QString("The saved calculations could not be read")
                                                  : QString("Les calculs enregistrés n'ont pas pu être lus"));
    // Three lines: the storage error, the file path with native separators, and the note that
    // nothing was changed.
    const QStringList lines = notice->accessibleDescription().split(u'\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].contains(QString::fromLatin1(GetParam().error))) << lines[0].toStdString();
    EXPECT_EQ(lines[1], (english() ? QString("File: ") : QString("Fichier : ")) + QDir::toNativeSeparators(dbFile()));
    EXPECT_EQ(lines[2], english() ? QString("Nothing was changed.") : QString("Rien n'a été modifié."));
    savePicture(QStringLiteral("list-damaged-") + QString::fromLatin1(GetParam().name));

    // The round button, as the user presses it: no new-calculation form, the error bar.
    const QString refused = english() ? QString("The calculation could not be saved")
                                      : QString("Le calcul n'a pas pu être enregistré");
    typeInitialDeposit("2500");
    auto* round = page->findChild<CompoundInterest*>("calc")->findChild<CalculatorFab*>("fab");
    ASSERT_NE(round, nullptr);
    // Pressed twice, with a new marker each time, so the second refusal is seen to be a new bar.
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(round, Qt::LeftButton);
        ASSERT_TRUE(waitLong([&] { return snack() == refused && !list()->state().busy(); }));
        marker();
    }
    // A refused save never reaches the form opener.
    EXPECT_EQ(formOpens, 0);
    // The list's own add button too.
    auto* add = list()->findChild<QAbstractButton*>("add");
    ASSERT_NE(add, nullptr);
    marker();
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_TRUE(waitLong([&] { return snack() == refused && !list()->state().busy(); }));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(page->currentId(), -1);
    for (const QString& sql : spy.statements())
        EXPECT_FALSE(sql.contains("INSERT INTO [ITEMS]") || sql.startsWith("UPDATE [ITEMS]")) << sql.toStdString();
    if (GetParam().damage == Damage::foreignTable) {
        // The foreign table still holds its single row.
        EXPECT_EQ(inspect().count("[ITEMS]"), 1);
    }
    // The page state the user typed is not written either: once closed, the file holds the
    // very bytes it held before the start.
    sqlite::shutdown();
    // After closing, the file must match the bytes read before the window opened, and any -wal
    // file must be empty.
    EXPECT_TRUE(fileBytes(dbFile()) == before) << "the damaged file was written to";
    EXPECT_FALSE(QFile::exists(dbFile() + "-wal") && QFileInfo(dbFile() + "-wal").size() > 0);
}

// The leaf case runs in French and the root case in English; the foreign table runs in both
// languages.
INSTANTIATE_TEST_SUITE_P(
    RealFiles, DamagedListTest,
    ::testing::Values(DamageCase{"leafpages", Damage::leafPages, "fr", "SQLITE_CORRUPT"},
                      DamageCase{"rootpage", Damage::rootPage, "en", "SQLITE_CORRUPT"},
                      DamageCase{"foreigntable", Damage::foreignTable, "fr", "no such column"},
                      DamageCase{"foreigntable", Damage::foreignTable, "en", "no such column"}),
    [](const auto& info) { return std::string(info.param.name) + "_" + info.param.language; });

} // namespace
} // namespace apptest
