// The system back, the side menu as a route, its counter, buttons and rows, the store link.
#include "application/phone/diagnostics.h"
#include "application/phone/menurow.h"
#include "application/phone/sidemenu.h"
#include "application/phone/webpage.h"
#include "components/imagebutton.h"
#include "components/imageflatbutton.h"
#include "components/vqappbar.h"
#include "components/vqgesturedetector.h"
#include "tests/application/phone_shell_support.h"

#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace brimvale;
using namespace phonetest;
using testsupport::runTask;

namespace {

// A page with an app bar, closing with a value when asked.
class BarPage : public QWidget {
public:
    // The open-drawer callback goes to the app bar and defaults to empty.
    explicit BarPage(const QString& name, std::function<void()> openDrawer = {})
    {
        setObjectName(name);
        auto* box = new QVBoxLayout(this);
        bar = new VqAppBar(name, {.onOpenDrawer = std::move(openDrawer)}, this);
        box->addWidget(bar);
        box->addStretch(1);
    }
    VqAppBar* bar = nullptr;
};

// Pushes a page, runs the given way back, and returns the value the push completed with.
QVariant pushAndBack(PhoneWindow& phone, const std::function<void(BarPage*)>& back)
{
    auto* page = new BarPage("pushed");
    std::optional<QVariant> result;
    // Everything is taken as parameters, not captures, because the coroutine frame keeps copies of
    // its parameters but not of the lambda object, which is a temporary here.
    auto wait = [](QWidget* nav, QWidget* p, std::optional<QVariant>* out) -> QCoro::Task<> {
        *out = co_await Pages::pushAsync(nav, p);
    };
    // The task runs until it suspends on the push and resumes when the page is popped.
    wait(phone.navigator, page, &result);
    EXPECT_EQ(phone.routeCount(), 2);
    back(page);
    PhoneWindow::settle();
    EXPECT_EQ(phone.routeCount(), 1);
    // If the push never completed, the text "still open" is returned. That is a valid QVariant, so
    // the caller's isValid check then fails.
    return result.value_or(QVariant(QStringLiteral("still open")));
}

TEST(SystemBack, EscapeAltLeftAndTheBackArrowPopAPushedPageWithNoValue)
{
    setUpPhone();
    PhoneWindow phone(new BarPage("home"));
    const std::pair<const char*, std::function<void(BarPage*)>> ways[] = {
        {"escape", [](BarPage* p) { QTest::keyClick(p, Qt::Key_Escape); }},
        {"alt+left", [](BarPage* p) { QTest::keyClick(p, Qt::Key_Left, Qt::AltModifier); }},
        {"back arrow", [](BarPage* p) {
             // The arrow is tapped only after checking that a pushed page shows it.
             EXPECT_EQ(p->bar->leading(), VqAppBar::Leading::back);
             QTest::keyClick(p->bar->findChild<ImageButton*>("back"), Qt::Key_Space);
         }}};
    for (const auto& [name, way] : ways) {
        SCOPED_TRACE(name);
        const QVariant result = pushAndBack(phone, way);
        // An invalid value means the page was popped with no result.
        EXPECT_FALSE(result.isValid());
    }
}

// The text browser takes Alt+Left for its own history: the back still closes the page.
TEST(SystemBack, AltLeftInsideTheWebPageClosesIt)
{
    setUpPhone();
    PhoneWindow phone(new BarPage("home"));
    auto* page = new webviewpage(QStringLiteral("Titre"), QStringLiteral("<p>Texte</p>"));
    Pages::push(phone.navigator, page);
    auto* browser = page->findChild<QTextBrowser*>();
    browser->setFocus();
    ASSERT_TRUE(browser->hasFocus());
    // Alt+Left goes to the focused browser itself, and the route count shows the page still
    // closed.
    QTest::keyClick(browser, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(phone.routeCount(), 1);
}

TEST(SystemBack, NoArrowAndNoBackOnTheOnlyPageNorOnThePageThatReplacedTheStack)
{
    setUpPhone();
    auto* home = new BarPage("home");
    PhoneWindow phone(home);
    // The only page shows no leading icon, and Escape leaves it in place.
    EXPECT_EQ(home->bar->leading(), VqAppBar::Leading::none);
    QTest::keyClick(home, Qt::Key_Escape);
    EXPECT_EQ(phone.routeCount(), 1);

    auto* alone = new BarPage("alone");
    // removeuntil replaces the stack, so the new page is alone again: one route and no arrow.
    Pages::push(phone.navigator, alone, {.removeuntil = true});
    EXPECT_EQ(phone.routeCount(), 1);
    EXPECT_EQ(alone->bar->leading(), VqAppBar::Leading::none);
}

TEST(SystemBack, TheDesktopKeepsEscapeForItsPopupsOnly)
{
    // On the real device kind, neither Escape nor Alt+Left pops a page, so both routes remain.
    setUpPhone(Device::Kind::real);
    PhoneWindow phone(new BarPage("home"));
    auto* page = new BarPage("pushed");
    Pages::push(phone.navigator, page);
    QTest::keyClick(page, Qt::Key_Escape);
    QTest::keyClick(page, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(phone.routeCount(), 2);
}

// --- the side menu ---------------------------------------------------------------------

struct DrawerFixture : ::testing::Test {
    void SetUp() override
    {
        setUpPhone();
        phone = std::make_unique<PhoneWindow>(calcPage());
        // calcPage counts its calls. calcPageShowing records the id it was given. listPage builds
        // a page named "list".
        mainDrawer::setPages({.calcPage = [this] { ++calcPages; return calcPage(); },
                              .calcPageShowing = [this](qint64 id) { shown.push_back(id); return calcPage(); },
                              .listPage = [] { return new BarPage("list"); }});
    }
    // As the calculator pages do: each has its own side menu.
    BarPage* calcPage()
    {
        // Each calculator page's menu icon opens its own drawer on the navigator.
        return new BarPage("calc", [this] { mainDrawer::open(phone->navigator); });
    }
    mainDrawer* openDrawer()
    {
        auto* home = phone->top<BarPage>();
        // The menu icon shows alone on the home page, and beside the back arrow on a stacked one.
        EXPECT_TRUE(home->bar->leading() == VqAppBar::Leading::menu || home->bar->leading() == VqAppBar::Leading::backAndMenu);
        QTest::keyClick(home->bar->findChild<ImageButton*>("menu"), Qt::Key_Space);
        auto* drawer = phone->top<mainDrawer>();
        EXPECT_NE(drawer, nullptr);
        return drawer;
    }
    static void tap(QWidget* w) { QTest::keyClick(w, Qt::Key_Space); }
    void tapPicture(mainDrawer* drawer, int times)
    {
        for (int i = 0; i < times; ++i)
            tap(drawer->findChild<VqGestureDetector*>("headerPicture"));
    }

    std::unique_ptr<PhoneWindow> phone;
    int calcPages = 0;
    std::vector<qint64> shown;
};

// The header's shadow falls below it, over the list, and the footer's above it: the bars
// themselves stay plain blue to their edges.
TEST_F(DrawerFixture, TheBarsCastTheirShadowsOnTheListOutsideThemselves)
{
    mainDrawer* drawer = openDrawer();
    PhoneWindow::settle();
    const QImage image = drawer->grab().toImage();
    // Left of the notice, whose own text shadow reaches over the footer.
    const int x = 3, header = mainDrawer::headerHeight(), footer = image.height() - 30;
    const QRgb blue = mainDrawer::background;
    for (int y : {header - 4, header - 1, footer, footer + 2})
        EXPECT_EQ(image.pixel(x, y), blue) << "row " << y;
    // The first row below the header and the last row above the footer are darker than the
    // background, so the shadows fall outside the bars.
    EXPECT_LT(qBlue(image.pixel(x, header)), qBlue(blue)) << "below the header";
    EXPECT_LT(qBlue(image.pixel(x, footer - 1)), qBlue(blue)) << "above the footer";
}

TEST_F(DrawerFixture, TheMenuIconOpensItAlongTheLeftEdgeAndEscapeClosesItOnly)
{
    mainDrawer* drawer = openDrawer();
    // The drawer sits at the left edge, 304 wide and the full 640 high. Escape closes only the
    // drawer, leaving the home page.
    EXPECT_EQ(drawer->geometry(), QRect(0, 0, 304, 640));
    EXPECT_EQ(mainDrawer::headerHeight(), 160);
    QTest::keyClick(drawer, Qt::Key_Escape);
    EXPECT_EQ(phone->routeCount(), 1);
    EXPECT_NE(phone->top<BarPage>(), nullptr);
}

TEST_F(DrawerFixture, TheHeaderHeightFollowsTheScreenWidth)
{
    Screen::initFromMediaSize(QSizeF(720, 604));
    // Both widths give a header 4/9 of the screen width: 720 gives 320 and 360 gives 160.
    EXPECT_EQ(mainDrawer::headerHeight(), 320);
    Screen::initFromMediaSize(QSizeF(360, 604));
    EXPECT_EQ(mainDrawer::headerHeight(), 160);
}

TEST_F(DrawerFixture, TheTenthTapOpensTheDiagnosticsAndTheCountStartsAgainAtEachOpening)
{
    mainDrawer* drawer = openDrawer();
    tapPicture(drawer, 9);
    // Nine taps push nothing: the home page and the drawer are still the only two routes.
    EXPECT_EQ(phone->routeCount(), 2);
    tapPicture(drawer, 1);
    EXPECT_NE(phone->top<zelkPage>(), nullptr);
    // The tenth tap opens the diagnostics and resets the count to zero.
    EXPECT_EQ(drawer->tapCount(), 0);
    phone->navigator->systemBack();
    tapPicture(drawer, 10);
    EXPECT_NE(phone->top<zelkPage>(), nullptr);
    phone->navigator->systemBack();

    // Nine taps, then the menu is closed. Reopening starts a new count, so one more tap counts 1
    // and opens nothing.
    tapPicture(drawer, 9);
    phone->navigator->systemBack(); // closes the menu
    ASSERT_EQ(phone->routeCount(), 1);
    drawer = openDrawer();
    tapPicture(drawer, 1);
    EXPECT_EQ(drawer->tapCount(), 1);
    EXPECT_EQ(phone->routeCount(), 2);
}

TEST_F(DrawerFixture, TheHomeIconDoesNothing)
{
    mainDrawer* drawer = openDrawer();
    // The home icon leaves the drawer open and on top.
    tap(drawer->findChild<ImageButton*>("home"));
    PhoneWindow::settle();
    EXPECT_EQ(phone->routeCount(), 2);
    EXPECT_EQ(phone->topContent(), drawer);
}

TEST_F(DrawerFixture, TheCalculatorButtonClosesTheMenuThenStacksANewPageEachTime)
{
    // Each pass closes the drawer and stacks one more calculator page from the calcPage factory.
    // The route count and the page count are both 1 + n.
    for (int n = 1; n <= 2; ++n) {
        // A stacked page shows the back arrow, the pointer's way back, beside its menu icon.
        tap(openDrawer()->findChild<ImageFlatButton*>("calculator"));
        PhoneWindow::settle();
        EXPECT_EQ(calcPages, n);
        EXPECT_EQ(phone->routeCount(), 1 + n); // no menu left under the new page
        EXPECT_EQ(phone->navigator->pageCount(), 1 + n);
        EXPECT_EQ(phone->top<BarPage>()->bar->leading(), VqAppBar::Leading::backAndMenu);
    }
    phone->navigator->systemBack();
    // Two backs remove the two stacked calculator pages.
    phone->navigator->systemBack();
    EXPECT_EQ(phone->routeCount(), 1);
}

TEST_F(DrawerFixture, TheListButtonOpensTheCalculatorOnTheChosenCalculation)
{
    const struct {
        QVariant result;
        std::vector<qint64> shown; // QList's == of empty lists trips the sanitizer in Qt 6.4
    } cases[] = {{QVariant(qint64(7)), {7}}, {QVariant(), {}}, {QVariant(qint64(-1)), {}}};
    for (const auto& c : cases) {
        shown.clear();
        tap(openDrawer()->findChild<ImageFlatButton*>("list"));
        PhoneWindow::settle();
        ASSERT_EQ(phone->top<BarPage>()->objectName(), QStringLiteral("list"));
        EXPECT_EQ(phone->routeCount(), 2);
        Pages::pop(phone->topContent(), c.result);
        PhoneWindow::settle();
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(phone->routeCount(), 1 + int(c.shown.size()));
        // Unwinds to the home page so the next case starts from one route.
        while (phone->routeCount() > 1)
            phone->navigator->systemBack();
    }
    // The plain calculator factory is never used here; only the showing one is.
    EXPECT_EQ(calcPages, 0);
}

TEST_F(DrawerFixture, TheOurAppsRowShowsOnAndroidOnly)
{
    const std::pair<Device::Kind, bool> kinds[] = {
        {Device::Kind::android, true}, {Device::Kind::ios, false}, {Device::Kind::real, false}};
    // The "our apps" row is visible only on android, while the about row is visible on every kind.
    for (const auto& [kind, shown] : kinds) {
        Device::setOverride(kind);
        mainDrawer drawer;
        EXPECT_EQ(drawer.findChild<QWidget*>("ourApps")->isVisibleTo(&drawer), shown) << int(kind);
        EXPECT_TRUE(drawer.findChild<QWidget*>("aboutApps")->isVisibleTo(&drawer));
    }
}

// --- rows and store ----------------------------------------------------------------------

TEST(MenuRows, EachSeparatorHasItsPresetAndAnyOtherTheSingleBorder)
{
    const std::pair<mainmenuSeparator, VqTextStyles> cases[] = {
        {mainmenuSeparator::none, VqTextStyles::drawerlinenoborder},
        {mainmenuSeparator::single, VqTextStyles::drawerlinesingleborder},
        {mainmenuSeparator::wide, VqTextStyles::drawerlinewideborder},
        {mainmenuSeparator::setting, VqTextStyles::settingline},
        {static_cast<mainmenuSeparator>(42), VqTextStyles::drawerlinesingleborder}};
    for (const auto& [separator, style] : cases)
        EXPECT_EQ(mainmenu::_getStyleFromSeparator(separator), style) << int(separator);
    // toString qualifies the value with its type name.
    EXPECT_EQ(toString(mainmenuSeparator::wide), QStringLiteral("mainmenuSeparator.wide"));
}

TEST(AppStore, OpensTheStoreOfThePhoneAndPassesTheLaunchersAnswerOn)
{
    fakes::FakeUrlLauncher& launcher = fakes::useFakeUrlLauncher();
    const struct {
        Device::Kind kind;
        bool answer;
        bool throws;
        bool expected;
        QList<QUrl> launched;
    } cases[] = {
        {Device::Kind::android, true, false, true, {appStore::androidUrl}},
        {Device::Kind::android, false, false, false, {appStore::androidUrl}},
        {Device::Kind::ios, true, false, true, {appStore::iosUrl}},
        {Device::Kind::ios, true, true, false, {appStore::iosUrl}},
        {Device::Kind::real, false, false, true, {}},
    };
    for (const auto& c : cases) {
        Device::setOverride(c.kind);
        launcher.launched.clear();
        launcher.answer = c.answer;
        launcher.throws = c.throws;
        EXPECT_EQ(runTask(appStore::gotoAllApps()), c.expected) << int(c.kind);
        EXPECT_EQ(launcher.launched, c.launched);
    }
}

TEST(AppStore, TheOurAppsRowLaunchesTheAndroidStore)
{
    setUpPhone();
    fakes::FakeUrlLauncher& launcher = fakes::useFakeUrlLauncher();
    std::unique_ptr<QWidget> row(mainmenu::getOurApps());
    // The row launches the android store URL under the device kind setUpPhone sets.
    QTest::keyClick(row->findChild<VqGestureDetector*>("tapArea"), Qt::Key_Space);
    PhoneWindow::settle();
    EXPECT_EQ(launcher.launched, QList<QUrl>{appStore::androidUrl});
}

} // namespace
