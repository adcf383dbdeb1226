// The saved-calculations list as drawn: its rows, menus, bar and dialogs in a real window
// over a real database file, driven as a user would.
#include "tests/application/window_fixture.h"

#include "application/itemeditwidget.h"
#include "application/itemlistview.h"
#include "application/itemlistwidget.h"
#include "application/itemrowcontent.h"
#include "components/busyindicator.h"
#include "components/vqinputnumber.h"
#include "components/vqinputnumericcombobox.h"
#include "components/vqinputtext.h"
#include "components/iconfont.h"
#include "components/textitem.h"
#include "components/vqcardcontainer.h"
#include "components/vqtext.h"
#include "components/vqgesturedetector.h"
#include "components/vqsnackbar.h"
#include "core/dateformat.h"
#include "core/ui/standard.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAbstractButton>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <QScreen>
#include <cstdlib>

namespace apptest {
namespace {

// Made while the other files' constants are: the family must not depend on the order in
// which the program's static values are made (the rows' cells are such constants).
const vqIconData kEarlySolid = IconFonts::solid(0xF51E);

TEST(IconFamilies, DoNotDependOnStartUpOrder)
{
    EXPECT_EQ(kEarlySolid.fontFamily, "fa-solid");
    EXPECT_EQ(IconFonts::font(kEarlySolid, 12).weight(), IconFonts::font(IconFonts::solid(0xF201), 12).weight());
}

// The page as the main window keeps it: the id the list reports, rebuilt afterwards.
class ListWidgetTest : public WindowTest {
protected:
    ItemListParams params(bool reload = false)
    {
        return {.id = pageId,
                .reload = reload,
                .onSelect = [this](int64_t id) { setPageId(id); },
                .onChangeData =
                    [this](const itemListEntry& row) {
                        changes.push_back(row);
                        setPageId(row.Id);
                    },
                .onCount = [this](int n) { counts.push_back(n); },
                .onLoad = [] {},
                .onBusy = [this](bool b) { busy.push_back(b); }};
    }
    void setPageId(int64_t id)
    {
        pageId = id;
        QTimer::singleShot(0, list, [this] { list->setProps(params()); });
    }
    void make(int height = 600)
    {
        list = new ItemListWidget(params(true), page);
        list->setScrollDuration(0);
        list->setGeometry(0, 0, 400, height);
        list->show();
        ASSERT_TRUE(waitFor([&] { return busy.size() >= 2; }));
        testsupport::spin(20);
    }
    void reload()
    {
        const size_t before = busy.size();
        list->setProps(params(true));
        ASSERT_TRUE(waitFor([&] { return busy.size() >= before + 2; }));
        testsupport::spin(20);
    }
    ItemListView* view() { return list->findChild<ItemListView*>("list"); }
    ItemListRow* row(int index) { return view()->rowWidget(index); }
    VqGestureDetector* tapArea(int index)
    {
        return row(index)->findChild<QWidget*>("contentMenu")->findChild<VqGestureDetector*>("tapArea");
    }
    QStringList titles()
    {
        QStringList t;
        for (const auto& r : list->state().rows())
            t << r.Title;
        return t;
    }
    // The card's colour, read at its bottom edge (5 px the content leaves free).
    QRgb cardPixel(int index)
    {
        const QImage shot = row(index)->grab().toImage();
        return shot.pixel(shot.width() / 2, shot.height() - 2);
    }
    QWidget* topContent() { return nav->topRoute().content(); }
    void answerConfirm(dialogResults answer)
    {
        ASSERT_TRUE(waitFor([&] { return cell(topContent(), answer) != nullptr; }));
        clickOn(cell(topContent(), answer));
    }

    ItemListWidget* list = nullptr;
    int64_t pageId = -1;
    std::vector<itemListEntry> changes;
    std::vector<int> counts;
    std::vector<bool> busy;
};

TEST_F(ListWidgetTest, EmptyTableShowsTheHintTheAddButtonAndTheBar)
{
    make();
    EXPECT_TRUE(list->findChild<QWidget*>("emptyHint")->isVisible());
    EXPECT_FALSE(view()->isVisible());
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_FALSE(changes[0].isNotEmpty());
    auto* add = list->findChild<QAbstractButton*>("add");
    EXPECT_EQ(add->size(), QSize(40, 40));
    EXPECT_EQ(add->toolTip(), "Ajout");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(add)->text(QAccessible::Name), "Ajout");

