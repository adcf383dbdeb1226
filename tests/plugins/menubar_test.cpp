// The native menu bar: the application's menus on the main window, the chosen item's id back.
#include "platform/plugins/menubar/menubar_plugin.h"
#include "tests/support/test_support.h"
#include "platform/win32/qtbridge.h"
#include "tests/plugins/plugin_fixture.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>

namespace {

using brimvale::engine::ChannelSide;
using brimvale::engine::MethodChannel;
using plugintest::HostWindowTest;

// An item as the menubar channel takes it: a map with a label and an id, which comes back as the
// argument of Menubar.SelectedCallback when the item is chosen.
QVariantMap Item(const QString& label, qint64 id)
{
    return {{QStringLiteral("label"), label}, {QStringLiteral("id"), id}};
}

// A menu: a label and a list of children, each an Item or another Menu; SetMenu's top-level list
// holds Menus.
QVariantMap Menu(const QString& label, const QVariantList& children)
{
    return {{QStringLiteral("label"), label}, {QStringLiteral("children"), children}};
}

// The application's two menus, numbered from 1 in the order of their items.
QVariantList ApplicationMenus()
{
    // Quitter gets id 1 and A propos id 2; the ampersands mark the mnemonic letters that the
    // keyboard test presses.
    return {Menu(QStringLiteral("Fichier"), {Item(QStringLiteral("&Quitter"), 1)}),
            Menu(QStringLiteral("?"), {Item(QStringLiteral("&A propos"), 2)})};
}

// Opens the host window and plays the application's end of the menubar channel, recording every
// call the plugin sends to it.
class MenubarTest : public HostWindowTest {
protected:
    void SetUp() override
    {
        OpenHost();
        // Made after OpenHost, because Engine() returns null until the window has a view
        // controller.
        application_ = std::make_unique<MethodChannel>(Engine()->messenger(),
                                                       QString::fromLatin1(brimvale::plugins::kMenubarChannel),
                                                       ChannelSide::Application);
        application_->setMethodHandler([this](const brimvale::engine::MethodCall& call, auto reply) {
            // Each call is stored as "method argument", so choosing the item with id 2 records
            // "Menubar.SelectedCallback 2".
            selected_.append(call.method + u' ' + call.arguments.toString());
            // Every call is answered with success, whatever its method.
            reply->success();
        });
    }

    void TearDown() override
    {
        // The channel end goes before the base TearDown destroys the window and the engine whose
        // messenger it was made on.
        application_.reset();
        HostWindowTest::TearDown();
    }

    brimvale::engine::MethodResponse SetMenu(const QVariant& menus)
    {
        const auto answer = Call(brimvale::plugins::kMenubarChannel, QStringLiteral("Menubar.SetMenu"), menus);
        // Flushing deferred deletes here means Bars() sees only the current bar and a QPointer to
        // an old action is already null when the call returns.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // a replaced bar goes
        return answer;
    }

    // Every QMenuBar under the Qt widget that wraps the main window; the tests expect exactly one
    // after any successful SetMenu.
    QList<QMenuBar*> Bars() const { return brimvale::win32::FrameWidget(Main())->findChildren<QMenuBar*>(); }

    QStringList Titles() const
    {
        // Top-level menu titles across all bars, in bar order, with their ampersands as sent.
        QStringList out;
        for (QMenuBar* bar : Bars())
            for (QAction* menu : bar->actions())
                out << menu->text();
        return out;
    }

    QAction* ItemAction(const QString& text) const
    {
        // Searches only the direct items of each top-level menu, by exact text with the ampersand;
        // items inside a nested submenu are not found. Returns null when nothing matches.
        for (QMenuBar* bar : Bars())
            for (QAction* menu : bar->actions())
                for (QAction* item : menu->menu()->actions())
                    if (item->text() == text)
                        return item;
        return nullptr;
    }

