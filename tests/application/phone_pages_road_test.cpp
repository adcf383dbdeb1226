// The phone road as the program runs it: the phone entry, then the root inside a window made
// the way the host makes it (1024 x 768, then sized by the phone set-up through the window
// shell), the whole start-up chain on a real temporary data folder and preferences file,
// keys typed into the focused field, pointer taps, the snack bars and texts shown; then a
// second process on the same folder that finds the saved calculation, the sort and the
// consent again.
#include "application/phone/calcpage.h"
#include "tests/support/test_support.h"
#include "application/phone/consentpage.h"
#include "application/phone/diagnostics.h"
#include "application/phone/editpage.h"
#include "application/phone/legal.h"
#include "application/phone/listpage.h"
#include "application/recycledlist.h"
#include "application/phone/listrowcard.h"
#include "application/phone/phoneentry.h"
#include "application/phone/sidemenu.h"
#include "application/phone/webpage.h"
#include "application/loadingpage.h"
#include "application/root.h"
#include "calculator/ads/adsdata.h"
#include "calculator/view/compoundinterestview.h"
#include "components/dialogbuttonbar.h"
#include "components/imagebutton.h"
#include "components/kit.h"
#include "components/kittoolbutton.h"
#include "components/vqappbar.h"
#include "components/vqgesturedetector.h"
#include "components/vqiconbutton.h"
#include "components/vqinputnumber.h"
#include "components/vqinputnumericcombobox.h"
#include "components/vqinputtext.h"
#include "components/vqsnackbar.h"
#include "core/assetloader.h"
#include "core/async.h"
#include "core/device.h"
#include "core/globalstate.h"
#include "core/translations.h"
#include "core/ui/navigator.h"
#include "core/ui/screen.h"
#include "platform/services/phone/fakeservices.h"
#include "tests/application/app_fixture.h"
#include "tests/application/app_test_support.h"
#include "tests/support/printers.h"
#include "bench/sample_items.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

namespace apptest {
namespace {

const char* const kRootVariable = "BRIMVALE_PHONE_ROAD_ROOT";

// The window shell over a window made as the host makes it: setSize sizes the window, and
// what waits for the window runs on the next turn of the loop after the first frame of the
// application has been painted (as the real shell does). It also notes the size of the
// window at each frame the application paints, and the loading page's layout then.
class HostLikeShell final : public QObject, public WindowShell {
public:
    struct Frame {
        QSize window;
        QSize loadingPage; // empty when the frame is not the loading page's
        double loadingAspect = 0;
    };

    explicit HostLikeShell(QWidget* window) : m_window(window) { qApp->installEventFilter(this); }
    ~HostLikeShell() override { qApp->removeEventFilter(this); }

    void whenReady(std::function<void()> callback) override
    {
        m_waiting.push_back(std::move(callback));
        if (m_firstFrame)
            QTimer::singleShot(0, this, [this] { runWaiting(); });
    }
    void setMinimumSize(QSize s) override { calls << QStringLiteral("min %1x%2").arg(s.width()).arg(s.height()); }
    void setSize(QSize s) override
    {
        calls << QStringLiteral("size %1x%2").arg(s.width()).arg(s.height());
        m_window->resize(s);
    }
    void centre() override { calls << QStringLiteral("centre"); }
    void setTitle(const QString& t) override { calls << QStringLiteral("title ") + t; }
    void show() override { calls << QStringLiteral("show"); }

    QStringList calls;
    QList<Frame> frames;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        // The application's frames: what the root holds, not the host's own background.
        if (widget->window() != m_window || widget == m_window || !widget->isVisible())
            return false;
        Frame frame{.window = m_window->size(), .loadingPage = QSize(), .loadingAspect = 0};
        if (auto* loading = qobject_cast<loadingPage*>(widget)) {
            frame.loadingPage = loading->size();
            frame.loadingAspect = loading->aspectRatio();
        }
        frames << frame;
        if (!m_firstFrame) {
            m_firstFrame = true;
            QTimer::singleShot(0, this, [this] { runWaiting(); });
        }
        return false;
    }

private:
    void runWaiting()
    {
        auto run = std::move(m_waiting);
        m_waiting.clear();
        for (auto& f : run)
            f();
    }
    QWidget* m_window;
    bool m_firstFrame = false;
    std::vector<std::function<void()>> m_waiting;
};

class PhoneRoad : public storagetest::StorageTest {
protected:
    void SetUp() override
    {
        StorageTest::SetUp();
        useRoot(qEnvironmentVariable(kRootVariable));
    }
    // A second start runs on the first one's folder.
    void useRoot(const QString& dataRoot)
    {
        if (!dataRoot.isEmpty()) {
            root = dataRoot;
            pathUtils::setRootOverride(root);
        }
        Device::setOverride(Device::Kind::android);
        Navigator::setTransitionDuration(0);
        static const bool kit = initKit(QFileInfo(QStringLiteral(BRIMVALE_TEST_ASSETS)).path());
        (void)kit;
        AssetLoader::setRoot(QStringLiteral(BRIMVALE_TEST_ASSETS));
        PhoneServices::setPreferences(std::make_unique<JsonFilePreferencesStore>(preferencesFile()));
        crashes = &fakes::useFakeCrashReporter();
    }
    void TearDown() override
    {
        app = nullptr;
        window.reset();
        shell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        testsupport::spin(300); // what the pages started finishes before the database closes
        StorageTest::TearDown();
    }
    QString preferencesFile() const { return root + QStringLiteral("/preferences.json"); }