    // Nothing is current: the bar does nothing.
    clickOn(list->findChild<QWidget*>("button:edit"));
    clickOn(list->findChild<QWidget*>("button:delete"));
    testsupport::spin(50);
    EXPECT_EQ(nav->routes().size(), 1);

    // The big add button opens the form on a new calculation.
    clickOn(list->findChild<QWidget*>("emptyAdd"));
    ASSERT_TRUE(waitFor([&] { return form() != nullptr; }));
    clickOn(cell(form(), dialogResults::cancel));
    EXPECT_TRUE(waitFor([&] { return nav->routes().size() == 1; }));
}

// Ten thousand rows cost a screenful of widgets; scrolling binds the rows it brings in.
TEST_F(ListWidgetTest, OnlyTheRowsOnScreenAreWidgets)
{
    auto fill = [](SqliteConnection& c) {
        c.inTransaction([&] {
            for (int i = 0; i < 300; ++i) {
                itemModel m = itemHelper::New();
                m.Title = QStringLiteral("r%1").arg(i, 3, 10, QChar(u'0'));
                m.ActionDate = LocalDateTime{2000 + i / 12, 1 + i % 12, 1};
                ColumnMap map = m.toMap();
                map.set(QStringLiteral("Deleted"), Value(0));
                c.insertMap(QStringLiteral("ITEMS"), map);
            }
        });
    };
    runTask(sqlite::database()->run(std::move(fill)));
    make();
    EXPECT_LT(view()->findChildren<ItemListRow*>().size(), 20);
    EXPECT_EQ(row(0)->content()->texts().title, "r000");
    view()->verticalScrollBar()->setValue(view()->verticalScrollBar()->maximum());
    testsupport::spin(20);
    EXPECT_EQ(row(0), nullptr);
    ASSERT_NE(row(299), nullptr);
    EXPECT_EQ(row(299)->content()->texts().title, "r299");
    // 60 pixels stay free under the last row.
    EXPECT_EQ(view()->viewport()->height() - row(299)->geometry().bottom() - 1, ItemListView::freeBelow);
    EXPECT_LT(view()->findChildren<ItemListRow*>().size(), 20);

    // Selecting a row out of view brings its top to the list's top.
    list->setScrollDuration(30);
    const int64_t id = list->state().rows()[150].Id;
    runTask(list->state()._selectData(id));
    EXPECT_EQ(view()->verticalScrollBar()->value(), view()->rowTop(150));
    EXPECT_EQ(pageId, id);
}

TEST_F(ListWidgetTest, SelectionFollowsThePageAndATapSelects)
{
    add("a", 1);
    const int64_t b = add("b", 2);
    add("c", 3);
    make();
    // The earliest row is current at first and drawn as selected.
    EXPECT_EQ(pageId, list->state().rows()[0].Id);
    const auto blueish = [](QRgb c) { return qBlue(c) > qRed(c) + 40; };
    EXPECT_TRUE(blueish(cardPixel(0)));
    EXPECT_FALSE(blueish(cardPixel(1)));

    // A tap waits to be told from a double tap.
    clickOn(row(1)->findChild<QWidget*>("card"), {30, 8});
    ASSERT_TRUE(waitFor([&] { return pageId == b; }));
    testsupport::spin(20);
    EXPECT_EQ(list->state().current().Id, b);
    EXPECT_TRUE(blueish(cardPixel(1)));
    EXPECT_FALSE(blueish(cardPixel(0)));
}

TEST_F(ListWidgetTest, DoubleTapSelectsThenEditsAndASaveReloads)
{
    add("a", 1);
    const int64_t b = add("b", 2);
    make();
    counts.clear();
    doubleClickOn(tapArea(1));
    EXPECT_EQ(pageId, b);
    ASSERT_TRUE(waitFor([&] { return form() != nullptr; }));
    EXPECT_EQ(form()->findChild<ItemEditWidget*>()->row().Id, b);
    EXPECT_EQ(form()->findChild<ItemEditWidget*>()->row().Title, "b");

    clickOn(cell(form(), dialogResults::ok));
    ASSERT_TRUE(waitFor([&] { return !counts.empty(); }));
    EXPECT_EQ(counts, std::vector<int>{2});
    EXPECT_EQ(pageId, b);
}

// The list keeps only what its rows show: a row shows its stored values, and the edit form
// it opens shows the whole stored calculation, the comment the list never held included.
TEST_F(ListWidgetTest, RowsShowTheStoredValuesAndTheFormTheWholeCalculation)
{
    itemModel m = itemHelper::New();
    m.Title = QStringLiteral("Études");
    m.Comment = QStringLiteral("pour plus tard");
    m.ActionDate = LocalDateTime{2024, 3, 5, 14, 7};
    m.InitialDeposit = 10000;
    m.RegularDeposit = 2400;
    m.Duration = 15;
    m.InterestRate = 4.5;
    const int64_t id = runTask(itemDB::insertAsync(m));
    add("later", 100); // in April
    make();
    auto shown = [&](const char* part) { return row(0)->content()->findChild<VqText*>(part)->text(); };
    EXPECT_EQ(shown("title"), "Études");
    EXPECT_EQ(shown("date"), Date::getLocalString(LocalDateTime{2024, 3, 5, 14, 7}, true));
    EXPECT_EQ(shown("interestrate"), "4.50");
    EXPECT_EQ(shown("duration"), "15");
    EXPECT_EQ(row(1)->content()->findChild<VqText*>("title")->text(), "later");

    doubleClickOn(tapArea(0));
    ASSERT_TRUE(waitFor([&] { return form() != nullptr && form()->findChild<VqInputText*>("comment"); }));
    EXPECT_EQ(form()->findChild<ItemEditWidget*>()->row().Id, id);
    EXPECT_EQ(form()->findChild<VqInputText*>("title")->text(), "Études");
    EXPECT_EQ(form()->findChild<VqInputText*>("comment")->text(), "pour plus tard");
    EXPECT_EQ(form()->findChild<VqInputCurrency*>("initialdeposit")->value(), 10000);
    EXPECT_EQ(form()->findChild<VqInputCurrency*>("regulardeposit")->value(), 2400);
    EXPECT_EQ(form()->findChild<VqInputDouble*>("interestrate")->value(), 4.5);
    EXPECT_EQ(form()->findChild<VqInputNumericComboBox*>("duration")->props().value, 15);
    clickOn(cell(form(), dialogResults::cancel));
    EXPECT_TRUE(waitFor([&] { return form() == nullptr; }));
}

// From the row's "more" menu, then the bar on what is left: asked, stored as deleted,
// announced, and the row now at that place is selected; after the only row, the bar
// does nothing.
TEST_F(ListWidgetTest, DeleteAsksThenRemovesAndSelectsTheNextRow)
{
    add("a", 1);
    const int64_t b = add("b", 2);
    const int64_t c = add("c", 3);
    make();
    clickOn(row(1)->findChild<QWidget*>("moreMenu"));
    ASSERT_TRUE(waitFor([&] { return topContent() && topContent()->findChild<QWidget*>("row_delete"); }));
    clickOn(topContent()->findChild<QWidget*>("row_delete"));
    answerConfirm(dialogResults::no);
    testsupport::spin(50);
    EXPECT_EQ(titles(), (QStringList{"a", "b", "c"}));

    clickOn(row(1)->findChild<QWidget*>("moreMenu"));
    ASSERT_TRUE(waitFor([&] { return topContent() && topContent()->findChild<QWidget*>("row_delete"); }));
    clickOn(topContent()->findChild<QWidget*>("row_delete"));
    answerConfirm(dialogResults::yes);
    ASSERT_TRUE(waitFor([&] { return titles().size() == 2; }));
    EXPECT_EQ(titles(), (QStringList{"a", "c"}));
    EXPECT_EQ(inspect().one(QStringLiteral("SELECT Deleted FROM ITEMS WHERE Id = %1").arg(b)), Value(1));
    ASSERT_TRUE(waitFor([&] { return pageId == c; }));
    ASSERT_TRUE(SnackBarHost::of(list)->current());
    EXPECT_EQ(SnackBarHost::of(list)->current()->style(), VqSnackBarStyles::deletion);

    for (int left : {1, 0}) {
        clickOn(list->findChild<QWidget*>("button:delete"));
        answerConfirm(dialogResults::yes);
        ASSERT_TRUE(waitFor([&] { return int(titles().size()) == left; })) << left;
    }
    testsupport::spin(50);
    EXPECT_TRUE(list->findChild<QWidget*>("emptyHint")->isVisible());
    EXPECT_FALSE(list->state().current().isNotEmpty());
    clickOn(list->findChild<QWidget*>("button:delete"));
    clickOn(list->findChild<QWidget*>("button:edit"));
    testsupport::spin(50);
    EXPECT_EQ(nav->routes().size(), 1);
}

// A load that fails takes the spinner away and keeps the rows; the next one works.
TEST_F(ListWidgetTest, FillErrorThenAWorkingReload)
{
    add("a", 1);
    make();
    auto* spinner = list->findChild<BusyIndicator*>("busy");
    EXPECT_FALSE(spinner->isVisible());
    inspect().exec("ALTER TABLE ITEMS RENAME TO ITEMS_AWAY");
    reload();
    EXPECT_FALSE(spinner->isVisible());
    EXPECT_EQ(titles(), QStringList{"a"});
    EXPECT_TRUE(row(0)->isVisible());

    inspect().exec("ALTER TABLE ITEMS_AWAY RENAME TO ITEMS");
    add("b", 2);
    reload();
    EXPECT_EQ(titles(), (QStringList{"a", "b"}));
    EXPECT_EQ(row(1)->content()->texts().title, "b");
}

TEST_F(ListWidgetTest, KeyboardReachesTheRowsAndNamesThem)
{
    add("a", 1);
    const int64_t b = add("b", 2);
    make();
    tapArea(0)->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(tapArea(0))->text(QAccessible::Name).startsWith("a, "));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(tapArea(0))->role(), QAccessible::ListItem);
    key(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), tapArea(1));
    key(Qt::Key_Return);
    EXPECT_TRUE(waitFor([&] { return pageId == b; }));

    // The context-menu key opens the row's menu.
    key(Qt::Key_Menu);
    EXPECT_TRUE(waitFor([&] { return topContent() && topContent()->findChild<QWidget*>("row_edit"); }));
}

