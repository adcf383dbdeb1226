/*
 * Opens a command list from a child. The child sits inside a gesture detector, and a tap or a
 * secondary click calls open. open measures the labels in the label style, takes the child's box
 * and the navigator's size, and passes them to vqMenuPlacement, which returns the card's
 * rectangle. It then builds the rows in a scroll area inside a card, puts the card in a
 * full-window vqMenuContent and pushes that as a popup, keeping the route in m_list. A chosen row
 * closes the route before the key is reported. The callbacks hold a QPointer to the menu, so they
 * do nothing once the menu is gone.
 */
#include "components/vqwidgetmenu.h"

#include "components/accessibility.h"
#include "components/kit.h"
#include "components/kitglyphs.h"
#include "components/vqcardcontainer.h"
#include "components/vqdrawline.h"
#include "components/vqgesturedetector.h"
#include "components/vqicons.h"
#include "components/vqtext.h"
#include "components/widgetslot.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace varnhold {

namespace {
// The bounds on the list's width before it is cut to fit the area.
constexpr double minWidth = 50;
constexpr double maxWidth = 300;

// Matches a substring of the value's name, so "left" matches centerleft, aboveleft and belowleft.
bool nameHas(vqMenuPosition position, const char* word) { return enumValueName(position).contains(QLatin1String(word)); }

// Moves from the top-left corner: centre columns add half the width, right columns the full width;
// centre rows add half the height, bottom rows the full height. For a child at (10, 20) of size
// 40×30, center gives (30, 35).
QPointF anchorOf(const QRectF& child, vqMenuLocation location)
{
    QPointF p = child.topLeft();
    switch (location) {
    case vqMenuLocation::center:
    case vqMenuLocation::topcenter:
    case vqMenuLocation::bottomcenter:
        p.rx() += child.width() / 2;
        break;
    case vqMenuLocation::centerright:
    case vqMenuLocation::topright:
    case vqMenuLocation::bottomright:
        p.rx() += child.width();
        break;
    default:
        break;
    }
    switch (location) {
    case vqMenuLocation::center:
    case vqMenuLocation::centerleft:
    case vqMenuLocation::centerright:
        p.ry() += child.height() / 2;
        break;
    case vqMenuLocation::bottomleft:
    case vqMenuLocation::bottomcenter:
    case vqMenuLocation::bottomright:
        p.ry() += child.height();
        break;
    default:
        break;
    }
    return p;
}
} // namespace

// Example: labels 80 and 120 wide give 50 + 20 + 120 = 190 (inside [50, 300]), and two rows give
// 50·2 + 1 = 101. With belowright, anchor (300, 100) and a 400×600 area with no padding, x stays
// 300, but 300 + 190 > 400 moves it to 400 − 190 − 10 = 200; y stays 100.
MenuPlacement vqMenuPlacement(const MenuPlacementInput& in)
{
    const QMarginsF& w = in.padding;
    const QSizeF& m = in.area;

    double widest = 0;
    for (double label : in.labelWidths)
        widest = std::max(widest, label);
    double width = std::clamp(VqWidgetMenu::iconBox + VqWidgetMenu::rowRightPadding + widest, minWidth, maxWidth);
    // A list wider than the area less the padding is cut to that width less 20: a 300 list in a
    // 250 area becomes 230.
    if (width > m.width() - (w.left() + w.right()))
        width = m.width() - (w.left() + w.right()) - 20;
    // Keeps the width at zero or above when the margins leave no room.
    width = std::max(0.0, width); // a window narrower than the margins

    const auto n = double(in.labelWidths.size());
    // An empty list still gets one row's height.
    double height = n > 0 ? VqWidgetMenu::rowHeight * n + (n - 1) : VqWidgetMenu::rowHeight;
    bool scrolls = false;
    // A list taller than the area less the padding is cut the same way and marked to scroll.
    if (height > m.height() - (w.top() + w.bottom())) {
        height = std::max(0.0, m.height() - (w.top() + w.bottom()) - 20);
        scrolls = true;
    }

    // A right-click point, when given, is the anchor; otherwise the anchor is the point of the
    // child's box.
    const QPointF anchor = in.point.value_or(anchorOf(in.child, in.location));

    double x = anchor.x();
    // "left" positions put the list's right edge at the anchor, the centre positions centre it,
    // and the others put its left edge there.
    if (nameHas(in.position, "left"))
        x -= width;
    else if (in.position == vqMenuPosition::center || in.position == vqMenuPosition::abovecenter
             || in.position == vqMenuPosition::belowcenter)
        x -= width / 2;
    // The right-edge check runs second, so in an area too narrow for both it decides the final x.
    if (x < w.left())
        x = w.left() + 10;
    if (x + width > m.width())
        x = m.width() - width - 10;

    // "above" positions put the bottom edge at the anchor, the centre positions centre the list on
    // it, and the below positions put the top edge there.
    double y = anchor.y();
    if (nameHas(in.position, "above"))
        y -= height;
    else if (in.position == vqMenuPosition::center || in.position == vqMenuPosition::centerleft
             || in.position == vqMenuPosition::centerright)
        y -= height / 2;
    // As with x, the bottom check runs last; it compares with the area's height, not the height
    // less the padding.
    if (y < w.top())
        y = w.top() + 10;
    if (y + height > m.height())
        y = m.height() - height - 10;

    return {QRectF(x, y, width, height), scrolls};
}

