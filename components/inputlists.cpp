#include "components/inputlists.h"

#include <cstdio>

namespace varnhold {

void FocusDataList::add(const QString& name, bool value)
{
    items.push_back(FocusData{.value = value, .name = name});
}

FocusData* FocusDataList::find(const QString& name)
{
    const QString key = name.toUpper();
    for (FocusData& item : items)
        if (item.name.toUpper() == key)
            return &item;
    return nullptr;
}

const FocusData* FocusDataList::find(const QString& name) const
{
    return const_cast<FocusDataList*>(this)->find(name);
}

void FocusDataList::set(const QString& name, bool value)
{
    if (value)
        allUnFocus();
    if (FocusData* item = find(name))
        item->value = value;
}

bool FocusDataList::get(const QString& name) const
{
    const FocusData* item = find(name);
    return item && item->value;
}

void FocusDataList::allUnFocus()
{
    for (FocusData& item : items)
        item.value = false;
}

void FocusDataList::toPrint() const
{
    for (const FocusData& item : items) {
        const QString line = QStringLiteral("{name=") + item.name + QStringLiteral(";value=")
                             + (item.value ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral("}\n");
        std::fputs(line.toUtf8().constData(), stdout);
    }
    std::fflush(stdout);
}

void DropdownMenuItemsList::add(int value, const std::optional<DropdownMenuItemChild>& child)
{
    items.push_back(DropdownMenuItem{.value = value == -1 ? QString() : QString::number(value), .child = child});
}

} // namespace varnhold