    // The program's start: the host's window at 1024 x 768, the phone entry, and in it the
    // root put into the window's column and built, as the engine and the entry do.
    void start()
    {
        window = std::make_unique<QWidget>();
        window->resize(1024, 768);
        auto* column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        shell = std::make_shared<HostLikeShell>(window.get());
        Fakes& f = appFakes;
        startDetached(phoneMain([this, column, &f] {
                          myApp::Options options = f.options();
                          options.windowShell = shell;
                          app = new myApp(options);
                          column->addWidget(app);
                          app->build();
                      }),
                      QStringLiteral("phone entry"));
        ASSERT_TRUE(app);
        window->activateWindow();
        ASSERT_TRUE(testsupport::waitUntil([] { return globalVar::initAppPerform; }));
        ASSERT_TRUE(testsupport::waitUntil([this] { return !shell->frames.isEmpty(); }));
        nav = app->navigator();
    }

    template <typename Page = QWidget>
    Page* top() const
    {
        return qobject_cast<Page*>(nav->topRoute().content());
    }
    template <typename Page>
    Page* waitTop()
    {
        EXPECT_TRUE(testsupport::waitUntil([this] { return top<Page>() != nullptr; }));
        return top<Page>();
    }
    static bool waitUntil(const std::function<bool()>& condition) { return testsupport::waitUntil(condition); }

    // A pointer tap at the middle of the part, once it is laid out there (a section that
    // opens lays its inputs out as it grows).
    void clickOn(QWidget* widget)
    {
        ASSERT_TRUE(widget);
        ASSERT_TRUE(waitUntil([widget] { return widget->visibleRegion().contains(widget->rect().center()); }));
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window.get(), widget->rect().center()));
        QCoreApplication::processEvents();
    }
    // Keys to whatever has the focus, as a keyboard sends them.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        QTest::keyClick(focus, key, modifiers);
        QCoreApplication::processEvents();
    }
    // The system back as a keyboard sends it: a real Alt press, the Left with Alt held, the
    // release. QTest routes keys given no widget as the system does: to an open menu, else
    // to the focused widget.
    static void altLeft()
    {
        QTest::keyPress(static_cast<QWidget*>(nullptr), Qt::Key_Alt);
        QCoreApplication::processEvents();
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Left, Qt::AltModifier);
        QCoreApplication::processEvents();
        QTest::keyRelease(static_cast<QWidget*>(nullptr), Qt::Key_Alt, Qt::AltModifier);
        QCoreApplication::processEvents();
    }
    // The consent accepted, the calculator page restored.
    calcpage* startOnTheCalculator()
    {
        start();
        auto* consent = waitTop<privacyconsentpage>();
        if (!consent)
            return nullptr;
        clickOn(consent->findChild<VqIconButton*>(QStringLiteral("accept")));
        auto* calc = waitTop<calcpage>();
        if (calc) {
            EXPECT_TRUE(waitUntil([calc] { return calc->restored() && calc->pendingReads() == 0; }));
        }
        return calc;
    }
    static void type(const QString& text)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        QTest::keyClicks(focus, text);
        QCoreApplication::processEvents();
    }
    QRect windowRect() const { return QRect(window->mapToGlobal(QPoint(0, 0)), window->size()); }

    // Opens the button's menu with a tap, checks it lies inside the window, and taps the entry.
    void choose(velqPopupMenuButton* button, const QString& key)
    {
        ASSERT_TRUE(button);
        clickOn(button);
        QMenu* menu = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (menu = button->findChild<QMenu*>()) && menu->isVisible(); }));
        EXPECT_TRUE(windowRect().contains(menu->geometry())) << "menu at " << testing::PrintToString(menu->geometry()) << " in " << testing::PrintToString(windowRect());
        QAction* picked = nullptr;
        for (QAction* a : menu->actions())
            if (a->data().toString() == key)
                picked = a;
        ASSERT_TRUE(picked) << key.toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(picked).center());
        QCoreApplication::processEvents();
    }
    QString snack(QWidget* page) const
    {
        VqSnackBar* bar = SnackBarHost::of(page)->current();
        return bar ? bar->look().message : QString();
    }
    static QString text(const char* key) { return lingua().text(QString::fromLatin1(key)); }
    storagetest::Inspector look() const { return storagetest::Inspector(dbFile()); }
    QString storedPreferences() const
    {
        QFile file(preferencesFile());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    void checkNoUnexpectedCrashRecord()
    {
        for (const auto& [what, error] : crashes->recorded)
            if (what != QStringLiteral("ad network")) // the null network of this machine
                ADD_FAILURE() << what.toStdString() << ": " << error.toStdString();
    }

    Fakes appFakes;
    std::unique_ptr<QWidget> window;
    std::shared_ptr<HostLikeShell> shell;
    myApp* app = nullptr; // the window's child
    Navigator* nav = nullptr;
    fakes::FakeCrashReporter* crashes = nullptr;
};

