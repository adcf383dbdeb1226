#pragma once
// Enumerations shared by core and the component kit, with their text form
// "enumName.valueName": components test presets by words in that text.
#include <QString>
#include <array>
#include <cstddef>

namespace varnhold {

// Each enumeration gives its name and its value names in declaration order.
template <typename E>
struct EnumInfo;

template <typename E>
QString enumValueName(E value)
{
    const auto& names = EnumInfo<E>::values;
    const auto i = static_cast<std::size_t>(value);
    return i < names.size() ? QString::fromLatin1(names[i]) : QString::number(qlonglong(i));
}

template <typename E>
QString enumText(E value)
{
    return QString::fromLatin1(EnumInfo<E>::name) + u'.' + enumValueName(value);
}

// A check for a name table: one name per value, in declaration order, none left out.
// Written under each table:
//   static_assert(namesEveryValue<VqTextStyles, VqTextStyles::neumorphicnegative>());
// A value added without its name then fails the build instead of printing as a number.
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

// Which corners of a button or panel are rounded.
enum class cornersPositions {
    none,
    left,
    top,
    right,
    bottom,
    topleft,
    topright,
    bottomleft,
    bottomright,
    all,
    allleft,
    allright,
    alltop,
    allbottom
};

// Where the painted components place their drawing; only middlecenter (position 11) is used.
enum class vqAlignment {
    none,
    topleft,
    topcenter,
    topright,
    centerleft,
    center,
    centerright,
    bottomleft,
    bottomcenter,
    bottomright,
    middleleft,
    middlecenter,
    middleright
};

// The tap phase the gesture detector records.
enum class tapGestures { up, down };

// Slide transitions of page navigation.
enum class pageTransitions { none, no, slideleft, slideright, slidetop, slidebottom };

// Shadow and corner style of the card container.
enum class vqContainerStyle { none, without, normal, radius6offset2, neumorphicpositive, neumorphicnegative };

template <>
struct EnumInfo<cornersPositions> {
    static constexpr const char* name = "cornersPositions";
    static constexpr std::array<const char*, 14> values{"none",       "left",        "top",     "right",   "bottom",
                                                        "topleft",    "topright",    "bottomleft", "bottomright",
                                                        "all",        "allleft",     "allright", "alltop", "allbottom"};
};

template <>
struct EnumInfo<vqAlignment> {
    static constexpr const char* name = "vqAlignment";
    static constexpr std::array<const char*, 13> values{
        "none",       "topleft",      "topcenter",   "topright",   "centerleft",   "center",     "centerright",
        "bottomleft", "bottomcenter", "bottomright", "middleleft", "middlecenter", "middleright"};
};

template <>
struct EnumInfo<tapGestures> {
    static constexpr const char* name = "tapGestures";
    static constexpr std::array<const char*, 2> values{"up", "down"};
};

template <>
struct EnumInfo<pageTransitions> {
    static constexpr const char* name = "pageTransitions";
    static constexpr std::array<const char*, 6> values{"none",       "no",       "slideleft",
                                                       "slideright", "slidetop", "slidebottom"};
};

template <>
struct EnumInfo<vqContainerStyle> {
    static constexpr const char* name = "vqContainerStyle";
    static constexpr std::array<const char*, 6> values{"none",           "without",           "normal",
                                                       "radius6offset2", "neumorphicpositive", "neumorphicnegative"};
};

static_assert(namesEveryValue<cornersPositions, cornersPositions::allbottom>());
static_assert(namesEveryValue<vqAlignment, vqAlignment::middleright>());
static_assert(namesEveryValue<tapGestures, tapGestures::down>());
static_assert(namesEveryValue<pageTransitions, pageTransitions::slidebottom>());

} // namespace varnhold