// The rows are one list: each row one item named with its title, date and amounts, the
// row the page shows selected, the card around it no second button; after a scroll down
// and back, Tab still goes down the screen (the row widgets then show other rows).
TEST_F(ListWidgetTest, RowsAreListItemsInScreenOrderWithTheShownOneSelected)
{
    auto fill = [](SqliteConnection& c) {
        c.inTransaction([&] {
            for (int i = 0; i < 60; ++i) {
                itemModel m = itemHelper::New();
                m.Title = QStringLiteral("r%1").arg(i, 2, 10, QChar(u'0'));
                m.ActionDate = LocalDateTime{2000 + i, 1, 1};
                ColumnMap map = m.toMap();
                map.set(QStringLiteral("Deleted"), Value(0));
                c.insertMap(QStringLiteral("ITEMS"), map);
            }
        });
    };
    runTask(sqlite::database()->run(std::move(fill)));
    make();
    setPageId(list->state().rows()[1].Id);
    ASSERT_TRUE(waitFor([&] {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(tapArea(1));
        return a->state().selected;
    }));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(view()->viewport())->role(), QAccessible::List);
    for (int i : {0, 1, 2}) {
        QAccessibleInterface* item = QAccessible::queryAccessibleInterface(tapArea(i));
        EXPECT_EQ(item->role(), QAccessible::ListItem) << i;
        EXPECT_EQ(item->state().selectable, true) << i;
        EXPECT_EQ(item->state().selected, i == 1) << i;
        EXPECT_EQ(item->text(QAccessible::Name), ItemRowContent::spokenName(row(i)->content()->texts())) << i;
        EXPECT_TRUE(item->text(QAccessible::Name).contains(row(i)->content()->texts().date)) << i;
        auto* card = row(i)->findChild<VqCardContainer*>("card")->tapArea();
        EXPECT_NE(QAccessible::queryAccessibleInterface(card)->role(), QAccessible::Button) << i;
    }

    QScrollBar* bar = view()->verticalScrollBar();
    bar->setValue(bar->maximum());
    testsupport::spin(20);
    bar->setValue(bar->maximum() / 2);
    testsupport::spin(20);
    bar->setValue(0);
    testsupport::spin(20);
    tapArea(0)->setFocus(Qt::TabFocusReason);
    for (int i = 1; i < 4 && view()->intersectsViewport(i); ++i) {
        key(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), tapArea(i)) << i;
    }
    key(Qt::Key_Backtab);
    key(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), tapArea(1));
}

