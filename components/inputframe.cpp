/*
 * Draws an input field's surroundings and hosts its content widget as a child. resolve turns the
 * props into a Look (border, fills, label colour, error line), and geometryFor turns that Look and
 * the content's size hint into the rectangles of box, content, label and error line at a given
 * width. sizeHint, placeContent, the rect getters and paintEvent each recompute that geometry, so
 * nothing is cached between them. setProps, setContent and the content's layout requests redo the
 * layout; hover, focus and left clicks drive repaints and the tap callback.
 */
#include "components/inputframe.h"

#include "components/painting.h"
#include "components/theme.h"
#include "components/vqgesturedetector.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QStyleHints>
#include <cmath>

namespace varnhold {

namespace {

// `over` drawn on `under`.
QRgb alphaBlend(QRgb over, QRgb under)
{
    // Porter-Duff "over" on non-premultiplied colours, where out is the combined alpha. For
    // example, an `over` at alpha 51 (0.2) on an opaque `under` gives out 1, and a red of 255 over
    // a red of 0 gives 51.
    const double a = qAlpha(over) / 255.0;
    const double b = qAlpha(under) / 255.0;
    const double out = a + b * (1 - a);
    // Both colours are fully transparent, and returning early avoids dividing by zero below.
    if (out <= 0)
        return 0;
    auto channel = [&](int o, int u) { return qRound((o * a + u * b * (1 - a)) / out); };
    return qRgba(channel(qRed(over), qRed(under)), channel(qGreen(over), qGreen(under)),
                 channel(qBlue(over), qBlue(under)), qRound(out * 255));
}

double lineHeight(const QFont& font)
{
    return std::ceil(QFontMetricsF(font).height());
}

// The content's size hint within its own bounds: a fixed-height editor asks for its fixed
// height, not for what its class would like.
QSize boundedHint(const QWidget* content)
{
    return content->sizeHint().expandedTo(content->minimumSize()).boundedTo(content->maximumSize());
}

QFont errorFont()
{
    return fontFor(TextLook{.fontSize = InputFrame::errorFontSize});
}

} // namespace

// The error state wins over focus for the border and the label colour, and an explicit labelColor
// wins over every state. An errorText that holds an empty string still counts as an error.
InputFrame::Look InputFrame::resolve(const Props& props)
{
    const InputFrameDecoration& d = props.decoration;
    const bool error = d.errorText.has_value();
    Look look;
    if (error) {
        if (d.errorBorder) {
            look.border = *d.errorBorder;
        } else {
            // No error border of its own: the general border's shape in the error colour.
            look.border = d.border;
            look.border.color = theme().errorColor;
        }
    } else {
        look.border = props.focused ? d.focusedBorder : d.enabledBorder;
    }
    look.fill = d.filled ? d.fillColor : 0x00000000;
    // The hover colour is blended over the fill, so a translucent hover tints the fill rather than
    // replacing it.
    look.hoverFill = d.filled ? alphaBlend(d.hoverColor, d.fillColor) : 0x00000000;
    look.labelShown = !d.labelText.isEmpty();
    // The label floats whenever the field has text or focus, and rests only when it has neither.
    look.labelFloating = !props.empty || props.focused;
    if (d.labelColor)
        look.labelColor = *d.labelColor;
    else if (error)
        look.labelColor = theme().errorColor;
    else if (props.focused)
        look.labelColor = theme().primaryColor;
    else
        look.labelColor = theme().hintColor;
    look.errorLine = d.errorText;
    look.errorColor = theme().errorColor;
    return look;
}

InputFrame::InputFrame(QWidget* content, const Props& props, QWidget* parent)
    : QWidget(parent)
    , m_props(props)
    , m_look(resolve(props))
{
    // Without WA_Hover the widget gets no HoverEnter or HoverLeave, and event() would never change
    // m_hovered.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setContent(content);
    // The keyboard-focus ring follows the focus, whatever the field's props say.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // Repaints when focus enters or leaves this frame or any descendant, so the keyboard ring
        // appears and disappears with it.
        auto mine = [this](QWidget* w) { return w && (w == this || isAncestorOf(w)); };
        if (mine(old) || mine(now))
            update();
    });
}

void InputFrame::setContent(QWidget* content)
{
    // Handing in the current content again must not delete it.
    if (m_content == content)
        return;
    if (m_content) {
        m_content->removeEventFilter(this);
        m_content->hide();
        // Deletion is deferred so the old content may still be inside its own event handler when
        // it is replaced; hiding it stops it from drawing in the meantime.
        m_content->deleteLater();
    }
    m_content = content;
    if (m_content) {
        // setParent leaves a widget hidden, hence the explicit show. The filter routes the
        // content's layout requests to eventFilter.
        m_content->setParent(this);
        m_content->installEventFilter(this);
        m_content->show();
    }
    updateGeometry();
    placeContent();
}