    std::unique_ptr<MethodChannel> application_;
    // Recorded calls from the plugin, in order of arrival.
    QStringList selected_;
};

TEST_F(MenubarTest, ChoosingQuitterOrAProposSendsItsId)
{
    ASSERT_TRUE(SetMenu(ApplicationMenus()).isSuccess());
    ASSERT_EQ(Bars().size(), 1);
    EXPECT_EQ(Titles(), (QStringList{QStringLiteral("Fichier"), QStringLiteral("?")}));
    // The menu sits above the client area, which the view still fills.
    RECT client{};
    RECT view{};
    GetClientRect(Main(), &client);
    GetClientRect(View(), &view);
    // GetClientRect gives rectangles with their origin at 0, so equal bottoms mean the view is as
    // tall as the main window's client area.
    EXPECT_EQ(view.bottom, client.bottom);
    ASSERT_EQ(Bars().size(), 1);
    EXPECT_GT(Bars().front()->height(), 0);

    QAction* quit = ItemAction(QStringLiteral("&Quitter"));
    ASSERT_TRUE(quit);
    // mnemonic reads the letter after the ampersand, so "&Quitter" gives Alt+Q.
    EXPECT_EQ(QKeySequence::mnemonic(quit->text()), QKeySequence(Qt::ALT | Qt::Key_Q));
    // trigger() fires the action without a click; the plugin's call arrives over the channel,
    // hence the wait.
    quit->trigger();
    ASSERT_TRUE(testsupport::waitUntil([&] { return selected_.size() == 1; }));
    EXPECT_EQ(selected_.front(), QStringLiteral("Menubar.SelectedCallback 1"));

    QAction* about = ItemAction(QStringLiteral("&A propos"));
    ASSERT_TRUE(about);
    about->trigger();
    ASSERT_TRUE(testsupport::waitUntil([&] { return selected_.size() == 2; }));
    EXPECT_EQ(selected_.back(), QStringLiteral("Menubar.SelectedCallback 2"));
}

// The menus from the keyboard alone: F10 or a lone Alt opens "Fichier", the arrows move
// to "?", an item's own letter chooses it, Escape goes back to the bar and out.
TEST_F(MenubarTest, TheKeyboardReachesTheMenus)
{
    ASSERT_TRUE(SetMenu(ApplicationMenus()).isSuccess());
    QWidget* frame = brimvale::win32::FrameWidget(Main());
    // Key clicks only reach the bar and its menus as a keyboard would once the frame is the active
    // window.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    // Keys go where a keyboard sends them: an open menu, else the focus, else the window.
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        QWidget* to = QApplication::activePopupWidget();
        if (!to)
            to = QApplication::focusWidget() ? QApplication::focusWidget() : frame;
        QTest::keyClick(to, key, mods);
        // Processing events after each key lets a menu open or close before the next key picks its
        // target.
        QCoreApplication::processEvents();
    };
    const auto openMenu = [] {
        // The title of the open popup, or an empty string when no popup is open or it is not a
        // QMenu.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu ? menu->title() : QString();
    };

    press(Qt::Key_F10);
    ASSERT_TRUE(testsupport::waitUntil([&] { return openMenu() == QStringLiteral("Fichier"); }));
    // Right moves from Fichier to ?, then A, the mnemonic of "&A propos", chooses id 2 and closes
    // the menu.
    press(Qt::Key_Right);
    ASSERT_TRUE(testsupport::waitUntil([&] { return openMenu() == QStringLiteral("?"); }));
    press(Qt::Key_A);
    ASSERT_TRUE(testsupport::waitUntil([&] { return selected_.size() == 1; }));
    EXPECT_EQ(selected_.back(), QStringLiteral("Menubar.SelectedCallback 2"));
    EXPECT_TRUE(openMenu().isEmpty());

    // Alt on its own, then one Escape: nothing chosen, the menu gone, and the keys are the
    // window's again (the bar holds none of them: Return opens nothing).
    QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : frame;
    // Alt pressed and released with no other key between opens the first menu, Fichier.
    QTest::keyPress(to, Qt::Key_Alt);
    QTest::keyRelease(to, Qt::Key_Alt);
    ASSERT_TRUE(testsupport::waitUntil([&] { return openMenu() == QStringLiteral("Fichier"); }));
    press(Qt::Key_Escape);
    EXPECT_TRUE(openMenu().isEmpty());
    // After Escape neither the bar holds the focus nor has an active item, so the Return that
    // follows opens nothing and chooses nothing.
    EXPECT_EQ(qobject_cast<QMenuBar*>(QApplication::focusWidget()), nullptr);
    EXPECT_EQ(Bars().front()->activeAction(), nullptr);
    press(Qt::Key_Return);
    EXPECT_TRUE(openMenu().isEmpty());
    EXPECT_EQ(selected_.size(), 1);

