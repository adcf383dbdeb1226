// The busy overlay on the desktop and on phones, the snack-bar presets and the page's
// snack-bar host.
#include "components/animationcontroller.h"
#include "components/busyindicator.h"
#include "components/theme.h"
#include "components/vqsnackbar.h"
#include "core/device.h"
#include "core/ui/navigator.h"
#include "tests/components/kit_test_support.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QGridLayout>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

using namespace varnhold;

namespace {

// Runs the phone layout through the environment variable while it lives.
struct PhoneDevice {
    // Sets the device variable, then clears any override so the variable decides the layout. The
    // destructor only unsets the variable.
    PhoneDevice()
    {
        qputenv("BRIMVALE_DEVICE", "android");
        Device::setOverride(std::nullopt);
    }
    ~PhoneDevice() { qunsetenv("BRIMVALE_DEVICE"); }
    // Copies are deleted, so one object alone unsets the variable, when its scope ends.
    PhoneDevice(const PhoneDevice&) = delete;
    PhoneDevice& operator=(const PhoneDevice&) = delete;
};

// A button with a busy indicator over it, in one grid cell of a white window.
struct CoveredButton {
    explicit CoveredButton(bool visible)
        : window(std::make_unique<QWidget>())
    {
        // The button and the indicator share cell 0, 0. The indicator is added second and lies
        // over the button.
        auto* grid = new QGridLayout(window.get());
        grid->setContentsMargins(0, 0, 0, 0);
        button = new QPushButton(QStringLiteral("OK"));
        // The minimum size matches the 200 x 120 window, so the click at 100, 60 hits the centre
        // of the button.
        button->setMinimumSize(200, 120);
        grid->addWidget(button, 0, 0);
        busy = busyIndicator(visible);
        grid->addWidget(busy, 0, 0);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        window->setGeometry(100, 200, 200, 120);
        window->show();
        // EXPECT rather than ASSERT, since a failing ASSERT would return from the constructor and
        // leave the object half built.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // Clicks through the window handle, so the event goes to whichever widget lies on top at the
    // centre.
    void clickCentre() { QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(100, 60)); }

    std::unique_ptr<QWidget> window;
    QPushButton* button = nullptr;
    BusyIndicator* busy = nullptr;
    int clicks = 0;
};

} // namespace

// ---- Busy indicator ----

TEST(BusyIndicator, HiddenTakesNoSpaceAndStopsTurning)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* busy = busyIndicator(false);
    column->addWidget(busy);
    window.show();
    EXPECT_FALSE(busy->isVisible());
    // Hidden, the indicator adds nothing to the column: its hint is only the layout margins.
    EXPECT_EQ(column->sizeHint().height(), column->contentsMargins().top() + column->contentsMargins().bottom());

    // Showing the indicator starts the spin controller, and hiding it stops the controller.
    busy->setProps(true);
    auto* spin = kittest::part<AnimationController>(busy, "spinController");
    ASSERT_NE(spin, nullptr);
    EXPECT_TRUE(busy->isVisible());
    EXPECT_TRUE(spin->isAnimating());
    busy->setProps(false);
    EXPECT_FALSE(busy->isVisible());
    EXPECT_FALSE(spin->isAnimating());
}

TEST(BusyIndicator, DesktopLetsClicksThroughWithAFaintSpinner)
{
    CoveredButton screen(true);
    // On the desktop there is no barrier: a 3-pixel stroke in a faint colour.
    EXPECT_EQ(screen.busy->look(), (BusyIndicator::Look{.barrier = false, .strokeWidth = 3, .color = 0x1E000000}));
    auto* progress = kittest::part<CircularProgressIndicator>(screen.busy, "progress");
    EXPECT_EQ(progress->strokeWidth(), 3);
    EXPECT_EQ(progress->color(), 0x1E000000u);
    // With no barrier, the click goes through to the button under the spinner.
    screen.clickCentre();
    EXPECT_EQ(screen.clicks, 1);
}

