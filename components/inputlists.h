#pragma once
// The small lists declared with the input fields: the register of which field of a form
// has the focus, and the entries of drop-down lists and pop-up menus.
#include "components/textstyle.h"

#include <QString>
#include <optional>
#include <vector>

namespace varnhold {

struct FocusData {
    bool value = false;
    QString name{};
};

// One flag per field name, in the order added. Names compare in upper case; where two
// entries share a name, the first one is found.
class FocusDataList {
public:
    std::vector<FocusData> items;

    void add(const QString& name, bool value = false); // no check for an existing name
    // True first clears every flag; an unknown name then leaves them all cleared.
    // False clears only that entry.
    void set(const QString& name, bool value);
    bool get(const QString& name) const; // false for a name never added
    void allUnFocus();
    // One line per entry on the standard output: "{name=title;value=true}".
    void toPrint() const;

private:
    FocusData* find(const QString& name);
    const FocusData* find(const QString& name) const;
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
