#pragma once
// What a screen reader is told about the kit's widgets, decided in one place:
// - a gesture detector with a tap callback is a Button (every tappable component stands on
//   one), named by its label, else its tooltip, else its glyph's meaning, unless the
//   component names it;
// - the text components are StaticText named by their text;
// - a component that knows better says so with setAccessible (a check box and its state,
//   a dialog and its message, a menu and its items).
// Every Button, menu item and check box can be pressed through the accessibility API as a
// tap would (the press and toggle actions), except under a route that covers it.
// The platform's own buttons (QAbstractButton) keep their roles and only get a name, unless
// given a role (then a covered one refuses a press too).
// A combo box given its role reads its current entry as its text and lists its entry list;
// a widget lists the pop-up windows it owns (a menu) while they are open, as a screen
// reader finds them nowhere else.
#include "components/iconfont.h"

#include <QAccessible>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace varnhold {

struct AccessibleInfo {
    QAccessible::Role role = QAccessible::NoRole; // NoRole: the widget's default role
    QString name{};                               // empty: its label, else its tooltip
    std::optional<bool> checked{};                // a check box's state
    std::optional<QString> description{};         // none: the description is left as it is
    std::optional<bool> selected{};               // a list item's state
    std::optional<bool> expanded{};               // what a toggle that opens a section shows
};

void setAccessible(QWidget* widget, const AccessibleInfo& info);

// A table read cell by cell: its rows and columns are never selected as wholes, and it has
// no row descriptions.
class CellSelectionTable : public QAccessibleTableInterface {
public:
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}
};

// The name a tappable widget gets when it has none of its own: the text of its first
// visible text item, else the tooltip of the widget or of one of its parts, as plain text,
// else what its first glyph means.
QString defaultAccessibleName(const QWidget* widget);

// What a glyph of the icon font shows, in words of the interface's language (empty for a
// glyph the kit does not know).
QString glyphMeaning(const vqIconData& icon);

// The widget sends `start` to assistive technology each time it is shown and `end` each
// time it is hidden (DialogStart/DialogEnd, PopupMenuStart/PopupMenuEnd), so that a screen
// reader announces a dialog or a menu when it opens.
void announceWhenShown(QWidget* widget, QAccessible::Event start, QAccessible::Event end);

// Sends an announcement to assistive technology (nothing reaches it while none listens)
// and tells the kit's own listeners, which hear it whether or not a screen reader runs.
void announce(QObject* object, QAccessible::Event type);
using AnnouncementListener = std::function<void(QObject* object, QAccessible::Event type)>;
int addAnnouncementListener(AnnouncementListener listener); // returns its ticket
void removeAnnouncementListener(int ticket);

// Makes the kit's roles and names visible to assistive technology (done by the gesture
// detector and setAccessible; harmless to call again).
void installKitAccessibility();

} // namespace varnhold