    // Alt as a modifier of another key opens nothing.
    to = QApplication::focusWidget() ? QApplication::focusWidget() : frame;
    QTest::keyPress(to, Qt::Key_Alt);
    // Alt held over X is a chord, and its release must not count as a lone Alt.
    QTest::keyClick(to, Qt::Key_X, Qt::AltModifier);
    QTest::keyRelease(to, Qt::Key_Alt);
    QCoreApplication::processEvents();
    EXPECT_TRUE(openMenu().isEmpty());

    // F10 opens "Fichier" with "&Quitter" (its first item) highlighted: Return chooses it.
    press(Qt::Key_F10);
    ASSERT_TRUE(testsupport::waitUntil([&] { return openMenu() == QStringLiteral("Fichier"); }));
    // The first item is highlighted on opening, so Return chooses Quitter, id 1.
    EXPECT_EQ(qobject_cast<QMenu*>(QApplication::activePopupWidget())->activeAction(), ItemAction(QStringLiteral("&Quitter")));
    press(Qt::Key_Return);
    ASSERT_TRUE(testsupport::waitUntil([&] { return selected_.size() == 2; }));
    EXPECT_EQ(selected_.back(), QStringLiteral("Menubar.SelectedCallback 1"));
}

// An item pressed while its menu is open (as a screen reader's press does: the action is
// triggered, no click) closes the menu, as a click on it would.
TEST_F(MenubarTest, AnItemPressedInItsOpenMenuClosesIt)
{
    ASSERT_TRUE(SetMenu(ApplicationMenus()).isSuccess());
    QWidget* frame = brimvale::win32::FrameWidget(Main());
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    QMenuBar* bar = Bars().front();
    QAction* help = bar->actions().back();
    // Making the last top-level action active opens the ? menu without any key or pointer event.
    bar->setActiveAction(help);
    ASSERT_TRUE(testsupport::waitUntil([&] { return help->menu()->isVisible(); }));
    // trigger() alone, with no mouse event, must still close the open popup.
    ItemAction(QStringLiteral("&A propos"))->trigger();
    ASSERT_TRUE(testsupport::waitUntil([&] { return selected_.size() == 1; }));
    EXPECT_FALSE(help->menu()->isVisible());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(MenubarTest, ASecondMenuReplacesTheFirstWithItsOwnIds)
{
    ASSERT_TRUE(SetMenu(ApplicationMenus()).isSuccess());
    // A QPointer turns null when its action is deleted, which shows the old bar's items are gone
    // and not hidden.
    QPointer<QAction> oldQuit = ItemAction(QStringLiteral("&Quitter"));
    // The ids start again from 1 in the new menu; "&Plus" is a submenu inside "&Edition" whose
    // item "&Tout" has id 3.
    ASSERT_TRUE(SetMenu(QVariantList{Menu(QStringLiteral("&Edition"),
                                          {Item(QStringLiteral("&Copier"), 1), Item(QStringLiteral("Co&ller"), 2),
                                           Menu(QStringLiteral("&Plus"), {Item(QStringLiteral("&Tout"), 3)})})})
                    .isSuccess());
    ASSERT_EQ(Bars().size(), 1);
    EXPECT_EQ(Titles(), QStringList{QStringLiteral("&Edition")});
    EXPECT_TRUE(oldQuit.isNull());
    EXPECT_EQ(ItemAction(QStringLiteral("&Quitter")), nullptr);

    QAction* paste = ItemAction(QStringLiteral("Co&ller"));
    ASSERT_TRUE(paste);
    paste->trigger();
    QAction* all = nullptr;
    // ItemAction does not look into nested submenus, so "&Tout" is found among all the actions
    // under the bar.
    for (QAction* a : Bars().front()->findChildren<QAction*>())
        if (a->text() == QStringLiteral("&Tout"))
            all = a;
    ASSERT_TRUE(all);
    all->trigger();
    ASSERT_TRUE(testsupport::waitUntil([&] { return selected_.size() == 2; }));
    // The two triggers are recorded in order: Coller's id 2, then Tout's 3.
    EXPECT_EQ(selected_, (QStringList{QStringLiteral("Menubar.SelectedCallback 2"),
                                      QStringLiteral("Menubar.SelectedCallback 3")}));

    // The same menus sent again, as each rebuild of the application does: still one bar.
    ASSERT_TRUE(SetMenu(ApplicationMenus()).isSuccess());
    // Sending the same menus twice must still leave exactly one bar, not one per call.
    ASSERT_TRUE(SetMenu(ApplicationMenus()).isSuccess());
    EXPECT_EQ(Bars().size(), 1);
    EXPECT_EQ(Titles(), (QStringList{QStringLiteral("Fichier"), QStringLiteral("?")}));
}

TEST_F(MenubarTest, MalformedMenusAreRefusedAndTheMenuStaysAsItWas)
{
    ASSERT_TRUE(SetMenu(ApplicationMenus()).isSuccess());
    QVariant deep = QVariantList{Item(QStringLiteral("x"), 1)};
    // Ten menus named m, each wrapping the last, around a single item.
    for (int i = 0; i < 10; ++i)
        deep = QVariantList{Menu(QStringLiteral("m"), deep.toList())};
    QVariantList many;
    // 1100 items in a single menu.
    for (int i = 0; i < 1100; ++i)
        many << Item(QStringLiteral("i"), i);
    // Each case must be refused with bad-arguments and leave Fichier and ? in place, so a refused
    // call never replaces or clears the bar.
    const struct {
        const char* name;
        QVariant menus;
    } cases[] = {
        {"not a list", QVariant(QStringLiteral("Fichier"))},
        {"a menu that is not a map", QVariantList{qint64(1)}},
        {"a menu without label", QVariantList{QVariantMap{{QStringLiteral("children"), QVariantList{}}}}},
        {"a menu without children", QVariantList{QVariantMap{{QStringLiteral("label"), QStringLiteral("F")}}}},
        {"a label that is not text", QVariantList{Menu(QStringLiteral("F"), {QVariantMap{{QStringLiteral("label"), qint64(3)}, {QStringLiteral("id"), qint64(1)}}})}},
        {"an item without id", QVariantList{Menu(QStringLiteral("F"), {QVariantMap{{QStringLiteral("label"), QStringLiteral("a")}}})}},
        {"an id that is text", QVariantList{Menu(QStringLiteral("F"), {QVariantMap{{QStringLiteral("label"), QStringLiteral("a")}, {QStringLiteral("id"), QStringLiteral("1")}}})}},
        {"a negative id", QVariantList{Menu(QStringLiteral("F"), {Item(QStringLiteral("a"), -1)})}},
        {"an id too large for a menu command", QVariantList{Menu(QStringLiteral("F"), {Item(QStringLiteral("a"), 65536)})}},
        {"an id with a fraction", QVariantList{Menu(QStringLiteral("F"), {QVariantMap{{QStringLiteral("label"), QStringLiteral("a")}, {QStringLiteral("id"), 1.5}}})}},
        {"a label of 300 characters", QVariantList{Menu(QString(300, u'x'), {})}},
        {"menus nested too deep", deep},
        {"too many entries", QVariantList{Menu(QStringLiteral("F"), many)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SetMenu(c.menus).errorCode, QStringLiteral("bad-arguments"));
        EXPECT_EQ(Titles(), (QStringList{QStringLiteral("Fichier"), QStringLiteral("?")}));
    }
    // A whole-number double is an integer as JSON sees it; an empty list removes every menu.
    EXPECT_TRUE(SetMenu(QVariantList{Menu(QStringLiteral("F"), {QVariantMap{{QStringLiteral("label"), QStringLiteral("a")}, {QStringLiteral("id"), 7.0}}})}).isSuccess());
    // An empty list is accepted and clears every menu, unlike the refused cases above, which leave
    // the earlier menus.
    EXPECT_TRUE(SetMenu(QVariantList{}).isSuccess());
    EXPECT_TRUE(Titles().isEmpty());
    // A method the plugin does not know gets NotImplemented rather than bad-arguments.
    EXPECT_EQ(Call(brimvale::plugins::kMenubarChannel, QStringLiteral("Menubar.Other")).kind,
              brimvale::engine::MethodResponse::Kind::NotImplemented);
}

} // namespace