TEST(BusyIndicator, PhoneBarrierSwallowsClicks)
{
    PhoneDevice phone;
    CoveredButton screen(true);
    // On a phone there is a barrier, a 4-pixel stroke and the theme's progress colour.
    EXPECT_EQ(screen.busy->look(), (BusyIndicator::Look{.barrier = true, .strokeWidth = 4, .color = theme().progressColor}));
    EXPECT_EQ(kittest::part<CircularProgressIndicator>(screen.busy, "progress")->strokeWidth(), 4);
    screen.clickCentre();
    EXPECT_EQ(screen.clicks, 0);
    // The grey barrier at opacity 0.1 lies over the button.
    const QRgb barrier = kittest::renderAlone(screen.busy).pixel(5, 5);
    // Opacity 0.1 of 255 is 25.5, stored as 0x1A, which is 26.
    EXPECT_EQ(qAlpha(barrier), 0x1A);
    EXPECT_NEAR(qRed(barrier), 0x9E, 1); // premultiplied on the way
    // Equal red and blue: a grey with no tint.
    EXPECT_EQ(qRed(barrier), qBlue(barrier));

    // Hidden, the barrier is gone too.
    screen.busy->setProps(false);
    // Once the indicator is hidden, the same click reaches the button.
    screen.clickCentre();
    EXPECT_EQ(screen.clicks, 1);
}

// The phone barrier stops the keyboard as it stops the pointer: Tab passes over what it
// covers and keys sent to the focus reach nothing under it. Hidden, all is as before.
TEST(BusyIndicator, PhoneBarrierBlocksTheKeyboard)
{
    PhoneDevice phone;
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* outside = new QPushButton(QStringLiteral("Menu"));
    column->addWidget(outside);
    auto* content = new QWidget;
    auto* grid = new QGridLayout(content);
    auto* button = new QPushButton(QStringLiteral("OK"));
    grid->addWidget(button, 0, 0);
    auto* busy = busyIndicator(false);
    grid->addWidget(busy, 0, 0);
    column->addWidget(content);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    window.setGeometry(100, 200, 300, 200);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Sends a key to whatever holds focus at that moment, then processes events. A focus change
    // can then take effect before the next key.
    const auto key = [](Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget(), k);
        QCoreApplication::processEvents();
    };

    // Focus is on the button before the barrier appears. The barrier must move the focus off it.
    button->setFocus(Qt::TabFocusReason);
    busy->setProps(true);
    QCoreApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), button) << "the keyboard leaves what the barrier covers";
    key(Qt::Key_Space);
    key(Qt::Key_Return);
    // Four Tabs, each followed by Space: none may land on the button, so the click count stays 0.
    for (int i = 0; i < 4; ++i) {
        key(Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), button) << "Tab " << i;
        key(Qt::Key_Space);
    }
    EXPECT_EQ(clicks, 0);

    // Focus is put on the outside button first, so one Tab after hiding leads to the covered
    // button.
    outside->setFocus(Qt::TabFocusReason);
    busy->setProps(false);
    key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), button);
    key(Qt::Key_Space);
    EXPECT_EQ(clicks, 1);
}

TEST(BusyIndicator, DesktopLeavesTheKeyboardAlone)
{
    CoveredButton screen(true);
    screen.button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(screen.button, Qt::Key_Space);
    EXPECT_EQ(screen.clicks, 1);
}

TEST(BusyIndicator, ArcTurnsAndChangesLength)
{
    // arcAt takes progress in turns. From 0 to 0.5 the arc starts later and sweeps longer.
    const auto a = CircularProgressIndicator::arcAt(0);
    const auto b = CircularProgressIndicator::arcAt(0.5);
    EXPECT_GT(b.sweep, a.sweep);
    EXPECT_GT(b.start, a.start);
    // The end of a turn joins the start of the next one.
    const auto c = CircularProgressIndicator::arcAt(1);
    // At progress 1 the start is a whole turn on, compared modulo 360. The sweep is back to its
    // value at 0, so one turn joins the next without a jump.
    EXPECT_NEAR(std::fmod(c.start, 360.0), std::fmod(a.start + 360.0, 360.0), 1e-9);
    EXPECT_NEAR(c.sweep, a.sweep, 1e-9);
}

// ---- Snack bar presets ----

struct SnackCase {
    // Each case holds one style and the look that resolve is expected to give it.
    const char* name;
    VqSnackBarStyles style;
    QRgb background;
    std::optional<char32_t> icon;
    QRgb iconColor;
    double iconSize;
    TextLook message;
    int durationMs;
};