// After wheel steps down and back up the list on the screen is what a fresh paint draws:
// no fragment of a row that was there before.
TEST_F(ListWidgetTest, ScrollingDownAndBackLeavesNoStalePixels)
{
    for (int i = 0; i < 10; ++i)
        add(QStringLiteral("row %1").arg(i), i + 1);
    make(400);
    setPageId(list->state().rows()[0].Id);
    testsupport::spin(50);
    QWidget* area = view()->viewport();
    // What the window holds on the screen, not a fresh rendering of the widgets.
    const auto shown = [&] {
        const QPoint at = area->mapTo(root, QPoint(0, 0));
        return root->screen()->grabWindow(root->winId(), at.x(), at.y(), area->width(), area->height()).toImage();
    };
    const auto wheel = [&](int steps) {
        for (int i = 0; i < std::abs(steps); ++i) {
            const QPointF local(area->width() / 2.0, area->height() / 2.0);
            QWheelEvent e(local, area->mapToGlobal(local), QPoint(), QPoint(0, steps > 0 ? -120 : 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(area, &e);
            testsupport::spin(10);
        }
    };
    wheel(5);
    wheel(-7);
    testsupport::spin(50);
    const QImage after = shown();
    area->repaint();
    root->repaint();
    testsupport::spin(50);
    const QImage fresh = shown();
    ASSERT_EQ(after.size(), fresh.size());
    int differ = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            differ += after.pixel(x, y) != fresh.pixel(x, y);
    EXPECT_EQ(differ, 0);
}

// A row costs one Tab stop, not three (its card and its "more" button answer the pointer
// only); Shift+F10 opens its menu like the menu key, the "more" button stays pressable
// for a screen reader and says whose menu it is, and the amounts say what they are.
TEST_F(ListWidgetTest, EachRowIsOneTabStopWithItsAmountsNamed)
{
    add("a", 1);
    add("b", 2);
    make();
    tapArea(0)->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Tab);
    EXPECT_FALSE(row(0)->isAncestorOf(QApplication::focusWidget()))
        << "one stop for the first row, not " << QApplication::focusWidget()->objectName().toStdString() << " in "
        << QApplication::focusWidget()->parentWidget()->objectName().toStdString();
    key(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), tapArea(0));

    QTest::keyClick(root->windowHandle(), Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(waitFor([&] { return topContent() && topContent()->findChild<QWidget*>("row_edit"); }));
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return !topContent() || !topContent()->findChild<QWidget*>("row_edit"); }));

    auto* more = row(0)->findChild<QWidget*>("moreMenu")->findChild<VqGestureDetector*>("tapArea");
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(more);
    EXPECT_EQ(a->text(QAccessible::Name), "Menu a");
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(waitFor([&] { return topContent() && topContent()->findChild<QWidget*>("row_edit"); }));
    key(Qt::Key_Escape);

    const ItemRowTexts& texts = row(0)->content()->texts();
    const std::vector<std::pair<const char*, QString>> cells{
        {"initialdeposit", "Dépôt initial " + texts.initialDeposit},
        {"regulardeposit", "Dépôts réguliers " + texts.regularDeposit},
        {"interestrate", "Taux de rendement " + texts.rate + "%"},
        {"duration", "Durée " + texts.years + " " + texts.yearsUnit}};
    for (const auto& [name, spoken] : cells)
        EXPECT_EQ(QAccessible::queryAccessibleInterface(row(0)->content()->findChild<QWidget*>(name))->text(QAccessible::Name),
                  spoken)
            << name;
}

