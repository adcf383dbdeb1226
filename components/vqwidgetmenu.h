#pragma once
// A child (by default a more-options button) that opens a small list of commands next to
// it: on a tap, anchored to the child, or in right-click mode on a secondary click at the
// pointer. The list is a white card in a popup route, sized to its labels and kept inside
// the window; choosing a row closes it and reports the row's key.
#include "components/iconfont.h"
#include "components/ownedwidget.h"
#include "components/textstyle.h"
#include "core/enums.h"
#include "core/ui/navigator.h"

#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QRgb>
#include <QSizeF>
#include <QWidget>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace varnhold {

class VqGestureDetector;
class WidgetSlot;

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
static_assert(namesEveryValue<vqMenuPosition, vqMenuPosition::belowright>());
static_assert(namesEveryValue<vqMenuLocation, vqMenuLocation::bottomright>());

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

// One command of the list. The last three fields are carried, never read by the menu.
struct vqMenuItem {
    QString key{};  // reported when the row is chosen
    QString text{}; // the row's label
    std::optional<vqIconData> icon{};
    int index = -1;
    bool selected = false;
    QRgb color = 0x28000000;
};

// The named parameters of VqWidgetMenu, in alphabetical order. Move-only: it hands over
// the child.
struct VqWidgetMenuProps {
    OwnedWidget child{}; // none: the more-options glyph
    std::function<void()> onDoubleTapChild{};
    std::function<void()> onTapChild{};
    bool rightclickbehavior = false;
    bool visible = true;
};

class VqWidgetMenu : public QWidget {
    Q_OBJECT
public:
    using Props = VqWidgetMenuProps;
    using OnSelected = std::function<void(const QString& key)>;

    static constexpr double rowHeight = 50;
    static constexpr double iconBox = 50;
    static constexpr double rowRightPadding = 20;
    static constexpr QRgb iconColor = 0x61000000;
    static constexpr QRgb separatorColor = 0x0F000000;
    static constexpr QRgb moreOptionsColor = 0x8A000000;
    static constexpr vqMenuLocation anchor = vqMenuLocation::center;
    // The rows' label: 0xC8000000, 16, regular.
    static TextLook labelLook();

    VqWidgetMenu(std::vector<vqMenuItem> items, vqMenuPosition position, OnSelected onSelected, Props props = {},
                 QWidget* parent = nullptr);
    // An open list goes with the menu: its rows would report to nobody.
    ~VqWidgetMenu() override;

    void setProps(std::vector<vqMenuItem> items, vqMenuPosition position, OnSelected onSelected, Props props);

    // Opens the list (at a global point, else anchored to the child) and completes with -1
    // at once, without waiting for a choice. A hidden menu opens nothing.
    QCoro::Task<int> showMenu(std::optional<QPointF> point = {});
    // The list's route while it is open.
    const RouteHandle& listRoute() const { return m_list; }
    const std::vector<vqMenuItem>& items() const { return m_items; }
    // The detector around the child: the part that takes the taps and the keyboard.
    VqGestureDetector* tapArea() const { return m_tapArea; }

private:
    void apply(Props props);
    void open(std::optional<QPointF> globalPoint);
    void choose(const QString& key);

    std::vector<vqMenuItem> m_items;
    vqMenuPosition m_position;
    OnSelected m_onSelected;
    std::function<void()> m_onTapChild;
    std::function<void()> m_onDoubleTapChild;
    bool m_rightClick = false;
    bool m_visible = true;
    bool m_defaultChild = false;
    RouteHandle m_list;
    // Parts, named for tests: tapArea (the detector around the child), child (the slot
    // holding it), moreOptions (the default child); in the list's route: menuContent,
    // card, row_<key>.
    VqGestureDetector* m_tapArea = nullptr;
    WidgetSlot* m_child = nullptr;
};

} // namespace varnhold