// Lets gtest print a failing case by its name, style and duration instead of as raw bytes.
void PrintTo(const SnackCase& c, std::ostream* os)
{
    *os << c.name << ": " << ::testing::PrintToString(c.style) << ", " << c.durationMs << " ms";
}

class SnackBarPreset : public ::testing::TestWithParam<SnackCase> {};

TEST_P(SnackBarPreset, ColoursSizesAndDuration)
{
    const SnackCase& c = GetParam();
    // resolve needs no widget; it maps a style and props to a look that can be compared field by
    // field.
    const auto look = VqSnackBar::resolve(c.style, {.text = QStringLiteral("Calcul enregistré")});
    EXPECT_EQ(look.background, c.background);
    ASSERT_EQ(look.icon.has_value(), c.icon.has_value());
    if (c.icon) {
        EXPECT_EQ(look.icon->codePoint, *c.icon);
        EXPECT_EQ(look.iconColor, c.iconColor);
        EXPECT_EQ(look.iconSize, c.iconSize);
    }
    // No preset has a title, and the message is the text passed in unchanged.
    EXPECT_TRUE(look.title.isEmpty());
    EXPECT_EQ(look.message, QStringLiteral("Calcul enregistré"));
    EXPECT_EQ(look.messageLook, c.message);
    EXPECT_EQ(look.durationMs, c.durationMs);
}

