// The phone road through the real root and start-up chain on a temporary database: the
// consent on the first start, then the calculator, the list, the edit page, the side menu,
// a legal page and the diagnostics page.
#include "application/phone/calcpage.h"
#include "application/phone/consentpage.h"
#include "application/phone/diagnostics.h"
#include "application/phone/editpage.h"
#include "application/phone/legal.h"
#include "application/phone/listpage.h"
#include "application/phone/listrowcard.h"
#include "application/phone/sidemenu.h"
#include "application/phone/webpage.h"
#include "application/root.h"
#include "calculator/view/compoundinterestview.h"
#include "calculator/ads/adsdata.h"
#include "components/imagebutton.h"
#include "components/kittoolbutton.h"
#include "components/vqappbar.h"
#include "components/vqgesturedetector.h"
#include "components/vqiconbutton.h"
#include "components/vqinputtext.h"
#include "core/globalstate.h"
#include "platform/services/phone/fakeservices.h"
#include "tests/application/app_test_support.h"
#include "tests/application/phone_pages_fixture.h"

#include <QLineEdit>
#include <QMenu>

namespace apptest {
namespace {

class PhoneRoadTest : public PhonePagesTest {
protected:
    void SetUp() override
    {
        PhonePagesTest::SetUp();
        delete window; // the root is the window here
        window = nullptr;
        preferences = &fakes::useFakePreferences();
        crashes = &fakes::useFakeCrashReporter();
    }
    void TearDown() override
    {
        root.reset();
        window = nullptr;
        PhonePagesTest::TearDown();
    }

    // The root with the standard chain; the fixture has opened the database and made the schema.
    myApp* start()
    {
        StartupSteps steps;
        steps.dbInitialise = []() -> QCoro::Task<> { co_return; };
        steps.checkTable = []() -> QCoro::Task<> { co_return; };
        root = std::make_unique<myApp>(appFakes.options(steps));
        window = root.get();
        nav = root->navigator();
        root->show();
        root->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(root.get()));
        root->build();
        waitFor([] { return globalVar::initAppPerform; });
        return root.get();
    }
    // Space on the part, or on the tap area inside it.
    void tap(QWidget* w)
    {
        ASSERT_TRUE(w);
        if (!qobject_cast<VqGestureDetector*>(w) && !qobject_cast<QAbstractButton*>(w))
            if (auto* area = w->findChild<VqGestureDetector*>())
                w = area;
        QTest::keyClick(w, Qt::Key_Space);
        QCoreApplication::processEvents();
    }
    template <typename Page>
    Page* waitTop()
    {
        waitFor([this] { return top<Page>() != nullptr; });
        return top<Page>();
    }