// The phone entry sets crash reporting up and switches it on before anything runs, and the
// toolkit's own critical messages reach it; what nothing handled is printed and recorded.
TEST_F(PhoneRoad, TheEntryAwaitsCrashReportingBeforeTheApplicationAndRoutesErrorsToIt)
{
    if (!qEnvironmentVariable(kRootVariable).isEmpty())
        GTEST_SKIP();
    QStringList stepsWhenRun;
    runTask(phoneMain([&] { stepsWhenRun = crashes->steps; }));
    EXPECT_EQ(stepsWhenRun, (QStringList{QStringLiteral("initialise"), QStringLiteral("collection on")}));
    EXPECT_TRUE(waitUntil([] { return !adsData::androidAppId.isEmpty(); }));
    EXPECT_TRUE(waitUntil([this] { return !crashes->recorded.isEmpty(); })); // the null ad network's failure

    qCritical("a critical message of the toolkit");
    qWarning("a warning only");
    EXPECT_EQ(crashes->toolkit, QStringList{QStringLiteral("a critical message of the toolkit")});

    crashes->recorded.clear();
    CoutCapture out;
    startDetached([]() -> QCoro::Task<> {
        throw std::runtime_error("lost");
        co_return;
    }(), QStringLiteral("a test task"));
    ASSERT_TRUE(waitUntil([&] { return !crashes->recorded.empty(); }));
    ASSERT_EQ(crashes->recorded.size(), 1);
    EXPECT_EQ(crashes->recorded.front().second, QStringLiteral("lost"));
    EXPECT_TRUE(out.lines().contains(QStringLiteral("runZonedGuarded: Caught error in my root zone.")));
}