// open measures the labels in this same look, so the width computed fits the drawn text.
TextLook VqWidgetMenu::labelLook() { return TextLook{.color = 0xC8000000, .fontSize = 16, .fontWeight = 400}; }

namespace {

// The list's route: a transparent area over the whole window that closes the list on a
// primary tap outside the card, and the card at its place. Up and Down move between rows.
class vqMenuContent : public QWidget {
public:
    // The content takes ownership of the card by reparenting it.
    explicit vqMenuContent(QWidget* card) : m_card(card)
    {
        setObjectName(QStringLiteral("menuContent"));
        card->setParent(this);
    }
    // toAlignedRect grows the rectangle to whole pixels.
    void place(const QRectF& rect) { m_card->setGeometry(rect.toAlignedRect()); }
    // The rows pass their arrow keys here: the scroll area around them would take them.
    void watchKeys(QWidget* row) { row->installEventFilter(this); }

protected:
    // Every press is accepted, so none reaches the page below; only a primary press outside the
    // card arms a tap.
    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        m_pressed = event->button() == Qt::LeftButton && outside(event->position());
    }
    // A closing tap needs an armed press, then a primary release that is outside the card and
    // inside the content; any release disarms.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        event->accept();
        const bool tap = m_pressed && event->button() == Qt::LeftButton && outside(event->position())
                         && rect().contains(event->position().toPoint());
        m_pressed = false;
        if (tap)
            if (Navigator* navigator = Navigator::of(this))
                navigator->routeOf(this).close();
    }
    // Keys that are not a bare Up or Down go on to QWidget's handling.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!moveFocus(event))
            QWidget::keyPressEvent(event);
    }
    // Arrow keys pressed on a watched row are consumed here and move the focus instead.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && moveFocus(static_cast<QKeyEvent*>(event)))
            return true;
        return QWidget::eventFilter(watched, event);
    }

private:
    // Only an unmodified Up or Down counts: Down moves to the next focusable child, Up to the
    // previous one.
    bool moveFocus(QKeyEvent* key)
    {
        if (key->modifiers() != Qt::NoModifier || (key->key() != Qt::Key_Down && key->key() != Qt::Key_Up))
            return false;
        focusNextPrevChild(key->key() == Qt::Key_Down);
        return true;
    }
    // A press on the card that no row takes (a line between rows) is not outside.
    bool outside(QPointF position) const { return !m_card->geometry().contains(position.toPoint()); }

    QWidget* m_card;
    bool m_pressed = false;
};

