// The anchored menu over a page: how it opens, where its card goes, what a row reports.
#include "components/kit.h"
#include "components/kitglyphs.h"
#include "components/textstyle.h"
#include "components/vqcardcontainer.h"
#include "components/vqdrawline.h"
#include "components/vqgesturedetector.h"
#include "components/vqwidgetmenu.h"
#include "tests/components/dialog_test_support.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <gtest/gtest.h>

using namespace varnhold;
using kittest::part;

namespace {

// Two rows; the keys also name the rows' parts in the card, as "row_edit" and "row_delete".
std::vector<vqMenuItem> items()
{
    return {{.key = "edit", .text = "Modifier", .icon = IconFonts::solid(0xF044)},
            {.key = "delete", .text = "Supprimer", .icon = IconFonts::solid(0xF2ED)}};
}

// Fixture over a navigator window: page, nav and root come from the base, and calls records the
// callbacks in the order they ran.
class WidgetMenuTest : public kittest::NavigatorWindow {
protected:
    // A menu placed at `pos` on the page.
    VqWidgetMenu* place(VqWidgetMenu* menu, QPoint pos)
    {
        // The menu needs a size, a place and a processed show before any test maps its tap area to
        // navigator coordinates.
        menu->setParent(page);
        menu->adjustSize();
        menu->move(pos);
        menu->show();
        QCoreApplication::processEvents();
        return menu;
    }
    // The card is found inside the content of the list's route, not inside the menu itself.
    QWidget* card(VqWidgetMenu* menu) const { return part(menu->listRoute().content(), "card"); }
    // The card's rect in nav coordinates, the same space the placement function works in.
    QRect cardRect(VqWidgetMenu* menu) const
    {
        QWidget* c = card(menu);
        return QRect(c->mapTo(nav, QPoint(0, 0)), c->size());
    }
    // Recomputes the placement on its own: label widths measured with the menu's label font, the
    // tap area in nav coordinates and the navigator's size, so a test can compare it with where
    // the card really went.
    QRectF expected(VqWidgetMenu* menu, vqMenuPosition position, std::optional<QPointF> point = {}) const
    {
        const QFontMetricsF metrics(fontFor(VqWidgetMenu::labelLook()));
        MenuPlacementInput in;
        for (const vqMenuItem& item : menu->items())
            in.labelWidths.push_back(metrics.horizontalAdvance(item.text));
        QWidget* tapArea = part(menu, "tapArea");
        in.child = QRectF(QPointF(tapArea->mapTo(nav, QPoint(0, 0))), QSizeF(tapArea->size()));
        in.area = QSizeF(nav->size());
        in.position = position;
        in.point = point;
        return vqMenuPlacement(in).rect;
    }

    kittest::ShortGestureIntervals intervals;
    std::vector<std::string> calls;
};

} // namespace

// A tap opens the list anchored to the child, then calls onTapChild; a row closes the
// list before it reports its key (the caller may open a dialog from there).
TEST_F(WidgetMenuTest, TapOpensAnchoredThenRowClosesAndReports)
{
    // Declared before construction so both lambdas can capture it by reference and read its list
    // route once the menu exists.
    VqWidgetMenu* menu = nullptr;
    menu = place(new VqWidgetMenu(items(), vqMenuPosition::belowleft,
                                  [&](const QString& key) {
                                      // Records whether the list was still open when the key was
                                      // reported; the expected sequence shows it is already
                                      // closed.
                                      calls.push_back("selected " + key.toStdString() +
                                                      (menu->listRoute().isOpen() ? " (list open)" : ""));
                                      EXPECT_TRUE(nav->topRoute() == nav->topPageRoute());
                                  },
                                  {.onTapChild = [&] {
                                      // "tap after open" in the result shows the list opens before
                                      // onTapChild runs.
                                      calls.push_back(menu->listRoute().isOpen() ? "tap after open" : "tap before open");
                                  }}),
                 {700, 40});
    // With no child given, the menu shows its more-options glyph.
    EXPECT_TRUE(part(menu, "moreOptions"));
    clickOn(part(menu, "tapArea"));
    ASSERT_TRUE(menu->listRoute().isOpen());
    EXPECT_EQ(calls, std::vector<std::string>{"tap after open"});
    EXPECT_EQ(cardRect(menu), expected(menu, vqMenuPosition::belowleft).toAlignedRect());
    EXPECT_EQ(card(menu)->height(), 101) << "two rows and a line";
    EXPECT_EQ(card(menu)->findChildren<VqDrawLine*>().size(), 1u) << "lines between rows only";
    EXPECT_TRUE(inTop(focused())) << "the list holds the focus";
    // A mouse click leaves no row focused; the first Down key then moves focus to the first row.
    EXPECT_FALSE(qobject_cast<VqGestureDetector*>(focused())) << "no row marked after a click";
    key(Qt::Key_Down);
    EXPECT_EQ(focused(), part(card(menu), "row_edit"));

    clickOn(part(card(menu), "row_delete"));
    EXPECT_FALSE(menu->listRoute().isOpen());
    EXPECT_EQ(calls, (std::vector<std::string>{"tap after open", "selected delete"}));
}

