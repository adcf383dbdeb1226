/*
 * Exercises the Navigator route stack through a real, shown window. Pages are pushed with the
 * Pages helpers, popups with pushPopup, and the results behind each RouteHandle are collected with
 * runTask. The fixture builds a 400x300 root that the navigator fills, attaches it to
 * navigatorKey(), and gives it a plain home page. It also sets the static transition duration to
 * zero and forces the desktop device kind, and TearDown puts both back because they outlive each
 * test. processDeletes flushes deferred deletions, so QPointer checks see routes that are really
 * destroyed rather than only closed.
 */
#include "core/device.h"
#include "core/ui/navigator.h"
#include "tests/support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSet>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace varnhold;
using testsupport::runTask;

namespace {

// A page that only fills itself with one colour, so that pixel grabs can tell pages, cards and
// barrier apart.
class ColourPage : public QWidget {
public:
    explicit ColourPage(QRgb colour, QWidget* parent = nullptr) : QWidget(parent), m_colour(colour) {}

protected:
    // fromRgba keeps the alpha byte of the stored colour, so a translucent colour would let what
    // lies under the page show through.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor::fromRgba(m_colour)); }

private:
    QRgb m_colour;
};

// A small dialog-like card: a message and two buttons.
QWidget* makeCard(const QString& message = "Supprimer ce calcul ?")
{
    // The object name lets the #card selector style only this frame; without it the rounded
    // background would cascade onto the label and buttons.
    auto* card = new QFrame;
    card->setObjectName("card");
    card->setStyleSheet("#card { background: #F5F5F5; border: 1px solid #EBEBEB; border-radius: 14px; }");
    auto* column = new QVBoxLayout(card);
    auto* text = new QLabel(message, card);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    auto* row = new QHBoxLayout;
    row->addWidget(new QPushButton("Non", card));
    row->addWidget(new QPushButton("Oui", card));
    column->addLayout(row);
    // With the 400x300 navigator, this fixed size gives the centred geometry (100,100,200,100)
    // that the barrier test asserts: (400-200)/2 = 100 and (300-100)/2 = 100.
    card->setFixedSize(200, 100);
    return card;
}

// Counts the presses of one key that reach the watched widget.
class KeySpy : public QObject {
public:
    // The count is held by reference, so the int it names must outlive the spy.
    KeySpy(QWidget* watched, int key, int& count) : m_key(key), m_count(count) { watched->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Only presses that reach the watched widget itself pass through this filter. On the
        // navigator, that counts Escape presses that went on past every route inside it.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == m_key)
            ++m_count;
        // Returning false lets the press carry on to the widget, so the spy only observes and
        // never changes what the tests check.
        return false;
    }

private:
    int m_key;
    int& m_count;
};

// A null widget, meaning nothing has focus, counts as outside.
bool inside(const QWidget* w, const QWidget* ancestor) { return w && (w == ancestor || ancestor->isAncestorOf(w)); }

// Objects removed with deleteLater die only when their DeferredDelete events are sent. Sending
// them here lets a test check a QPointer without running the event loop.
void processDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

class NavigatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A zero duration lets most tests check the result of a push or close right away, without
        // spinning the event loop.
        Navigator::setTransitionDuration(0);
        // Pins the barrier's look to the desktop kind whatever machine runs the tests; the
        // screenshot test switches it per case.
        Device::setOverride(Device::Kind::real);
        root = new QWidget;
        root->resize(400, 300);
        auto* column = new QVBoxLayout(root);
        column->setContentsMargins(0, 0, 0, 0);
        nav = new Navigator(root);
        column->addWidget(nav);
        // Pages::pop on navigatorKey().currentContext() and the currentState check resolve through
        // this key, so it must name this navigator.
        navigatorKey().attach(nav);
        home = new ColourPage(0xFFE0E0E0u);
        nav->setHome(home);
        root->show();
        root->activateWindow();
        // Key clicks and setFocus only take effect in the active window; ASSERT stops SetUp, and
        // with it the test, if the window never becomes active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(root));
    }
    void TearDown() override
    {
        // Deleting the root also deletes the navigator and every page. One test deletes it early
        // and sets it to null, and delete on null does nothing.
        delete root;
        processDeletes();
        Navigator::setTransitionDuration(300);
        Device::setOverride(std::nullopt);
    }
    void clickAt(const QPoint& posInNav, Qt::MouseButton button = Qt::LeftButton)
    {
        // The click is sent to the window at the nav-local point mapped into root coordinates.
        // Normal hit testing then picks whatever is on top there: barrier, card or page.
        // processEvents then delivers what the click posted.
        QTest::mouseClick(root->windowHandle(), button, {}, nav->mapTo(root, posInNav));
        QCoreApplication::processEvents();
    }

    QWidget* root = nullptr;
    Navigator* nav = nullptr;
    QWidget* home = nullptr;
};

} // namespace