// Builds a row with a fixed 50×50 icon box and a multi-line, expanded label, then wraps it in a
// gesture detector. The detector is what is returned, named row_<key> and fixed at 50 high.
QWidget* makeRow(const vqMenuItem& item, std::function<void()> onTap)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    // This right margin is the rowRightPadding that vqMenuPlacement adds to the label width.
    line->setContentsMargins(0, 0, int(VqWidgetMenu::rowRightPadding), 0);
    line->setSpacing(0);
    auto* icon = new vqIcons({vqIconObject{item.icon, VqWidgetMenu::iconColor}}, 24);
    auto* box = new QWidget;
    box->setFixedSize(int(VqWidgetMenu::iconBox), int(VqWidgetMenu::iconBox));
    auto* boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->addWidget(icon, 0, Qt::AlignCenter);
    line->addWidget(box);
    const TextLook look = VqWidgetMenu::labelLook();
    line->addWidget(new VqText(item.text, {.multiLines = true,
                                           .textColor = look.color,
                                           .textExpanded = true,
                                           .textFontSize = look.fontSize,
                                           .textFontWeight = look.fontWeight}),
                    1, Qt::AlignVCenter);
    auto* tap = new VqGestureDetector(row, {.centerEffect = false, .circleVisible = false, .onTap = std::move(onTap)});
    tap->setObjectName(QStringLiteral("row_") + item.key);
    setAccessible(tap, {.role = QAccessible::MenuItem, .name = item.text});
    tap->setFixedHeight(int(VqWidgetMenu::rowHeight));
    return tap;
}

} // namespace

// The child slot is wrapped in a detector that fills the menu; setProps sets everything else.
VqWidgetMenu::VqWidgetMenu(std::vector<vqMenuItem> items, vqMenuPosition position, OnSelected onSelected, Props props,
                           QWidget* parent)
    : QWidget(parent), m_position(position)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_child = new WidgetSlot;
    m_child->setObjectName(QStringLiteral("child"));
    m_tapArea = new VqGestureDetector(m_child, {}, this);
    m_tapArea->setObjectName(QStringLiteral("tapArea"));
    layout->addWidget(m_tapArea);
    setProps(std::move(items), position, std::move(onSelected), std::move(props));
}

// Closing the route here means no row is left to call choose on a deleted menu.
VqWidgetMenu::~VqWidgetMenu() { m_list.close(); }

// A list that is already open keeps the rows it was built with; the new items appear at the next
// opening.
void VqWidgetMenu::setProps(std::vector<vqMenuItem> items, vqMenuPosition position, OnSelected onSelected, Props props)
{
    m_items = std::move(items);
    m_position = position;
    m_onSelected = std::move(onSelected);
    apply(std::move(props));
}

void VqWidgetMenu::apply(Props p)
{
    m_onTapChild = std::move(p.onTapChild);
    m_onDoubleTapChild = std::move(p.onDoubleTapChild);
    m_rightClick = p.rightclickbehavior;
    m_visible = p.visible;

    // A rebuild without a child keeps the one shown; with none at all, the more-options glyph.
    if (p.child) {
        m_child->setWidget(std::move(p.child));
        m_defaultChild = false;
    } else if (!m_child->widget()) {
        auto* more = new vqIcons({vqIconObject{glyphs::moreOptions(), moreOptionsColor}}, 24);
        more->setObjectName(QStringLiteral("moreOptions"));
        m_child->setWidget(OwnedWidget(more));
        m_defaultChild = true;
    }

    // No circle: the ripple alone in tap mode, no feedback at all in right-click mode.
    VqGestureDetectorProps gestures{.circleRippleVisible = !m_rightClick, .circleVisible = false};
    // The default glyph gets 10 on each side as a larger tap target.
    if (m_defaultChild)
        gestures.padding = QMarginsF(10, 10, 10, 10);
    QPointer<VqWidgetMenu> self(this);
    const auto tapChild = [self] {
        if (self && self->m_onTapChild)
            std::function<void()>(self->m_onTapChild)();
    };
    if (m_onDoubleTapChild)
        gestures.onDoubleTap = [self] {
            if (self && self->m_onDoubleTapChild)
                std::function<void()>(self->m_onDoubleTapChild)();
        };
    // In right-click mode a tap only runs onTapChild, and a secondary click opens the list at the
    // pointer. In tap mode a tap opens the list anchored to the child and then runs onTapChild.
    if (m_rightClick) {
        if (m_onTapChild)
            gestures.onTap = tapChild;
        gestures.onRightClick = [self](const TapDownDetails& details) {
            if (self)
                self->open(details.globalPosition);
        };
    } else {
        gestures.onTap = [self, tapChild] {
            if (!self)
                return;
            self->open(std::nullopt);
            tapChild();
        };
    }
    m_tapArea->setProps(gestures);
    // The glyph has no text to be read out.
    setAccessible(m_tapArea, {.name = m_defaultChild ? QStringLiteral("Menu") : QString()});
    applyVisible(this, p.visible);
}

