// A sheet of every tappable component of the kit and the four dialogs, read and operated
// the way a screen reader does it: through QAccessible, with no pointer and no key.
#include "components/accessibility.h"
#include "tests/support/test_support.h"
#include "components/custommodalform.h"
#include "components/dialogs.h"
#include "components/imagebutton.h"
#include "components/imageflatbutton.h"
#include "components/showaboutform.h"
#include "components/velqtext.h"
#include "components/vqappbar.h"
#include "components/vqbuttonbar.h"
#include "components/vqcardcontainer.h"
#include "components/vqcirclechar.h"
#include "components/vqexpandedsection.h"
#include "components/vqiconbutton.h"
#include "components/vqinputnumericcombobox.h"
#include "components/vqtext.h"
#include "components/vqwidgetmenu.h"
#include "core/async.h"
#include "core/copyright.h"
#include "core/device.h"
#include "core/product.h"
#include "tests/components/dialog_test_support.h"

#include <QAccessible>
#include <QAbstractItemView>
#include <QAccessibleActionInterface>
#include <QLabel>
#include <gtest/gtest.h>
#include <functional>
#include <vector>

using namespace varnhold;
using kittest::part;

namespace {

// The announcements made while the recorder lives.
class EventRecorder {
public:
    // Registers a listener and keeps the ticket it returns. Each announcement is appended as a
    // (type, object) pair, so the count below can tell apart announcements of the same kind made
    // for different objects.
    EventRecorder()
        : m_ticket(addAnnouncementListener([this](QObject* object, QAccessible::Event type) { m_events.push_back({type, object}); }))
    {
    }
    // Removes the listener by its ticket. The listener's lambda captures `this`, so it must not
    // outlive the recorder, and announcements made after the recorder is gone are not recorded.
    ~EventRecorder() { removeAnnouncementListener(m_ticket); }
    // Copying is forbidden because a copy would hold the same ticket. Its destructor would remove
    // the listener that the original still relies on, and the listener would keep writing into the
    // original.
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    // Counts the recorded announcements that match both the event type and the exact object
    // pointer. For example, two DialogStart events for one dialog give 2, while a DialogStart for
    // another dialog or a PopupMenuStart for this one is not counted.
    int count(QAccessible::Event type, const QObject* object) const
    {
        return int(std::count_if(m_events.begin(), m_events.end(),
                                 [&](const auto& e) { return e.first == type && e.second == object; }));
    }

private:
    // The handle returned by addAnnouncementListener, needed to remove the same listener.
    int m_ticket;
    // Every announcement since construction, in arrival order; entries are never cleared.
    std::vector<std::pair<QAccessible::Event, const QObject*>> m_events;
};

// One row of the sheet: how to build the component, where its focus stop is, and what a screen
// reader must see there.
struct Tappable {
    const char* label;
    // Makes the component; its tap callback counts into `taps`.
    std::function<QWidget*(int& taps)> make;
    const char* part; // the part a screen reader reads (the focus stop); null: the component
    QAccessible::Role role;
    const char* name;
    // The accessible action the row expects among the stop's action names and then triggers: press
    // for buttons, toggle for the check image.
    QString action;
};

// Runs on the fixture's navigator window: `page` is the home page that components are placed on,
// and `nav` holds the routes that popups and dialogs open on.
class AccessibilitySheet : public kittest::NavigatorWindow {
protected:
    // Clears any device kind a case forced, before the base teardown, so that a phone override
    // cannot leak into the next test.
    void TearDown() override
    {
        Device::setOverride(std::nullopt);
        kittest::NavigatorWindow::TearDown();
    }
    // Puts a component on the home page.
    template <typename W>
    W* place(W* component)
    {
        // The first call creates the page's column; later calls reuse it and assume it is a
        // QVBoxLayout. Each call also adds a stretch below the new component. The processEvents
        // lets the layout and show happen before the accessibility interface is queried.
        auto* column = page->layout() ? static_cast<QVBoxLayout*>(page->layout()) : new QVBoxLayout(page);
        column->addWidget(component, 0, Qt::AlignLeft | Qt::AlignTop);
        column->addStretch();
        QCoreApplication::processEvents();
        return component;
    }
    // Closes whatever popup a press opened.
    void closePopups()
    {
        // Closes every popup route, not only the top one, then waits for a page to be on top. It
        // uses EXPECT rather than ASSERT so that a stuck popup is reported while the loop over the
        // sheet goes on.
        for (const RouteHandle& route : nav->routes())
            if (route.kind() == RouteKind::popup)
                route.close();
        EXPECT_TRUE(testsupport::waitUntil([this] { return nav->topRoute().kind() == RouteKind::page; }));
    }
    // Each call queries anew, so a state read after an action reflects the widget as it is then.
    static QAccessibleInterface* reader(QWidget* w) { return QAccessible::queryAccessibleInterface(w); }
};

// One entry with text and one with empty text. The empty one must fall back to the meaning of its
// glyph, which the sheet expects to read as "Supprimer".
std::vector<VqButtonBarItem> barItems()
{
    return {{.key = "edit", .text = "Modifier", .icon = IconFonts::regular(0xF044)},
            {.key = "delete", .text = "", .icon = IconFonts::solid(0xF2ED)}};
}

} // namespace

