// The phone list page: its sort and the stored choice, the row cards and their menus, edit
// and delete, the ad slots between rows, and a store that fails.
#include "application/phone/editpage.h"
#include "application/phone/listpage.h"
#include "application/recycledlist.h"
#include "application/phone/listrowcard.h"
#include "calculator/ads/adsdata.h"
#include "calculator/ads/banneradwidget.h"
#include "components/busyindicator.h"
#include "components/kittoolbutton.h"
#include "components/vqgesturedetector.h"
#include "components/vqappbar.h"
#include "components/vqinputtext.h"
#include "core/globalstate.h"
#include "core/storage/sqlite.h"
#include "core/storage/sqliteconnection.h"
#include "tests/application/phone_pages_fixture.h"

#include <QGuiApplication>
#include <array>
#include <QLineEdit>
#include <QMenu>
#include <QAccessible>
#include <QScrollBar>
#include <algorithm>
#include <QStyleHints>

namespace apptest {
namespace {

// Each test starts from a home page with the list pushed over it, so a list closed with a tap or
// by back hands its answer to the coroutine started in openList.
class ListPageTest : public PhonePagesTest {
protected:
    void SetUp() override
    {
        PhonePagesTest::SetUp();
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(100);
        // longPress reads this interval, so a press with these settings lasts 150 + 150 = 300 ms.
        QGuiApplication::styleHints()->setMousePressAndHoldInterval(150);
        // A home page under the list, so that the list can close with a result.
        home(new QWidget);
    }

    // Opens a list page over the home page and waits for its rows.
    listpage* openList()
    {
        auto* list = new listpage();
        // A fresh holder for each opening: closedWith only sees what the latest list page closes
        // with, not an answer left by an earlier one.
        result = std::make_shared<std::optional<QVariant>>();
        // The push runs detached while the test goes on; awaitResult writes the page's closing
        // value into the holder when the page is popped.
        startDetached(awaitResult(Pages::pushAsync(nav, list), result));
        // The first finished load is counted as one; waitFor reports a failure here but the list
        // is still returned.
        waitFor([list] { return list->loadsDone() >= 1; });
        // The cards are laid out by the event loop.
        waitFor([list] { return list->cards().empty() || !list->cards().front()->visibleRegion().isEmpty(); });
        return list;
    }
    // The shared pointer is taken by value, so the slot outlives a later openList that replaces
    // the fixture's result before this page closes.
    static QCoro::Task<> awaitResult(QCoro::Task<QVariant> task, std::shared_ptr<std::optional<QVariant>> out)
    {
        *out = co_await std::move(task);
    }

    // Titles in the order of the page's row model.
    static QStringList titles(const listpage* list)
    {
        QStringList t;
        for (const itemModel& r : list->rows())
            t << r.Title;
        return t;
    }
    // Titles as the card widgets show them; tests compare this with titles to check the cards
    // follow the rows.
    static QStringList cardTitles(const listpage* list)
    {
        QStringList t;
        for (ListRowCard* c : list->cards())
            t << c->texts().title;
        return t;
    }

    // Returns nullopt when no entry has the key, so a missing entry is told apart from an
    // unchecked one; with duplicate keys the first wins.
    static std::optional<bool> checkedEntry(const listpage* list, const QString& key)
    {
        for (const velqPopupMenuItem& item : list->_getMainMenuitems())
            if (item.key == key)
                return item.checked;
        return std::nullopt;
    }
    // Press and release at the same point, with a pause longer than the hold interval, so the card
    // sees a long press and not a tap.
    void longPress(QWidget* widget)
    {
        const QPoint at = widget->mapTo(window, widget->rect().center());
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at);
        testsupport::spin(QGuiApplication::styleHints()->mousePressAndHoldInterval() + 150);
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
    // Nullopt both when the page never closes in time and when it closes with an invalid QVariant,
    // as a back without a choice does.
    std::optional<qint64> closedWith()
    {
        if (!waitFor([this] { return result->has_value(); }))
            return std::nullopt;
        if (!result->value().isValid())
            return std::nullopt;
        return result->value().toLongLong();
    }

