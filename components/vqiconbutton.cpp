/*
 * Draws a raised, tinted button and keeps its shadow layer matching its state. `resolve` turns the
 * props into a Look. `apply` lays out either the child or the label row, sets the minimum size and
 * hands the shadow painter to Overflow. Elevation is not stored but read from the state each time
 * it is needed: 8 when pressed, 4 when hovered or focused, otherwise 2. Every hover, focus and
 * press change goes through `lookChanged`, which repaints both the overflow layer and the widget
 * so that the shadows and the face stay in step.
 */
#include "components/vqiconbutton.h"

#include "components/accessibility.h"
#include "components/kit.h"
#include "components/overflow.h"
#include "components/theme.h"
#include "components/velqtext.h"
#include "components/widgetslot.h"
#include "core/numbertext.h"

#include <QHBoxLayout>
#include <QHoverEvent>
#include <QPainter>
#include <cmath>

namespace varnhold {

namespace {

// How far the deepest elevation's shadows reach beyond the face.
double shadowReach()
{
    // Elevation 8 has the largest offsets, blurs and spreads, so one reach registered in `apply`
    // covers every elevation and need not change with hover or press.
    return boxShadowReach(VqIconButton::elevationShadows(8));
}

} // namespace

VqIconButton::Look VqIconButton::resolve(const Props& props)
{
    Look look;
    look.height = props.height.value_or(theme().buttonHeight);
    look.minimumWidth = props.width.value_or(theme().buttonMinWidth);
    // The default radius is half the full height including the vertical margins: a height of 36
    // with the default margins of 10 and 10 gives (36 + 20) / 2 = 28.
    look.radius = props.borderRadius.value_or((look.height + props.margin.top() + props.margin.bottom()) / 2);
    look.corners = roundedCornersFor(props.roundCorners);
    return look;
}

const std::vector<BoxShadow>& VqIconButton::elevationShadows(int elevation)
{
    // The platform's raised look: a key shadow, a penumbra and an ambient shadow.
    static const std::vector<BoxShadow> two{
        {0x33000000, {0, 3}, 1, -2},
        {0x24000000, {0, 2}, 2, 0},
        {0x1F000000, {0, 1}, 5, 0},
    };
    static const std::vector<BoxShadow> four{
        {0x33000000, {0, 2}, 4, -1},
        {0x24000000, {0, 4}, 5, 0},
        {0x1F000000, {0, 1}, 10, 0},
    };
    static const std::vector<BoxShadow> eight{
        {0x33000000, {0, 5}, 5, -3},
        {0x24000000, {0, 8}, 10, 1},
        {0x1F000000, {0, 3}, 14, 2},
    };
    // Anything below 4, including 0 or negative values, gets the resting set; 4 to 7 get the hover
    // set; 8 and above get the pressed set.
    return elevation >= 8 ? eight : elevation >= 4 ? four : two;
}

VqIconButton::VqIconButton(QRgb color, std::function<void()> onPressed, const QMarginsF& padding, Props props,
                           QWidget* parent)
    : QAbstractButton(parent)
    , m_color(color)
    , m_onPressed(std::move(onPressed))
    , m_padding(padding)
{
    setAttribute(Qt::WA_Hover);
    // Tab only: a click must not take the focus from a field being edited.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    m_layout = new QHBoxLayout(this);
    m_layout->setSpacing(0);
    m_child = new WidgetSlot(this);
    m_child->setObjectName(QStringLiteral("child"));
    m_layout->addWidget(m_child, 0, Qt::AlignCenter);

    // The label row: a gap of 5, then the label, centred and as narrow as its items.
    m_labelRow = new QWidget(this);
    m_labelRow->setObjectName(QStringLiteral("labelRow"));
    auto* row = new QHBoxLayout(m_labelRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addSpacing(truncToInt(labelGap));
    m_label = new velqText(QString(), {}, m_labelRow);
    m_label->setObjectName(QStringLiteral("label"));
    row->addWidget(m_label);
    m_layout->addWidget(m_labelRow, 0, Qt::AlignCenter);

    connect(this, &QAbstractButton::clicked, this, [this] {
        // The callback is copied before it is called because it may call `setProps`, which
        // replaces `m_onPressed` while it is still running.
        const auto onPressed = m_onPressed;
        if (onPressed)
            onPressed();
    });
    // Pressing and releasing change `isDown`, which changes both the elevation and the tint, so
    // both layers must repaint.
    connect(this, &QAbstractButton::pressed, this, &VqIconButton::lookChanged);
    connect(this, &QAbstractButton::released, this, &VqIconButton::lookChanged);
    apply(std::move(props));
}

void VqIconButton::setProps(QRgb color, std::function<void()> onPressed, const QMarginsF& padding, Props props)
{
    m_color = color;
    m_onPressed = std::move(onPressed);
    m_padding = padding;
    apply(std::move(props));
}

void VqIconButton::apply(Props props)
{
    m_look = resolve(props);
    // The layout is inset by padding plus margin, while the minimum size below adds only the
    // padding to the Look's size, so the margin falls inside that minimum. For example, a height
    // of 36 with a padding of 4 on each side gives a minimum height of 44.
    m_layout->setContentsMargins((m_padding + props.margin).toMargins());
    const QMargins padding = m_padding.toMargins();
    setMinimumSize(truncToInt(std::ceil(m_look.minimumWidth)) + padding.left() + padding.right(),
                   truncToInt(std::ceil(m_look.height)) + padding.top() + padding.bottom());

    // Only one of child and label is shown; the label is still updated when it is hidden.
    const bool withChild = props.child != nullptr;
    m_child->setWidget(std::move(props.child));
    m_labelRow->setVisible(!withChild);
    m_label->setProps(props.text, velqText::Props{
                                      .horizontalAlignment = MainAxisAlignment::center,
                                      .singleLine = false,
                                      .textAlign = TextAlign::center,
                                      .textColor = labelColor,
                                      .textFontSize = labelFontSize,
                                      .textFontStyle = FontStyle::normal,
                                      .textFontWeight = 400,
                                      .widthExpanded = false,
                                  });
    applyVisible(this, props.visible);
    // An empty text falls back to the default accessible name, so the button is never announced
    // without a name.
    setAccessible(this, {.name = props.text.isEmpty() ? defaultAccessibleName(this) : props.text});
    Overflow::refresh(this, {.paint = [this](QPainter& painter) { paintShadows(painter); },
                                   .reach = shadowReach()});
    updateGeometry();
    update();
}

QRectF VqIconButton::faceRect() const
{
    return QRectF(rect()).marginsRemoved(m_padding);
}

QPainterPath VqIconButton::faceShape() const
{
    return cornerPath(faceRect(), m_look.radius, m_look.corners);
}

int VqIconButton::elevation() const
{
    // Pressed wins over hover and focus.
    if (isDown())
        return 8;
    return m_hovered || hasFocus() ? 4 : 2;
}

bool VqIconButton::hitButton(const QPoint& pos) const
{
    // The padding around the face is not the button.
    return faceRect().contains(pos);
}

void VqIconButton::setHovered(bool hovered)
{
    // `HoverMove` arrives often, so an unchanged state returns early instead of resetting the
    // cursor and repainting.
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    if (hovered)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    lookChanged();
}

void VqIconButton::lookChanged()
{
    Overflow::repaint(this);
    update();
}

bool VqIconButton::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        // Hover is tested against the face, so moving into the padding counts as leaving and
        // restores the cursor.
        setHovered(hitButton(static_cast<QHoverEvent*>(event)->position().toPoint()));
        break;
    case QEvent::HoverLeave:
        setHovered(false);
        break;
    default:
        break;
    }
    return QAbstractButton::event(event);
}