// A row as wide as in the 1024 x 768 window: the title is as tall as its line (nothing
// fades), an amount is not cut by the next icon, and the texts keep off the card's edge.
TEST_F(ListWidgetTest, RowTextsShowWholeWithRoomOnTheLeft)
{
    add(QStringLiteral("Retraite"), 1, -500);
    add(QStringLiteral("Études des enfants"), 2, 9999999);
    make();
    list->setGeometry(0, 0, 320, 600);
    testsupport::spin(20);
    const auto text = [](QWidget* in, const char* name) {
        auto* shown = in->findChild<VqText*>(QLatin1String(name));
        return shown ? shown->findChild<TextItem*>(QStringLiteral("mainText")) : nullptr;
    };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(row(i), nullptr);
        QWidget* r = row(i)->findChild<ItemRowContent*>();
        ASSERT_NE(r, nullptr);
        TextItem* title = text(r, "title");
        ASSERT_NE(title, nullptr);

        EXPECT_FALSE(title->block().overflows(title->textBox().size()))
            << title->textBox().width() << "x" << title->textBox().height() << " for " << title->block().naturalSize().width()
            << "x" << title->block().naturalSize().height();
        auto* card = row(i)->findChild<VqCardContainer*>("card");
        EXPECT_GE(title->mapTo(card, QPoint(0, 0)).x() - card->boxRect().left(), 5);
        const char* cells[] = {"initialdeposit", "regulardeposit", "interestrate", "duration"};
        for (int c = 0; c < 4; ++c) {
            TextItem* amount = text(r, cells[c]);
            ASSERT_NE(amount, nullptr);
            EXPECT_FALSE(amount->block().overflows(amount->textBox().size()))
                << amount->text().toStdString() << " in " << amount->textBox().width() << "x" << amount->textBox().height()
                << " for " << amount->block().naturalSize().width() << " row " << r->width();
            QWidget* cell = r->findChild<VqText*>(QLatin1String(cells[c]));
            QWidget* next = c < 3 ? static_cast<QWidget*>(r->findChild<VqText*>(QLatin1String(cells[c + 1])))
                                  : r->findChild<QWidget*>("graph");
            EXPECT_LE(amount->mapTo(r, QPoint(amount->width(), 0)).x(), next->mapTo(r, QPoint(0, 0)).x())
                << amount->text().toStdString();
            EXPECT_LE(cell->mapTo(r, QPoint(cell->width(), 0)).x(), next->mapTo(r, QPoint(0, 0)).x());
        }
    }
    EXPECT_EQ(text(row(0)->findChild<ItemRowContent*>(), "initialdeposit")->text(), QStringLiteral("-500.00"));
}

