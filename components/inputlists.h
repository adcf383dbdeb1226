#pragma once
// The small lists declared with the input fields: the register of which field of a form
// has the focus, and the entries of drop-down lists and pop-up menus.
#include "components/textstyle.h"
#include "core/typedlists.h"

#include <QString>
#include <optional>
#include <vector>

namespace varnhold {

// One field's flag: `value` (false when made) and `name` ("" when made).
using FocusData = BoolStruc;

// One flag per field name, in the order added. Names compare in upper case; where two
// entries share a name, the first one is found.
class FocusDataList {
public:
    void add(const QString& name, bool value = false); // no check for an existing name
    // True first clears every flag; an unknown name then leaves them all cleared.
    // False clears only that entry.
    void set(const QString& name, bool value);
    bool get(const QString& name) const { return m_flags.get(name); } // false for a name never added
    void allUnFocus();
    // One line per entry on the standard output: "{name=title;value=true}".
    void toPrint() const;

    const std::vector<FocusData>& items() const { return m_flags.items; }

private:
    BoolStrucList m_flags;
};

// What a drop-down entry shows: one line of text in a look, as the kit's text shows it.
struct DropdownMenuItemChild {
    QString text{};
    TextLook look{};
    TextAlign textAlign = TextAlign::left;

    bool operator==(const DropdownMenuItemChild&) const = default;
};

struct DropdownMenuItem {
    QString value{};
    std::optional<DropdownMenuItemChild> child{};
};

class DropdownMenuItemsList {
public:
    std::vector<DropdownMenuItem> items;

    // The value's decimal text, "" for -1.
    void add(int value = -1, const std::optional<DropdownMenuItemChild>& child = std::nullopt);
    int length() const { return int(items.size()); }
};

struct PopupMenuItem {
    QString value{};
};

class PopupMenuItemsList {
public:
    std::vector<PopupMenuItem> items;

    int length() const { return int(items.size()); }
};

} // namespace varnhold
