#pragma once
// What a screen reader is told about the kit's widgets, decided in one place:
// - a gesture detector with a tap callback is a Button (every tappable component stands on
//   one), named by its label, else its tooltip, unless the component names it;
// - the text components are StaticText named by their text;
// - a component that knows better says so with setAccessible (a check box and its state).
// The platform's own buttons (QAbstractButton) keep their roles and only get a name.
#include <QAccessible>
#include <QString>
#include <optional>

class QWidget;

namespace varnhold {

struct AccessibleInfo {
    QAccessible::Role role = QAccessible::NoRole; // NoRole: the widget's default role
    QString name{};                               // empty: its label, else its tooltip
    std::optional<bool> checked{};                // a check box's state
};

void setAccessible(QWidget* widget, const AccessibleInfo& info);

// The name a tappable widget gets when it has none of its own: the text of its first
// visible text item, else the tooltip of the widget or of one of its parts, as plain text.
QString defaultAccessibleName(const QWidget* widget);

// Makes the kit's roles and names visible to assistive technology (done by the gesture
// detector and setAccessible; harmless to call again).
void installKitAccessibility();

} // namespace varnhold
