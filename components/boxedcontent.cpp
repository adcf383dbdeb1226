/*
 * Lays a box of named parts (painted texts, component slots and gaps) out in a content surface,
 * and paints the box's background and bottom border through Overflow. Each part is recorded in
 * m_parts, so partView can report its geometry relative to the box, whether it is shown, and its
 * contents. finishBuild ends every build: it sets the margins, wraps the content in a gesture
 * detector when a tap callback is given and unwraps it when none is, and names the box for screen
 * readers. It relays out only when the box or the detector changed.
 */
#include "components/boxedcontent.h"

#include "components/accessibility.h"
#include "components/kit.h"
#include "components/overflow.h"
#include "components/textitem.h"
#include "components/widgetslot.h"

#include <QPainter>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace varnhold {

namespace {

// An ink surface: the feedback stays inside the content it lies on.
class InkSurface : public VqGestureDetector {
public:
    using VqGestureDetector::VqGestureDetector;

    // A reach of 0 and a clip to the surface's rectangle keep the ink inside the content.
    double overflowReach() const override { return 0; }
    void paintOverflow(QPainter& painter) const override
    {
        painter.save();
        painter.setClipRect(rect(), Qt::IntersectClip);
        VqGestureDetector::paintOverflow(painter);
        painter.restore();
    }
};

} // namespace

BoxedContent::BoxedContent(QWidget* parent)
    : QWidget(parent)
{
    m_boxLayout = new QVBoxLayout(this);
    m_boxLayout->setContentsMargins(0, 0, 0, 0);
    m_boxLayout->setSpacing(0);
    m_content = new TextSurface(this);
    m_content->setObjectName(QStringLiteral("content"));
    m_boxLayout->addWidget(m_content);
    setAccessible(this, {.role = QAccessible::StaticText});
}

PaintedText* BoxedContent::addText(const char* name, TextSurface* host, QBoxLayout* layout, Qt::Alignment alignment)
{
    // The part's orientation follows the layout: a LeftToRight layout gives a horizontal part, and
    // any other direction gives a vertical one.
    auto* text = new PaintedText(host, layout->direction() == QBoxLayout::LeftToRight ? Qt::Horizontal : Qt::Vertical);
    text->setAlignment(alignment);
    text->part().setScaling(TextScaling::platform);
    layout->addItem(text);
    host->addText(text);
    // Names are not checked for duplicates. partView returns the first part added under a name.
    m_parts.push_back({.name = QString::fromLatin1(name), .host = host, .text = text});
    return text;
}

SlotItem* BoxedContent::addSlot(const char* name, QWidget* host, QBoxLayout* layout, Qt::Alignment alignment)
{
    auto* slot = new SlotItem(host, layout->direction() == QBoxLayout::LeftToRight ? Qt::Horizontal : Qt::Vertical);
    slot->setAlignment(alignment);
    layout->addItem(slot);
    m_parts.push_back({.name = QString::fromLatin1(name), .host = host, .slot = slot});
    return slot;
}

QSpacerItem* BoxedContent::addGap(const char* name, QBoxLayout* layout)
{
    auto* gap = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    layout->addItem(gap);
    // The host is the layout's parent widget, which partView uses to map the gap's geometry into
    // the box.
    m_parts.push_back({.name = QString::fromLatin1(name), .host = layout->parentWidget(), .gap = gap});
    return gap;
}

void BoxedContent::showText(PaintedText* part, bool shown, const SideText& side)
{
    // A hidden part only changes its shown flag. It keeps its old text and look until it is shown
    // again.
    part->setShown(shown);
    if (!shown)
        return;
    TextPart& text = part->part();
    bool changed = text.setText(side.text);
    // Each setter is called before the ||, so no setter is skipped once an earlier one has
    // reported a change.
    changed = text.setLook(side.look) || changed;
    changed = text.setMargins(side.margins) || changed;
    changed = text.setScaling(side.scaling) || changed;
    const bool moved = text.setAlign(side.align);
    part->setExpanding(side.expanding);
    if (changed || moved)
        part->changed();
}