void InputFrame::setProps(const Props& props)
{
    // A field's rebuild at each keystroke hands the same frame again: nothing to repaint.
    if (props == m_props)
        return;
    // sizeHint reads m_look, so it is taken before the change and compared after it. Only a real
    // size change invalidates the layouts up to the window.
    const QSize before = sizeHint();
    m_props = props;
    m_look = resolve(props);
    if (sizeHint() != before)
        updateGeometry();
    // Placed regardless, because a padding change can shift the content while the total size stays
    // the same.
    placeContent();
    update();
}

QFont InputFrame::labelFont() const
{
    // The label starts from the field's text look but drops its shadows and weight. A floating
    // label is scaled down, so 16 px text gives a 12 px label.
    TextLook look = m_props.textLook;
    look.shadows.clear();
    if (m_look.labelFloating)
        look.fontSize = look.fontSize * floatingLabelScale;
    look.fontWeight = 400;
    return fontFor(look);
}

InputFrame::Geometry InputFrame::geometryFor(double width) const
{
    const InputFrameDecoration& d = m_props.decoration;
    const QMarginsF p = d.contentPadding;
    TextLook floating = m_props.textLook;
    floating.fontSize *= floatingLabelScale;
    const double floatH = lineHeight(fontFor(floating));
    const bool label = m_look.labelShown;
    // The layout follows the enabled border, so the field keeps its size from state to state.
    const bool outline = d.enabledBorder.kind == InputBorder::Kind::outline;

    Geometry g;
    // An outline starts its box half a floating-label line down, so a floating label at y 0
    // straddles its top edge. Other borders start at 0 and reserve a full floating-label line
    // inside the box, above the content.
    const double top = outline && label ? std::round(floatH / 2) : 0;
    const double labelSpace = !outline && label ? floatH : 0;
    const double contentH = m_content ? boundedHint(m_content).height() : 0;
    const double needed = p.top() + labelSpace + contentH + p.bottom();
    // Unless the field is dense, the box is at least 48 px tall and the surplus is split with the
    // floor half above the content. For example, an outline with padding 12/12 and content 20
    // needs 44, so the box is 48, the extra is 4, and the content top is top + 12 + 2.
    const double boxH = std::max(needed, d.dense ? 0.0 : minimumBoxHeight);
    g.box = QRectF(0, top, width, boxH);
    const double extra = boxH - needed;
    g.content = QRectF(p.left(), top + p.top() + labelSpace + std::floor(extra / 2),
                       std::max(0.0, width - p.left() - p.right()), contentH);

    const QFont font = labelFont();
    const QSizeF labelSize(std::ceil(QFontMetricsF(font).horizontalAdvance(d.labelText)), lineHeight(font));
    if (!label) {
        g.label = QRectF();
    } else if (m_look.labelFloating) {
        // A floating label sits at y 0 on an outline, across the border, or at the top padding for
        // other borders, in the space that labelSpace reserved.
        g.label = QRectF(QPointF(p.left(), outline ? 0 : top + p.top()), labelSize);
    } else {
        // Resting: centred on the content's first line.
        const double firstLine = std::min(contentH, labelSize.height() + 8);
        g.label = QRectF(QPointF(g.content.left(), g.content.top() + std::max(0.0, (firstLine - labelSize.height()) / 2)),
                         labelSize);
    }
    g.height = g.box.bottom();
    // An error line, even an empty one, reserves its height errorGap below the box and extends the
    // widget's height down to it.
    if (m_look.errorLine) {
        g.error = QRectF(p.left(), g.box.bottom() + errorGap, std::max(0.0, width - p.left() - p.right()),
                         lineHeight(errorFont()));
        g.height = g.error.bottom();
    }
    return g;
}

QRectF InputFrame::boxRect() const
{
    return geometryFor(width()).box;
}

QRectF InputFrame::labelRect() const
{
    return geometryFor(width()).label;
}

QRectF InputFrame::errorRect() const
{
    return geometryFor(width()).error;
}

QSize InputFrame::sizeHint() const
{
    const QMarginsF p = m_props.decoration.contentPadding;
    // The width is the content's bounded hint plus the side padding, and the height is read from
    // the geometry computed at that width.
    const int contentW = m_content ? boundedHint(m_content).width() : 0;
    const int w = qCeil(contentW + p.left() + p.right());
    return QSize(w, qCeil(geometryFor(w).height));
}

QSize InputFrame::minimumSizeHint() const
{
    const QMarginsF p = m_props.decoration.contentPadding;
    const int contentW = m_content ? m_content->minimumSizeHint().width() : 0;
    // minimumSizeHint may be invalid (-1), so it is clamped to 0 before the padding is added.
    const int w = qCeil(std::max(0, contentW) + p.left() + p.right());
    return QSize(w, qCeil(geometryFor(w).height));
}

void InputFrame::placeContent()
{
    if (!m_content)
        return;
    const QRectF r = geometryFor(width()).content;
    m_content->setGeometry(QRect(qRound(r.left()), qRound(r.top()), qRound(r.width()), qRound(r.height())));
}

void InputFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeContent();
}

bool InputFrame::eventFilter(QObject* watched, QEvent* event)
{
    // The frame re-reports its own hint and re-places the content when the content asks for a new
    // layout. The event is passed on, not consumed.
    if (watched == m_content && event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        placeContent();
    }
    return QWidget::eventFilter(watched, event);
}

