#pragma once
// A child (by default a more-options button) that opens a small list of commands next to
// it: on a tap, anchored to the child, or in right-click mode on a secondary click at the
// pointer. The list is a white card in a popup route, sized to its labels and kept inside
// the window; choosing a row closes it and reports the row's key.
#include "core/enums.h"

#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>
#include <vector>

namespace varnhold {

// Where the list opens from its anchor. Values 3 and 5 are not used by the system; they
// are named for the grid they complete (above and to the left, above and to the right),
// and the "left" and "above" rules then both apply to them.
enum class vqMenuPosition { centerleft, center, centerright, aboveleft, abovecenter, aboveright, belowleft, belowcenter, belowright };
template <>
struct EnumInfo<vqMenuPosition> {
    static constexpr const char* name = "vqMenuPosition";
    static constexpr std::array<const char*, 9> values{"centerleft", "center",    "centerright", "aboveleft", "abovecenter",
                                                       "aboveright", "belowleft", "belowcenter", "belowright"};
};

// The point of the child's box that anchors a list opened by a tap.
enum class vqMenuLocation { centerleft, center, centerright, topleft, topcenter, topright, bottomleft, bottomcenter, bottomright };
template <>
struct EnumInfo<vqMenuLocation> {
    static constexpr const char* name = "vqMenuLocation";
    static constexpr std::array<const char*, 9> values{"centerleft", "center",     "centerright",
                                                       "topleft",    "topcenter",  "topright",
                                                       "bottomleft", "bottomcenter", "bottomright"};
};
static_assert(EnumInfo<vqMenuPosition>::values.size() == std::size_t(vqMenuPosition::belowright) + 1);
static_assert(EnumInfo<vqMenuLocation>::values.size() == std::size_t(vqMenuLocation::bottomright) + 1);

// What the list's place depends on, in the coordinates of the area it opens in.
struct MenuPlacementInput {
    std::vector<double> labelWidths{}; // each label on one line, in the label style
    QRectF child{};                    // the child's box
    QSizeF area{};                     // the screen (here: the navigator's area)
    QMarginsF padding{};               // the window's system padding (0 on the desktop)
    vqMenuPosition position = vqMenuPosition::belowright;
    vqMenuLocation location = vqMenuLocation::center;
    std::optional<QPointF> point{}; // a right click's position: the anchor itself
};

struct MenuPlacement {
    QRectF rect{};
    bool scrolls = false; // the height was cut to fit the area

    bool operator==(const MenuPlacement&) const = default;
};

// Width 70 + the widest label in [50, 300], height 50 a row and 1 a line between rows,
// each cut to the area less the padding and 20; then placed from the anchor by the
// position's name and kept 10 inside the area's edges.
MenuPlacement vqMenuPlacement(const MenuPlacementInput& input);

} // namespace varnhold