// Every Button of the kit has a name and a press action; pressing taps it exactly once.
TEST_F(AccessibilitySheet, EveryTappableComponentIsNamedAndPressesOnce)
{
    // The two action names used by the rows; the CheckBox row is the only one operated by toggle.
    const QString press = QAccessibleActionInterface::pressAction();
    const QString toggle = QAccessibleActionInterface::toggleAction();
    // Builds a tap callback that increments the caller's counter by reference. The counter lives
    // in the loop body and outlives the component, which is deleted before the iteration ends.
    const auto count = [](int& taps) { return [&taps] { ++taps; }; };
    // Each row's `make` receives that iteration's counter, so a tap that lands on the wrong
    // component leaves the row's count at 0.
    const std::vector<Tappable> sheet = {
        {"VqText with onTap", [&](int& t) { return new VqText("Ouvrir", {.onTap = count(t)}); }, "tapArea",
         QAccessible::Button, "Ouvrir", press},
        {"velqText with onTap", [&](int& t) { return new velqText("Fermer", {.onTap = count(t)}); }, "tapArea",
         QAccessible::Button, "Fermer", press},
        {"ImageButton with a tooltip",
         [&](int& t) { return new ImageButton(IconFonts::solid(0xF1EC), 0xFF448AFF, 24, count(t), {.tooltip = "Calculer"}); },
         nullptr, QAccessible::Button, "Calculer", press},
        {"ImageButton without a tooltip: its glyph's meaning",
         [&](int& t) { return new ImageButton(IconFonts::solid(0xF060), 0xFF448AFF, 24, count(t)); }, nullptr,
         QAccessible::Button, "Retour", press},
        {"velqCheckImage",
         [](int& t) { return new velqCheckImage(true, [&t](bool) { ++t; }); }, nullptr, QAccessible::CheckBox,
         "Ne plus voir ce message", toggle},
        {"VqCircleChar with a title", [&](int& t) { return new VqCircleChar([] {}, count(t), {}, "Plan épargne"); },
         "disc", QAccessible::Button, "Plan épargne", press},
        {"VqCircleChar of a new calculation", [&](int& t) { return new VqCircleChar([] {}, count(t), {}, ""); }, "disc",
         QAccessible::Button, "Nouveau calcul", press},
        {"card ink",
         [&](int& t) {
             // The name "Carte" comes from the child text, read through the card's tap area rather
             // than from the card itself.
             return new VqCardContainer(0xFFFFFFFF, {}, {.child = OwnedWidget(new VqText("Carte")), .onTap = count(t)});
         },
         "tapArea", QAccessible::Button, "Carte", press},
        {"section header",
         [](int& t) {
             // Built the same way as the next row. This one reads the header's tap layer, the next
             // one the arrow area, and both must carry the fixed child's text as their name.
             return new VqExpandedSection({.expandableChild = OwnedWidget(new QLabel("corps")),
                                           .fixedChild = OwnedWidget(new VqText("Dépôt initial")),
                                           .onExpansionChanged = [&t](bool) { ++t; }});
         },
         "tapLayer", QAccessible::Button, "Dépôt initial", press},
        {"section arrow",
         [](int& t) {
             return new VqExpandedSection({.expandableChild = OwnedWidget(new QLabel("corps")),
                                           .fixedChild = OwnedWidget(new VqText("Dépôt initial")),
                                           .onExpansionChanged = [&t](bool) { ++t; }});
         },
         "arrowArea", QAccessible::Button, "Dépôt initial", press},
        {"VqWidgetMenu, tap mode (opens its list)",
         [&](int& t) {
             // A menu in tap mode with no child has no text to read, so its area is expected to be
             // named "Menu". Pressing it also opens the list, which closePopups closes again.
             return new VqWidgetMenu({{.key = "edit", .text = "Modifier"}}, vqMenuPosition::belowright, [](const QString&) {},
                                     {.onTapChild = count(t)});
         },
         "tapArea", QAccessible::Button, "Menu", press},
        {"VqWidgetMenu, right-click mode",
         [&](int& t) {
             // In right-click mode, a press still reaches onTapChild once; opening the list is
             // offered as a separate action (see the next test).
             return new VqWidgetMenu({{.key = "edit", .text = "Modifier"}}, vqMenuPosition::belowright, [](const QString&) {},
                                     {.child = OwnedWidget(new VqText("Ligne")), .onTapChild = count(t), .rightclickbehavior = true});
         },
         "tapArea", QAccessible::Button, "Ligne", press},
        {"app bar action without a tooltip",
         [&](int& t) {
             // The object name lets part() find the button inside the app bar. Without a tooltip,
             // the name must come from the glyph.
             std::vector<OwnedWidget> actions;
             auto* action = new ImageButton(IconFonts::solid(0xF2ED), 0xFFFFFFFF, 20, count(t));
             action->setObjectName("action");
             actions.emplace_back(action);
             return new VqAppBar("Titre", {.actions = std::move(actions)});
         },
         "action", QAccessible::Button, "Supprimer", press},
        {"VqButtonBar entry without text: its glyph's meaning",
         [](int& t) { return new VqButtonBar(barItems(), [&t](const QString&) { ++t; }); }, "button:delete",
         QAccessible::Button, "Supprimer", press},
        {"VqButtonBar entry with text", [](int& t) { return new VqButtonBar(barItems(), [&t](const QString&) { ++t; }); },
         "button:edit", QAccessible::Button, "Modifier", press},
        {"VqIconButton", [&](int& t) { return new VqIconButton(0xFF1976D2, count(t), {}, {.text = "OK"}); }, nullptr,
         QAccessible::Button, "OK", press},
        {"ImageFlatButton",
         [&](int& t) { return new ImageFlatButton(IconFonts::solid(0xF03A), 0xFFFFFFFF, count(t), "Mes calculs"); },
         nullptr, QAccessible::Button, "Mes calculs", press},
    };
    // Every row repeats the same sequence on a fresh component: place it, find its stop, check
    // role, name and action, act once, check the count, then clean up.
    for (const Tappable& c : sheet) {
        SCOPED_TRACE(c.label);
        int taps = 0;
        QWidget* component = place(c.make(taps));
        // A null `part` means that the component itself is the focus stop.
        QWidget* stop = c.part ? part(component, c.part) : component;
        ASSERT_NE(stop, nullptr);
        QAccessibleInterface* a = reader(stop);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), c.role);
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(c.name));
        QAccessibleActionInterface* actions = a->actionInterface();
        ASSERT_NE(actions, nullptr);
        // On failure, prints the names that were offered, joined with commas.
        EXPECT_TRUE(actions->actionNames().contains(c.action)) << actions->actionNames().join(", ").toStdString();
        // Read before acting so that, for the CheckBox, the state afterwards can be compared with
        // it.
        const bool checkedBefore = a->state().checked;
        actions->doAction(c.action);
        // The platform's own buttons press with a short animation.
        EXPECT_TRUE(testsupport::waitUntil([&] { return taps > 0; }));
        // After the first tap arrives, this gives a possible late second tap the chance to be
        // delivered, so that "exactly once" is really tested.
        QCoreApplication::processEvents();
        EXPECT_EQ(taps, 1);
        if (c.role == QAccessible::CheckBox) {
            // Toggling must flip the checked state, whichever way it started.
            EXPECT_NE(reader(stop)->state().checked, checkedBefore);
        }
        // Some rows open a popup (the tap-mode menu). Closing it keeps the next row's press from
        // landing under a dialog or list.
        closePopups();
        delete component;
        // Runs the deferred deletions so the next row starts with an empty page apart from the
        // stretches.
        kittest::flushDeletes();
    }
}