bool InputFrame::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverLeave: {
        const bool hovered = event->type() == QEvent::HoverEnter;
        // Repaints only on a real change, since hover alters only the fill and only while the
        // field is unfocused.
        if (hovered != m_hovered) {
            m_hovered = hovered;
            update();
        }
        break;
    }
    default:
        break;
    }
    return QWidget::event(event);
}

void InputFrame::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Accepting keeps the press from reaching the parent, and the timer measures how long the
    // button is held.
    event->accept();
    m_pressing = true;
    m_press.start();
}

void InputFrame::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click: its release is no tap.
    event->accept();
    m_pressing = false;
}

void InputFrame::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    // A tap needs a press seen here, a release inside the frame, and a hold shorter than the
    // platform's press-and-hold interval.
    const bool tap = m_pressing && rect().contains(event->position().toPoint())
                     && m_press.elapsed() < QGuiApplication::styleHints()->mousePressAndHoldInterval();
    m_pressing = false;
    if (tap) {
        // The handler is copied before the call, so it stays alive if it replaces itself through
        // setOnTap.
        const auto onTap = m_onTap;
        if (onTap)
            onTap();
    }
}

bool InputFrame::keyboardFocused() const
{
    const QWidget* focused = QApplication::focusWidget();
    // Qt sets WA_KeyboardFocusChange on the window when focus last moved by keyboard, so a field
    // focused by the mouse shows no ring.
    return focused && (focused == this || isAncestorOf(focused)) && window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void InputFrame::paintEvent(QPaintEvent*)
{
    // Painted in the order fill, border, label, error, so the label text lands in the border's
    // notch.
    const Geometry g = geometryFor(width());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const InputBorder& border = m_look.border;
    const double radius = border.kind == InputBorder::Kind::none ? 0 : border.radius;
    // An outline rounds all four corners, while a filled or underlined box rounds only the top
    // two.
    const RoundedCorners corners = border.kind == InputBorder::Kind::outline ? RoundedCorners::all()
                                                                             : RoundedCorners{true, true, false, false};

    const QRgb fill = m_hovered && !m_props.focused ? m_look.hoverFill : m_look.fill;
    if (qAlpha(fill))
        painter.fillPath(cornerPath(g.box, radius, corners), QColor::fromRgba(fill));

    const double w = border.width > 0 ? border.width : 1; // 0: a hairline
    if (border.kind == InputBorder::Kind::underline && qAlpha(border.color)) {
        painter.fillRect(QRectF(g.box.left(), g.box.bottom() - w, g.box.width(), w), QColor::fromRgba(border.color));
    } else if (border.kind == InputBorder::Kind::outline && qAlpha(border.color)) {
        painter.save();
        if (m_look.labelShown && m_look.labelFloating && !g.label.isEmpty()) {
            // The notch: no outline where the floating label sits, plus the gap each side.
            QRegion clip(rect());
            // The cut runs gapPadding beyond each side of the label, and w + 1 above and below the
            // box's top edge, so the whole stroke there is removed.
            const QRectF gap(g.label.left() - border.gapPadding, g.box.top() - w - 1,
                             g.label.width() + 2 * border.gapPadding, 2 * w + 2);
            clip -= QRegion(gap.toAlignedRect());
            painter.setClipRegion(clip);
        }
        QPen pen(QColor::fromRgba(border.color), w);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // The stroke is centred on the path, and insetting by half its width keeps it inside the
        // box.
        const double inset = w / 2;
        painter.drawPath(cornerPath(g.box.adjusted(inset, inset, -inset, -inset), radius, corners));
        // Reached with the keyboard: a ring inside the focused border, which alone can
        // hardly be told from some backgrounds (a purple line on the calculator's blue).
        if (keyboardFocused()) {
            const double ring = 2;
            // The 2 px ring is centred w + 1 in, so it lies just inside the border stroke. Its
            // radius shrinks by the same amount, but not below 0.
            const double in = w + ring / 2;
            painter.setPen(QPen(QColor::fromRgba(VqGestureDetector::focusRingColor), ring));
            painter.drawPath(cornerPath(g.box.adjusted(in, in, -in, -in), std::max(0.0, radius - in), corners));
        }
        painter.restore();
    }

    if (m_look.labelShown && !g.label.isEmpty()) {
        painter.setFont(labelFont());
        painter.setPen(QColor::fromRgba(m_look.labelColor));
        painter.drawText(g.label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_props.decoration.labelText);
    }
    // An empty error text draws nothing, though the space for its line is kept.
    if (m_look.errorLine && !m_look.errorLine->isEmpty()) {
        painter.setFont(errorFont());
        painter.setPen(QColor::fromRgba(m_look.errorColor));
        // A long message is cut with an ellipsis at the error rect's width rather than wrapped.
        const QString text = QFontMetricsF(painter.font()).elidedText(*m_look.errorLine, Qt::ElideRight, g.error.width());
        painter.drawText(g.error, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
}

} // namespace varnhold