TEST_F(PhoneRoad, FromTheFirstStartToTheNext)
{
    if (!qEnvironmentVariable(kRootVariable).isEmpty())
        GTEST_SKIP() << "the second start runs below";
    start();

    // The window is phone-sized before the first frame: every frame is painted at 360 x 640,
    // and the loading page is laid out for it; the ratio is the phone's.
    EXPECT_EQ(window->size(), phoneWindowSize);
    EXPECT_EQ(app->size(), phoneWindowSize);
    for (const HostLikeShell::Frame& frame : std::as_const(shell->frames)) {
        EXPECT_EQ(frame.window, phoneWindowSize);
        if (!frame.loadingPage.isEmpty()) {
            EXPECT_EQ(frame.loadingPage, phoneWindowSize);
            EXPECT_DOUBLE_EQ(frame.loadingAspect, double(frame.loadingPage.width()) / frame.loadingPage.height());
        }
    }
    EXPECT_DOUBLE_EQ(Screen::ratio().height(), 1.0);
    EXPECT_DOUBLE_EQ(Screen::ratio().width(), 640.0 / 604.0);
    EXPECT_FALSE(shell->calls.contains(QStringLiteral("min 1024x768"))) << "no desktop window set-up";

    // 1. The consent on the first start, accepted with a tap; stored in the preferences file.
    auto* consent = waitTop<privacyconsentpage>();
    ASSERT_TRUE(consent);
    clickOn(consent->findChild<VqIconButton*>(QStringLiteral("accept")));
    auto* calc = waitTop<calcpage>();
    ASSERT_TRUE(calc);
    EXPECT_EQ(nav->routes().size(), 1);
    EXPECT_TRUE(waitUntil([this] { return storedPreferences().contains(legal::consentKey); }));
    ASSERT_TRUE(waitUntil([calc] { return calc->restored(); }));
    EXPECT_EQ(part<VqAppBar>(calc, "appbar")->text(), text("pages.calc.title"));
    // A later build of the root (a timer's, a resize's) leaves the pages' stack alone.
    app->build();
    testsupport::spin(50);
    EXPECT_EQ(nav->routes().size(), 1);
    EXPECT_EQ(top<calcpage>(), calc);

    // 2. An amount typed into the field the tap focused.
    QLineEdit* initial = part<CompoundInterest>(calc, "view")->findChild<VqInputNumber*>(QStringLiteral("initialdeposit"))->editor();
    clickOn(initial);
    ASSERT_TRUE(waitUntil([initial] { return QApplication::focusWidget() == initial; }));
    press(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("4200"));
    EXPECT_TRUE(waitUntil([calc] { return calc->values()->initialdeposit == 4200; }));

    // 3. Saved under a title: refused without one, then typed; the duration list opened on
    // the way closes alone on a back and lies inside the window.
    clickOn(part<CalculatorFab>(calc, "fab"));
    auto* edit = waitTop<editpage>();
    ASSERT_TRUE(edit);
    ASSERT_TRUE(waitUntil([edit] { return edit->loaded(); }));
    clickOn(part<KitToolButton>(edit, "save"));
    EXPECT_TRUE(waitUntil([&] { return !snack(edit).isEmpty(); }));
    EXPECT_EQ(top<editpage>(), edit);
    clickOn(edit->findChild<VqInputText*>(QStringLiteral("title"))->lineEdit());
    type(QStringLiteral("Voyage"));
    auto* duration = edit->findChild<VqInputNumericComboBox*>(QStringLiteral("duration"));
    clickOn(duration->dropdown());
    QWidget* list = duration->dropdown()->view()->window();
    ASSERT_TRUE(waitUntil([list] { return list->isVisible(); }));
    EXPECT_TRUE(windowRect().contains(list->geometry())) << "list at " << testing::PrintToString(list->geometry()) << " in " << testing::PrintToString(windowRect());
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([list] { return !list->isVisible(); }));
    testsupport::spin(50);
    ASSERT_EQ(top<editpage>(), edit) << "the back closed the page under the list";
    EXPECT_EQ(edit->findChild<VqInputText*>(QStringLiteral("title"))->lineEdit()->text(), QStringLiteral("Voyage"));
    clickOn(part<KitToolButton>(edit, "save"));
    ASSERT_EQ(waitTop<calcpage>(), calc);
    ASSERT_TRUE(waitUntil([calc] { return calc->id() != -1 && calc->pendingReads() == 0; }));
    EXPECT_TRUE(waitUntil([&] { return snack(calc) == text("pages.calc.informations.save"); }));
    EXPECT_EQ(part<VqAppBar>(calc, "appbar")->text(), QStringLiteral("Voyage"));
    const int64_t voyage = calc->id();
    EXPECT_EQ(look().count("ITEMS WHERE Deleted = 0 AND Title = 'Voyage' AND InitialDeposit = 4200"), 1);

    // Two older calculations, saved earlier.
    auto older = [](const QString& title, int day) {
        itemModel m = itemModel::New();
        m.Title = title;
        m.ActionDate = LocalDateTime{.year = 2024, .month = 3, .day = day, .hour = 10};
        return runTask(itemDB::insertAsync(m));
    };
    older(QStringLiteral("Auto"), 1);
    older(QStringLiteral("Bateau"), 2);

    // 4. The list, newest first; sorted by title from the sort menu; one deleted from its
    // row's menu (kept in the file, marked deleted).
    clickOn(calc->findChild<KitToolButton*>(QStringLiteral("list")));
    auto* listPage = waitTop<listpage>();
    ASSERT_TRUE(listPage);
    ASSERT_TRUE(waitUntil([listPage] { return listPage->loadsDone() >= 1 && listPage->cards().size() == 3; }));
    const auto titles = [listPage] {
        QStringList t;
        for (const itemModel& r : listPage->rows())
            t << r.Title;
        return t;
    };
    EXPECT_EQ(titles(), (QStringList{"Voyage", "Bateau", "Auto"}));
    choose(part<velqPopupMenuButton>(listPage, "sort"), QStringLiteral("title"));
    EXPECT_TRUE(waitUntil([&] { return titles() == QStringList{"Auto", "Bateau", "Voyage"}; }));
    const int loads = listPage->loadsDone();
    choose(listPage->cards()[1]->menuButton(), QStringLiteral("delete"));
    ASSERT_TRUE(waitUntil([this] { return nav->topRoute().kind() == RouteKind::popup; }));
    clickOn(nav->topRoute().content()->findChild<DialogCellButton*>(QStringLiteral("cell_confirm")));
    ASSERT_TRUE(waitUntil([&] { return listPage->loadsDone() > loads; }));
    EXPECT_TRUE(waitUntil([&] { return snack(listPage) == text("pages.list.informations.delete"); }));
    EXPECT_EQ(titles(), (QStringList{"Auto", "Voyage"}));
    EXPECT_EQ(look().count("ITEMS WHERE Deleted = 1 AND Title = 'Bateau'"), 1);

    // 5. Back to the calculator, the side menu (its header 160 high on a 360 px phone), the
    // terms of use, and the diagnostics after ten taps on the header's picture.
    press(Qt::Key_Escape);
    ASSERT_EQ(waitTop<calcpage>(), calc);
    ASSERT_EQ(part<VqAppBar>(calc, "appbar")->leading(), VqAppBar::Leading::menu);
    clickOn(part<VqAppBar>(calc, "appbar")->findChild<ImageButton*>(QStringLiteral("menu")));
    auto* drawer = waitTop<mainDrawer>();
    ASSERT_TRUE(drawer);
    QWidget* header = drawer->findChild<QWidget*>(QStringLiteral("header"));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->height(), 160);
    clickOn(drawer->findChild<QWidget*>(QStringLiteral("termsOfUse")));
    auto* legalPage = waitTop<webviewpage>();
    ASSERT_TRUE(legalPage);
    // Titled from the table, the text of the language's file under it (its heading is the title).
    const QString termsTitle = lingua().commontext(QStringLiteral("mainmenu.termsofuse"));
    EXPECT_EQ(legalPage->findChild<VqAppBar*>(QStringLiteral("appBar"))->text(), termsTitle);
    ASSERT_TRUE(waitUntil([&] { return legalPage->findChild<QTextBrowser*>()->toPlainText().startsWith(termsTitle); }))
        << legalPage->findChild<QTextBrowser*>()->toPlainText().toStdString();
    press(Qt::Key_Escape);
    ASSERT_EQ(waitTop<mainDrawer>(), drawer);
    for (int i = 0; i < mainDrawer::tapsToDiagnostics; ++i)
        clickOn(drawer->findChild<VqGestureDetector*>(QStringLiteral("headerPicture")));
    auto* diagnostics = waitTop<zelkPage>();
    ASSERT_TRUE(diagnostics);
    ASSERT_TRUE(waitUntil([diagnostics] { return diagnostics->loaded(); }));
    EXPECT_TRUE(diagnostics->shownTexts().contains(QStringLiteral("ITEMS: 3"))) << diagnostics->shownTexts().join(u'\n').toStdString();
    while (nav->routes().size() > 1)
        press(Qt::Key_Escape);
    EXPECT_EQ(top<calcpage>(), calc);
    checkNoUnexpectedCrashRecord();

    // 6. The process ends; a fresh one starts on the same folder.
    delete app;
    app = nullptr;
    window.reset();
    testsupport::spin(300);
    sqlite::shutdown();
    QProcess again;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kRootVariable), root);
    env.insert(QStringLiteral("BRIMVALE_PHONE_ROAD_SHOWN"), QString::number(voyage));
    again.setProcessEnvironment(env);
    again.setProcessChannelMode(QProcess::MergedChannels);
    again.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=PhoneRoad.SecondStartFindsTheCalculationTheSortAndTheConsent")});
    ASSERT_TRUE(again.waitForFinished(120000));
    const QByteArray log = again.readAll();
    EXPECT_EQ(again.exitCode(), 0) << log.constData();
    EXPECT_TRUE(log.contains("[  PASSED  ] 1 test")) << log.constData();
}

