/*
 * Replaces the platform's accessibility interfaces with the kit's own for widgets that carry a
 * role property or are gesture detectors, through a factory installed once. KitAccessible reads
 * its role, name and its checked, selected and expanded states from dynamic properties that
 * setAccessible writes. It lists the pop-up windows a widget owns as extra children, and turns the
 * press, toggle and show-menu actions into clicks, pop-ups and taps unless a covering route blocks
 * them. Combo boxes also get a read-only text interface holding their current entry. announce
 * sends an event both to assistive technology and to listeners kept in a map keyed by ticket.
 */
#include "components/accessibility.h"

#include "components/textitem.h"
#include "components/vqgesturedetector.h"
#include "components/vqicons.h"
#include "core/translations.h"
#include "core/ui/navigator.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QEvent>
#include <QTextDocumentFragment>
#include <QVariant>
#include <QWidget>
#include <map>

namespace varnhold {

namespace {

// Dynamic property names: the role is stored as an int, the three states as bools. An unset
// (invalid) property means the kit reports nothing of that state.
constexpr const char* roleProperty = "varnholdAccessibleRole";
constexpr const char* checkedProperty = "varnholdAccessibleChecked";
constexpr const char* selectedProperty = "varnholdAccessibleSelected";
constexpr const char* expandedProperty = "varnholdAccessibleExpanded";

// An explicit role property wins. Otherwise a gesture detector is a Button only while it takes
// taps, so losing its tap callback turns it back into a Client.
QAccessible::Role roleOf(const QWidget* widget)
{
    const QVariant role = widget->property(roleProperty);
    if (role.isValid())
        return QAccessible::Role(role.toInt());
    if (const auto* detector = qobject_cast<const VqGestureDetector*>(widget))
        return detector->takesTaps() ? QAccessible::Button : QAccessible::Client;
    return QAccessible::Client;
}

// The roles that get a default name when they have none and that offer a press or toggle action.
bool pressable(QAccessible::Role role)
{
    return role == QAccessible::Button || role == QAccessible::MenuItem || role == QAccessible::ButtonMenu ||
           role == QAccessible::CheckBox || role == QAccessible::ComboBox || role == QAccessible::ListItem;
}

// A widget under a route that covers it (a page under a dialog) takes no press from a
// screen reader, as it takes none from the pointer or the keys.
bool covered(const QWidget* widget)
{
    // Every ancestor navigator is asked in turn. One that does not hold the widget gives an
    // invalid handle and is skipped. The first that holds it on a route that is not current makes
    // the widget covered.
    for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (const auto* navigator = dynamic_cast<const Navigator*>(w)) {
            const RouteHandle route = navigator->routeOf(widget);
            if (route.isValid() && !route.isCurrent())
                return true;
        }
    }
    return false;
}

// A disabled widget never takes a press. Enabled platform buttons and combo boxes always do, and a
// gesture detector does only with a tap callback.
bool canPress(const QWidget* widget)
{
    if (!widget->isEnabled())
        return false;
    if (qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QComboBox*>(widget))
        return true;
    const auto* detector = qobject_cast<const VqGestureDetector*>(widget);
    return detector && detector->takesTaps();
}

// The show-menu action is offered only for a detector whose props carry a right-click callback.
bool opensMenu(const QWidget* widget)
{
    const auto* detector = qobject_cast<const VqGestureDetector*>(widget);
    return detector && detector->props().onRightClick;
}

// The role given to the base constructor is only a snapshot. role() reads it again on each call,
// so a later setAccessible, or a detector gaining or losing taps, shows without re-creating the
// interface.
class KitAccessible : public QAccessibleWidget {
public:
    explicit KitAccessible(QWidget* widget)
        : QAccessibleWidget(widget, roleOf(widget))
    {
    }

    QAccessible::Role role() const override { return roleOf(widget()); }

