// Children handed over inside Props: a Props value is move-only, each component shows
// the child it was given, and a rebuild without it deletes it cleanly.
#include "components/velqtext.h"
#include "components/vqiconbutton.h"
#include "components/vqicons.h"
#include "components/vqtext.h"
#include "components/widgetslot.h"
#include "tests/components/kit_test_support.h"

#include <QCoreApplication>
#include <QPointer>
#include <gtest/gtest.h>
#include <set>
#include <type_traits>

using namespace varnhold;
using kittest::part;

// Using one Props value for a second component does not compile: it must be moved.
static_assert(!std::is_copy_constructible_v<VqText::Props> && std::is_move_constructible_v<VqText::Props>);
static_assert(!std::is_copy_assignable_v<velqText::Props> && std::is_move_assignable_v<velqText::Props>);
static_assert(!std::is_copy_constructible_v<VqIconButton::Props>);
// A look is a value: it keeps no widget.
static_assert(std::is_copy_constructible_v<VqText::Look> && std::is_copy_constructible_v<velqText::Look>);

namespace {

// The list-row pattern: one function makes the props of every row.
VqText::Props rowProps()
{
    return {.icon = OwnedWidget(new vqIcons({vqIconObject{IconFonts::solid(0xF51E), 0xFFFFC107}}, 16)),
            .suffix = OwnedWidget(new VqText(">"))};
}

} // namespace

TEST(PropsOwnership, EachRowShowsItsOwnIcon)
{
    kittest::Sheet sheet;
    std::vector<VqText*> rows;
    for (const char* title : {"un", "deux", "trois"})
        rows.push_back(sheet.add(new VqText(title, rowProps())));
    ASSERT_TRUE(sheet.show());
    std::set<QWidget*> icons;
    for (VqText* row : rows) {
        auto* icon = qobject_cast<vqIcons*>(row->partView("icon")->component);
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(icon->isVisible());
        EXPECT_TRUE(row->partView("suffix")->component->isVisible());
        icons.insert(icon);
    }
    EXPECT_EQ(icons.size(), 3u);
}

TEST(PropsOwnership, RebuildsMoveTheChildInAndTakeItOutCleanly)
{
    kittest::Sheet sheet;
    auto* text = sheet.add(new velqText("Montant"));
    ASSERT_TRUE(sheet.show());
    const int plainWidth = text->sizeHint().width();

    auto* given = new vqIcons({}, 20);
    QPointer<QWidget> icon(given);
    velqText::Props props{.icon = OwnedWidget(given)};
    text->setProps("Montant", std::move(props));
    EXPECT_EQ(props.icon, nullptr); // handed over: the moved-from value holds nothing
    EXPECT_EQ(text->partView("icon")->component, icon.data());
    EXPECT_TRUE(icon->isVisible());
    EXPECT_GT(text->sizeHint().width(), plainWidth);

    // Building again from the old value, or from none, takes the icon out and deletes it.
    text->setProps("Montant", std::move(props));
    kittest::flushDeletes();
    QCoreApplication::processEvents();
    EXPECT_TRUE(icon.isNull());
    EXPECT_FALSE(text->partView("icon")->shown);
    EXPECT_EQ(text->sizeHint().width(), plainWidth);

    // Another icon takes the place of the one before.
    QPointer<QWidget> first(new vqIcons({}, 20));
    text->setProps("Montant", {.icon = OwnedWidget(first.data())});
    QPointer<QWidget> second(new vqIcons({}, 20));
    text->setProps("Montant", {.icon = OwnedWidget(second.data())});
    kittest::flushDeletes();
    QCoreApplication::processEvents();
    EXPECT_TRUE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_TRUE(second->isVisible());
}

// The text's row holds the icon itself: a textonly build hides it and the next build shows
// it again, while an icon its owner hid stays hidden through both.
TEST(PropsOwnership, ATextOnlyBuildHidesTheIconUntilTheNextBuild)
{
    kittest::Sheet sheet;
    QPointer<QWidget> icon(new vqIcons({}, 20));
    QPointer<QWidget> hidden(new vqIcons({}, 20));
    hidden->hide();
    auto* text = sheet.add(new VqText("Montant", {.icon = OwnedWidget(icon.data())}));
    auto* other = sheet.add(new VqText("Taux", {.icon = OwnedWidget(hidden.data())}));
    ASSERT_TRUE(sheet.show());
    const auto build = [&](VqTextStyles style) {
        text->setProps("Montant", {.icon = OwnedWidget(icon.data()), .style = style});
        other->setProps("Taux", {.icon = OwnedWidget(hidden.data()), .style = style});
        QCoreApplication::processEvents();
    };
    EXPECT_TRUE(icon->isVisible());
    build(VqTextStyles::textonly);
    ASSERT_FALSE(icon.isNull());
    EXPECT_FALSE(icon->isVisible());
    EXPECT_FALSE(text->partView("icon")->shown);
    build(VqTextStyles::none);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_TRUE(text->partView("icon")->shown);
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_FALSE(other->partView("icon")->shown);
}

// An owner that hands the shown widget in again (it keeps a pointer to what it built)
// must not lose it.
TEST(PropsOwnership, SlotKeepsTheWidgetHandedInAgain)
{
    kittest::Sheet sheet;
    auto* slot = sheet.add(new WidgetSlot);
    QPointer<QWidget> child(new vqIcons({}, 20));
    slot->setWidget(OwnedWidget(child.data()));
    ASSERT_TRUE(sheet.show());
    slot->setWidget(OwnedWidget(child.data()));
    kittest::flushDeletes();
    QCoreApplication::processEvents();
    ASSERT_FALSE(child.isNull());
    EXPECT_EQ(slot->widget(), child.data());
    EXPECT_TRUE(child->isVisible());
    EXPECT_TRUE(slot->isVisible());
}

TEST(PropsOwnership, ButtonChildAndUnusedProps)
{
    QPointer<QWidget> child(new vqIcons({}, 20));
    VqIconButton button(0xFF1976D2, [] {}, {}, {.child = OwnedWidget(child.data())});
    EXPECT_EQ(child->parentWidget(), part(&button, "child"));
    EXPECT_FALSE(part(&button, "labelRow")->isVisibleTo(&button));
    button.setProps(0xFF1976D2, [] {}, {}, {.text = "OK"});
    kittest::flushDeletes();
    EXPECT_TRUE(child.isNull());
    EXPECT_TRUE(part(&button, "labelRow")->isVisibleTo(&button));

    // A widget in Props that no component took is deleted with them.
    QPointer<QWidget> unused(new vqIcons({}, 20));
    {
        VqText::Props props{.icon = OwnedWidget(unused.data())};
    }
    kittest::flushDeletes();
    EXPECT_TRUE(unused.isNull());
}