// The last lambda names each case by its name field. The warning and error1 rows expect identical
// looks, deletion lasts 1000 ms, information 3000 ms and the rest 4000 ms.
INSTANTIATE_TEST_SUITE_P(
    Styles, SnackBarPreset,
    ::testing::Values(
        SnackCase{"none", VqSnackBarStyles::none, 0xFF448AFF, std::nullopt, 0, 0, {.color = 0xFF000000, .fontSize = 12, .fontWeight = 400}, 4000},
        SnackCase{"warning", VqSnackBarStyles::warning, 0xFFF44336, 0xF071, 0xFFFFC107, 30, {.color = 0xFFFFFFFF, .fontSize = 14, .fontWeight = 500}, 4000},
        SnackCase{"error1", VqSnackBarStyles::error1, 0xFFF44336, 0xF071, 0xFFFFC107, 30, {.color = 0xFFFFFFFF, .fontSize = 14, .fontWeight = 500}, 4000},
        SnackCase{"deletion", VqSnackBarStyles::deletion, 0xFFF44336, 0xF05A, 0xFFFFFFFF, 30, {.color = 0xFFFFFFFF, .fontSize = 16, .fontWeight = 500}, 1000},
        SnackCase{"information", VqSnackBarStyles::information, 0xFF2196F3, std::nullopt, 0, 0, {.color = 0xFFFFFFFF, .fontSize = 14, .fontWeight = 500}, 3000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SnackBar, FormValidationErrorShowsItsFixedTextsWhateverTheText)
{
    // A null QString and a non-empty text must both give the same fixed title and message.
    for (const QString& text : {QString(), QStringLiteral("ignoré")}) {
        const auto look = VqSnackBar::resolve(VqSnackBarStyles::formvalidationerror, {.text = text});
        EXPECT_EQ(look.background, 0xFFF44336u);
        ASSERT_TRUE(look.icon);
        EXPECT_EQ(look.icon->codePoint, 0xF06Au);
        EXPECT_EQ(look.iconColor, 0xFFFFC107u);
        EXPECT_EQ(look.iconSize, 40);
        EXPECT_EQ(look.title, QStringLiteral("Enregistrement impossibles !!"));
        EXPECT_EQ(look.titleLook, (TextLook{.color = 0xFFFFFFFF, .fontSize = 16, .fontWeight = 700}));
        EXPECT_EQ(look.titleBottomPadding, 5);
        EXPECT_EQ(look.message, QStringLiteral("vous devez renseigner les données obligatoires. Celles-ci apparaissent "
                                               "actuellement en rouge dans le formulaire."));
        EXPECT_EQ(look.messageLook, (TextLook{.color = 0xFFFFFFFF, .fontSize = 14, .fontWeight = 500}));
        EXPECT_EQ(look.durationMs, 4000);
    }
    // toString writes the enum's type name, a dot and the value name.
    EXPECT_EQ(toString(VqSnackBarStyles::formvalidationerror), QStringLiteral("VqSnackBarStyles.formvalidationerror"));
}

TEST(SnackBar, EmptyInformationIsAnEmptyBlueBar)
{
    VqSnackBar bar(VqSnackBarStyles::information);
    EXPECT_TRUE(bar.look().message.isEmpty());
    EXPECT_FALSE(bar.look().icon);
    // Only its padding: no line for the missing texts.
    EXPECT_EQ(bar.heightForWidth(360), int(VqSnackBar::padding.top() + VqSnackBar::padding.bottom()));
    // Sized to its height for 360 pixels, so the render covers exactly the bar.
    bar.resize(360, bar.heightForWidth(360));
    const QImage image = kittest::renderAlone(&bar);
    EXPECT_EQ(image.pixel(180, bar.height() / 2), 0xFF2196F3u);
    // Every pixel is painted: the background fills the whole bar with no transparent edge.
    EXPECT_EQ(kittest::paintedPixels(image, image.rect()), image.width() * image.height());
}

TEST(SnackBar, LongMessageWrapsAndTheIconSetsTheLeastHeight)
{
    VqSnackBar validation(VqSnackBarStyles::formvalidationerror);
    // A narrower bar wraps the long fixed message onto more lines, so 240 gives a taller bar than
    // 900.
    EXPECT_GT(validation.heightForWidth(240), validation.heightForWidth(900));
    // One short line beside a 30-pixel icon: the icon gives the height.
    VqSnackBar deletion(VqSnackBarStyles::deletion, {.text = QStringLiteral("ok")});
    // The one line of "ok" is lower than the 30-pixel icon, so the height is 30 plus the padding.
    EXPECT_EQ(deletion.heightForWidth(900), 30 + int(VqSnackBar::padding.top() + VqSnackBar::padding.bottom()));
}

// ---- Snack-bar host ----

class SnackBarHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A zero transition lets pushed pages appear at once. TearDown brings back 300.
        Navigator::setTransitionDuration(0);
        root = std::make_unique<QWidget>();
        root->resize(400, 300);
        auto* column = new QVBoxLayout(root.get());
        column->setContentsMargins(0, 0, 0, 0);
        nav = new Navigator(root.get());
        column->addWidget(nav);
        page = new QWidget;
        field = new QPushButton(QStringLiteral("x"), page);
        nav->setHome(page);
        root->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(root.get()));
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // The root is deleted before flushDeletes, so deletions it posts run in this test. The
        // static scales are reset for the next test.
        root.reset();
        kittest::flushDeletes();
        Navigator::setTransitionDuration(300);
        SnackBarHost::setDurationScale(1.0);
    }
    // Wraps the text in Props. showSnackBar takes the bar by unique_ptr.
    static std::unique_ptr<VqSnackBar> bar(VqSnackBarStyles style, const char* text = "")
    {
        return std::make_unique<VqSnackBar>(style, VqSnackBar::Props{.text = QString::fromUtf8(text)});
    }

    std::unique_ptr<QWidget> root;
    Navigator* nav = nullptr;
    QWidget* page = nullptr;
    QPushButton* field = nullptr;
};

TEST_F(SnackBarHostTest, OneHostPerPageAndPopupsUseThePageUnderThem)
{
    // The host is found from a widget inside the page and is a child of that page. Asking from the
    // page itself gives the same host.
    SnackBarHost* host = SnackBarHost::of(field);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->parentWidget(), page);
    EXPECT_EQ(SnackBarHost::of(page), host);
    auto* dialog = new QPushButton(QStringLiteral("dialog"));
    // A popup has no host of its own; it uses the host of the page under it.
    nav->pushPopup(dialog);
    EXPECT_EQ(SnackBarHost::of(dialog), host);
    // Another page has its own.
    auto* second = new QWidget;
    nav->pushPage(second);
    EXPECT_NE(SnackBarHost::of(second), host);
    EXPECT_EQ(SnackBarHost::of(second)->parentWidget(), second);
}