// The menu's list opens from a screen reader too, and a right-click-mode menu offers it
// as its own action.
TEST_F(AccessibilitySheet, MenusOpenThroughTheirActions)
{
    // The same menu in both modes; only the action that opens the list differs.
    for (const bool rightClick : {false, true}) {
        SCOPED_TRACE(rightClick ? "right-click mode" : "tap mode");
        auto* menu = place(new VqWidgetMenu({{.key = "edit", .text = "Modifier"}, {.key = "delete", .text = "Supprimer"}},
                                            vqMenuPosition::belowright, [](const QString&) {},
                                            {.child = OwnedWidget(new VqText("Ligne")), .rightclickbehavior = rightClick}));
        QAccessibleActionInterface* actions = reader(part(menu, "tapArea"))->actionInterface();
        // A right-click-mode menu opens its list through the show-menu action; a tap-mode menu
        // opens it through press.
        const QString open = rightClick ? QAccessibleActionInterface::showMenuAction() : QAccessibleActionInterface::pressAction();
        ASSERT_TRUE(actions->actionNames().contains(open));
        actions->doAction(open);
        QCoreApplication::processEvents();
        ASSERT_TRUE(menu->listRoute().isOpen());
        // The list's card is the popup menu, and each row is looked up by a part name built from
        // its item key ("row_" plus "delete").
        QWidget* card = part(menu->listRoute().content(), "card");
        EXPECT_EQ(reader(card)->role(), QAccessible::PopupMenu);
        QAccessibleInterface* row = reader(part(card, "row_delete"));
        EXPECT_EQ(row->role(), QAccessible::MenuItem);
        // A row is named by its item text, not by its key.
        EXPECT_EQ(row->text(QAccessible::Name), "Supprimer");
        EXPECT_TRUE(row->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        closePopups();
        delete menu;
        // Deleting the menu before the next mode avoids having two menus, both with a "tapArea",
        // on the page.
        kittest::flushDeletes();
    }
}

// What lies under a dialog takes no press from a screen reader, as it takes none from the
// pointer; once the dialog has closed it does again.
TEST_F(AccessibilitySheet, ACoveredButtonIsNotPressed)
{
    int taps = 0;
    auto* button = place(new ImageButton(IconFonts::solid(0xF1EC), 0xFF448AFF, 24, [&] { ++taps; }, {.tooltip = "Calculer"}));
    // The confirmation task is kept but not awaited, so the dialog stays open over the page while
    // the button is pressed.
    auto task = Dialogs::showConfirm(nav, "Supprimer ce calcul ?", "Suppression");
    QCoreApplication::processEvents();
    // Pressed through the accessibility interface while the dialog covers it; the tap must not be
    // counted.
    reader(button)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(taps, 0);
    closePopups();
    // After closing, the task is run to its end so it finishes before the button is tried again.
    testsupport::runTask(std::move(task));
    reader(button)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // With no dialog left, the same press counts once.
    EXPECT_EQ(taps, 1);
}

// The four dialogs are dialogs (the confirmation an alert), named by their title or
// question, described by their message, and announced when they open.
TEST_F(AccessibilitySheet, DialogsAreNamedDescribedAndAnnounced)
{
    // Created before any dialog opens, so every DialogStart of the loop is recorded.
    EventRecorder events;
    // The about form is named after the main menu name, or after the product name when the main
    // menu name is empty.
    const QString maker = product::mainmenuname.isEmpty() ? product::name : product::mainmenuname;
    const struct {
        const char* label;
        std::optional<Device::Kind> device;
        std::function<void()> open;
        QAccessible::Role role;
        QString name;
        QString description;
    } cases[] = {
        {"desktop confirmation", std::nullopt,
         [this] { startDetached(Dialogs::showConfirm(nav, "Supprimer ce calcul ?", "Suppression")); },
         QAccessible::AlertMessage, "Suppression", "Supprimer ce calcul ?"},
        {"phone confirmation", Device::Kind::android,
         [this] { startDetached(Dialogs::showConfirm(nav, "Remettre à zéro ?", "")); },
         QAccessible::AlertMessage, "Remettre à zéro ?", ""},
        {"information", std::nullopt,
         [this] {
             startDetached(
                 Dialogs::showInformation(nav, dialogInformations::warning, {.messageText = "Le fichier manque.", .title = "Attention"}));
         },
         QAccessible::Dialog, "Attention", "Le fichier manque."},
        {"modal form", std::nullopt,
         [this] {
             nav->pushPopup(new CustomModalForm(new QLabel("champs"), ModalFormActionButtons::okcancel,
                                                {.onResult = [](const ModalFormReturn&) {}, .title = "Nouveau calcul"}),
                            {.barrierDismissible = false});
         },
         QAccessible::Dialog, "Nouveau calcul", ""},
        {"about form", std::nullopt, [this] { startDetached(ShowAboutForm(nav)); },
         QAccessible::Dialog, maker, copyright::noticeWithCurrentYear()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A null optional clears the override, so the desktop cases run with the real device kind.
        Device::setOverride(c.device);
        c.open();
        QCoreApplication::processEvents();
        // If no popup opened, the rest of the case would read the page, so the case stops here.
        ASSERT_EQ(nav->topRoute().kind(), RouteKind::popup);
        QWidget* dialog = nav->topRoute().content();
        ASSERT_NE(dialog, nullptr);
        QAccessibleInterface* a = reader(dialog);
        EXPECT_EQ(a->role(), c.role);
        EXPECT_EQ(a->text(QAccessible::Name), c.name);
        EXPECT_EQ(a->text(QAccessible::Description), c.description);
        // The count covers the whole run, but each dialog is a distinct object, so exactly 1 means
        // it was announced once as it opened, not zero times or twice.
        EXPECT_EQ(events.count(QAccessible::DialogStart, dialog), 1) << "announced once as it opens";
        closePopups();
        // Cleared again in each case, so a failing phone case cannot turn the next desktop case
        // into a phone one.
        Device::setOverride(std::nullopt);
    }
}

// An anchored menu is announced as a popup menu when it opens.
TEST_F(AccessibilitySheet, AMenuIsAnnouncedWhenItOpens)
{
    EventRecorder events;
    auto* menu = place(new VqWidgetMenu({{.key = "edit", .text = "Modifier"}}, vqMenuPosition::belowright, [](const QString&) {}));
    // A tap-mode menu with no child: pressing its area through accessibility opens the list.
    reader(part(menu, "tapArea"))->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    ASSERT_TRUE(menu->listRoute().isOpen());
    // The announcement is made for the list's card, the same widget that reports the PopupMenu
    // role.
    EXPECT_EQ(events.count(QAccessible::PopupMenuStart, part(menu->listRoute().content(), "card")), 1);
    closePopups();
}

// The year-count field is named by its label, its value read as its value; the list
// opens through the press action.
TEST_F(AccessibilitySheet, TheYearCountFieldIsNamedByItsLabel)
{
    // The value 20 is shown as a year count: the accessible value reads "20 ans".
    auto* field = place(new VqInputNumericComboBox(
        {.value = 20, .labelText = "Durée", .onChanged = [](int) {}, .onFocusedChange = [](bool) {}}));
    // The label is not read on its own; the dropdown carries it as its name.
    QAccessibleInterface* a = reader(field->dropdown());
    EXPECT_EQ(a->role(), QAccessible::ComboBox);
    EXPECT_EQ(a->text(QAccessible::Name), "Durée");
    EXPECT_EQ(a->text(QAccessible::Value), "20 ans");
    ASSERT_TRUE(a->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Press opens the dropdown's list view. hidePopup closes it again so no popup outlives the
    // test.
    EXPECT_TRUE(field->dropdown()->view()->isVisible());
    field->dropdown()->hidePopup();
}