// The menu sits near the top left and opens below right, so a click at 700,500 lands outside the
// card.
TEST_F(WidgetMenuTest, OutsideTapClosesAndReportsNothing)
{
    auto* menu = place(new VqWidgetMenu(items(), vqMenuPosition::belowright,
                                        [&](const QString& key) { calls.push_back(key.toStdString()); }),
                       {10, 10});
    clickOn(part(menu, "tapArea"));
    ASSERT_TRUE(menu->listRoute().isOpen());
    clickAt({700, 500});
    EXPECT_FALSE(menu->listRoute().isOpen());
    EXPECT_TRUE(calls.empty());
}

// Right-click mode: a tap and a double tap go to the callbacks; a secondary click opens
// the list with its top-left corner at the click.
TEST_F(WidgetMenuTest, RightClickModeOpensAtThePointer)
{
    // A custom child with right-click behaviour: left taps go to the tap callbacks, and only a
    // secondary click opens the list.
    auto* row = new QLabel("Épargne retraite");
    row->setFixedSize(500, 60);
    auto* menu = place(new VqWidgetMenu(items(), vqMenuPosition::belowright, {},
                                        {.child = OwnedWidget(row),
                                         .onDoubleTapChild = [&] { calls.push_back("double"); },
                                         .onTapChild = [&] { calls.push_back("tap"); },
                                         .rightclickbehavior = true}),
                       {50, 100});
    QWidget* tapArea = part(menu, "tapArea");
    QTest::mouseClick(tapArea, Qt::LeftButton, {}, {40, 30});
    // The first tap is reported only once the double-tap interval has passed; the next two clicks,
    // 1 pixel apart, then count as one double tap.
    ASSERT_TRUE(testsupport::waitUntil([&] { return calls.size() >= 1; })); // the first tap's time is out
    QTest::mouseClick(tapArea, Qt::LeftButton, {}, {40, 30});
    QTest::mouseClick(tapArea, Qt::LeftButton, {}, {41, 30});
    EXPECT_TRUE(testsupport::waitUntil([&] { return calls.size() >= 2; }));
    EXPECT_EQ(calls, (std::vector<std::string>{"tap", "double"}));
    EXPECT_FALSE(menu->listRoute().isOpen());

    // The right click goes through the window handle at a point mapped to root, so it is delivered
    // as a real window event; the card's top left must then sit at that same point in nav
    // coordinates.
    QTest::mouseClick(root->windowHandle(), Qt::RightButton, {}, tapArea->mapTo(root, QPoint(120, 30)));
    QCoreApplication::processEvents();
    ASSERT_TRUE(menu->listRoute().isOpen());
    EXPECT_EQ(cardRect(menu).topLeft(), tapArea->mapTo(nav, QPoint(120, 30)));
}

// showMenu completes at once with -1 while the list it opened stays open.
TEST_F(WidgetMenuTest, ShowMenuCompletesAtOnceWithMinusOne)
{
    auto* menu = place(new VqWidgetMenu(items(), vqMenuPosition::belowright, {}), {10, 10});
    auto task = menu->showMenu();
    ASSERT_TRUE(task.isReady());
    EXPECT_EQ(testsupport::runTask(std::move(task)), -1);
    const RouteHandle list = menu->listRoute();
    EXPECT_TRUE(list.isOpen());

    // The page rebuilds its rows while the list is open: the list goes with its menu.
    delete menu;
    EXPECT_FALSE(list.isOpen());
    EXPECT_TRUE(nav->topRoute() == nav->topPageRoute());
}

// As a row of the saved list uses it: hidden for a row not stored yet.
TEST_F(WidgetMenuTest, HiddenMenuTakesNoRoomAndReactsToNothing)
{
    auto* row = new QWidget(page);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    auto* menu = new VqWidgetMenu(items(), vqMenuPosition::belowright, {}, {.visible = false});
    auto* label = new QLabel("Titre");
    line->addWidget(menu);
    line->addWidget(label);
    row->setGeometry(0, 0, 300, 50);
    row->show();
    QCoreApplication::processEvents();

    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(label->x(), 0) << "no room kept for it";
    clickAt({20, 20});
    key(Qt::Key_Tab);
    EXPECT_NE(focused(), part(menu, "tapArea"));
    auto task = menu->showMenu();
    EXPECT_EQ(testsupport::runTask(std::move(task)), -1);
    // showMenu on the hidden menu returns -1 and leaves no list route, not even a closed one.
    EXPECT_FALSE(menu->listRoute().isValid());

    // A rebuild with default props makes it visible again, and the label moves right to make room.
    menu->setProps(items(), vqMenuPosition::belowright, {}, {});
    QCoreApplication::processEvents();
    EXPECT_TRUE(menu->isVisible());
    EXPECT_GT(label->x(), 0);
}