TEST_F(SnackBarHostTest, BarSlidesInAcrossTheBottomAndGoesAfterItsDuration)
{
    // Scale 0.02 of the 1000 ms of deletion is 20 ms.
    SnackBarHost::setDurationScale(0.02); // deletion: 20 ms
    SnackBarHost* host = SnackBarHost::of(field);
    host->showSnackBar(bar(VqSnackBarStyles::deletion, "Calcul supprimé"));
    VqSnackBar* shown = host->current();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->look().message, QStringLiteral("Calcul supprimé"));
    EXPECT_TRUE(shown->isVisible());
    // The host spans the page width at the bottom, as tall as the bar needs at that width.
    EXPECT_EQ(host->geometry(), QRect(0, page->height() - host->height(), page->width(), shown->heightForWidth(page->width())));
    // The entry starts half the bar lower, transparent, and ends in place, opaque.
    auto* entry = kittest::part<AnimationController>(host, "entryController");
    ASSERT_NE(entry, nullptr);
    // The entry starts transparent, half the host's height lower, and ends opaque at y 0.
    EXPECT_EQ(shown->opacity(), 0);
    EXPECT_EQ(shown->y(), host->height() / 2);
    entry->setCurrentTime(SnackBarHost::entryMs);
    EXPECT_EQ(shown->opacity(), 1);
    EXPECT_EQ(shown->y(), 0);

    QPointer<VqSnackBar> watch(shown);
    // Once the duration has passed, the host drops the bar and hides itself.
    EXPECT_TRUE(testsupport::waitUntil([&] { return host->current() == nullptr; }));
    EXPECT_FALSE(host->isVisible());
    // The guarded pointer is checked after flushDeletes, which runs the deferred deletions.
    kittest::flushDeletes();
    EXPECT_TRUE(watch.isNull());
}

TEST_F(SnackBarHostTest, NewBarReplacesTheOneShowingAndKeepsItsOwnTime)
{
    // Scale 0.1 turns 1000 ms of deletion into 100 and 3000 ms of information into 300.
    SnackBarHost::setDurationScale(0.1); // deletion 100 ms, information 300 ms
    SnackBarHost* host = SnackBarHost::of(field);
    host->showSnackBar(bar(VqSnackBarStyles::deletion, "first"));
    QPointer<VqSnackBar> first(host->current());
    host->showSnackBar(bar(VqSnackBarStyles::information, "second"));
    ASSERT_NE(host->current(), nullptr);
    EXPECT_EQ(host->current()->look().message, QStringLiteral("second"));
    // The replaced bar is hidden at once and gone after the deferred deletions.
    EXPECT_FALSE(first->isVisible());
    kittest::flushDeletes();
    EXPECT_TRUE(first.isNull());
    // Past the first bar's time, the second one still shows. Timers fire in the order they
    // expire, however late the loop gets to them: one of the first bar's time (and a little),
    // started now, fires before the second bar's time is up, and after the first bar's would.
    bool checked = false;
    bool stillShown = false;
    // 150 ms lies past the first bar's 100 ms and before the second's 300 ms, so a bar still
    // showing proves the second keeps its own time.
    QTimer::singleShot(150, [&] {
        checked = true;
        stillShown = host->current() != nullptr;
    });
    ASSERT_TRUE(testsupport::waitUntil([&] { return checked; }));
    EXPECT_TRUE(stillShown);
    EXPECT_TRUE(testsupport::waitUntil([&] { return host->current() == nullptr; }));
}

TEST_F(SnackBarHostTest, FollowsThePageAndStaysOverWhatItAddsLater)
{
    SnackBarHost* host = SnackBarHost::of(field);
    host->showSnackBar(bar(VqSnackBarStyles::information, "Réinitialisé"));
    // After the page is resized, the host follows its width. QRect::bottom is inclusive, so the
    // host's last row is page height minus 1.
    root->resize(600, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(host->width(), page->width());
    EXPECT_EQ(host->geometry().bottom(), page->height() - 1);
    auto* later = new QWidget(page);
    later->setGeometry(page->rect());
    later->show();
    // A child added later covers the whole page, yet at the host's centre the top widget is still
    // the host or one of its children.
    QWidget* top = page->childAt(host->geometry().center());
    EXPECT_TRUE(top == host || host->isAncestorOf(top));
}