    QString text(QAccessible::Text t) const override
    {
        // For a combo box the Value is the text of the current entry, not a number.
        if (t == QAccessible::Value) {
            if (const auto* combo = qobject_cast<const QComboBox*>(widget()))
                return combo->currentText();
        }
        if (t == QAccessible::Description) {
            // A tooltip that only repeats the name would be heard twice.
            const QString description = QAccessibleWidget::text(t);
            // The comparison is with the computed Name, which may itself be the default name. A
            // tooltip already used as the name is therefore dropped from the description.
            return description == text(QAccessible::Name) ? QString() : description;
        }
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        // A pressable widget without its own name falls back to defaultAccessibleName. Any other
        // role with no name reads as empty.
        const QString own = widget()->accessibleName();
        if (own.isEmpty() && pressable(role()))
            return defaultAccessibleName(widget());
        return own;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        const QVariant checked = widget()->property(checkedProperty);
        // A checked property set through setAccessible overrides the state of a checkable platform
        // button.
        if (checked.isValid()) {
            s.checkable = true;
            s.checked = checked.toBool();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget()); button && button->isCheckable()) {
            s.checkable = true;
            s.checked = button->isChecked();
        }
        const QVariant expanded = widget()->property(expandedProperty);
        if (expanded.isValid()) {
            s.expandable = true;
            s.expanded = expanded.toBool();
            // Both flags are set so that exactly one of expanded and collapsed is true.
            s.collapsed = !expanded.toBool();
        }
        const QVariant selected = widget()->property(selectedProperty);
        if (selected.isValid()) {
            s.selectable = true;
            s.selected = selected.toBool();
        }
        return s;
    }

    // The pop-up windows the widget owns come after its children: a combo box's entry list
    // (open or not, as the platform's combo box lists it) and an open menu. Being windows,
    // they are no child widgets, and the application lists no pop-up either.
    int childCount() const override { return QAccessibleWidget::childCount() + int(popups().size()); }

    // Indices below the own child count go to the base. The next ones map into popups(), and
    // anything past them gives null. For example, with 3 own children and one open menu, index 3
    // is the menu and index 4 is null.
    QAccessibleInterface* child(int index) const override
    {
        const int own = QAccessibleWidget::childCount();
        if (index < own)
            return QAccessibleWidget::child(index);
        const QList<QWidget*> windows = popups();
        return index - own < windows.size() ? QAccessible::queryAccessibleInterface(windows[index - own]) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (const int own = QAccessibleWidget::indexOfChild(child); own >= 0)
            return own;
        // A child that is not among the own children is looked up among the pop-ups by its object.
        // A null child gives -1.
        const qsizetype i = child ? popups().indexOf(qobject_cast<QWidget*>(child->object())) : -1;
        return i < 0 ? -1 : QAccessibleWidget::childCount() + int(i);
    }

    // The kit's action comes first, toggle for a check box and press for anything else, then
    // show-menu, then the base actions.
    QStringList actionNames() const override
    {
        QStringList names;
        const QAccessible::Role r = role();
        if (pressable(r) && canPress(widget()))
            names << (r == QAccessible::CheckBox ? toggleAction() : pressAction());
        if (opensMenu(widget()))
            names << showMenuAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        QWidget* w = widget();
        // An unlisted action, or any action except set-focus on a covered widget, is passed to the
        // base implementation instead of being carried out by the kit.
        if (!actionNames().contains(action) || (action != setFocusAction() && covered(w))) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (action == pressAction() || action == toggleAction()) {
            // The control takes the focus first, as it does from the keyboard, so that what
            // it opens gives the focus back to it when it closes.
            if ((w->focusPolicy() & Qt::TabFocus) && !w->hasFocus())
                w->setFocus(Qt::OtherFocusReason);
            // Each kind of control is pressed the way a pointer would press it: the button clicks,
            // the combo box opens its list, the detector taps.
            if (auto* button = qobject_cast<QAbstractButton*>(w))
                button->click();
            else if (auto* combo = qobject_cast<QComboBox*>(w))
                combo->showPopup();
            else if (auto* detector = qobject_cast<VqGestureDetector*>(w))
                detector->tap();
            return;
        }
        if (action == showMenuAction()) {
            // Show-menu right-clicks at the detector's centre, so the menu opens where the
            // right-click callback would open it for a pointer.
            if (auto* detector = qobject_cast<VqGestureDetector*>(w))
                detector->rightClickAtCentre();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    // A combo box always reports its entry view, open or closed. Other widgets report only their
    // visible child windows of type Qt::Popup, in the order of children().
    QList<QWidget*> popups() const
    {
        if (auto* combo = qobject_cast<QComboBox*>(widget()))
            return {combo->view()};
        QList<QWidget*> open;
        for (QObject* child : widget()->children())
            if (auto* w = qobject_cast<QWidget*>(child); w && w->windowType() == Qt::Popup && w->isVisible())
                open << w;
        return open;
    }
};

// A combo box's current entry is its text: what the platform's bridge sends of it (the
// value channel carries numbers only).
class KitComboAccessible : public KitAccessible, public QAccessibleTextInterface {
public:
    // The text interface carries the current entry read-only: no selection, the cursor always at 0
    // and no character geometry.
    explicit KitComboAccessible(QComboBox* combo)
        : KitAccessible(combo)
    {
    }

    using KitAccessible::text;

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return KitAccessible::interface_cast(type);
    }

    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override
    {
        const QString shown = current();
        // A negative end or an end past the length is clamped to the length, and a bad start gives
        // an empty string. With "Paris", text(1, -1) gives "aris" and text(5, 5) gives "".
        if (end < 0 || end > shown.size())
            end = int(shown.size());
        return start < 0 || start >= end ? QString() : shown.mid(start, end - start);
    }
    int characterCount() const override { return int(current().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // There are no text attributes. The reported run is empty, starting and ending at the offset
    // asked for.
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = *end = offset;
        return {};
    }

private:
    // The static_cast holds because the constructor only takes a QComboBox.
    QString current() const { return static_cast<const QComboBox*>(object())->currentText(); }
};

// Returns null for anything that is not a widget, and for widgets with neither a role property nor
// a detector, so Qt's own interfaces serve those.
QAccessibleInterface* kitFactory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || (!widget->property(roleProperty).isValid() && !qobject_cast<VqGestureDetector*>(widget)))
        return nullptr;
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return new KitComboAccessible(combo);
    return new KitAccessible(widget);
}

