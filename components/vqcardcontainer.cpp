/*
 * Builds a card widget with a margin around a box widget. The box holds a content widget whose
 * grid cell 0,0 carries the title-and-child block, with any stacked widgets layered over it. apply
 * resolves a Look from the colour and props, then sets the box's size limits, the title, child and
 * stack, the tap wrapper, the clip mask and the Overflow registration, in that order. When any
 * handler is given, the content is moved into a CardInk detector inside the box, and moved back
 * when none is. The box's mask follows its size through the event filter, and paintEvent hands the
 * shadows and fill to Overflow::paintBelow.
 */
#include "components/vqcardcontainer.h"

#include "components/kit.h"
#include "components/overflow.h"
#include "components/vqgesturedetector.h"
#include "components/vqtext.h"
#include "components/widgetslot.h"
#include "components/theme.h"
#include "core/ui/gfx.h"
#include "core/numbertext.h"

#include <QEvent>
#include <QGridLayout>
#include <QPainter>
#include <QRegion>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace varnhold {

namespace {

// The card's ink, inside the card's rounded clip: a highlight over the whole card that
// fades in as the detector's circle would, the ripple under the finger, and the focus as
// a tint of the whole card.
class CardInk : public VqGestureDetector {
public:
    using VqGestureDetector::VqGestureDetector;

    // Copied from the Look by wrapForTaps on every build; 0 makes paintOverflow clip to the plain
    // rectangle.
    double clipRadius = 0;