// Each offset is a multiple of the navigator's size, as the slide test traces: slidebottom's
// (0,-1) places a page at (0,-300) before it moves. The value no has no offset at all.
TEST(PageTransitions, StartOffsets)
{
    const struct {
        pageTransitions t;
        std::optional<QPointF> offset;
    } cases[] = {
        {pageTransitions::no, std::nullopt},          {pageTransitions::none, QPointF(-1, 0)},
        {pageTransitions::slideleft, QPointF(1, 0)},  {pageTransitions::slideright, QPointF(-1, 0)},
        {pageTransitions::slidetop, QPointF(0, 1)},   {pageTransitions::slidebottom, QPointF(0, -1)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pageTransitionOffset(c.t), c.offset) << enumText(c.t).toStdString();
}

// Pages::pop, given a widget inside the page, closes that page's route and completes the pushAsync
// task with 42. A system back completes it with an invalid QVariant instead.
TEST_F(NavigatorTest, PushAsyncCompletesWithThePoppedDataOrNoneAfterABack)
{
    auto* page = new ColourPage(0xFF2196F3u);
    auto* button = new QPushButton("x", page);
    auto popped = Pages::pushAsync(nav, page);
    EXPECT_EQ(nav->pageCount(), 2);
    Pages::pop(button, 42);
    EXPECT_EQ(runTask(std::move(popped)), QVariant(42));
    EXPECT_EQ(nav->pageCount(), 1);

    auto backed = Pages::pushAsync(nav, new ColourPage(0xFF4CAF50u));
    EXPECT_TRUE(nav->systemBack());
    EXPECT_FALSE(runTask(std::move(backed)).isValid());
    // systemBack answers false when only the home route is left.
    EXPECT_FALSE(nav->systemBack()); // the home page stays
    EXPECT_EQ(nav->routes().size(), 1);
}

// Routes here are home, first, second and the popup, so 4 before the push.
TEST_F(NavigatorTest, PushRemoveUntilLeavesOnePage)
{
    auto first = Pages::pushAsync(nav, new ColourPage(0xFF2196F3u));
    QPointer<QWidget> second = new ColourPage(0xFF4CAF50u);
    Pages::push(nav, second);
    auto dialog = nav->pushPopup(makeCard()).result();
    ASSERT_EQ(nav->routes().size(), 4);

    // With removeuntil, every route under the new page closes, including the popup and the pending
    // async page. Their tasks end with no value, and their widgets go at the next deferred delete.
    const RouteHandle only = Pages::push(nav, new ColourPage(0xFFFFC107u), {.removeuntil = true});
    EXPECT_EQ(nav->routes().size(), 1);
    EXPECT_EQ(nav->pageCount(), 1);
    EXPECT_TRUE(only.isCurrent());
    EXPECT_FALSE(runTask(std::move(first)).isValid());
    EXPECT_FALSE(runTask(std::move(dialog)).isValid());
    processDeletes();
    EXPECT_TRUE(second.isNull());
    EXPECT_TRUE(only.content()->isVisible());
}

// A handle closes its own route wherever it sits in the stack. A second close is ignored, so the
// first value given stays the result.
TEST_F(NavigatorTest, EachRouteClosesByItsHandleOnce)
{
    const RouteHandle a = nav->pushPopup(makeCard("A"));
    const RouteHandle b = nav->pushPopup(makeCard("B"));
    auto aResult = a.result();
    EXPECT_TRUE(b.isCurrent());

    // Here a is under b, so only a closes.
    a.close("a"); // not the top one: only it closes
    EXPECT_FALSE(a.isOpen());
    EXPECT_TRUE(b.isOpen());
    EXPECT_TRUE(b.isCurrent());
    a.close("again");
    EXPECT_EQ(nav->routes().size(), 2);
    EXPECT_EQ(runTask(std::move(aResult)), QVariant("a"));
    EXPECT_EQ(runTask(a.result()), QVariant("a")); // already closed: at once, same result

    b.close("b");
    b.close();
    EXPECT_EQ(runTask(b.result()), QVariant("b"));
    EXPECT_EQ(nav->routes().size(), 1);
    // A default-constructed handle is never open, and closing it does nothing.
    EXPECT_FALSE(RouteHandle().isOpen());
    RouteHandle().close(); // an empty handle does nothing
}

// Pages::pop finds the route that holds the widget it is given, so a button inside the card closes
// the popup and not the page beneath it.
TEST_F(NavigatorTest, PagesPopClosesTheContextsOwnRoute)
{
    const RouteHandle page = Pages::push(nav, new ColourPage(0xFF2196F3u));
    QWidget* card = makeCard();
    const RouteHandle popup = nav->pushPopup(card);
    Pages::pop(card->findChild<QPushButton*>(), 5);
    EXPECT_FALSE(popup.isOpen());
    EXPECT_TRUE(page.isOpen());
    EXPECT_EQ(runTask(popup.result()), QVariant(5));
    Pages::pop(card, 6); // its route is already closed
    EXPECT_TRUE(page.isOpen());

    // currentContext is a widget in the top route, which is the page once the popup has gone.
    Pages::pop(navigatorKey().currentContext(), "top page");
    EXPECT_FALSE(page.isOpen());
    EXPECT_EQ(runTask(page.result()), QVariant("top page"));
    Pages::pop(navigatorKey().currentContext());
    EXPECT_EQ(nav->routes().size(), 1); // the last page stays
}

// The button at (10,10)-(110,40) on the page sits under the barrier, so a click at (20,20) hits
// the barrier while a popup is up and the button once none is left.
TEST_F(NavigatorTest, BarrierClosesOrSwallowsOutsidePresses)
{
    auto* page = new ColourPage(0xFFFFFFFFu);
    auto* button = new QPushButton("under", page);
    button->setGeometry(10, 10, 100, 30);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    Pages::push(nav, page);

    const RouteHandle kept = nav->pushPopup(makeCard(), {.barrierDismissible = false});
    // Confirms the card is centred, so (150,110) lands inside it and (20,20) lands on the barrier
    // outside it.
    ASSERT_EQ(kept.content()->geometry(), QRect(100, 100, 200, 100));
    clickAt({20, 20});
    // A right press outside the card never closes a popup, whether it is kept or dismissible.
    clickAt({20, 20}, Qt::RightButton);
    EXPECT_TRUE(kept.isOpen());
    EXPECT_EQ(clicks, 0);
    kept.close();

    const RouteHandle dismissible = nav->pushPopup(makeCard());
    clickAt({150, 110}); // inside the card
    EXPECT_TRUE(dismissible.isOpen());
    clickAt({20, 20}, Qt::RightButton);
    EXPECT_TRUE(dismissible.isOpen());
    clickAt({20, 20});
    EXPECT_FALSE(dismissible.isOpen());
    EXPECT_FALSE(runTask(dismissible.result()).isValid());
    EXPECT_EQ(clicks, 0);

    processDeletes();
    clickAt({20, 20}); // nothing over the page any more
    EXPECT_EQ(clicks, 1);
}

// Focus and Tab stay inside the top route, and closing the route gives the focus back to the
// widget that held it before.
TEST_F(NavigatorTest, FocusStaysInTheTopRoute)
{
    auto* page = new ColourPage(0xFFFFFFFFu);
    auto* first = new QLineEdit(page);
    auto* second = new QLineEdit(page);
    first->setGeometry(10, 10, 100, 24);
    second->setGeometry(10, 40, 100, 24);
    Pages::push(nav, page);
    second->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), second);

    const RouteHandle dialog = nav->pushPopup(makeCard());
    QWidget* route = dialog.widget();
    EXPECT_TRUE(inside(QApplication::focusWidget(), route));
    QSet<QWidget*> seen;
    // The label takes no focus, so six tabs cycle between the two buttons only, as the size-2
    // check after the loops shows.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(inside(QApplication::focusWidget(), route)) << "after tab " << i;
        seen.insert(QApplication::focusWidget());
    }
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        ASSERT_TRUE(inside(QApplication::focusWidget(), route)) << "after backtab " << i;
    }
    EXPECT_EQ(seen.size(), 2); // both buttons, nothing else

    first->setFocus(); // the page below cannot take it back
    EXPECT_TRUE(inside(QApplication::focusWidget(), route));

    // Closing the popup restores the focus that second held when the popup opened.
    dialog.close();
    EXPECT_EQ(QApplication::focusWidget(), second);

    // A page pushed over it takes the focus, and gives it back when it closes.
    auto* next = new ColourPage(0xFF2196F3u);
    auto* field = new QLineEdit(next);
    const RouteHandle over = Pages::push(nav, next);
    // With a zero duration, the page under a pushed page is hidden at once.
    EXPECT_FALSE(second->isVisible());
    field->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), field);
    over.close();
    EXPECT_EQ(QApplication::focusWidget(), second);
}