// A combo box tells of each new entry chosen: the bridge has a screen reader read it again.
void announceChoices(QComboBox* combo)
{
    // setAccessible calls this before it stores the role. The guard therefore connects only on the
    // first role given, and later role changes add no second connection.
    if (combo->property(roleProperty).isValid())
        return;
    // before is captured by value and updated on each change, so every event carries the previous
    // text as the old value.
    QObject::connect(combo, &QComboBox::currentTextChanged, combo, [combo, before = combo->currentText()](const QString& now) mutable {
        // The update replaces the whole old text from position 0 with the new one, and is followed
        // by a value change with the same text.
        QAccessibleTextUpdateEvent text(combo, 0, before, now);
        QAccessible::updateAccessibility(&text);
        QAccessibleValueChangeEvent value(combo, now);
        QAccessible::updateAccessibility(&value);
        before = now;
    });
}

// Text that looks like rich text is parsed as an HTML fragment and flattened. Anything else is
// returned unchanged.
QString plainText(const QString& text)
{
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

// Sends the widget's start and end events as it is shown and hidden.
class Announcer : public QObject {
public:
    Announcer(QAccessible::Event start, QAccessible::Event end, QObject* parent)
        : QObject(parent), m_start(start), m_end(end)
    {
    }

    // Only Show and Hide events of the parent count. The filter returns false so that the event
    // still reaches the widget.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
            announce(watched, event->type() == QEvent::Show ? m_start : m_end);
        return false;
    }

private:
    QAccessible::Event m_start;
    QAccessible::Event m_end;
};

} // namespace

void installKitAccessibility()
{
    // The static local runs its initialiser once, even across threads, so the factory is installed
    // a single time however often this is called.
    static const bool installed = [] {
        QAccessible::installFactory(kitFactory);
        return true;
    }();
    (void)installed;
}

void setAccessible(QWidget* widget, const AccessibleInfo& info)
{
    installKitAccessibility();
    // NoRole leaves the role alone, and setting the same role again skips this block.
    // announceChoices runs before setProperty so that its guard still sees no role the first time.
    if (info.role != QAccessible::NoRole && widget->property(roleProperty) != QVariant(int(info.role))) {
        if (auto* combo = qobject_cast<QComboBox*>(widget))
            announceChoices(combo);
        widget->setProperty(roleProperty, int(info.role));
        // An interface the platform made before (a combo box's, say) gives way to the kit's.
        if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget); made && !dynamic_cast<KitAccessible*>(made))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
    // An empty name is stored as well. For a pressable role this brings back the default name.
    if (widget->accessibleName() != info.name)
        widget->setAccessibleName(info.name);
    // The description changes only when one is given, so an unset optional never clears it.
    if (info.description && widget->accessibleDescription() != *info.description)
        widget->setAccessibleDescription(*info.description);
    // A state the widget keeps as a property: stored, and told to a screen reader when it changes.
    const auto keepState = [widget](const char* property, std::optional<bool> value, QAccessible::State changed) {
        const QVariant after = value ? QVariant(*value) : QVariant();
        if (widget->property(property) == after)
            return;
        widget->setProperty(property, after);
        QAccessibleStateChangeEvent event(widget, changed);
        QAccessible::updateAccessibility(&event);
    };
    QAccessible::State checked;
    checked.checked = true;
    keepState(checkedProperty, info.checked, checked);
    QAccessible::State selected;
    selected.selected = true;
    keepState(selectedProperty, info.selected, selected);
    QAccessible::State expanded;
    // Both flags are marked as changed because a change of expansion flips expanded and collapsed
    // together.
    expanded.expanded = expanded.collapsed = true;
    keepState(expandedProperty, info.expanded, expanded);
}