    std::shared_ptr<std::optional<QVariant>> result;
};

// The rows are inserted out of date order, so the newest-first result comes from the sort and not
// from insertion order.
TEST_F(ListPageTest, NothingStoredShowsTheNewestFirstWithTheDateEntryChecked)
{
    addItem(QStringLiteral("mars 1"), day(1));
    addItem(QStringLiteral("mars 3"), day(3));
    addItem(QStringLiteral("mars 2"), day(2));
    listpage* list = openList();
    EXPECT_FALSE(list->busy());
    EXPECT_EQ(titles(list), (QStringList{"mars 3", "mars 2", "mars 1"}));
    EXPECT_EQ(cardTitles(list), titles(list));
    EXPECT_EQ(checkedEntry(list, "date"), std::optional<bool>(true));
    EXPECT_EQ(checkedEntry(list, "title"), std::optional<bool>(false));
    EXPECT_EQ(part<VqAppBar>(list, "appbar")->text(), text("pages.list.title"));
    EXPECT_FALSE(part<velqPopupMenuButton>(list, "sort")->toolTip().startsWith(QStringLiteral("**")));
}

// Days 1, 2, 3 carry titles b, a, c, so the title order and the date order differ.
TEST_F(ListPageTest, TheTitleSortIsStoredAndComesBackOnTheNextOpening)
{
    addItem(QStringLiteral("b"), day(1));
    addItem(QStringLiteral("a"), day(2));
    addItem(QStringLiteral("c"), day(3));
    listpage* list = openList();
    choose(part<velqPopupMenuButton>(list, "sort"), QStringLiteral("title"));
    EXPECT_EQ(titles(list), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(cardTitles(list), titles(list));
    EXPECT_EQ(checkedEntry(list, "title"), std::optional<bool>(true));
    // The choice is saved asynchronously, so the stored record is polled; 0 is what this test
    // expects for the title column.
    EXPECT_TRUE(waitFor([] {
        listpagePersistentData stored;
        runTask(stored.load());
        return stored.sort() == 0;
    }));

    // Back closes the list without a row, so the awaited value is invalid.
    ASSERT_TRUE(nav->systemBack());
    EXPECT_EQ(closedWith(), std::nullopt);
    // The new page reads the stored choice on opening and starts sorted by title.
    list = openList();
    EXPECT_EQ(list->sortColumn(), itemSortColumns::title);
    EXPECT_EQ(titles(list), (QStringList{"a", "b", "c"}));

    choose(part<velqPopupMenuButton>(list, "sort"), QStringLiteral("date"));
    // Newest first: c (day 3), a (day 2), b (day 1).
    EXPECT_EQ(titles(list), (QStringList{"c", "a", "b"}));
}

// Plain sort on a vector, no page: titles compare by UTF-16 code unit, so the uppercase B and E
// come before a and b, and é (U+00E9) after every ASCII letter; a missing date counts as the given
// now.
TEST(ListSort, TitlesByCodeUnitAndMissingDatesAsNow)
{
    const auto rows = [](std::initializer_list<std::pair<const char*, std::optional<LocalDateTime>>> list) {
        std::vector<itemModel> r;
        for (const auto& [title, date] : list) {
            itemModel m;
            m.Title = QString::fromUtf8(title);
            m.ActionDate = date;
            r.push_back(m);
        }
        return r;
    };
    const auto titlesOf = [](const std::vector<itemModel>& r) {
        QStringList t;
        for (const itemModel& m : r)
            t << m.Title;
        return t;
    };
    const LocalDateTime now{.year = 2025, .month = 6, .day = 1};
    auto byTitle = rows({{"b", now}, {"B", now}, {"a", now}, {"é", now}, {"E", now}});
    sortItemRows(byTitle, itemSortColumns::title, now);
    EXPECT_EQ(titlesOf(byTitle), (QStringList{"B", "E", "a", "b", "é"}));

    auto byDate = rows({{"2020", LocalDateTime{.year = 2020}},
                        {"none", std::nullopt},
                        {"2030", LocalDateTime{.year = 2030}},
                        {"2024", LocalDateTime{.year = 2024}}});
    sortItemRows(byDate, itemSortColumns::actiondate, now);
    // Descending: 2030, then the missing date read as 2025-06-01, then 2024 and 2020.
    EXPECT_EQ(titlesOf(byDate), (QStringList{"2030", "none", "2024", "2020"}));
}

TEST_F(ListPageTest, ATapOrTheCalcEntryClosesThePageWithTheRowsId)
{
    const int64_t a = addItem(QStringLiteral("a"), day(1));
    const int64_t b = addItem(QStringLiteral("b"), day(2));
    listpage* list = openList();
    ASSERT_EQ(list->cards().size(), 2u);
    // With newest first the last card is a, the older row.
    clickOn(list->cards().back()); // a, the older
    EXPECT_EQ(closedWith(), std::optional<qint64>(a));

    list = openList();
    // The front card is b, the newest; its menu's calc entry closes with its Id.
    choose(list->cards().front()->menuButton(), QStringLiteral("calc"));
    EXPECT_EQ(closedWith(), std::optional<qint64>(b));

    // From the keyboard: the card's tap area takes Space.
    list = openList();
    auto* area = list->cards().front()->findChild<VqGestureDetector*>(QStringLiteral("tapArea"));
    ASSERT_TRUE(area);
    // Tab focus is a bit of the policy, so the mask checks only that bit.
    EXPECT_TRUE(area->focusPolicy() & Qt::TabFocus);
    QTest::keyClick(area, Qt::Key_Space);
    EXPECT_EQ(closedWith(), std::optional<qint64>(b));
}

TEST_F(ListPageTest, EditingReloadsOnlyAfterASaveAndKeepsTheStoredAmounts)
{
    addItem(QStringLiteral("a"), day(1), 4000, 400, 4, 4);
    listpage* list = openList();
    // A long press on the card opens the edit page; leaving it by back must not trigger a reload.
    longPress(list->cards().front());
    ASSERT_TRUE(waitFor([this] { return top<editpage>() != nullptr; }));
    ASSERT_TRUE(nav->systemBack());
    settle();
    EXPECT_EQ(list->loadsDone(), 1) << "a back does not reload";

    choose(list->cards().front()->menuButton(), QStringLiteral("edit"));
    auto* edit = top<editpage>();
    ASSERT_TRUE(edit);
    ASSERT_TRUE(waitFor([edit] { return edit->loaded(); }));
    auto* title = edit->findChild<VqInputText*>(QStringLiteral("title"));
    // The click puts the caret in the field and the typed text ends up after the stored title,
    // giving abis.
    clickOn(title->lineEdit());
    QTest::keyClicks(title->lineEdit(), QStringLiteral("bis"));
    clickOn(part<KitToolButton>(edit, "save"));
    // The save is what triggers the second load.
    ASSERT_TRUE(waitFor([list] { return list->loadsDone() == 2; }));
    ASSERT_EQ(list->rows().size(), 1u);
    const itemModel& row = list->rows().front();
    EXPECT_EQ(row.Title, QStringLiteral("abis"));
    // The edit page saved only the title change; the four amounts come back as they were stored.
    EXPECT_EQ((std::array{row.InitialDeposit, row.RegularDeposit, row.Duration, row.InterestRate}),
              (std::array{4000.0, 400.0, 4.0, 4.0}));
}

TEST_F(ListPageTest, DeleteAsksFirstAndAnnouncesOnlyWhatWasDeleted)
{
    addItem(QStringLiteral("a"), day(1));
    addItem(QStringLiteral("b"), day(2));
    listpage* list = openList();

    // Cancelling the confirmation leaves the rows and shows no snack bar.
    choose(list->cards().front()->menuButton(), QStringLiteral("delete"));
    answerConfirmation(Answer::cancel);
    settle();
    EXPECT_EQ(titles(list), (QStringList{"b", "a"}));
    EXPECT_EQ(snackBar(list), nullptr);

    choose(list->cards().front()->menuButton(), QStringLiteral("delete"));
    answerConfirmation(Answer::confirm);
    ASSERT_TRUE(waitFor([list] { return list->loadsDone() == 2; }));
    EXPECT_EQ(titles(list), QStringList{"a"});
    EXPECT_EQ(cardTitles(list), QStringList{"a"});
    ASSERT_TRUE(snackBar(list));
    EXPECT_EQ(snackBar(list)->style(), VqSnackBarStyles::deletion);
    EXPECT_EQ(snackBar(list)->look().message, text("pages.list.informations.delete"));
    // The delete is soft: the row stays in the table with its Deleted flag set.
    EXPECT_EQ(inspect().count("ITEMS WHERE Deleted = 1"), 1);

    // The store refuses the soft delete: the row stays, reloaded, and nothing is announced.
    QPointer<VqSnackBar> shown = snackBar(list);
    // The trigger aborts every UPDATE on ITEMS, so the soft delete fails in the store.
    inspect().exec("CREATE TRIGGER refuse BEFORE UPDATE ON ITEMS BEGIN SELECT RAISE(ABORT, 'read-only'); END");
    choose(list->cards().front()->menuButton(), QStringLiteral("delete"));
    answerConfirmation(Answer::confirm);
    // A failed delete still reloads the list, counted as the third load.
    ASSERT_TRUE(waitFor([list] { return list->loadsDone() == 3; }));
    EXPECT_EQ(titles(list), QStringList{"a"});
    EXPECT_FALSE(list->busy());
    EXPECT_TRUE(snackBar(list) == nullptr || snackBar(list) == shown) << "no new bar";
    // Over the whole test exactly one logged line carries this text.
    EXPECT_EQ(debugLines("Deleting the saved calculation").size(), 1);
}

TEST_F(ListPageTest, AnEmptyStoreShowsOnlyTheAppBar)
{
    listpage* list = openList();
    EXPECT_FALSE(list->busy());
    EXPECT_TRUE(list->cards().empty());
    // With no rows the busy indicator must be hidden once the load is done.
    EXPECT_FALSE(list->findChild<BusyIndicator*>(QStringLiteral("busy"))->isVisible());
    EXPECT_TRUE(part<VqAppBar>(list, "appbar")->isVisible());
}

TEST_F(ListPageTest, AFailedReadClearsTheBusyBarrierAndKeepsTheRows)
{
    addItem(QStringLiteral("a"), day(1));
    listpage* list = openList();
    ASSERT_EQ(titles(list), QStringList{"a"});
    // The table the list reads is moved away, so the next read fails.
    inspect().exec("ALTER TABLE ITEMS RENAME TO ITEMS_AWAY");
    list->_loadData();
    // Busy is set as soon as the load starts, before the read answers.
    EXPECT_TRUE(list->busy());
    // A failed read still counts as a finished load.
    ASSERT_TRUE(waitFor([list] { return list->loadsDone() == 2; }));
    EXPECT_FALSE(list->busy());
    EXPECT_FALSE(list->findChild<BusyIndicator*>(QStringLiteral("busy"))->isVisible());
    EXPECT_EQ(titles(list), QStringList{"a"});
    EXPECT_EQ(debugLines("Loading the saved calculations").size(), 1);
}

TEST_F(ListPageTest, FiveRowsWithBannersOnHaveTwoAdSlots)
{
    // Both flags are set before the page opens, which is when the list decides its ad slots.
    globalVar::initAppPerform = true;
    adsData::fireadmobVisible = true;
    for (int i = 1; i <= 5; ++i)
        addItem(QString::number(i), day(i));
    listpage* list = openList();
    RecycledListView* view = list->listView();
    // At the end: the slot of the last entry, seen there first, has its height measured.
    for (int i = 0; i < 2; ++i) {
        // Done twice: the first pass measures the last slot, which can raise the scroll maximum
        // that the second pass then reaches.
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
    }
    // Each entry on screen has a slot where the list places one, and is as much higher.
    int withSlot = 0;
    for (RecycledRow* entry : view->rowsOnScreen()) {
        // The placement rule takes the row index and the row count; a visible banner widget must
        // match it row for row.
        const bool placed = AdBanner::listBanner(entry->index(), 5).has_value();
        const auto shown = entry->findChildren<BannerAdWidgetNAF*>();
        const bool has = std::any_of(shown.begin(), shown.end(), [](QWidget* w) { return !w->isHidden(); });
        EXPECT_EQ(has, placed) << entry->index();
        withSlot += has;
        if (placed) {
            // Row 0 is taken as the height of a row without a slot.
            EXPECT_GT(view->rowExtent(entry->index()), view->rowExtent(0)) << entry->index();
        }
    }
    EXPECT_GE(withSlot, 1);
    // Scrolled to the end, the last row's bottom plus the list's bottom room meets the viewport's
    // bottom exactly.
    EXPECT_EQ(view->rowTop(4) + view->rowExtent(4) + listpage::listBottomRoom - view->verticalScrollBar()->value(),
              view->viewport()->height());
}

// The rows are a list whose items a screen reader hears whole, each followed by its menu;
// Tab goes down the screen (each card, then its "⋮"), and the arrows go from card to card.
TEST_F(ListPageTest, TheRowsAreOneListInScreenOrderForTabTheArrowsAndAScreenReader)
{
    addItem(QStringLiteral("Maison"), day(2));
    addItem(QStringLiteral("Voyage"), day(1));
    addItem(QStringLiteral("Retraite"), day(3));
    listpage* list = openList();
    // Newest first: Retraite (day 3), Maison (day 2), Voyage (day 1).
    ASSERT_EQ(cardTitles(list), (QStringList{"Retraite", "Maison", "Voyage"}));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(list->listView()->viewport())->role(), QAccessible::List);

    // The expected Tab stops: each card's tap area followed by its menu button.
    std::vector<QWidget*> expected;
    for (ListRowCard* card : list->cards()) {
        auto* area = card->tapArea();
        ASSERT_TRUE(area);
        expected.push_back(area);
        expected.push_back(card->menuButton());
        QAccessibleInterface* item = QAccessible::queryAccessibleInterface(area);
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        EXPECT_EQ(item->text(QAccessible::Name), ItemRowContent::spokenName(card->texts()));
        EXPECT_TRUE(item->text(QAccessible::Name).contains(ItemRowContent::spokenCells(card->texts())[0]));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(card->findChild<QWidget*>("initialdeposit"))->text(QAccessible::Name),
                  ItemRowContent::spokenCells(card->texts())[0]);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(card->menuButton())->text(QAccessible::Name),
                  QStringLiteral("Menu ") + card->texts().title);
    }
    // From the app bar's last stop into the rows.
    part<velqPopupMenuButton>(list, "sort")->setFocus(Qt::TabFocusReason);
    for (QWidget* stop : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), stop) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    }
    // Down goes from the first card's area to the second card's area (index 2), skipping the menu
    // button; Up goes back.
    expected[0]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), expected[2]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), expected[0]);
}