// Ten thousand saved calculations on the phone: the list opens through the real root with
// only a screenful of cards, shows the right rows after a scroll, a sort, a deletion and a
// save, and its last row is reached by the keyboard.
TEST_F(PhoneRoad, TenThousandSavedCalculationsInTheList)
{
    if (!qEnvironmentVariable(kRootVariable).isEmpty())
        GTEST_SKIP();
    start();
    auto* consent = waitTop<privacyconsentpage>();
    ASSERT_TRUE(consent);
    clickOn(consent->findChild<VqIconButton*>(QStringLiteral("accept")));
    auto* calc = waitTop<calcpage>();
    ASSERT_TRUE(calc);
    constexpr int rows = 10000;
    // Rows as the edit form saves them, in one transaction.
    runTask(sqlite::database()->run([](SqliteConnection& c) { benchsupport::insertSampleItems(c, rows, false); }));

    clickOn(calc->findChild<KitToolButton*>(QStringLiteral("list")));
    auto* listPage = waitTop<listpage>();
    ASSERT_TRUE(listPage);
    ASSERT_TRUE(waitUntil([listPage] { return listPage->loadsDone() >= 1 && !listPage->cards().empty(); }));
    ASSERT_EQ(listPage->rows().size(), size_t(rows));
    RecycledListView* view = listPage->listView();
    // What is on screen is the rows at the scroll position, and only those have cards.
    const auto shownRight = [&] {
        const std::vector<ListRowCard*> cards = listPage->cards();
        const std::vector<RecycledRow*> entries = view->rowsOnScreen();
        if (cards.empty() || cards.size() != entries.size())
            return false;
        for (size_t i = 0; i < cards.size(); ++i) {
            const int index = entries[i]->index();
            if (!view->intersectsViewport(index) || cards[i]->texts().title != listPage->rows()[size_t(index)].Title
                || entries[i]->geometry().top() != view->rowTop(index) - view->verticalScrollBar()->value())
                return false;
        }
        return true;
    };
    EXPECT_TRUE(shownRight());
    EXPECT_LT(listPage->findChildren<ListRowCard*>().size(), 30);
    for (int value : {view->verticalScrollBar()->maximum() / 2, 12345, view->verticalScrollBar()->maximum(), 0}) {
        view->verticalScrollBar()->setValue(value);
        QCoreApplication::processEvents();
        EXPECT_TRUE(shownRight()) << value;
    }

    // The sort by title from its menu.
    choose(part<velqPopupMenuButton>(listPage, "sort"), QStringLiteral("title"));
    ASSERT_TRUE(waitUntil([&] { return listPage->rows().front().Title == QStringLiteral("Épargne 0"); }));
    EXPECT_TRUE(shownRight());
    EXPECT_EQ(listPage->cards().front()->texts().title, QStringLiteral("Épargne 0"));

    // A deletion from the first card's menu: the row goes, the others move up.
    int loads = listPage->loadsDone();
    choose(listPage->cards().front()->menuButton(), QStringLiteral("delete"));
    ASSERT_TRUE(waitUntil([this] { return nav->topRoute().kind() == RouteKind::popup; }));
    clickOn(nav->topRoute().content()->findChild<DialogCellButton*>(QStringLiteral("cell_confirm")));
    ASSERT_TRUE(waitUntil([&] { return listPage->loadsDone() > loads; }));
    ASSERT_EQ(listPage->rows().size(), size_t(rows - 1));
    ASSERT_TRUE(waitUntil(shownRight));
    EXPECT_EQ(listPage->cards().front()->texts().title, QStringLiteral("Épargne 1"));

    // A save from the edit page: the card shows the new title.
    loads = listPage->loadsDone();
    choose(listPage->cards().front()->menuButton(), QStringLiteral("edit"));
    auto* edit = waitTop<editpage>();
    ASSERT_TRUE(edit);
    ASSERT_TRUE(waitUntil([edit] { return edit->loaded(); }));
    auto* title = edit->findChild<VqInputText*>(QStringLiteral("title"));
    clickOn(title->lineEdit());
    title->lineEdit()->selectAll();
    type(QStringLiteral("A la une"));
    clickOn(edit->findChild<KitToolButton*>(QStringLiteral("save")));
    ASSERT_EQ(waitTop<listpage>(), listPage);
    ASSERT_TRUE(waitUntil([&] { return listPage->loadsDone() > loads; }));
    ASSERT_TRUE(waitUntil(shownRight));
    EXPECT_EQ(listPage->cards().front()->texts().title, QStringLiteral("A la une"));

    // The last row by the keyboard: the scroll bar near the end, then Tab into the rows and
    // Down until the last.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() - 3 * view->rowExtent(0));
    QCoreApplication::processEvents();
    part<velqPopupMenuButton>(listPage, "sort")->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab);
    for (int i = 0; i < 10; ++i)
        press(Qt::Key_Down);
    ASSERT_TRUE(QApplication::focusWidget());
    ListRowCard* last = nullptr;
    for (ListRowCard* card : listPage->cards())
        if (card->isAncestorOf(QApplication::focusWidget()))
            last = card;
    ASSERT_TRUE(last);
    EXPECT_EQ(last->row().Id, listPage->rows().back().Id);
    EXPECT_TRUE(last->visibleRegion().contains(last->rect().center()));
    const int64_t lastId = last->row().Id;
    press(Qt::Key_Space);
    ASSERT_EQ(waitTop<calcpage>(), calc);
    EXPECT_TRUE(waitUntil([&] { return calc->id() == lastId; }));
}

