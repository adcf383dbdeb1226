// The dialog panels and the ready-made dialogs as a user meets them: over a page, in a
// popup route, by mouse and by keyboard.
#include "components/customdialogbuttons.h"
#include "components/dialogbuttonbar.h"
#include "components/dialogs.h"
#include "components/kitglyphs.h"
#include "components/vqdialogbuttons.h"
#include "components/vqgesturedetector.h"
#include "components/vqtext.h"
#include "core/device.h"
#include "core/product.h"
#include "tests/components/dialog_test_support.h"

#include <QAccessible>
#include <QLabel>
#include <QSet>
#include <gtest/gtest.h>

using namespace varnhold;
using kittest::part;
using testsupport::runTask;

namespace {

// Adds panel helpers on top of the navigator window, where each panel is pushed as a popup route.
class DialogsTest : public kittest::NavigatorWindow {
protected:
    DialogCellButton* cell(QWidget* panel, dialogResults result) const
    {
        // Cells are named "cell_" followed by the result's enum value name.
        return panel->findChild<DialogCellButton*>(QStringLiteral("cell_") + enumValueName(result));
    }
    QStringList cellLabels(QWidget* panel) const
    {
        // Gives the cell texts in bar order, or an empty list when the panel has no button bar.
        QStringList labels;
        if (auto* bar = panel->findChild<DialogButtonBar*>())
            for (DialogCellButton* c : bar->cells())
                labels << c->text();
        return labels;
    }
    QString shownText(QWidget* panel, const char* name) const
    {
        auto* text = part<VqText>(panel, name);
        // Returns "(hidden)" both when the part is missing and when it is not visible within the
        // panel, so one comparison covers both.
        return text && text->isVisibleTo(panel) ? text->text() : QStringLiteral("(hidden)");
    }

    // Held for the whole test. The about test waits out its doubleClickMs.
    kittest::ShortGestureIntervals intervals;
};

} // namespace

// Each cell of both panels reports its result once and closes the panel's own route, even
// when onResult opens another route over it, and a second tap while closing is ignored.
TEST_F(DialogsTest, EachCellReportsOnceAndClosesItsOwnRoute)
{
    // Each case picks the panel kind, its button set and the cell to press.
    const struct {
        bool desktopPanel;
        dialogButtons set;
        dialogResults result;
    } cases[] = {
        {false, dialogButtons::yesnocancel, dialogResults::cancel},
        {false, dialogButtons::yesnocancel, dialogResults::no},
        {false, dialogButtons::yesnocancel, dialogResults::yes},
        {false, dialogButtons::close, dialogResults::close},
        {true, dialogButtons::yesno, dialogResults::no},
        {true, dialogButtons::yesno, dialogResults::yes},
    };
    for (const auto& c : cases) {
        // Labels every failure with the panel kind, the set and the result.
        const std::string what = (c.desktopPanel ? "VqDialogButtons " : "CustomDialogButtons ") +
                                 enumText(c.set).toStdString() + " " + enumValueName(c.result).toStdString();
        std::vector<dialogResults> results;
        RouteHandle opened;
        // onResult checks the result and pushes another popup. The panel must then close its own
        // route, not whichever route is on top.
        const auto onResult = [&](const dialogReturn& r) {
            results.push_back(r.result);
            EXPECT_EQ(r.toString(), dialogReturn{.result = c.result}.toString()) << what;
            opened = nav->pushPopup(new QLabel("suivant"));
        };
        // The static_cast gives both branches the common type QWidget*.
        QWidget* panel = c.desktopPanel ? static_cast<QWidget*>(new VqDialogButtons(c.set, onResult, {.messageText = "?"}))
                                        : new CustomDialogButtons(c.set, onResult);
        const RouteHandle route = nav->pushPopup(panel, Dialogs::routeOptions());
        DialogCellButton* button = cell(panel, c.result);
        ASSERT_TRUE(button) << what;
        button->click();
        // The second click arrives while the route is closing and must not report again.
        button->click(); // the route is already closing: nothing more
        EXPECT_EQ(results, std::vector<dialogResults>{c.result}) << what;
        EXPECT_FALSE(route.isOpen()) << what;
        EXPECT_TRUE(opened.isCurrent()) << what << ": the route onResult opened stays";
        // Closes the extra route and flushes, so each case starts with only the home page.
        opened.close();
        kittest::flushDeletes();
    }
}