// From the keyboard: Tab reaches the button, Return opens the list on its first row,
// Tab stays in the list, Return chooses a row, Escape closes the list.
TEST_F(WidgetMenuTest, KeyboardOpensChoosesAndCloses)
{
    auto* menu = place(new VqWidgetMenu(items(), vqMenuPosition::belowleft,
                                        [&](const QString& key) { calls.push_back(key.toStdString()); }),
                       {700, 40});
    key(Qt::Key_Tab);
    ASSERT_EQ(focused(), part(menu, "tapArea"));
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(part(menu, "tapArea"));
    EXPECT_EQ(button->role(), QAccessible::Button);
    // The button carries the name "Menu", since its glyph has no text.
    EXPECT_EQ(button->text(QAccessible::Name), "Menu") << "the glyph alone has no name";
    key(Qt::Key_Return);
    ASSERT_TRUE(menu->listRoute().isOpen());
    QWidget* first = part(card(menu), "row_edit");
    EXPECT_EQ(focused(), first);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(first);
    EXPECT_EQ(a->role(), QAccessible::MenuItem) << "the list is a popup menu of items";
    EXPECT_EQ(a->text(QAccessible::Name), "Modifier");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(card(menu))->role(), QAccessible::PopupMenu);
    // Tab and Shift-free cycling stay inside the list: from the last row Tab goes back to the
    // first.
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), part(card(menu), "row_delete"));
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), first) << "Tab goes round the list";
    key(Qt::Key_Down);
    EXPECT_EQ(focused(), part(card(menu), "row_delete"));
    key(Qt::Key_Up);
    EXPECT_EQ(focused(), first);
    key(Qt::Key_Escape);
    EXPECT_FALSE(menu->listRoute().isOpen());
    // Escape returns focus to the tap area the list was opened from.
    EXPECT_EQ(focused(), part(menu, "tapArea")) << "back where the list was opened from";

    // Space also opens the list with focus on the first row, so Down then Return chooses "delete".
    key(Qt::Key_Space);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_FALSE(menu->listRoute().isOpen());
    EXPECT_EQ(calls, std::vector<std::string>{"delete"});
}

// A press on the card that misses the rows (the line between them) is not an outside tap.
TEST_F(WidgetMenuTest, LineBetweenRowsKeepsTheListOpen)
{
    // The line between the two rows is part of the card, so a press on it does not count as a tap
    // outside.
    auto* menu = place(new VqWidgetMenu(items(), vqMenuPosition::belowright,
                                        [&](const QString& key) { calls.push_back(key.toStdString()); }),
                       {10, 10});
    clickOn(part(menu, "tapArea"));
    ASSERT_TRUE(menu->listRoute().isOpen());
    auto* line = card(menu)->findChild<VqDrawLine*>();
    ASSERT_TRUE(line);
    clickOn(line);
    EXPECT_TRUE(menu->listRoute().isOpen());
    EXPECT_TRUE(calls.empty());
}

// The owner rebuilds the menu from its own callback; a rebuild without a child keeps the
// one shown, and a new child takes the place of the more-options glyph.
TEST_F(WidgetMenuTest, RebuildsKeepOrReplaceTheChild)
{
    // The tap callback rebuilds the menu with a new child while the list is open; the QPointers
    // turn null once a widget is deleted.
    VqWidgetMenu* menu = nullptr;
    QPointer<QLabel> label = new QLabel("Épargne");
    menu = place(new VqWidgetMenu(items(), vqMenuPosition::belowright, {},
                                  {.onTapChild = [&] {
                                      menu->setProps(items(), vqMenuPosition::belowright, {},
                                                     {.child = OwnedWidget(label.data())});
                                  }}),
                 {10, 10});
    QPointer<QWidget> more = part(menu, "moreOptions");
    clickOn(part(menu, "tapArea"));
    // The list is closed and deferred deletions flushed, so the replaced glyph is really gone
    // before it is checked.
    menu->listRoute().close();
    kittest::flushDeletes();
    EXPECT_FALSE(more) << "the glyph gave way to the new child";
    ASSERT_TRUE(label);
    EXPECT_TRUE(menu->isAncestorOf(label));

    // A rebuild with no child keeps the label shown and does not bring the glyph back.
    menu->setProps(items(), vqMenuPosition::belowleft, {}, {});
    kittest::flushDeletes();
    ASSERT_TRUE(label) << "a rebuild without a child keeps it";
    EXPECT_TRUE(label->isVisible());
    EXPECT_FALSE(part(menu, "moreOptions"));
}