QCoro::Task<int> VqWidgetMenu::showMenu(std::optional<QPointF> point)
{
    open(point);
    co_return -1;
}

// Does nothing with no navigator above the menu, while the menu is hidden, or while a list is
// already open.
void VqWidgetMenu::open(std::optional<QPointF> globalPoint)
{
    Navigator* navigator = Navigator::of(this);
    if (!navigator || !m_visible || m_list.isOpen())
        return;

    const QFontMetricsF metrics(fontFor(labelLook()));
    MenuPlacementInput in;
    for (const vqMenuItem& item : m_items)
        in.labelWidths.push_back(metrics.horizontalAdvance(item.text));
    // The child's box is mapped into the navigator's coordinates; the padding keeps its default.
    in.child = QRectF(QPointF(m_tapArea->mapTo(navigator, QPoint(0, 0))), QSizeF(m_tapArea->size()));
    in.area = QSizeF(navigator->size());
    in.position = m_position;
    in.location = anchor;
    // The global point is rounded to whole pixels and mapped into the navigator's coordinates.
    if (globalPoint)
        in.point = QPointF(navigator->mapFromGlobal(globalPoint->toPoint()));
    const MenuPlacement placement = vqMenuPlacement(in);

    // Each opening builds the list anew from the current items.
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    std::vector<QWidget*> rowWidgets;
    QPointer<VqWidgetMenu> self(this);
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        // The 1-pixel lines between rows match the 1 per gap that vqMenuPlacement adds to the
        // height.
        if (i > 0)
            rows->addWidget(new VqDrawLine(separatorColor, 1, {.height = 1, .width = placement.rect.width()}));
        const QString key = m_items[i].key;
        // Each row captures its key by value, so reordering the items later does not change what
        // the row reports.
        rowWidgets.push_back(makeRow(m_items[i], [self, key] {
            if (self)
                self->choose(key);
        }));
        rows->addWidget(rowWidgets.back());
    }
    rows->addStretch();
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The vertical bar appears only when the placement had to cut the height.
    scroll->setVerticalScrollBarPolicy(placement.scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // The scroll area takes no focus, leaving it to the rows, whose arrow keys the content handles
    // through watchKeys.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(list);
    scroll->viewport()->setAutoFillBackground(false);
    list->setAutoFillBackground(false);

    // The card's height is fixed to the placement's; its width and position come from
    // content->place.
    auto* card = new VqCardContainer(0xFFFFFFFF, QMarginsF(),
                                     {.child = OwnedWidget(scroll),
                                      .height = placement.rect.height(),
                                      .shadowBlurRadius = 6,
                                      .shadowColor = 0x32000000,
                                      .shadowOffset = QPointF(0, 1)});
    card->setObjectName(QStringLiteral("card"));
    setAccessible(card, {.role = QAccessible::PopupMenu, .name = QStringLiteral("Menu")});
    announceWhenShown(card, QAccessible::PopupMenuStart, QAccessible::PopupMenuEnd);
    auto* content = new vqMenuContent(card);
    for (QWidget* row : rowWidgets)
        content->watchKeys(row);
    content->place(placement.rect);
    // Opened from the keyboard (the child has the focus only that way), the first row takes
    // the focus; opened by the pointer, the list holds it with no row marked until an
    // arrow or Tab.
    const bool fromKeyboard = m_tapArea->hasFocus();
    // The popup fills the navigator, so the content catches presses anywhere in the window; m_list
    // keeps the route for isOpen and close.
    m_list = navigator->pushPopup(content, {.barrierDismissible = true,
                                            .placement = PopupPlacement::fill,
                                            .initialFocus = fromKeyboard ? nullptr : content});
}

// The list closes first: the choice may open a dialog or a form over the page. A second
// tap on a row while the list goes away reports nothing.
void VqWidgetMenu::choose(const QString& key)
{
    if (!m_list.isOpen())
        return;
    m_list.close();
    // onSelected is called on a copy, so it stays valid if the handler rebuilds the menu.
    if (const OnSelected onSelected = m_onSelected)
        onSelected(key);
}

} // namespace varnhold