// While the mouse drags a row, the row follows the pointer over the others and the drop
// line shows where it lands; both go once it is dropped.
TEST_F(ListWidgetTest, DragShowsTheRowAndTheDropLineUnderway)
{
    add("a", 1);
    add("b", 2);
    add("c", 3);
    make();
    QWindow* w = root->windowHandle();
    QWidget* line = view()->viewport()->findChild<QWidget*>("dropIndicator");
    ASSERT_NE(line, nullptr);
    ItemListRow* dragged = row(0);
    const QPoint from = tapArea(0)->mapTo(root, tapArea(0)->rect().center());
    const int grab = tapArea(0)->mapTo(dragged, tapArea(0)->rect().center()).y();
    const int h = view()->rowHeight();
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 6; ++step) {
        const QPoint at = from + QPoint(0, h * 3 / 2 * step / 6);
        QTest::mouseMove(w, at);
        QCoreApplication::processEvents();
        if (step < 2)
            continue; // past the drag distance from the second step on
        SCOPED_TRACE(step);
        EXPECT_TRUE(line->isVisible());
        const int pointer = view()->viewport()->mapFrom(root, at).y();
        EXPECT_EQ(line->geometry().top() + 1, view()->rowTop(std::clamp((pointer + h / 2) / h, 0, 3)));
        EXPECT_EQ(dragged->y(), pointer - grab);
        EXPECT_TRUE(dragged->lifted());
        EXPECT_EQ(dragged->content()->texts().title, "a");
    }
    // The dragged row lies over the one under it.
    const QWidgetList order = [&] {
        QWidgetList l;
        for (QObject* c : view()->viewport()->children())
            if (auto* r = qobject_cast<ItemListRow*>(c); r && r->isVisible())
                l << r;
        return l;
    }();
    ASSERT_FALSE(order.isEmpty());
    EXPECT_EQ(order.last(), dragged);
    QTest::mouseRelease(w, Qt::LeftButton, {}, from + QPoint(0, h * 3 / 2));
    testsupport::spin(20);
    EXPECT_FALSE(line->isVisible());
    EXPECT_FALSE(dragged->lifted());
    EXPECT_EQ(titles(), (QStringList{"b", "a", "c"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(row(i)->y(), view()->rowTop(i) - view()->verticalScrollBar()->value());
}

TEST_F(ListWidgetTest, DraggedRowMovesUntilTheNextReload)
{
    add("a", 1);
    add("b", 2);
    add("c", 3);
    make();
    QWindow* w = root->windowHandle();
    const QPoint from = tapArea(0)->mapTo(root, tapArea(0)->rect().center());
    const QPoint to = row(2)->mapTo(root, QPoint(50, row(2)->height() - 3));
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 8; ++step)
        QTest::mouseMove(w, from + (to - from) * step / 8);
    QTest::mouseRelease(w, Qt::LeftButton, {}, to);
    testsupport::spin(20);
    EXPECT_EQ(titles(), (QStringList{"b", "c", "a"}));
    EXPECT_EQ(row(2)->content()->texts().title, "a");
    reload();
    EXPECT_EQ(titles(), (QStringList{"a", "b", "c"}));
}

} // namespace
} // namespace apptest