// The system back closes what was on top when it began, and only it: a menu (which the Alt
// press itself closes first), a confirmation (whose focused button would take the Left),
// the about box over the side menu.
TEST_F(PhoneRoad, AltLeftClosesOnlyTheMenuOrDialogOnTop)
{
    if (!qEnvironmentVariable(kRootVariable).isEmpty())
        GTEST_SKIP();
    auto* calc = startOnTheCalculator();
    ASSERT_TRUE(calc);
    clickOn(calc->findChild<KitToolButton*>(QStringLiteral("list")));
    QPointer<listpage> listPage = waitTop<listpage>();
    ASSERT_TRUE(listPage);
    ASSERT_TRUE(waitUntil([listPage] { return listPage->loadsDone() >= 1; }));
    auto* sort = part<velqPopupMenuButton>(listPage, "sort");
    clickOn(sort);
    QPointer<QMenu> menu;
    ASSERT_TRUE(waitUntil([&] { return (menu = sort->findChild<QMenu*>()) && menu->isVisible(); }));
    altLeft();
    EXPECT_TRUE(waitUntil([menu] { return !menu || !menu->isVisible(); }));
    testsupport::spin(50);
    ASSERT_TRUE(listPage && top<listpage>() == listPage) << "the back closed the page under the menu";
    altLeft();
    ASSERT_EQ(waitTop<calcpage>(), calc);

    // The reset confirmation: the back cancels it (the focused "Annuler" does not take the
    // Left and hand the focus to "Confirmer"), and the amount typed stays.
    QLineEdit* initial = part<CompoundInterest>(calc, "view")->findChild<VqInputNumber*>(QStringLiteral("initialdeposit"))->editor();
    clickOn(initial);
    ASSERT_TRUE(waitUntil([initial] { return QApplication::focusWidget() == initial; }));
    press(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("4200"));
    ASSERT_TRUE(waitUntil([calc] { return calc->values()->initialdeposit == 4200; }));
    clickOn(calc->findChild<KitToolButton*>(QStringLiteral("reset")));
    ASSERT_TRUE(waitUntil([this] { return nav->topRoute().kind() == RouteKind::popup; }));
    const QString typed = initial->text();
    altLeft();
    ASSERT_TRUE(waitUntil([this] { return nav->topRoute().kind() == RouteKind::page; }));
    testsupport::spin(50);
    EXPECT_EQ(top<calcpage>(), calc);
    EXPECT_EQ(initial->text(), typed);
    EXPECT_EQ(calc->values()->initialdeposit, 4200);

    // The about box over the side menu: the back closes the box, the menu stays.
    clickOn(part<VqAppBar>(calc, "appbar")->findChild<ImageButton*>(QStringLiteral("menu")));
    auto* drawer = waitTop<mainDrawer>();
    ASSERT_TRUE(drawer);
    clickOn(drawer->findChild<ImageButton*>(QStringLiteral("about")));
    ASSERT_TRUE(waitUntil([&] { return nav->topRoute().kind() == RouteKind::popup && top<mainDrawer>() == nullptr; }));
    altLeft();
    EXPECT_EQ(waitTop<mainDrawer>(), drawer);
    altLeft();
    EXPECT_EQ(waitTop<calcpage>(), calc);
    EXPECT_EQ(nav->routes().size(), 1);
}