namespace {
// A function-local static map keyed by ticket. Its ordering calls listeners in the order they were
// added, since tickets only grow.
std::map<int, AnnouncementListener>& listeners()
{
    static std::map<int, AnnouncementListener> all;
    return all;
}
} // namespace

void announce(QObject* object, QAccessible::Event type)
{
    QAccessibleEvent event(object, type);
    QAccessible::updateAccessibility(&event);
    // A listener removed during the loop still hears this announcement. One added during the loop
    // hears only the next one.
    const auto copy = listeners(); // a listener may remove itself
    for (const auto& [ticket, listener] : copy)
        listener(object, type);
}

int addAnnouncementListener(AnnouncementListener listener)
{
    // Tickets start at 1 and are never reused, so 0 is never a valid ticket.
    static int next = 0;
    listeners().emplace(++next, std::move(listener));
    return next;
}

void removeAnnouncementListener(int ticket)
{
    // Removing an unknown or already removed ticket does nothing.
    listeners().erase(ticket);
}

void announceWhenShown(QWidget* widget, QAccessible::Event start, QAccessible::Event end)
{
    // The Announcer is parented to the widget, so it is deleted with it. Calling this twice
    // installs two filters, and both announce.
    widget->installEventFilter(new Announcer(start, end, widget));
}

// A glyph is matched by code point and by whether its family is the solid one, so one code point
// can have separate entries for the solid and regular faces. The first match wins.
QString glyphMeaning(const vqIconData& icon)
{
    struct Meaning {
        char32_t codePoint;
        bool solid;
        const char* french;
        const char* english;
    };
    // The glyphs the kit and the program show without a label.
    static const Meaning meanings[] = {
        {0xF060, true, "Retour", "Back"},
        {0xF0C9, true, "Menu", "Menu"},
        {0xF142, true, "Menu", "Menu"},
        {0xF129, true, "A propos", "About"},
        {0xF05A, true, "Information", "Information"},
        {0xF015, true, "Accueil", "Home"},
        {0xF1EC, true, "Calculer", "Calculate"},
        {0xF303, true, "Modifier", "Edit"},
        {0xF044, false, "Modifier", "Edit"},
        {0xF2ED, true, "Supprimer", "Delete"},
        {0xF2ED, false, "Supprimer", "Delete"},
        {0xF067, true, "Ajouter", "Add"},
        {0xF055, true, "Ajouter", "Add"},
        {0xF0C7, true, "Enregistrer", "Save"},
        {0xF0C7, false, "Enregistrer", "Save"},
        {0xF00C, true, "Valider", "Confirm"},
        {0xF00D, true, "Fermer", "Close"},
        {0xF057, true, "Fermer", "Close"},
        {0xF057, false, "Fermer", "Close"},
        {0xF073, false, "Date", "Date"},
        {0xF073, true, "Date", "Date"},
        {0xF15D, true, "Trier", "Sort"},
        {0xF2F9, true, "Nouveau calcul", "New calculation"},
        {0xF201, true, "Graphique", "Chart"},
        {0xF03A, true, "Liste", "List"},
    };
    const bool solid = icon.fontFamily == IconFonts::solidFamily();
    // English words are used only when the language code is "en". Every other language gets the
    // French words.
    const bool english = lingua().locale().languageCode == QStringLiteral("en");
    for (const Meaning& m : meanings)
        if (m.codePoint == icon.codePoint && m.solid == solid)
            return QString::fromUtf8(english ? m.english : m.french);
    return {};
}

QString defaultAccessibleName(const QWidget* widget)
{
    // findChildren searches all descendants, not just direct children. The first visible,
    // non-empty text item in its order gives the name.
    for (const TextItem* item : widget->findChildren<TextItem*>())
        if (item->isVisibleTo(widget) && !item->text().isEmpty())
            return item->text();
    if (!widget->toolTip().isEmpty())
        return plainText(widget->toolTip());
    // The tooltips of descendants are taken whether or not those parts are visible.
    for (const QWidget* part : widget->findChildren<QWidget*>())
        if (!part->toolTip().isEmpty())
            return plainText(part->toolTip());
    for (const vqIcons* glyph : widget->findChildren<vqIcons*>())
        for (const vqIconObject& object : glyph->icons())
            if (object.icon)
                if (const QString meaning = glyphMeaning(*object.icon); !meaning.isEmpty())
                    return meaning;
    return {};
}

} // namespace varnhold