// Escape does what a tap on the barrier does; it never reaches the page's own Escape
// shortcut under a popup, and goes on past a page route, which is no barrier.
TEST_F(NavigatorTest, EscapeFollowsTheBarrier)
{
    auto* page = new ColourPage(0xFFFFFFFFu);
    int pageEscapes = 0;
    QObject::connect(new QShortcut(Qt::Key_Escape, page), &QShortcut::activated, [&] { ++pageEscapes; });
    Pages::push(nav, page);
    int escapesPastTheRoutes = 0;
    // Counts Escape presses that reach the navigator itself, past every route in it.
    KeySpy spy(nav, Qt::Key_Escape, escapesPastTheRoutes);

    enum class Top { dismissible, dismissibleWithField, kept, page, dismissibleOverKept };
    const struct {
        const char* what;
        Top top;
        bool closes;
        bool goesOn;
    } cases[] = {
        {"dismissible popup closes", Top::dismissible, true, false},
        {"dismissible popup closes from a text field", Top::dismissibleWithField, true, false},
        {"kept popup stays and swallows the key", Top::kept, false, false},
        {"page route stays and lets the key go on", Top::page, false, true},
        {"only the top popup closes", Top::dismissibleOverKept, true, false},
    };
    // Each case starts from the same page, and the routes it pushed are closed and deleted before
    // the next case runs.
    for (const auto& c : cases) {
        escapesPastTheRoutes = 0;
        RouteHandle under;
        RouteHandle top;
        switch (c.top) {
        case Top::dismissible:
            top = nav->pushPopup(makeCard());
            break;
        case Top::dismissibleWithField: {
            QWidget* card = makeCard();
            auto* field = new QLineEdit(card);
            card->layout()->addWidget(field);
            top = nav->pushPopup(card, {.initialFocus = field});
            ASSERT_EQ(QApplication::focusWidget(), field) << c.what;
            break;
        }
        case Top::kept:
            top = nav->pushPopup(makeCard(), {.barrierDismissible = false});
            break;
        case Top::page: {
            auto* next = new ColourPage(0xFF2196F3u);
            auto* field = new QLineEdit(next);
            top = Pages::push(nav, next);
            field->setFocus();
            break;
        }
        case Top::dismissibleOverKept:
            under = nav->pushPopup(makeCard(), {.barrierDismissible = false});
            top = nav->pushPopup(makeCard());
            break;
        }
        // The key goes to the window, so it starts at whatever widget has focus, as a real key
        // press would.
        QTest::keyClick(root->windowHandle(), Qt::Key_Escape);
        EXPECT_EQ(top.isOpen(), !c.closes) << c.what;
        EXPECT_EQ(escapesPastTheRoutes, c.goesOn ? 1 : 0) << c.what;
        // Only the dismissible-over-kept case fills under; it must still be open and current after
        // the top popup closes.
        if (under.isValid()) {
            EXPECT_TRUE(under.isCurrent()) << c.what;
            under.close();
        }
        // Closing an already closed handle is ignored, so this is harmless in the cases where
        // Escape closed the top route.
        top.close();
        processDeletes();
    }
    // Zero means no case let the key reach the page's shortcut: popups stopped it, and in the page
    // case the page was hidden under the pushed one.
    EXPECT_EQ(pageEscapes, 0);
    QTest::keyClick(root->windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(pageEscapes, 1); // nothing over the page any more
}

// Opening a popup moves the focus into it, tried in order: the initialFocus option if it lies
// inside the content, otherwise the first enabled control, otherwise the route widget itself.
TEST_F(NavigatorTest, PopupOpensWithTheFocusOnAControl)
{
    auto* page = new ColourPage(0xFFFFFFFFu);
    auto* pageField = new QLineEdit(page);
    Pages::push(nav, page);
    pageField->setFocus();

    QWidget* card = makeCard();
    const auto buttons = card->findChildren<QPushButton*>();
    nav->pushPopup(card);
    EXPECT_EQ(QApplication::focusWidget(), buttons[0]) << "the first control";
    QTest::keyClick(root->windowHandle(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), buttons[1]);

    card = makeCard();
    QPushButton* yes = card->findChildren<QPushButton*>()[1];
    nav->pushPopup(card, {.initialFocus = yes});
    EXPECT_EQ(QApplication::focusWidget(), yes) << "the control the options name";

    card = makeCard();
    card->findChildren<QPushButton*>()[0]->setEnabled(false);
    // pageField is outside the card, so this option is ignored and the first button is disabled;
    // the focus falls to the second button.
    nav->pushPopup(card, {.initialFocus = pageField}); // not part of the content
    EXPECT_EQ(QApplication::focusWidget(), card->findChildren<QPushButton*>()[1]) << "the first enabled control";

    auto* message = new QLabel("Calcul enregistré");
    const RouteHandle bare = nav->pushPopup(message);
    EXPECT_EQ(QApplication::focusWidget(), bare.widget()) << "no control: the route itself";
}

// Shortcuts and actions of every context on the page, the window's own action (the menu
// bar's place, outside the navigator) and the popup's own shortcut on the same key.
TEST_F(NavigatorTest, ShortcutsUnderAPopupDoNotFire)
{
    auto* page = new ColourPage(0xFFFFFFFFu);
    auto* field = new QLineEdit(page);
    Pages::push(nav, page);
    field->setFocus();

    QMap<QString, int> fired;
    const auto countShortcut = [&fired](QShortcut* shortcut, const QString& name) {
        QObject::connect(shortcut, &QShortcut::activated, [&fired, name] { ++fired[name]; });
        QObject::connect(shortcut, &QShortcut::activatedAmbiguously, [&fired, name] { ++fired[name + " ambiguous"]; });
    };
    const auto countAction = [&fired](QAction* action, const QString& name) {
        QObject::connect(action, &QAction::triggered, [&fired, name] { ++fired[name]; });
    };
    const struct {
        const char* name;
        QKeyCombination key;
        Qt::ShortcutContext context;
        bool action;
    } pageShortcuts[] = {
        {"page shortcut", Qt::CTRL | Qt::Key_D, Qt::WindowShortcut, false},
        {"page application shortcut", Qt::CTRL | Qt::Key_E, Qt::ApplicationShortcut, false},
        {"page action", Qt::CTRL | Qt::Key_F, Qt::WindowShortcut, true},
        {"page field action", Qt::CTRL | Qt::Key_G, Qt::WidgetWithChildrenShortcut, true},
    };
    // Builds one shortcut or action per table row, each with the context its row names, all owned
    // by the page.
    for (const auto& c : pageShortcuts) {
        if (c.action) {
            auto* action = new QAction(c.name, page);
            action->setShortcut(c.key);
            action->setShortcutContext(c.context);
            (c.context == Qt::WidgetWithChildrenShortcut ? static_cast<QWidget*>(field) : page)->addAction(action);
            countAction(action, c.name);
        } else {
            auto* shortcut = new QShortcut(QKeySequence(c.key), page);
            shortcut->setContext(c.context);
            countShortcut(shortcut, c.name);
        }
    }
    // Placed on the root, outside the navigator, this action stands for a window-level command
    // that a popup must not block.
    auto* windowAction = new QAction("window action", root);
    windowAction->setShortcut(Qt::CTRL | Qt::Key_M);
    root->addAction(windowAction);
    countAction(windowAction, "window action");

    const auto pressAll = [&] {
        for (const auto& c : pageShortcuts)
            QTest::keyClick(root->windowHandle(), c.key.key(), c.key.keyboardModifiers());
        QTest::keyClick(root->windowHandle(), Qt::Key_M, Qt::ControlModifier);
    };
    const auto expectEach = [&](int page, int window, const char* when) {
        for (const auto& c : pageShortcuts)
            EXPECT_EQ(fired.value(c.name), page) << c.name << " " << when;
        EXPECT_EQ(fired.value("window action"), window) << when;
    };

    pressAll();
    expectEach(1, 1, "on the page");

    QWidget* card = makeCard();
    // The popup's own Ctrl+D shares a key with the page shortcut. Under the popup only this one
    // must fire, with no ambiguous activation, as checked at the end.
    countShortcut(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_D), card), "popup shortcut");
    const RouteHandle dialog = nav->pushPopup(card, {.barrierDismissible = false});
    pressAll();
    // The page counts stay at 1 under the popup, while the window action, outside the navigator,
    // goes up to 2.
    expectEach(1, 2, "under the popup");
    EXPECT_EQ(fired.value("popup shortcut"), 1);

    // A second popup covers the first one, so the first popup's shortcut is blocked in turn until
    // the top one closes.
    const RouteHandle over = nav->pushPopup(makeCard());
    QTest::keyClick(root->windowHandle(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(fired.value("popup shortcut"), 1) << "the lower popup is covered too";
    over.close();
    QTest::keyClick(root->windowHandle(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(fired.value("popup shortcut"), 2);

    dialog.close();
    EXPECT_EQ(QApplication::focusWidget(), field);
    pressAll();
    expectEach(2, 3, "after the popup closed");
    // activatedAmbiguously would fire if the page and popup Ctrl+D shortcuts were active at once.
    EXPECT_EQ(fired.value("page shortcut ambiguous") + fired.value("popup shortcut ambiguous"), 0);
    EXPECT_EQ(fired.value("popup shortcut"), 2);
}

// The page under a popup keeps its look: a palette-coloured field stays enabled and
// draws the same, and its shortcut is back after the popup has closed.
TEST_F(NavigatorTest, PageUnderAPopupKeepsItsLook)
{
    auto* page = new ColourPage(0xFFFFFFFFu);
    auto* field = new QLineEdit("12 500", page);
    field->setGeometry(10, 10, 120, 24);
    QPixmap dot(12, 12);
    dot.fill(Qt::darkBlue);
    // The icon action has no shortcut, yet the popup must not disable it, since that would change
    // how the field looks.
    QAction* iconAction = field->addAction(QIcon(dot), QLineEdit::TrailingPosition); // no shortcut: nothing to block
    auto* off = new QLineEdit("off", page);
    off->setGeometry(10, 40, 120, 24);
    off->setEnabled(false);
    // A shortcut that was disabled before the popup must stay disabled after it closes, so
    // blocking and unblocking do not just switch everything back on.
    auto* disabledShortcut = new QShortcut(Qt::CTRL | Qt::Key_K, page);
    disabledShortcut->setEnabled(false);
    Pages::push(nav, page);
    QCoreApplication::processEvents();
    const QImage before = field->grab().toImage();

    // The kept popup has no deliberate look change for the page; the grab comparison below catches
    // any disabled or greyed drawing.
    const RouteHandle dialog = nav->pushPopup(makeCard(), {.barrierDismissible = false});
    QCoreApplication::processEvents();
    const auto hex = [](const QColor& c) { return c.name(QColor::HexArgb).toStdString(); };
    const QColor base = field->palette().color(QPalette::Active, QPalette::Base);
    EXPECT_TRUE(field->isEnabled());
    EXPECT_TRUE(iconAction->isEnabled());
    EXPECT_EQ(hex(field->palette().color(QPalette::Base)), hex(base));
    EXPECT_TRUE(field->grab().toImage() == before) << "the field draws as it did before the popup";
    const QImage shot = root->grab().toImage();
    // The page sits at the navigator's origin, so field geometry, which is in page coordinates,
    // maps through nav into the root image; (60,3) lies inside the 120x24 field.
    const QPoint inField = nav->mapTo(root, field->geometry().topLeft() + QPoint(60, 3));
    EXPECT_EQ(hex(shot.pixelColor(inField)), hex(base)) << "seen through the transparent barrier";

    dialog.close();
    EXPECT_FALSE(off->isEnabled()) << "what was off stays off";
    EXPECT_FALSE(disabledShortcut->isEnabled());
}

TEST_F(NavigatorTest, PagesSlideFromTheirOffsets)
{
    // 80 ms is short enough that each 200 ms spin below ends with the slide in place.
    Navigator::setTransitionDuration(80);
    const RouteHandle left = Pages::push(nav, new ColourPage(0xFF2196F3u));
    // The offset (1,0) times the 400-wide navigator gives the start (400,0).
    EXPECT_EQ(left.widget()->pos(), QPoint(nav->width(), 0));
    EXPECT_TRUE(home->isVisible()); // still seen beside the entering page
    testsupport::spin(200);
    EXPECT_EQ(left.widget()->pos(), QPoint(0, 0));
    EXPECT_FALSE(home->isVisible());

    QPointer<QWidget> leftPage = left.content();
    const RouteHandle top = Pages::push(nav, new ColourPage(0xFF4CAF50u), {.removeuntil = true});
    // With removeuntil, the page starts one height down, at (0,300).
    EXPECT_EQ(top.widget()->pos(), QPoint(0, nav->height())); // slidetop by default
    EXPECT_FALSE(left.isOpen());
    // The closed page stays visible under the sliding page and is deleted only after the slide
    // ends and deferred deletes run.
    EXPECT_TRUE(leftPage && leftPage->isVisible()); // under the new page until it is in place
    testsupport::spin(200);
    processDeletes();
    EXPECT_TRUE(leftPage.isNull());
    EXPECT_EQ(top.widget()->pos(), QPoint(0, 0));

    const RouteHandle bottom = Pages::push(nav, new ColourPage(0xFFF44336u), {.transition = pageTransitions::slidebottom});
    EXPECT_EQ(bottom.widget()->pos(), QPoint(0, -nav->height()));
    testsupport::spin(200);
    QPointer<QWidget> leaving = bottom.widget();
    bottom.close();
    // On close, the page below becomes current and visible at once, while the leaving page slides
    // out and is deleted afterwards.
    EXPECT_TRUE(top.isCurrent());
    EXPECT_TRUE(top.content()->isVisible());
    testsupport::spin(200);
    processDeletes();
    EXPECT_TRUE(leaving.isNull());
}

// Deleting a route's content, or the route widget itself, ends the route, and the page below
// becomes usable again, shortcuts included.
TEST_F(NavigatorTest, RoutesEndWhenTheirWidgetsGo)
{
    QWidget* card = makeCard();
    const RouteHandle popup = nav->pushPopup(card);
    delete card;
    EXPECT_FALSE(popup.isOpen());
    EXPECT_EQ(nav->routes().size(), 1);

    // A route widget deleted from outside gives the page under it back.
    int fired = 0;
    QObject::connect(new QShortcut(Qt::CTRL | Qt::Key_D, home), &QShortcut::activated, [&] { ++fired; });
    const RouteHandle gone = nav->pushPopup(makeCard());
    delete gone.widget();
    EXPECT_FALSE(gone.isOpen());
    EXPECT_TRUE(home->isEnabled());
    QTest::keyClick(root->windowHandle(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(fired, 1);

    // setHome on a navigator that already has a home replaces it rather than stacking a second
    // route.
    const RouteHandle replaced = nav->setHome(new ColourPage(0xFF9E9E9Eu));
    EXPECT_EQ(nav->routes().size(), 1);
    EXPECT_TRUE(replaced.isCurrent());

    auto pending = Pages::pushAsync(nav, new ColourPage(0xFF2196F3u));
    // Deleting the whole tree completes pending tasks with no value and detaches the navigator
    // from navigatorKey.
    delete root;
    root = nullptr;
    EXPECT_FALSE(runTask(std::move(pending)).isValid());
    EXPECT_EQ(navigatorKey().currentState(), nullptr);
    // Pushing with no navigator throws std::runtime_error.
    EXPECT_THROW(Pages::push(nullptr, new QWidget), std::runtime_error);
}

// A page with a confirmation card over it, on the desktop and on a phone.
TEST_F(NavigatorTest, DialogBarrierScreenshots)
{
    auto* page = new ColourPage(0xFF8BC34Au);
    auto* title = new QLabel("Intérêts composés", page);
    title->setGeometry(20, 20, 300, 30);
    // With the transition no, the page has no start offset, so it sits in place for the grab.
    Pages::push(nav, page, {.transition = pageTransitions::no});
    // The images are written beside the test binary for a person to look at; the pixel checks
    // below are what decide pass or fail.
    const QString dir = QCoreApplication::applicationDirPath() + "/screenshots";
    QDir().mkpath(dir);

    const struct {
        Device::Kind kind;
        const char* file;
        QRgb corner;
    } cases[] = {
        {Device::Kind::real, "navigator_dialog_desktop.png", 0xFF8BC34Au},
        // 0x8A000000 over the page: each channel times (255 - 0x8A) / 255.
        {Device::Kind::android, "navigator_dialog_phone.png",
         qRgb(qRound(0x8B * 117 / 255.0), qRound(0xC3 * 117 / 255.0), qRound(0x4A * 117 / 255.0))},
    };
    for (const auto& c : cases) {
        Device::setOverride(c.kind);
        const RouteHandle dialog = nav->pushPopup(makeCard());
        QCoreApplication::processEvents();
        const QImage shot = root->grab().toImage();
        EXPECT_TRUE(shot.save(dir + "/" + c.file));
        // (5,290) lies on the barrier outside the card, which spans (100,100)-(300,200). For the
        // phone case, red works out to 0x8B*117/255 ≈ 63.8, which rounds to 64, and the tolerance
        // of 2 allows for blending rounding.
        const QRgb corner = shot.pixel(5, 290);
        EXPECT_NEAR(qRed(corner), qRed(c.corner), 2) << c.file;
        EXPECT_NEAR(qGreen(corner), qGreen(c.corner), 2) << c.file;
        EXPECT_NEAR(qBlue(corner), qBlue(c.corner), 2) << c.file;
        // (110,150) falls inside the card. The mask drops alpha, so only the stylesheet background
        // is compared.
        EXPECT_EQ(shot.pixel(110, 150) & 0xFFFFFF, 0xF5F5F5u) << c.file; // the card itself is not dimmed
        dialog.close();
        processDeletes();
    }
}