TEST_F(DialogsTest, WithoutCanCloseThePanelStaysAndReportsEachTap)
{
    int taps = 0;
    // With canClose false, a tap does not close the panel and each tap is reported.
    auto* panel = new CustomDialogButtons(dialogButtons::okcancel, [&](const dialogReturn&) { ++taps; },
                                          {.canClose = false});
    const RouteHandle route = nav->pushPopup(panel, Dialogs::routeOptions());
    // The click goes through the window at the cell's centre, as a user's would.
    clickOn(cell(panel, dialogResults::ok));
    clickOn(cell(panel, dialogResults::ok));
    EXPECT_EQ(taps, 2);
    EXPECT_TRUE(route.isOpen());
}

TEST_F(DialogsTest, OutsideTapClosesWithoutAResult)
{
    int taps = 0;
    auto* panel = new CustomDialogButtons(dialogButtons::okcancel, [&](const dialogReturn&) { ++taps; });
    const RouteHandle route = nav->pushPopup(panel, Dialogs::routeOptions());
    // (5, 5) lies near the navigator's corner, outside the panel, so it lands on the barrier.
    clickAt({5, 5});
    EXPECT_FALSE(route.isOpen());
    EXPECT_EQ(taps, 0);
}

TEST_F(DialogsTest, PartsShownByTheValues)
{
    // No buttons and no icon: there is no bar and no line, and the message text stays hidden even
    // though it is given.
    auto* bare = new CustomDialogButtons(dialogButtons::none, {}, {.messageText = "sans icône"});
    nav->pushPopup(bare, Dialogs::routeOptions());
    EXPECT_FALSE(bare->findChild<DialogButtonBar*>());
    EXPECT_FALSE(part(bare, "line"));
    EXPECT_EQ(shownText(bare, "messageText"), "(hidden)") << "no message text without an icon";
    EXPECT_FALSE(part(bare, "titleBand")->isVisibleTo(bare));
    EXPECT_FALSE(part(bare, "messageTitle")->isVisibleTo(bare));

    // Every part is supplied, so each is shown, with the cells in the order Annuler, Ok.
    auto* full = new CustomDialogButtons(dialogButtons::okcancel, {},
                                         {.dialogContent = OwnedWidget(new QLabel("contenu")),
                                          .dialogTitle = "Titre",
                                          .messageIcon = glyphs::warning(),
                                          .messageText = "Message",
                                          .messageTitle = "Question"});
    nav->pushPopup(full, Dialogs::routeOptions());
    EXPECT_EQ(shownText(full, "title"), "Titre");
    EXPECT_EQ(shownText(full, "messageTitle"), "Question");
    EXPECT_EQ(shownText(full, "messageText"), "Message");
    EXPECT_EQ(cellLabels(full), (QStringList{"Annuler", "Ok"}));
    EXPECT_TRUE(part(full, "line")->isVisibleTo(full));
    EXPECT_TRUE(full->findChild<QLabel*>()->isVisibleTo(full));
}

// The panels with buttons take their fixed widths: the desktop confirmation
// 400 (never more, whatever the text), the general panel the route's width less 2 x 30.
TEST_F(DialogsTest, PanelWidths)
{
    // 30 repeats make a long text. The confirmation stays 400 wide and no taller than the
    // navigator.
    const QString longText = QString("Un très long message ").repeated(30);
    auto* confirm = new VqDialogButtons(dialogButtons::yesno, {}, {.messageText = longText});
    nav->pushPopup(confirm, Dialogs::routeOptions());
    QCoreApplication::processEvents();
    EXPECT_EQ(confirm->width(), 400);
    EXPECT_LE(confirm->height(), nav->height());

    auto* general = new CustomDialogButtons(dialogButtons::close, {}, {.messageIcon = glyphs::warning(), .messageText = "x"});
    nav->pushPopup(general, Dialogs::routeOptions());
    QCoreApplication::processEvents();
    // The navigator fills the 800-wide root with no margins, so the panel is 800 − 60 = 740 wide
    // and starts at x 30.
    EXPECT_EQ(general->width(), nav->width() - 60);
    EXPECT_EQ(general->x(), 30);

    // With the Android override, the confirmation takes the general width instead of 400.
    Device::setOverride(Device::Kind::android);
    auto* phoneConfirm = new VqDialogButtons(dialogButtons::yesno, {}, {.messageText = "x"});
    nav->pushPopup(phoneConfirm, Dialogs::routeOptions());
    QCoreApplication::processEvents();
    EXPECT_EQ(phoneConfirm->width(), nav->width() - 60) << "no limit off the desktop";
}

