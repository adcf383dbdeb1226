/*
 * Implements the lists' few operations as linear scans over their public vectors.
 */
#include "core/typedlists.h"

#include <algorithm>

namespace varnhold {

void BoolStrucList::add(const QString& name, bool value)
{
    items.push_back({value, name});
}

BoolStruc* BoolStrucList::find(const QString& name)
{
    // Both sides are upper-cased, so "email" and "Email" name the same flag; the first match in
    // insertion order wins.
    const QString key = name.toUpper();
    for (auto& item : items)
        if (item.name.toUpper() == key)
            return &item;
    return nullptr;
}

const BoolStruc* BoolStrucList::find(const QString& name) const
{
    return const_cast<BoolStrucList*>(this)->find(name);
}

void BoolStrucList::set(const QString& name, bool value)
{
    if (BoolStruc* item = find(name))
        item->value = value;
}

bool BoolStrucList::get(const QString& name) const
{
    const BoolStruc* item = find(name);
    // A name not in the list reads as false.
    return item && item->value;
}

bool BoolStrucList::containTrue() const
{
    return std::any_of(items.begin(), items.end(), [](const BoolStruc& b) { return b.value; });
}

bool BoolStrucList::allIsFalse() const
{
    return !containTrue();
}

bool numList::exist(double number) const
{
    return std::find(items.begin(), items.end(), number) != items.end();
}

void numList::add(double number, bool noduplicate)
{
    // Duplicates are found with ==, so this add scans the whole list.
    if (noduplicate && exist(number))
        return;
    items.push_back(number);
}

} // namespace varnhold
