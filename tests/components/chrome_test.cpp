// The window chrome: status bar, application builder, button bar and the pop-up menu button.
#include "components/appbuilder.h"
#include "components/textitem.h"
#include "components/theme.h"
#include "components/vqappbar.h"
#include "components/desktopstatebar.h"
#include "components/vqbuttonbar.h"
#include "components/vqtext.h"
#include "components/velqpopupmenubutton.h"
#include "components/vqicons.h"
#include "tests/components/kit_test_support.h"
#include "tests/support/test_support.h"

#include <QAccessible>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

using namespace varnhold;

namespace {

// True when kittest::paintedPixels finds no painted pixel anywhere in the image. The check-mark
// test uses it to tell an invisible mark from a drawn one.
bool transparentImage(const QImage& image)
{
    return kittest::paintedPixels(image, image.rect()) == 0;
}

// Looks the menu up by its part name "menu" on each call, so every read sees whatever menu the
// button holds at that moment.
QMenu* menuOf(velqPopupMenuButton* button)
{
    return kittest::part<QMenu>(button, "menu");
}

// Renders the icon at 24 by 24 and converts it to ARGB32, so alpha reads the same way whatever
// format the pixmap came back in.
QImage iconImage(const QIcon& icon)
{
    return icon.pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// ---- Status bar ----

// The window behind the bar repaints (a focus change does so at start-up, while the display
// is still taking the first frame): the bar, which fills all of itself, is not painted again.
TEST(DesktopStateBar, ARepaintOfTheWindowBehindLeavesTheBarAlone)
{
    // The bar is made without a parent and handed to the sheet, which places it in its host
    // window.
    auto* bar = new DesktopStateBar(QStringLiteral("© Maker 2026"));
    kittest::Sheet sheet;
    sheet.add(bar);
    ASSERT_TRUE(sheet.show());
    // Lets the start-up paints finish before counting begins, so they are not counted.
    testsupport::spin(20);

    // Counting starts only after the settle, so any Paint counted here comes from the host update
    // below. The bar fills all of itself, so nothing behind it should make it paint again.
    testsupport::EventCounter behind{QEvent::Paint};
    behind.watchInside(bar);
    sheet.host->update();
    testsupport::spin(20);
    EXPECT_EQ(behind.count, 0);
    // The bar itself still repaints when it changes.
    testsupport::EventCounter changed{QEvent::Paint};
    changed.watchInside(bar);
    // A new text must still schedule a paint of the bar. waitUntil polls until the counter moves
    // or it gives up.
    bar->setProps(QStringLiteral("© Maker 2027"));
    EXPECT_TRUE(testsupport::waitUntil([&] { return changed.count > 0; }));
}

TEST(DesktopStateBar, EmptyTextIsAGreyStripTwentyHigh)
{
    // An empty QString still produces the full strip, only with nothing drawn on it.
    auto* bar = new DesktopStateBar(QString());
    kittest::Sheet sheet;
    sheet.add(bar);
    ASSERT_TRUE(sheet.show());
    // The height is fixed at 20. The width of 300 is what the sheet gives when show() has no size.
    EXPECT_EQ(bar->height(), 20);
    EXPECT_EQ(bar->width(), 300);
    const QImage image = kittest::grabImage(bar);
    // The centre (150, 10) and a corner (2, 2) are both the strip's grey, so empty text draws
    // nothing over it.
    EXPECT_EQ(image.pixel(150, 10), 0xFFF5F5F5u);
    EXPECT_EQ(image.pixel(2, 2), 0xFFF5F5F5u);
}

TEST(DesktopStateBar, TextIsCentredInGrey)
{
    // Starts with other text, so setProps must really replace it.
    auto* bar = new DesktopStateBar(QStringLiteral("Notice "));
    kittest::Sheet sheet;
    sheet.add(bar);
    ASSERT_TRUE(sheet.show());
    bar->setProps(QStringLiteral("© Maker 2026"));
    // Lets the label lay itself out again after setProps, before its geometry is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->text(), QStringLiteral("© Maker 2026"));
    // The label's centre must lie within 1 pixel of the bar's centre. With the bar at 300 by 20,
    // that is (150, 10).
    const QRect box = kittest::part(bar, "label")->geometry();
    EXPECT_NEAR(box.center().x(), bar->width() / 2, 1);
    EXPECT_NEAR(box.center().y(), bar->height() / 2, 1);
    // Black at 54 % over the grey: the darkest text pixels are mid-grey, not black.
    const QImage image = kittest::grabImage(bar);
    // Scans every row across the label's columns for the lowest red value. The text is grey, so
    // red stands for brightness.
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            darkest = std::min(darkest, qRed(image.pixel(x, y)));
    // Black at 54 % over a background of 245 gives about 245 × 0.46 ≈ 113, which falls inside the
    // 90 to 140 window.
    EXPECT_GT(darkest, 90);
    EXPECT_LT(darkest, 140);
}

// ---- Application builder ----

TEST(AppBuilder, CallsTheBuilderOnEveryRebuildAndSwapsOnlyOnChange)
{
    // calls counts builder invocations. The QPointers become null once their widget is deleted,
    // which is how the test sees disposal.
    int calls = 0;
    QPointer<QWidget> loading = new QWidget;
    QPointer<QWidget> home = new QWidget;
    QWidget* next = loading;
    QWidget* context = nullptr;
    // The builder runs once inside the constructor and receives the AppBuilder itself as its
    // context.
    AppBuilder builder([&](QWidget* ctx) {
        ++calls;
        context = ctx;
        return next;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(context, &builder);
    EXPECT_EQ(builder.child(), loading);
    EXPECT_EQ(loading->parentWidget(), &builder);

    // Two rebuilds that return the same widget still call the builder each time, but they keep
    // that widget in place.
    builder.rebuild();
    builder.rebuild();
    EXPECT_EQ(calls, 3);
    // Runs the pending deferred deletions, so a deleteLater on loading would show up at this
    // point.
    kittest::flushDeletes();
    EXPECT_FALSE(loading.isNull()); // the same widget is kept

    next = home;
    // A different widget replaces the child, and the old one is deleted once deletions are
    // flushed.
    builder.rebuild();
    EXPECT_EQ(builder.child(), home);
    kittest::flushDeletes();
    EXPECT_TRUE(loading.isNull()); // the old one goes
    // Only one direct child remains, so the replaced widget is not kept around hidden.
    EXPECT_EQ(builder.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
}

TEST(AppBuilder, NoWidgetShowsNothing)
{
    QPointer<QWidget> page = new QWidget;
    QWidget* next = nullptr;
    // The builder can return null. The test switches next between null and a page to see both
    // outcomes.
    AppBuilder builder([&](QWidget*) { return next; });
    EXPECT_EQ(builder.child(), nullptr);
    next = page;
    builder.rebuild();
    next = nullptr;
    // When the builder returns null after a page, the page is dropped and later deleted, not kept
    // as the child.
    builder.rebuild();
    EXPECT_EQ(builder.child(), nullptr);
    kittest::flushDeletes();
    EXPECT_TRUE(page.isNull());
    // An empty std::function gives no child and does not fail on construction.
    AppBuilder empty({});
    EXPECT_EQ(empty.child(), nullptr);
}

// ---- Button bar ----

namespace {
// The base list is edit, divider, delete. withNothingEntries adds an icon-only entry after edit
// and a trailing space, both of which the test expects to take no width.
std::vector<VqButtonBarItem> listBarItems(bool withNothingEntries)
{
    std::vector<VqButtonBarItem> items{
        {.key = "edit", .text = "Modifier", .icon = IconFonts::solid(0xF044), .type = VqButtonBarItemTypes::iconbutton},
        {.key = "divider", .type = VqButtonBarItemTypes::divider},
        {.key = "delete", .text = "Supprimer <b>", .icon = IconFonts::solid(0xF2ED), .type = VqButtonBarItemTypes::iconbutton},
    };
    if (withNothingEntries) {
        items.insert(items.begin() + 1, {.key = "i", .icon = IconFonts::solid(0xF044), .type = VqButtonBarItemTypes::icon});
        items.push_back({.key = "s", .type = VqButtonBarItemTypes::space});
    }
    return items;
}

QToolButton* barButton(VqButtonBar* bar, const QString& key)
{
    // Buttons are found by the object name "button:" followed by their key.
    return bar->findChild<QToolButton*>(QStringLiteral("button:") + key);
}
} // namespace

TEST(VqButtonBar, EntriesInOrderIconAndSpaceTakeNoRoom)
{
    VqButtonBar plain(listBarItems(false), [](const QString&) {});
    VqButtonBar withNothing(listBarItems(true), [](const QString&) {});
    // Equal minimum sizes show that the icon and space entries add no room.
    EXPECT_EQ(plain.layout()->minimumSize(), withNothing.layout()->minimumSize());
    // Two 40-pixel buttons (24 + padding 8 on each side) and the 1-pixel divider.
    EXPECT_EQ(plain.layout()->minimumSize(), QSize(2 * 40 + 1, 40));
    auto* divider = plain.findChild<QWidget*>(QStringLiteral("divider"));
    ASSERT_NE(divider, nullptr);
    EXPECT_EQ(divider->size(), QSize(1, 24));
    EXPECT_EQ(plain.findChildren<QToolButton*>().size(), 2);
    // toString gives the value's name qualified by its enum type.
    EXPECT_EQ(toString(VqButtonBarItemTypes::iconbutton), QStringLiteral("VqButtonBarItemTypes.iconbutton"));
}

TEST(VqButtonBar, PressReportsTheKeyAndTheTooltipIsPlain)
{
    std::vector<QString> pressed;
    // Uses the list with the extra entries, to show they do not disturb the keys reported by the
    // real buttons.
    auto* bar = new VqButtonBar(listBarItems(true), [&](const QString& key) { pressed.push_back(key); });
    kittest::Sheet sheet;
    sheet.add(bar);
    ASSERT_TRUE(sheet.show());
    QToolButton* edit = barButton(bar, "edit");
    QToolButton* del = barButton(bar, "delete");
    ASSERT_TRUE(edit && del);
    // Clicking delete before edit makes the recorded order prove that each press reports its own
    // key.
    QTest::mouseClick(del, Qt::LeftButton);
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_EQ(pressed, (std::vector<QString>{"delete", "edit"}));
    EXPECT_EQ(edit->toolTip(), QStringLiteral("Modifier"));
    EXPECT_EQ(del->accessibleName(), QStringLiteral("Supprimer <b>"));
    // The accessible name keeps the raw text, but the tooltip differs from it because it is
    // escaped.
    EXPECT_NE(del->toolTip(), QStringLiteral("Supprimer <b>")); // escaped, so it shows as written
    // The strip spans the width in its grey.
    EXPECT_EQ(bar->width(), 300);
    // The pixel at (250, 20) lies right of the buttons and still has stripColor, so the strip
    // spans the full 300 width.
    EXPECT_EQ(kittest::grabImage(bar).pixel(250, 20), VqButtonBar::stripColor);
}

TEST(VqButtonBar, KeyboardPressesAButton)
{
    std::vector<QString> pressed;
    auto* bar = new VqButtonBar(listBarItems(false), [&](const QString& key) { pressed.push_back(key); });
    kittest::Sheet sheet;
    sheet.add(bar);
    ASSERT_TRUE(sheet.show());
    // Tab from the host lands on the first button. Space presses edit, then Tab and Return press
    // delete.
    QTest::keyClick(sheet.host.get(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), barButton(bar, "edit"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), barButton(bar, "delete"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(pressed, (std::vector<QString>{"edit", "delete"}));
    // Assistive tools see a Button named with the unescaped text.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(barButton(bar, "delete"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Button);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Supprimer <b>"));
}

TEST(VqButtonBar, RebuildWithTheSameItemsKeepsTheButtons)
{
    std::vector<QString> pressed;
    VqButtonBar bar(listBarItems(false), [](const QString&) {});
    QToolButton* edit = barButton(&bar, "edit");
    // Same items with a new callback: the buttons are kept as the same objects, but clicks now go
    // to the new callback, marked by "new ".
    bar.setProps(listBarItems(false), [&](const QString& key) { pressed.push_back("new " + key); });
    EXPECT_EQ(barButton(&bar, "edit"), edit);
    edit->click();
    EXPECT_EQ(pressed, (std::vector<QString>{"new edit"}));

    // Empty items and an empty callback remove every button. The flush is needed because removal
    // is deferred, and the layout then shrinks to 0 by 0.
    bar.setProps({}, {});
    kittest::flushDeletes();
    EXPECT_TRUE(bar.findChildren<QToolButton*>().isEmpty());
    EXPECT_EQ(bar.layout()->minimumSize(), QSize(0, 0));
}

// ---- Pop-up menu button ----

namespace {
// The middle entry has an empty key and becomes a separator, and its text is not shown. checked is
// passed through as given, so callers can choose true, false or no value.
std::vector<velqPopupMenuItem> sortItems(std::optional<bool> titleChecked, std::optional<bool> dateChecked)
{
    return {{.key = "title", .text = "Titre", .checked = titleChecked},
            {.key = "", .text = "ignored"},
            {.key = "date", .text = "Date & heure", .checked = dateChecked}};
}
} // namespace

TEST(velqPopupMenuButton, EntriesWithADividerAndTheChosenKey)
{
    std::vector<QString> selected;
    velqPopupMenuButton button({.items = sortItems(std::nullopt, std::nullopt),
                                .onSelected = [&](const QString& key) { selected.push_back(key); },
                                .tooltip = "Trier"});
    // Clicking the button builds the entries and opens the menu.
    button.click();
    const QList<QAction*> actions = menuOf(&button)->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_FALSE(actions[0]->isSeparator());
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[2]->data().toString(), QStringLiteral("date"));
    // Qt reads "&" in action text as a mnemonic marker, so the text is doubled to show a literal
    // ampersand.
    EXPECT_EQ(actions[2]->text(), QStringLiteral("Date && heure")); // "&" is no mnemonic
    // Triggering reports the key stored in the action's data.
    actions[2]->trigger();
    EXPECT_EQ(selected, (std::vector<QString>{"date"}));
    // Dismissing reports nothing.
    menuOf(&button)->hide();
    EXPECT_EQ(selected.size(), 1u);
    EXPECT_EQ(button.toolTip(), QStringLiteral("Trier"));
}

TEST(velqPopupMenuButton, EntriesAreBuiltAnewOnEachOpening)
{
    velqPopupMenuButton button({.items = sortItems(true, false)});
    button.click();
    menuOf(&button)->hide();
    // Between two openings the items change to a single entry, so a menu kept from the first
    // opening would still show three.
    button.setProps({.items = {{.key = "calc", .text = "Calculer"}}});
    button.click();
    ASSERT_EQ(menuOf(&button)->actions().size(), 1);
    EXPECT_EQ(menuOf(&button)->actions()[0]->data().toString(), QStringLiteral("calc"));
    menuOf(&button)->hide();
}

TEST(velqPopupMenuButton, CheckMarksAndIcons)
{
    // A caller-supplied icon, used to check that it reaches the action unchanged.
    const QIcon own = glyphIcon(IconFonts::solid(0xF1EC), 0xFF000000, 24);
    velqPopupMenuButton button({.items = {{.key = "title", .text = "Titre", .checked = true},
                                          {.key = "date", .text = "Date", .checked = false},
                                          {.key = "calc", .text = "Calculer", .icon = own}}});
    button.click();
    const QList<QAction*> a = menuOf(&button)->actions();
    ASSERT_EQ(a.size(), 3);
    // The check mark is drawn from the icon fonts, so its pixels are checked only when those fonts
    // are loaded.
    if (kittest::iconFontsLoaded()) {
        EXPECT_FALSE(transparentImage(iconImage(a[0]->icon())));
    }
    // Unchecked: the mark is there, fully transparent, so the labels line up.
    EXPECT_FALSE(a[1]->icon().isNull());
    EXPECT_TRUE(transparentImage(iconImage(a[1]->icon())));
    // Equal cache keys show that the caller's icon is used as it is, not redrawn.
    EXPECT_EQ(a[2]->icon().cacheKey(), own.cacheKey());
    // Because the unchecked entry still has an icon, checked and unchecked labels start at the
    // same x.
    EXPECT_EQ(menuOf(&button)->actionGeometry(a[0]).left(), menuOf(&button)->actionGeometry(a[1]).left());
    menuOf(&button)->hide();
}

TEST(velqPopupMenuButton, EntryAndDividerHeights)
{
    velqPopupMenuButton button({.items = sortItems(std::nullopt, std::nullopt)});
    button.click();
    const QList<QAction*> a = menuOf(&button)->actions();
    // Entry and divider rows take the heights the class publishes as constants.
    EXPECT_EQ(menuOf(&button)->actionGeometry(a[0]).height(), velqPopupMenuButton::entryHeight);
    EXPECT_EQ(menuOf(&button)->actionGeometry(a[1]).height(), velqPopupMenuButton::dividerHeight);
    EXPECT_EQ(menuOf(&button)->actionGeometry(a[2]).height(), velqPopupMenuButton::entryHeight);
    menuOf(&button)->hide();
}

TEST(velqPopupMenuButton, KeyboardOpensTheMenu)
{
    auto* button = new velqPopupMenuButton({.items = sortItems(std::nullopt, true), .tooltip = "Trier"});
    kittest::Sheet sheet;
    sheet.add(button, Qt::AlignLeft);
    ASSERT_TRUE(sheet.show());
    QTest::keyClick(sheet.host.get(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), button);
    // Return on the focused button opens the menu, the same as a click.
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_TRUE(menuOf(button)->isVisible());
    menuOf(button)->hide();
    // The interface is queried once and read again after setProps, so the name is taken from the
    // current props.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Button);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Trier"));

    // Without a tooltip the glyph still has a name to be read out.
    button->setProps({.items = sortItems(std::nullopt, true)});
    // With no tooltip, the name falls back to "Menu".
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Menu"));
}

TEST(velqPopupMenuButton, PressOpensTheMenuWithoutWaitingForIt)
{
    auto* button = new velqPopupMenuButton({.items = sortItems(std::nullopt, true)});
    kittest::Sheet sheet;
    sheet.add(button, Qt::AlignLeft);
    ASSERT_TRUE(sheet.show());
    // The click returns before the menu is closed. The checks that follow run while it is still
    // open.
    QTest::mouseClick(button, Qt::LeftButton);
    // The press returned: the menu is open and its entries are there.
    EXPECT_TRUE(menuOf(button)->isVisible());
    EXPECT_EQ(menuOf(button)->actions().size(), 3);
    menuOf(button)->hide();
}

// ---- App bar ----

namespace {
// Hands the two buttons to the bar as OwnedWidget, and also returns raw pointers through the
// parameters, so their positions can be checked once the bar holds them.
std::vector<OwnedWidget> twoActions(QWidget*& first, QWidget*& second)
{
    first = new QToolButton;
    first->setFixedSize(48, 48);
    second = new QToolButton;
    second->setFixedSize(48, 80); // taller than the bar: the bar stays 60 high
    std::vector<OwnedWidget> v;
    v.emplace_back(first);
    v.emplace_back(second);
    return v;
}
} // namespace

TEST(VqAppBar, SixtyHighWhateverItHoldsTitleAtTheStartActionsAtTheEnd)
{
    // A bar without actions already hints 60 high.
    VqAppBar bare(QStringLiteral("Calculs"));
    EXPECT_EQ(bare.sizeHint().height(), 60);
    QWidget* first = nullptr;
    QWidget* second = nullptr;
    kittest::Sheet sheet;
    auto* bar = sheet.add(new VqAppBar(QStringLiteral("Mes calculs"), {.actions = twoActions(first, second)}));
    // A 360-wide window, so the bar's width is 360.
    ASSERT_TRUE(sheet.show(360, 100));
    EXPECT_EQ(bar->sizeHint().height(), 60);
    EXPECT_EQ(bar->height(), 60);
    EXPECT_EQ(bar->width(), 360);
    auto* title = kittest::part(bar, "title");
    // The title starts at x 0 and is centred on y 30, half the bar's height.
    EXPECT_EQ(title->x(), 0);
    EXPECT_NEAR(title->geometry().center().y(), 30, 1);
    // The actions are packed at the end with no gap: second at 360 − 48 = 312, first at 360 − 96 =
    // 264.
    EXPECT_EQ(second->mapTo(bar, QPoint(0, 0)).x(), 360 - 48);
    EXPECT_EQ(first->mapTo(bar, QPoint(0, 0)).x(), 360 - 96);

    // A rebuild without actions keeps them.
    bar->setProps(QStringLiteral("Liste"), {});
    // After a rebuild with empty props, the first action is still parented in the "actions" part,
    // so missing actions mean "keep" rather than "remove".
    kittest::flushDeletes();
    EXPECT_EQ(first->parentWidget(), kittest::part(bar, "actions"));
    EXPECT_EQ(bar->text(), QStringLiteral("Liste"));
}

TEST(VqAppBar, TitleTakesTheBarsTitleStyle)
{
    VqAppBar bar(QStringLiteral("Calculs"));
    // The title text is the "mainText" part, a TextItem whose look must equal the theme's title
    // style.
    auto* text = kittest::part<TextItem>(&bar, "mainText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->look(), theme().appBarTitleStyle);
    EXPECT_EQ(bar.look().background, theme().appBarColor);
}

TEST(VqAppBar, ElevationCastsAShadowUnderTheBar)
{
    // Empty props take the theme's elevation and give shadows, while an elevation of 0 gives none.
    EXPECT_EQ(VqAppBar::resolve({}).elevation, theme().appBarElevation);
    EXPECT_FALSE(VqAppBar::resolve({}).shadows.empty());
    EXPECT_TRUE(VqAppBar::resolve({.elevation = 0}).shadows.empty());

    // Builds a bar in a 300 by 120 window and reads the red channel 2 pixels below the bar's last
    // row, in the window's own image.
    auto shadeUnder = [](std::optional<double> elevation) {
        kittest::Sheet sheet;
        auto* bar = sheet.add(new VqAppBar(QStringLiteral("Calculs"), {.elevation = elevation}));
        EXPECT_TRUE(sheet.show(300, 120));
        const QImage window = kittest::windowImage(sheet.host.get());
        return qRed(window.pixel(150, bar->geometry().bottom() + 2));
    };
    EXPECT_LT(shadeUnder(std::nullopt), 255);
    // 255 is what that pixel holds with no elevation, so any lower value under the default
    // elevation is shadow.
    EXPECT_EQ(shadeUnder(0.0), 255);
}