// A content taller than the route scrolls, and the scroll view starts at its end: the
// buttons are in view.
TEST_F(DialogsTest, TallContentScrollsWithTheButtonsInView)
{
    auto* tall = new QLabel("contenu");
    // 1500 is taller than the 600-high window. The panel is clamped to the navigator's height, and
    // the ok cell must lie fully inside it.
    tall->setFixedHeight(1500);
    auto* panel = new CustomDialogButtons(dialogButtons::okcancel, {}, {.dialogContent = OwnedWidget(tall)});
    nav->pushPopup(panel, Dialogs::routeOptions());
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->height(), nav->height());
    DialogCellButton* ok = cell(panel, dialogResults::ok);
    const QRect okInPanel(ok->mapTo(panel, QPoint(0, 0)), ok->size());
    EXPECT_TRUE(panel->rect().contains(okInPanel)) << "the bar is in view";
}

TEST_F(DialogsTest, ConfirmByMouseAndByKeyboard)
{
    // The ways a user can answer the confirmation.
    enum class Act { yesCell, noCell, cancelCell, confirmCell, outside, escape, tabToSecondAndReturn, space };
    const struct {
        const char* what;
        Device::Kind device;
        Act act;
        dialogResults result;
        bool ok;
    } cases[] = {
        {"desktop: Oui", Device::Kind::real, Act::yesCell, dialogResults::yes, true},
        {"desktop: Non", Device::Kind::real, Act::noCell, dialogResults::no, false},
        {"desktop: outside", Device::Kind::real, Act::outside, dialogResults::close, false},
        {"desktop: Escape", Device::Kind::real, Act::escape, dialogResults::close, false},
        {"desktop: Space on the first control, Non", Device::Kind::real, Act::space, dialogResults::no, false},
        {"desktop: Tab then Return", Device::Kind::real, Act::tabToSecondAndReturn, dialogResults::yes, true},
        {"phone: Annuler", Device::Kind::android, Act::cancelCell, dialogResults::cancel, false},
        {"phone: Confirmer", Device::Kind::android, Act::confirmCell, dialogResults::confirm, true},
        {"phone: Tab then Return", Device::Kind::android, Act::tabToSecondAndReturn, dialogResults::confirm, true},
        {"phone: outside", Device::Kind::android, Act::outside, dialogResults::close, false},
    };
    for (const auto& c : cases) {
        Device::setOverride(c.device);
        // showConfirm returns a task and the panel is already the top route's content. The result
        // is read later with runTask.
        auto task = Dialogs::showConfirm(nav, "Supprimer ce calcul ?", "Suppression");
        QWidget* panel = nav->topRoute().content();
        ASSERT_TRUE(panel) << c.what;
        QCoreApplication::processEvents();
        const bool desktop = c.device == Device::Kind::real;
        // The cells on the desktop are Non, Oui, and on the phone Annuler, Confirmer, in bar
        // order.
        EXPECT_EQ(cellLabels(panel), desktop ? QStringList({"Non", "Oui"}) : QStringList({"Annuler", "Confirmer"}))
            << c.what;
        EXPECT_EQ(shownText(panel, "messageTitle"), "Suppression") << c.what;
        EXPECT_EQ(shownText(panel, "messageText"), "Supprimer ce calcul ?") << c.what;
        switch (c.act) {
        case Act::yesCell:
            clickOn(cell(panel, dialogResults::yes));
            break;
        case Act::noCell:
            clickOn(cell(panel, dialogResults::no));
            break;
        case Act::cancelCell:
            clickOn(cell(panel, dialogResults::cancel));
            break;
        case Act::confirmCell:
            clickOn(cell(panel, dialogResults::confirm));
            break;
        case Act::outside:
            clickAt({5, 5});
            break;
        case Act::escape:
            key(Qt::Key_Escape);
            break;
        case Act::space:
            // Focus starts on the Non cell, so Space answers no.
            key(Qt::Key_Space);
            break;
        case Act::tabToSecondAndReturn:
            // Tab moves to the second cell, which Return then presses.
            key(Qt::Key_Tab);
            key(Qt::Key_Return);
            break;
        }
        const dialogReturn r = runTask(std::move(task));
        EXPECT_EQ(r.result, c.result) << c.what;
        EXPECT_EQ(r.ok(), c.ok) << c.what;
        // Only the home route is left after each answer.
        EXPECT_EQ(nav->routes().size(), 1) << c.what;
        kittest::flushDeletes();
    }
}

