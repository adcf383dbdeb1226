/*
 * FocusDataList is a thin wrapper over a BoolStrucList that makes setting a flag exclusive.
 * DropdownMenuItemsList turns int values into the text values its entries hold.
 */
#include "components/inputlists.h"

#include <cstdio>

namespace varnhold {

void FocusDataList::add(const QString& name, bool value)
{
    m_flags.add(name, value);
}

void FocusDataList::set(const QString& name, bool value)
{
    // Clearing first moves the focus, so after this call every other flag is false.
    if (value)
        allUnFocus();
    m_flags.set(name, value);
}

void FocusDataList::allUnFocus()
{
    for (FocusData& item : m_flags.items)
        item.value = false;
}

void FocusDataList::toPrint() const
{
    for (const FocusData& item : m_flags.items) {
        const QString line = QStringLiteral("{name=") + item.name + QStringLiteral(";value=")
                             + (item.value ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral("}\n");
        std::fputs(line.toUtf8().constData(), stdout);
    }
    // Flushed once, after every line has been written.
    std::fflush(stdout);
}

void DropdownMenuItemsList::add(int value, const std::optional<DropdownMenuItemChild>& child)
{
    items.push_back(DropdownMenuItem{.value = value == -1 ? QString() : QString::number(value), .child = child});
}

} // namespace varnhold