    // No reach beyond the widget: paintOverflow clips every fill to rect(), so nothing is drawn
    // outside it.
    double overflowReach() const override { return 0; }
    void paintOverflow(QPainter& painter) const override
    {
        // save/restore keeps the clip set below from leaking into whatever the painter draws next.
        painter.save();
        const QRectF area(rect());
        if (clipRadius > 0)
            painter.setClipPath(cornerPath(area, clipRadius, RoundedCorners::all()), Qt::IntersectClip);
        else
            painter.setClipRect(area, Qt::IntersectClip);
        // The fills are stacked in this order: the focus tint, then the hover highlight, then the
        // ripple on top.
        if (hasFocus())
            painter.fillRect(area, QColor::fromRgba(theme().focusColor));
        // The hover colour takes the detector's circle alpha, truncated, so the highlight fades as
        // the circle would; a zero alpha skips the fill.
        const QRgb highlight = gfxColor::changeAlpha(hoverColor(), truncToInt(circleAlpha()));
        if (qAlpha(highlight))
            painter.fillRect(area, QColor::fromRgba(highlight));
        skiaDraw::circle(painter, feedbackCenter(), rippleRadius(), splashColor());
        painter.restore();
    }
};

// Left and right keep the title vertically centred; any other alignment, such as centre, centres
// it both ways.
Qt::Alignment titleAlignment(TextAlign align)
{
    switch (align) {
    case TextAlign::left:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case TextAlign::right:
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        return Qt::AlignCenter;
    }
}

// Floors the value and clamps it into [0, QWIDGETSIZE_MAX]; infinity or NaN gives QWIDGETSIZE_MAX,
// so default constraints leave the box free. Example: 12.7 gives 12 and -3 gives 0.
int sizeLimit(double value)
{
    return std::isfinite(value) ? std::clamp(int(std::floor(value)), 0, QWIDGETSIZE_MAX) : QWIDGETSIZE_MAX;
}

// Returns the same pointer so a widget can be created and named in one expression.
template <typename W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

QString toString(vqContainerStyle value)
{
    return enumText(value);
}

// A pure function of colour and props. Neumorphic styles ignore shadowVisible and get a dark and a
// light shadow, blur 6, at opposite offsets. radius6offset2 uses a fixed offset (0,2) and blur 4
// with the given colour. `without` gets no shadow and square decoration corners, but it keeps the
// clip radius.
VqCardContainer::Look VqCardContainer::resolve(QRgb color, const Props& props)
{
    Look look;
    look.decorationRadius = props.style == vqContainerStyle::without ? 0 : props.borderRadius;
    // The clip follows the radius alone, also for `without`.
    look.clipRadius = std::max(0.0, props.borderRadius);
    // The test is on the style's name text, so every style whose name contains "neumorphic" takes
    // this branch; neumorphicpositive puts the dark shadow at (2,2).
    if (toString(props.style).contains(QStringLiteral("neumorphic"))) {
        const QRgb dark = gfxColor::darken(color, 0.2);
        const QRgb light = gfxColor::lighten(color, 0.2);
        const bool positive = props.style == vqContainerStyle::neumorphicpositive;
        const QPointF darkOffset = positive ? QPointF(2, 2) : QPointF(-2, -2);
        look.shadows = {{dark, darkOffset, 6, 0}, {light, -darkOffset, 6, 0}};
    } else if (props.style == vqContainerStyle::radius6offset2) {
        if (props.shadowVisible)
            look.shadows = {{props.shadowColor, {0, 2}, 4, 0}};
    } else if (props.style != vqContainerStyle::without && props.shadowVisible) {
        look.shadows = {{props.shadowColor, props.shadowOffset, props.shadowBlurRadius, 0}};
    }
    // Any one handler is enough to make the card tappable.
    look.tappable = props.onTap || props.onDoubleTap || props.onLongPress;
    return look;
}

// Sets up the fixed part tree: this, outer layout, box, box layout, content, grid, then block and
// child slot in cell 0,0. apply comes last because it needs every part.
VqCardContainer::VqCardContainer(QRgb color, const QMarginsF& margin, Props props, QWidget* parent)
    : QWidget(parent)
    , m_color(color)
    , m_margin(margin)
{
    m_outer = new QVBoxLayout(this);
    m_outer->setSpacing(0);
    m_box = named(new QWidget(this), "box");
    m_box->installEventFilter(this);
    m_outer->addWidget(m_box);
    m_boxLayout = new QVBoxLayout(m_box);
    m_boxLayout->setContentsMargins(0, 0, 0, 0);
    m_boxLayout->setSpacing(0);
    m_content = named(new QWidget(m_box), "content");
    m_boxLayout->addWidget(m_content);
    m_grid = new QGridLayout(m_content);
    m_grid->setSpacing(0);

    m_block = named(new QWidget(m_content), "block");
    m_blockLayout = new QVBoxLayout(m_block);
    m_blockLayout->setContentsMargins(0, 0, 0, 0);
    m_blockLayout->setSpacing(0);
    m_child = named(new WidgetSlot(m_block), "child");
    m_blockLayout->addWidget(m_child);
    m_grid->addWidget(m_block, 0, 0);
    apply(std::move(props));
}

// Takes the same path as the constructor, so a rebuild that gives no child or stack keeps the
// current ones.
void VqCardContainer::setProps(QRgb color, const QMarginsF& margin, Props props)
{
    m_color = color;
    m_margin = margin;
    apply(std::move(props));
}

QWidget* VqCardContainer::child() const
{
    return m_child->widget();
}

VqGestureDetector* VqCardContainer::tapArea() const
{
    return m_tapArea.data();
}

QRectF VqCardContainer::boxRect() const
{
    return QRectF(m_box->geometry());
}

void VqCardContainer::apply(Props p)
{
    m_look = resolve(m_color, p);
    m_key = p.key;
    m_outer->setContentsMargins(m_margin.toMargins());

    // The box: the constraints, tightened to the height when one is given.
    const BoxConstraints c = p.constraints.value_or(BoxConstraints{});
    // Minima are ceiled before sizeLimit floors them, so a fractional minimum is never undercut;
    // maxima are floored. Example: minWidth 10.5 gives 11, and maxWidth 10.5 gives 10.
    QSize minimum(sizeLimit(std::ceil(c.minWidth)), sizeLimit(std::ceil(c.minHeight)));
    QSize maximum(sizeLimit(c.maxWidth), sizeLimit(c.maxHeight));
    if (p.height) {
        // The given height is clamped into the constraints, rounded, and fixed as both minimum and
        // maximum. The upper bound is max(minHeight, maxHeight), so std::clamp never gets hi < lo.
        // Example: height 50.4 with maxHeight 40 gives 40; with no constraints it gives 50.
        const int h = sizeLimit(std::round(std::clamp(*p.height, c.minHeight, std::max(c.minHeight, c.maxHeight))));
        minimum.setHeight(h);
        maximum.setHeight(h);
    }
    m_box->setMinimumSize(minimum);
    m_box->setMaximumSize(maximum);
    m_grid->setContentsMargins(p.padding.toMargins());

    // The title-and-child block.
    // The title is made the first time a build gives one: most cards (a list's rows) have none.
    const bool withTitle = !p.title.isEmpty();
    // Inserted at index 0 so the title sits above the child slot.
    if (withTitle && !m_title) {
        m_title = named(new VqText(QString(), {}, m_block), "title");
        m_blockLayout->insertWidget(0, m_title);
    }
    if (m_title) {
        m_title->setProps(p.title, {.margin = p.titleMargin,
                                    .padding = titlePadding,
                                    .textAlign = p.titleAlign,
                                    .textColor = p.titleColor,
                                    .textFontSize = p.titleFontSize,
                                    .textFontStyle = FontStyle::normal,
                                    .textFontWeight = 400});
        m_blockLayout->setAlignment(m_title, titleAlignment(p.titleAlign));
        // Once made, the title is kept and only hidden when a later build has none.
        m_title->setVisible(withTitle);
    }
    if (p.child)
        m_child->setWidget(std::move(p.child));
    // With neither title nor child, the block is hidden so it takes no space in the grid.
    m_block->setVisible(withTitle || m_child->widget());

    // The stacked components over the block, the last on top.
    if (!p.stack.empty()) {
        // Only a non-empty stack replaces the old one. Old widgets are hidden, taken out of the
        // grid and deleted later; a QPointer already nulled is skipped.
        for (const QPointer<QWidget>& old : m_stack)
            if (old) {
                old->hide();
                m_grid->removeWidget(old);
                old->deleteLater();
            }
        m_stack.clear();
        for (OwnedWidget& owned : p.stack) {
            // Ownership passes to the grid's parent here; null entries are dropped.
            QWidget* w = owned.release();
            if (!w)
                continue;
            m_grid->addWidget(w, 0, 0);
            w->show();
            m_stack.emplace_back(w);
        }
    }
    // Runs on every build, even when the stack is kept: the block goes to the bottom and the
    // stacked widgets are raised in order, so the last one ends on top.
    m_block->lower();
    for (const QPointer<QWidget>& w : m_stack)
        if (w)
            w->raise();

    // The detector's lambdas read these members when they fire, so new handlers take effect
    // without rebuilding the detector.
    m_onTap = std::move(p.onTap);
    m_onDoubleTap = std::move(p.onDoubleTap);
    m_onLongPress = std::move(p.onLongPress);
    wrapForTaps(m_look.tappable);
    updateClip();
    Overflow::refresh(this, {.paint = [this](QPainter& painter) { paintDecoration(painter); },
                             .reach = shadowReach(),
                             .face = [this] { return face(); }});
    updateGeometry();
    update();
}

// Three cases: the state is unchanged, a detector is wrapped around the content, or the content is
// unwrapped.
void VqCardContainer::wrapForTaps(bool wanted)
{
    // When the tap state matches, only the ink's clip radius is refreshed from the new Look.
    if (wanted == bool(m_tapArea)) {
        if (auto* ink = static_cast<CardInk*>(m_tapArea.data()))
            ink->clipRadius = m_look.clipRadius;
        return;
    }
    if (wanted) {
        // All three handlers are installed whichever are given: a tap shows the ink and
        // waits for a possible second tap even when only a long press does something.
        VqGestureDetector::Props props;
        props.centerEffect = false;
        // Each wrapper copies the member before calling it, so the callback stays alive while it
        // runs even if it rebuilds the card and replaces the member.
        auto call = [this](std::function<void()> VqCardContainer::*handler) {
            return [this, handler] {
                const auto callback = this->*handler;
                if (callback)
                    callback();
            };
        };
        props.onDoubleTap = call(&VqCardContainer::m_onDoubleTap);
        props.onLongPress = call(&VqCardContainer::m_onLongPress);
        props.onTap = call(&VqCardContainer::m_onTap);
        // The content leaves the box layout and becomes the CardInk's child. show() is needed
        // because reparenting a widget in Qt hides it.
        m_boxLayout->removeWidget(m_content);
        auto* ink = new CardInk(m_content, props, m_box);
        ink->clipRadius = m_look.clipRadius;
        m_tapArea = named(ink, "tapArea");
        m_boxLayout->addWidget(m_tapArea);
        m_content->show();
        keepTabPlace(m_tapArea, this);
        return;
    }
    // The reverse of wrapping: the content is taken out of the detector's layout, reparented to
    // the box and re-added. The detector is hidden, deleted later and the pointer is cleared.
    m_tapArea->layout()->removeWidget(m_content);
    m_content->setParent(m_box);
    m_boxLayout->addWidget(m_content);
    m_content->show();
    m_tapArea->hide();
    m_tapArea->deleteLater();
    m_tapArea = nullptr;
}

void VqCardContainer::updateClip()
{
    // The children are cut at the rounded corners (aliased: a widget mask has no soft edge);
    // the card's own fill is drawn smooth under them.
    if (m_look.clipRadius > 0 && !m_box->size().isEmpty())
        m_box->setMask(QRegion(
            cornerPath(QRectF(m_box->rect()), m_look.clipRadius, RoundedCorners::all()).toFillPolygon().toPolygon()));
    else
        m_box->clearMask();
}

// The shadows' extent minus the smallest margin side, never negative. Example: extent 8 with
// margins 4, 6, 4, 4 gives 4.
double VqCardContainer::shadowReach() const
{
    const double extent = boxShadowReach(m_look.shadows);
    const double margin = std::min({m_margin.left(), m_margin.top(), m_margin.right(), m_margin.bottom()});
    return std::max(0.0, extent - margin);
}

// Returns an empty face when the box holds no whole pixel.
OverflowFace VqCardContainer::face() const
{
    // The whole pixels inside the rounded box: its rectangle less the corners' squares.
    const QRectF box = boxRect();
    const int left = int(std::ceil(box.left())), top = int(std::ceil(box.top()));
    const QRect inner(left, top, int(std::floor(box.right())) - left, int(std::floor(box.bottom())) - top);
    if (box.isEmpty() || inner.isEmpty())
        return {};
    // The corner size is capped at half the shorter side. Example: box (0.5, 0.5, 100×40) with
    // radius 6 gives inner (1, 1, 99×39) and r 6. The region is then (7, 1, 87×39) united with (1,
    // 7, 99×27).
    const int r = int(std::ceil(std::min(m_look.decorationRadius, std::min(box.width(), box.height()) / 2)));
    return {QRegion(inner.adjusted(r, 0, -r, 0)) + inner.adjusted(0, r, 0, -r), m_color};
}

// Shadows are drawn first, then the fill over them; a fully transparent colour skips the fill and
// leaves only the shadows.
void VqCardContainer::paintDecoration(QPainter& painter) const
{
    const QRectF box = boxRect();
    if (box.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintBoxShadows(painter, box, m_look.decorationRadius, m_look.shadows);
    if (qAlpha(m_color))
        painter.fillPath(cornerPath(box, m_look.decorationRadius, RoundedCorners::all()), QColor::fromRgba(m_color));
    painter.restore();
}

void VqCardContainer::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // All drawing is delegated to Overflow, which calls paintDecoration for the region being
    // painted.
    Overflow::paintBelow(this, painter, event->region());
}

bool VqCardContainer::eventFilter(QObject* watched, QEvent* event)
{
    // The mask depends on the box's size, so it is rebuilt on each resize. The event is always
    // passed on and never consumed.
    if (watched == m_box && event->type() == QEvent::Resize)
        updateClip();
    return QWidget::eventFilter(watched, event);
}

} // namespace varnhold