    Fakes appFakes;
    std::unique_ptr<myApp> root;
    fakes::FakePreferencesStore* preferences = nullptr;
    fakes::FakeCrashReporter* crashes = nullptr;
};

TEST_F(PhoneRoadTest, FirstStartShowsTheConsentThenOnlyTheCalculatorEvenAfterARebuild)
{
    myApp* app = start();
    EXPECT_EQ(app->size(), QSize(360, 640));
    appFakes.shell->runPending();
    EXPECT_EQ(appFakes.shell->calls, QStringList{"size 360x640"}) << "no desktop window set-up";
    auto* consent = waitTop<privacyconsentpage>();
    ASSERT_TRUE(consent);
    EXPECT_EQ(nav->routes().size(), 1);

    tap(consent->findChild<VqIconButton*>(QStringLiteral("accept")));
    auto* calc = waitTop<calcpage>();
    ASSERT_TRUE(calc);
    EXPECT_EQ(nav->routes().size(), 1);
    EXPECT_TRUE(waitFor([this] { return preferences->values().value(legal::consentKey) == QVariant(true); }));

    // A later rebuild of the root (the ad timer's) leaves the pages' stack alone.
    app->build();
    settle();
    EXPECT_EQ(nav->routes().size(), 1);
    EXPECT_EQ(top<calcpage>(), calc);
}

TEST_F(PhoneRoadTest, WithTheConsentStoredTheCalculatorComesFirst)
{
    preferences->values().insert(legal::consentKey, true);
    start();
    EXPECT_TRUE(waitTop<calcpage>());
    EXPECT_EQ(nav->routes().size(), 1);
}

TEST_F(PhoneRoadTest, ThePhoneEntryStartsTheAdsAndSendsWhatNothingHandledToCrashReporting)
{
    start();
    EXPECT_TRUE(waitFor([] { return !adsData::androidAppId.isEmpty(); }));
    EXPECT_EQ(debugLines("INITIALISATION:ADMOB").size(), 2);
    // The network is not awaited: the start went on without it, and the null network of this
    // machine fails its start, which the guard records.
    EXPECT_TRUE(waitFor([this] { return !crashes->recorded.isEmpty(); }));
    ASSERT_EQ(crashes->recorded.size(), 1);
    EXPECT_EQ(crashes->recorded.front().first, QStringLiteral("ad network"));
    EXPECT_TRUE(waitTop<privacyconsentpage>());

    crashes->recorded.clear();
    CoutCapture out;
    startDetached([]() -> QCoro::Task<> {
        throw std::runtime_error("lost");
        co_return;
    }(), QStringLiteral("a test task"));
    ASSERT_TRUE(waitFor([&] { return !crashes->recorded.empty(); }));
    ASSERT_EQ(crashes->recorded.size(), 1);
    EXPECT_EQ(crashes->recorded.front().second, QStringLiteral("lost"));
    EXPECT_TRUE(out.lines().contains(QStringLiteral("runZonedGuarded: Caught error in my root zone.")));
}

TEST_F(PhoneRoadTest, ConsentCalculatorSaveListEditDeleteSideMenuLegalPageDiagnostics)
{
    start();
    auto* consent = waitTop<privacyconsentpage>();
    ASSERT_TRUE(consent);
    tap(consent->findChild<VqIconButton*>(QStringLiteral("accept")));
    auto* calc = waitTop<calcpage>();
    ASSERT_TRUE(calc);
    ASSERT_TRUE(waitFor([calc] { return calc->restored(); }));

    // Save what the calculator shows under a title.
    calc->values()->initialdeposit = 4200;
    clickOn(calc->fab());
    auto* edit = waitTop<editpage>();
    ASSERT_TRUE(edit);
    ASSERT_TRUE(waitFor([edit] { return edit->loaded(); }));
    auto* title = edit->findChild<VqInputText*>(QStringLiteral("title"));
    clickOn(title->lineEdit());
    QTest::keyClicks(title->lineEdit(), QStringLiteral("Voyage"));
    clickOn(edit->saveButton());
    ASSERT_TRUE(waitFor([calc] { return calc->id() != -1 && calc->pendingReads() == 0; }));
    EXPECT_EQ(calc->appBar()->text(), QStringLiteral("Voyage"));
    EXPECT_EQ(inspect().count("ITEMS WHERE Deleted = 0 AND InitialDeposit = 4200"), 1);

    // The list: edit the row from its menu, then delete it.
    clickOn(calc->findChild<KitToolButton*>(QStringLiteral("list")));
    auto* list = waitTop<listpage>();
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitFor([list] { return list->loadsDone() == 1 && list->cards().size() == 1; }));
    choose(list->cards().front()->menuButton(), QStringLiteral("edit"));
    edit = waitTop<editpage>();
    ASSERT_TRUE(edit);
    ASSERT_TRUE(waitFor([edit] { return edit->loaded(); }));
    title = edit->findChild<VqInputText*>(QStringLiteral("title"));
    clickOn(title->lineEdit());
    QTest::keyClicks(title->lineEdit(), QStringLiteral(" 2"));
    clickOn(edit->saveButton());
    ASSERT_TRUE(waitFor([list] { return list->loadsDone() == 2; }));
    EXPECT_EQ(list->rows().front().Title, QStringLiteral("Voyage 2"));
    choose(list->cards().front()->menuButton(), QStringLiteral("delete"));
    answerConfirmation(Answer::confirm);
    ASSERT_TRUE(waitFor([list] { return list->loadsDone() == 3; }));
    EXPECT_TRUE(list->rows().empty());
    QTest::keyClick(root->windowHandle(), Qt::Key_Escape); // the system back
    ASSERT_EQ(waitTop<calcpage>(), calc);
    ASSERT_TRUE(waitFor([calc] { return calc->id() == -1 && calc->pendingReads() == 0; }));
    EXPECT_EQ(calc->appBar()->text(), text("pages.calc.title"));

    // The side menu, a legal text, and the diagnostics after ten taps on the header picture.
    ASSERT_EQ(calc->appBar()->leading(), VqAppBar::Leading::menu);
    tap(calc->appBar()->findChild<ImageButton*>(QStringLiteral("menu")));
    auto* drawer = waitTop<mainDrawer>();
    ASSERT_TRUE(drawer);
    tap(drawer->findChild<QWidget*>(QStringLiteral("termsOfUse")));
    auto* legalPage = waitTop<webviewpage>();
    ASSERT_TRUE(legalPage);
    ASSERT_TRUE(nav->systemBack());
    ASSERT_EQ(waitTop<mainDrawer>(), drawer);
    for (int i = 0; i < mainDrawer::tapsToDiagnostics; ++i)
        tap(drawer->findChild<VqGestureDetector*>(QStringLiteral("headerPicture")));
    auto* diagnostics = waitTop<zelkPage>();
    ASSERT_TRUE(diagnostics);
    ASSERT_TRUE(waitFor([diagnostics] { return diagnostics->loaded(); }));

    // Back down to the calculator, which was there all along.
    while (nav->routes().size() > 1)
        nav->systemBack();
    EXPECT_EQ(top<calcpage>(), calc);
    for (const auto& [what, error] : crashes->recorded)
        if (what != QStringLiteral("ad network")) // the null network of this machine
            ADD_FAILURE() << what.toStdString() << ": " << error.toStdString();
}

} // namespace
} // namespace apptest