// Every calculator page keeps its side menu, and one with a route below shows the back arrow
// beside it: the page the side menu's list opens is left by pointer, and the side menu's
// calculator button stacks pages from a stacked page too.
TEST_F(PhoneRoad, StackedCalculatorPagesHaveTheBackArrowAndTheSideMenu)
{
    if (!qEnvironmentVariable(kRootVariable).isEmpty())
        GTEST_SKIP();
    auto* calc = startOnTheCalculator();
    ASSERT_TRUE(calc);
    itemModel m = itemModel::New();
    m.Title = QStringLiteral("Bateau");
    m.ActionDate = LocalDateTime{.year = 2024, .month = 3, .day = 2, .hour = 10};
    runTask(itemDB::insertAsync(m));
    const auto openDrawer = [this](calcpage* page) {
        auto* bar = part<VqAppBar>(page, "appbar");
        clickOn(bar->findChild<ImageButton*>(QStringLiteral("menu")));
        return waitTop<mainDrawer>();
    };
    auto* drawer = openDrawer(calc);
    ASSERT_TRUE(drawer);
    clickOn(drawer->findChild<QWidget*>(QStringLiteral("list")));
    auto* listPage = waitTop<listpage>();
    ASSERT_TRUE(listPage);
    ASSERT_TRUE(waitUntil([listPage] { return listPage->loadsDone() >= 1 && listPage->cards().size() == 1; }));
    clickOn(listPage->cards().front());
    ASSERT_TRUE(waitUntil([&] { return top<calcpage>() && top<calcpage>() != calc; }));
    auto* fromList = top<calcpage>();
    auto* bar = part<VqAppBar>(fromList, "appbar");
    ASSERT_TRUE(waitUntil([bar] { return bar->leading() == VqAppBar::Leading::backAndMenu; }))
        << "leading " << int(bar->leading());
    auto* back = bar->findChild<ImageButton*>(QStringLiteral("back"));
    auto* menuIcon = bar->findChild<ImageButton*>(QStringLiteral("menu"));
    EXPECT_LE(back->mapTo(bar, back->rect().topRight()).x(), menuIcon->mapTo(bar, QPoint(0, 0)).x())
        << "the arrow stands before the menu icon";

    // From it, the side menu's calculator button stacks one more; back by pointer twice.
    drawer = openDrawer(fromList);
    ASSERT_TRUE(drawer);
    clickOn(drawer->findChild<QWidget*>(QStringLiteral("calculator")));
    ASSERT_TRUE(waitUntil([&] { return top<calcpage>() && top<calcpage>() != fromList && top<calcpage>() != calc; }));
    EXPECT_EQ(nav->routes().size(), 3);
    for (int left = 2; left >= 1; --left) {
        auto* page = top<calcpage>();
        ASSERT_TRUE(page);
        clickOn(part<VqAppBar>(page, "appbar")->findChild<ImageButton*>(QStringLiteral("back")));
        ASSERT_TRUE(waitUntil([&] { return nav->routes().size() == left; }));
    }
    EXPECT_EQ(top<calcpage>(), calc);
    EXPECT_EQ(part<VqAppBar>(calc, "appbar")->leading(), VqAppBar::Leading::menu);
}