// Another program writes to the file: the busy barrier covers the list only while the page
// waits, so Tab reaches the app bar's back arrow; the barrier goes once the reads are done
// (the rows are read beside the writer). A read that fails says so, and the page can still
// be left by keyboard.
TEST_F(ListPageTest, UnderItsBusyBarrierThePageCanBeLeftAndAFailedReadSaysSo)
{
    addItem(QStringLiteral("a"), day(1));
    // A second connection to the same file holds an exclusive transaction, so the page opens while
    // another writer has the database.
    auto holder = SqliteConnection::open(sqlite::dbPath, defaultSqliteLibraryName());
    holder->execute("BEGIN EXCLUSIVE");
    // The errors the page prints are captured and discarded when read back below.
    testing::internal::CaptureStderr();
    auto* list = new listpage();
    result = std::make_shared<std::optional<QVariant>>();
    startDetached(awaitResult(Pages::pushAsync(nav, list), result));
    ASSERT_TRUE(waitFor([list] { return list->findChild<BusyIndicator*>(QStringLiteral("busy"))->isVisible(); }));
    QWidget* back = part<VqAppBar>(list, "appbar")->findChild<QWidget*>(QStringLiteral("back"));
    ASSERT_TRUE(back && back->isVisible());
    // Tab is sent to the focused widget, or to the window when nothing has focus.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Tab);
    EXPECT_TRUE(waitFor([back, list] {
        QWidget* f = QApplication::focusWidget();
        return f && (f == back || list->findChild<VqAppBar*>()->isAncestorOf(f));
    }));
    // Up to 60000 ms; the commit only comes after, so this load ends while the exclusive
    // transaction is still open.
    ASSERT_TRUE(testsupport::waitUntil([list] { return list->loadsDone() >= 1; }, 60000));
    EXPECT_FALSE(list->busy());
    EXPECT_FALSE(list->findChild<BusyIndicator*>(QStringLiteral("busy"))->isVisible());
    holder->execute("COMMIT");

    // The rows cannot be read: a table of another shape stands where the list reads.
    holder->execute("ALTER TABLE ITEMS RENAME TO ITEMS_KEPT");
    // A table with other columns takes the name, so the list's read fails on its shape.
    holder->execute("CREATE TABLE ITEMS (a TEXT, b BLOB)");
    auto* failing = new listpage();
    auto second = std::make_shared<std::optional<QVariant>>();
    startDetached(awaitResult(Pages::pushAsync(nav, failing), second));
    ASSERT_TRUE(testsupport::waitUntil([failing] { return failing->loadsDone() >= 1; }, 60000));
    EXPECT_FALSE(failing->busy());
    // The failure is shown on the page instead of an empty list.
    EXPECT_TRUE(part<QWidget>(failing, "loadFailure")->isVisible());
    testing::internal::GetCapturedStderr();

    QWidget* failingBack = part<VqAppBar>(failing, "appbar")->findChild<QWidget*>(QStringLiteral("back"));
    ASSERT_TRUE(failingBack);
    failingBack->setFocus(Qt::TabFocusReason);
    // Tab then Backtab must return to the back arrow, so focus is not trapped on the failing page.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), failingBack);
    // Escape leaves the failing page, and the first list is on top again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(waitFor([&] { return top() == list; }));
}

} // namespace
} // namespace apptest