void VqIconButton::keyPressEvent(QKeyEvent* event)
{
    // Return clicks through `clickOnReturn`; any other key, Space included, goes to the base
    // button.
    if (!clickOnReturn(this, event))
        QAbstractButton::keyPressEvent(event);
}

void VqIconButton::focusInEvent(QFocusEvent* event)
{
    // Focus moves the elevation between 2 and 4 and changes the face tint.
    lookChanged();
    QAbstractButton::focusInEvent(event);
}

void VqIconButton::focusOutEvent(QFocusEvent* event)
{
    lookChanged();
    QAbstractButton::focusOutEvent(event);
}

void VqIconButton::paintShadows(QPainter& painter) const
{
    const QRectF face = faceRect();
    for (const BoxShadow& s : elevationShadows(elevation())) {
        // The spread is applied to the path itself and the shadow is then painted with a spread of
        // 0. A negative spread shrinks the path: elevation 8's first shadow insets the face by 3
        // on each side and turns a radius of 28 into 25.
        const double spread = s.spreadRadius;
        const QPainterPath path =
            cornerPath(face.adjusted(-spread, -spread, spread, spread), m_look.radius + spread, m_look.corners);
        paintBoxShadows(painter, path, {BoxShadow{s.color, s.offset, s.blurRadius, 0}});
    }
}

void VqIconButton::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The shadows, and what the parts draw beyond their boxes, under the face.
    Overflow::paintBelow(this, painter, event->region());
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = faceShape();
    painter.fillPath(path, QColor::fromRgba(m_color));
    // Pressed, else keyboard focus, else hover tints the face.
    const QRgb tint = isDown() ? theme().buttonSplashColor
                      : hasFocus() ? theme().focusColor
                      : m_hovered  ? theme().buttonHoverColor
                                   : 0;
    // A zero tint, or a theme colour with zero alpha, skips the second fill.
    if (qAlpha(tint))
        painter.fillPath(path, QColor::fromRgba(tint));
    if (hasFocus()) {
        // The ring's path is inset by half the stroke width so that the stroke lies inside the
        // face. With a width of 2, the path moves in by 1 and a radius of 28 becomes 27; the
        // radius is clamped at 0 for small corners.
        const double half = focusRingWidth / 2;
        paintFocusRing(painter, cornerPath(faceRect().adjusted(half, half, -half, -half),
                                           std::max(0.0, m_look.radius - half), m_look.corners));
    }
}

} // namespace varnhold