// Quick taps on the edit page's check mark: the first saves and closes it; the next ones,
// while it slides away, reach nothing under it (the calculator's list button lies there).
// Once it has gone, a tap there opens the list as usual.
TEST_F(PhoneRoad, TapsOnAClosingPageDoNotReachThePageItUncovers)
{
    if (!qEnvironmentVariable(kRootVariable).isEmpty())
        GTEST_SKIP();
    auto* calc = startOnTheCalculator();
    ASSERT_TRUE(calc);
    EXPECT_EQ(part<CalculatorFab>(calc, "fab")->size(), QSize(56, 56)) << "the platform's button";
    clickOn(part<CalculatorFab>(calc, "fab"));
    auto* edit = waitTop<editpage>();
    ASSERT_TRUE(edit);
    ASSERT_TRUE(waitUntil([edit] { return edit->loaded(); }));
    clickOn(edit->findChild<VqInputText*>(QStringLiteral("title"))->lineEdit());
    type(QStringLiteral("Triple"));
    auto* save = part<KitToolButton>(edit, "save");
    const QPoint at = save->mapTo(window.get(), save->rect().center());
    auto* list = calc->findChild<KitToolButton*>(QStringLiteral("list"));
    ASSERT_TRUE(list->rect().contains(list->mapFrom(window.get(), at))) << "the list button lies under the check mark";

    const int slide = Navigator::transitionDuration();
    Navigator::setTransitionDuration(2000);
    QPointer<QWidget> closing = nav->topRoute().widget();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(waitUntil([this, calc] { return top<calcpage>() == calc; }));
    ASSERT_TRUE(closing) << "still sliding away";
    for (int i = 0; i < 2; ++i)
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    EXPECT_EQ(top<calcpage>(), calc);
    EXPECT_EQ(nav->routes().size(), 1);
    Navigator::setTransitionDuration(slide);
    ASSERT_TRUE(waitUntil([&] { return closing.isNull(); }));
    ASSERT_TRUE(waitUntil([calc] { return calc->pendingReads() == 0; }));
    EXPECT_EQ(look().count("ITEMS WHERE Deleted = 0 AND Title = 'Triple'"), 1);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(waitTop<listpage>());
}

// Run by the test above in a second process; skipped on its own.
TEST_F(PhoneRoad, SecondStartFindsTheCalculationTheSortAndTheConsent)
{
    if (qEnvironmentVariable(kRootVariable).isEmpty())
        GTEST_SKIP() << "started by FromTheFirstStartToTheNext";
    start();
    // The consent is found: the calculator comes first, alone, showing the saved calculation.
    auto* calc = waitTop<calcpage>();
    ASSERT_TRUE(calc);
    EXPECT_EQ(nav->routes().size(), 1);
    ASSERT_TRUE(waitUntil([calc] { return calc->restored() && calc->pendingReads() == 0; }));
    EXPECT_EQ(calc->id(), qEnvironmentVariable("BRIMVALE_PHONE_ROAD_SHOWN").toLongLong());
    EXPECT_EQ(part<VqAppBar>(calc, "appbar")->text(), QStringLiteral("Voyage"));
    EXPECT_EQ(calc->values()->initialdeposit, 4200);

    // The list keeps the title order; the deleted one stays out.
    clickOn(calc->findChild<KitToolButton*>(QStringLiteral("list")));
    auto* listPage = waitTop<listpage>();
    ASSERT_TRUE(listPage);
    ASSERT_TRUE(waitUntil([listPage] { return listPage->loadsDone() >= 1 && listPage->cards().size() == 2; }));
    EXPECT_EQ(listPage->sortColumn(), itemSortColumns::title);
    EXPECT_EQ(listPage->rows().front().Title, QStringLiteral("Auto"));
    EXPECT_EQ(listPage->rows().back().Title, QStringLiteral("Voyage"));
    checkNoUnexpectedCrashRecord();
}

} // namespace
} // namespace apptest