TEST_F(DialogsTest, FocusStaysInTheDialogAndCellsTellTheirNames)
{
    // An empty title, as only focus and names are checked here.
    auto task = Dialogs::showConfirm(nav, "Supprimer ?", "");
    QWidget* panel = nav->topRoute().content();
    // Focus starts on the no cell.
    EXPECT_EQ(focused(), cell(panel, dialogResults::no)) << "the safe answer first";
    QSet<QWidget*> seen;
    // Five Tabs all stay in the top route and visit only the two cells, so focus cycles inside the
    // dialog.
    for (int i = 0; i < 5; ++i) {
        key(Qt::Key_Tab);
        ASSERT_TRUE(inTop(focused())) << "after tab " << i;
        seen.insert(focused());
    }
    EXPECT_EQ(seen, (QSet<QWidget*>{cell(panel, dialogResults::no), cell(panel, dialogResults::yes)}));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(cell(panel, dialogResults::yes));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->role(), QAccessible::Button);
    EXPECT_EQ(a->text(QAccessible::Name), "Oui");
    key(Qt::Key_Escape);
    runTask(std::move(task));
}

TEST_F(DialogsTest, InformationTextsAndAlwaysClose)
{
    const struct {
        const char* what;
        DialogsInformationProps texts;
        bool byButton;
        const char* title;
        const char* message;
    } cases[] = {
        {"fixed texts, by the button", {}, true, "Connexion impossible !!", "Vous devez activer le wifi."},
        {"the caller's texts, by the barrier", {.messageText = "Réseau absent.", .title = "Wifi"}, false, "Wifi",
         "Réseau absent."},
    };
    for (const auto& c : cases) {
        // Default props give the fixed texts for nowifi, while the caller's texts replace them.
        auto task = Dialogs::showInformation(nav, dialogInformations::nowifi, c.texts);
        QWidget* panel = nav->topRoute().content();
        EXPECT_EQ(cellLabels(panel), QStringList{"Fermer"}) << c.what;
        EXPECT_EQ(shownText(panel, "messageTitle"), QString::fromUtf8(c.title)) << c.what;
        EXPECT_EQ(shownText(panel, "messageText"), QString::fromUtf8(c.message)) << c.what;
        if (c.byButton)
            clickOn(cell(panel, dialogResults::close));
        else
            clickAt({5, 5});
        // The button and the barrier both end with close.
        EXPECT_EQ(runTask(std::move(task)).result, dialogResults::close) << c.what;
        kittest::flushDeletes();
    }
}

TEST_F(DialogsTest, AboutDialogShowsTheNameAndClosesOnATap)
{
    // With aboutname cleared, the dialog shows product::name as its name.
    product::aboutname.clear();
    product::name = "Intérêts composés";
    product::packageVersion = "1.2.7";
    product::version = product::getPackageVersion();
    Device::setOverride(Device::Kind::android);

    auto about = Dialogs::showAbout(nav);
    auto* dialog = qobject_cast<velqAboutDialog*>(nav->topRoute().content());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(part<VqText>(dialog, "aboutName")->text(), "Intérêts composés");
    EXPECT_FALSE(dialog->findChild<DialogButtonBar*>());
    auto* picture = part<QLabel>(dialog, "picture");
    ASSERT_TRUE(picture);
    // The picture comes from the bundle whose root is set in SetUp.
    EXPECT_FALSE(picture->pixmap().isNull()) << "the picture is in the bundle";
    EXPECT_EQ(picture->height(), 100);
    auto* tapArea = part<VqGestureDetector>(dialog, "aboutTapArea");

    // A double tap does nothing; a single tap closes once the double-tap time is over.
    QTest::mouseDClick(tapArea, Qt::LeftButton);
    // Waits past the double-click time plus a 100 ms margin, and the task is still not ready, so
    // the double tap did not close it.
    testsupport::spin(kittest::ShortGestureIntervals::doubleClickMs + 100);
    EXPECT_FALSE(about.isReady());
    // A single tap does not close at once, because the close waits out the double-tap time.
    // runTask then waits for it.
    QTest::mouseClick(tapArea, Qt::LeftButton);
    EXPECT_FALSE(about.isReady());
    runTask(std::move(about));
    // Only the home route remains afterwards.
    EXPECT_EQ(nav->routes().size(), 1);
}