void BoxedContent::setGap(QSpacerItem* gap, QBoxLayout* layout, int width)
{
    // The width check avoids invalidating the layout when the gap already has this width.
    if (gap->sizeHint().width() == width)
        return;
    gap->changeSize(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    layout->invalidate();
}

void BoxedContent::setItemAlignment(QLayout* layout, QLayoutItem* item, Qt::Alignment alignment)
{
    if (item->alignment() == alignment)
        return;
    item->setAlignment(alignment);
    layout->invalidate();
}

std::optional<BoxedContent::PartView> BoxedContent::partView(const QString& name) const
{
    for (const NamedPart& p : m_parts) {
        if (p.name != name)
            continue;
        const QLayoutItem* item = p.text ? static_cast<const QLayoutItem*>(p.text)
                                         : p.slot ? static_cast<const QLayoutItem*>(p.slot) : p.gap;
        PartView view;
        // A slot holding a component reports the component's geometry. Other parts report their
        // layout item's geometry. Either is mapped from host to box coordinates.
        const QRect rect = p.slot && p.slot->component() ? p.slot->component()->geometry() : item->geometry();
        view.geometry = QRect(p.host->mapTo(this, rect.topLeft()), rect.size());
        const bool hostShown = p.host->isVisibleTo(this);
        if (p.text) {
            view.shown = hostShown && p.text->isShown();
            view.text = p.text->part().text();
            view.look = p.text->part().look();
        } else if (p.slot) {
            view.shown = hostShown && p.slot->isShown();
            view.component = p.slot->component();
        } else {
            // A gap counts as shown only when it has a positive width.
            view.shown = hostShown && p.gap->sizeHint().width() > 0;
        }
        return view;
    }
    return std::nullopt;
}

void BoxedContent::finishBuild(const Box& box, Tap tap, const QString& text)
{
    // The first build always counts as a change of box.
    const bool boxChanged = !m_built || box != m_box;
    const VqGestureDetector* detectorBefore = m_detector;
    m_built = true;
    m_box = box;
    // The bottom border's width is added to the bottom margin, so the content sits above the
    // border that paintBox draws there.
    m_boxLayout->setContentsMargins((box.margin + QMarginsF(0, 0, 0, box.bottomBorderWidth)).toMargins());
    m_onTap = std::move(tap.onTap);
    if (m_onTap)
        wrapForTaps(tap.feedback);
    else
        unwrap();

    // The same text names both the box and the detector. The detector keeps its default role,
    // which is Button while it takes taps.
    setAccessible(this, {.role = QAccessible::StaticText, .name = text});
    if (m_detector)
        setAccessible(m_detector, {.name = text});
    // A rebuild in the same box leaves the layouts and the box alone: the parts that
    // changed ask for their own.
    const bool changed = boxChanged || m_detector != detectorBefore;
    Overflow::refresh(this, {.paint = [this](QPainter& painter) { paintBox(painter); }}, changed);
    if (changed) {
        updateGeometry();
        update();
    }
}

void BoxedContent::wrapForTaps(Feedback feedback)
{
    // The kind of detector is fixed when it is created, so a change of feedback replaces it.
    if (m_detector && feedback != m_feedback)
        unwrap();
    m_feedback = feedback;
    if (m_detector)
        return;
    // A double-tap handler is installed, so a single tap waits for the double-tap time-out.
    VqGestureDetector::Props props;
    props.centerEffect = feedback == Feedback::centred;
    props.onDoubleTap = [] {};
    props.onLongPress = [] {};
    props.onPressed = [this] {
        // The callback is copied before the call, so a callback that rebuilds the box and replaces
        // m_onTap does not destroy the function while it runs.
        const auto onTap = m_onTap;
        if (onTap)
            onTap();
    };
    // The detector is built around the content and takes the content's place in the box layout.
    m_boxLayout->removeWidget(m_content);
    if (feedback == Feedback::centred)
        m_detector = new VqGestureDetector(m_content, props, this);
    else
        m_detector = new InkSurface(m_content, props, this);
    m_detector->setObjectName(QStringLiteral("tapArea"));
    m_boxLayout->addWidget(m_detector);
    m_content->show();
    keepTabPlace(m_detector, this);
}

void BoxedContent::unwrap()
{
    if (!m_detector)
        return;
    // The content goes back into the box layout. setParent hides a widget, which is why show()
    // follows.
    m_detector->layout()->removeWidget(m_content);
    m_content->setParent(this);
    m_boxLayout->addWidget(m_content);
    m_content->show();
    m_detector->hide();
    // The detector is deleted later, because unwrap can run from inside the detector's own press
    // callback.
    m_detector->deleteLater();
    m_detector = nullptr;
}

void BoxedContent::paintBox(QPainter& painter) const
{
    // A fully transparent background is skipped, and so is a fully transparent border.
    if (qAlpha(m_box.background))
        painter.fillRect(rect(), QColor::fromRgba(m_box.background));
    const double border = m_box.bottomBorderWidth;
    if (border > 0 && qAlpha(m_box.bottomBorderColor))
        painter.fillRect(QRectF(0, height() - border, width(), border), QColor::fromRgba(m_box.bottomBorderColor));
}

void BoxedContent::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Only the layer below the children is painted here, limited to the damaged region. The
    // children paint themselves.
    Overflow::paintBelow(this, painter, event->region());
}

} // namespace varnhold
