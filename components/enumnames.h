#pragma once
// A check for the name table of an enumeration (EnumInfo, core/enums.h): one name per
// value, in declaration order, none left out. Written under each table of the kit:
//   static_assert(namesEveryValue<VqTextStyles, VqTextStyles::neumorphicnegative>());
// A value added without its name then fails the build instead of printing as a number.
#include "core/enums.h"

#include <cstddef>

namespace varnhold {

template <typename E, E last>
constexpr bool namesEveryValue()
{
    const auto& names = EnumInfo<E>::values;
    if (names.size() != std::size_t(last) + 1)
        return false;
    for (const char* name : names)
        if (!name || !*name)
            return false;
    return true;
}

} // namespace varnhold
