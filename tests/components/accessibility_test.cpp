// What a screen reader is told, read through QAccessible: texts are StaticText named by
// their text, tappable components Buttons (or a CheckBox with its state) named by their
// label, else their tooltip.
#include "components/accessibility.h"
#include "components/imagebutton.h"
#include "components/imageflatbutton.h"
#include "components/velqtext.h"
#include "components/vqcirclechar.h"
#include "components/vqgesturedetector.h"
#include "components/vqiconbutton.h"
#include "components/vqicons.h"
#include "components/vqtext.h"
#include "tests/components/kit_test_support.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace varnhold;
using kittest::part;

namespace {

// What a screen reader sees of one widget, compared as a pair so that a failure shows both.
struct Seen {
    QAccessible::Role role;
    QString name;
};

// A widget with no interface yields NoRole and a marker name, so both expectations fail with a
// readable value instead of dereferencing null.
Seen seen(QWidget* widget)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
    if (!a)
        return {QAccessible::NoRole, QStringLiteral("(no interface)")};
    return {a->role(), a->text(QAccessible::Name)};
}

// One component to build and the role and name expected at its focus part.
struct Case {
    const char* label;
    std::function<QWidget*()> make;
    // The widget that takes the focus, which a screen reader reads.
    const char* focusPart;
    QAccessible::Role role;
    const char* name;
};

} // namespace

TEST(Accessibility, RolesAndNames)
{
    // Texts without a tap are StaticText named by their text. With onTap, the tap area becomes a
    // Button. A tooltip is taken literally, markup included. A detector without a tap is a plain
    // Client with an empty name.
    const Case cases[] = {
        {"VqText", [] { return new VqText("Valider"); }, nullptr, QAccessible::StaticText, "Valider"},
        {"velqText", [] { return new velqText("Annuler"); }, nullptr, QAccessible::StaticText, "Annuler"},
        {"VqText textonly", [] { return new VqText("Seul", {.style = VqTextStyles::textonly}); }, nullptr,
         QAccessible::StaticText, "Seul"},
        {"VqText with onTap", [] { return new VqText("Ouvrir", {.onTap = [] {}, .textAbove = "au-dessus"}); },
         "tapArea", QAccessible::Button, "Ouvrir"},
        {"velqText with onTap", [] { return new velqText("Fermer", {.onTap = [] {}}); }, "tapArea",
         QAccessible::Button, "Fermer"},
        {"VqIconButton", [] { return new VqIconButton(0xFF1976D2, [] {}, {}, {.text = "OK"}); }, nullptr,
         QAccessible::Button, "OK"},
        {"VqIconButton with a child",
         [] {
             // A VqIconButton with no text but an ImageButton child takes its name from the
             // child's tooltip "Calculer".
             return new VqIconButton(0xFF1976D2, [] {}, {},
                                     {.child = OwnedWidget(new ImageButton(IconFonts::solid(0xF1EC), 0xFFFFFFFF, 18,
                                                                           [] {}, {.tooltip = "Calculer"}))});
         },
         nullptr, QAccessible::Button, "Calculer"},
        {"ImageButton", [] { return new ImageButton(IconFonts::solid(0xF1EC), 0xFF448AFF, 24, [] {}, {.tooltip = "Calculer"}); },
         nullptr, QAccessible::Button, "Calculer"},
        {"ImageButton with a markup-like tooltip",
         [] { return new ImageButton(IconFonts::solid(0xF1EC), 0xFF448AFF, 24, [] {}, {.tooltip = "<b>Titre</b> & co"}); },
         nullptr, QAccessible::Button, "<b>Titre</b> & co"},
        {"ImageFlatButton", [] { return new ImageFlatButton(IconFonts::solid(0xF03A), 0xFFFFFFFF, [] {}, "Mes calculs"); },
         nullptr, QAccessible::Button, "Mes calculs"},
        {"velqCheckImage", [] { return new velqCheckImage(true, [](bool) {}); }, nullptr, QAccessible::CheckBox,
         "Ne plus voir ce message"},
        // The whole title, not the initials shown.
        {"VqCircleChar", [] { return new VqCircleChar([] {}, [] {}, {}, "Plan épargne"); }, "disc", QAccessible::Button,
         "Plan épargne"},
        // A later component standing on the detector gets its role and name by default.
        {"VqGestureDetector around a label",
         [] { return new VqGestureDetector(new VqText("Suivant", {.textBelow = "étape 2"}), {.onTap = [] {}}); },
         nullptr, QAccessible::Button, "Suivant"},
        {"VqGestureDetector without a tap", [] { return new VqGestureDetector(new VqText("Rien")); }, nullptr,
         QAccessible::Client, ""},
    };
    // Each component is built, read and destroyed on its own; nothing is shown, so only roles,
    // names and focus policies are checked.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Owned here because it has no parent; it is deleted at the end of each iteration.
        std::unique_ptr<QWidget> component(c.make());
        QWidget* reader = c.focusPart ? part(component.get(), c.focusPart) : component.get();
        ASSERT_NE(reader, nullptr);
        const Seen s = seen(reader);
        EXPECT_EQ(s.role, c.role);
        EXPECT_EQ(s.name, QString::fromUtf8(c.name));
        // What takes Tab focus is what the screen reader reads.
        if (c.role == QAccessible::Button || c.role == QAccessible::CheckBox) {
            // Only the focusable roles are checked: a Button or CheckBox must accept Tab focus, so
            // that keyboard focus lands where the screen reader reads.
            EXPECT_TRUE(reader->focusPolicy() & Qt::TabFocus);
        }
    }
}

TEST(Accessibility, NamesAndStatesFollowRebuilds)
{
    // Shown in a window so that focus and key events are delivered.
    kittest::Sheet sheet;
    auto* text = sheet.add(new VqText("avant"));
    auto* check = sheet.add(new velqCheckImage(true, [](bool) {}), Qt::AlignLeft);
    ASSERT_TRUE(sheet.show());
    // A rebuild with new text must update the accessible name without recreating the widget.
    text->setProps("après", {});
    EXPECT_EQ(seen(text).name, QStringLiteral("après"));

    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(check);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->state().checkable);
    EXPECT_TRUE(a->state().checked);
    // Focus is read through the same interface obtained before, so the state follows the widget
    // live.
    check->setFocus();
    EXPECT_TRUE(a->state().focused);
    // Space toggles it off. The name changes with the state, from the checked label to "Toujours
    // voir ce message".
    QTest::keyClick(check, Qt::Key_Space);
    EXPECT_FALSE(a->state().checked);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Toujours voir ce message"));
}
