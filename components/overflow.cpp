#include "components/overflow.h"

#include <QEvent>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <vector>

namespace varnhold {

namespace {

OverflowEffect* ownEffect(const QWidget* widget)
{
    return widget ? qobject_cast<OverflowEffect*>(widget->graphicsEffect()) : nullptr;
}

bool effectOn(const QWidget* widget)
{
    return widget->graphicsEffect() && widget->graphicsEffect()->isEnabled();
}

// True when an ancestor in the same window draws through an effect.
bool underAnEffect(const QWidget* widget)
{
    if (widget->isWindow())
        return false;
    for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (effectOn(w))
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

// The widget whose effect draws for `widget`: itself or an ancestor; null when none does
// or when the enabled effect above is not ours.
QWidget* hostOf(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (effectOn(w))
            return ownEffect(w) ? const_cast<QWidget*>(w) : nullptr;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

// The widget and every widget below it, parents before children. Not findChildren: while
// Qt deletes a shown subtree, the parent measures its effect from a child's destruction and
// the list being emptied holds null entries.
void collect(QWidget* widget, std::vector<QWidget*>& out)
{
    out.push_back(widget);
    for (QObject* child : widget->children())
        if (child && child->isWidgetType())
            collect(static_cast<QWidget*>(child), out);
}

// The component and its parts shown with it, parents before children.
std::vector<QWidget*> partsOf(QWidget* component)
{
    std::vector<QWidget*> all;
    collect(component, all);
    std::vector<QWidget*> parts{component};
    for (auto it = all.begin() + 1; it != all.end(); ++it)
        if (!(*it)->isWindow() && (*it)->isVisibleTo(component))
            parts.push_back(*it);
    return parts;
}

// Enables the outermost effects of the subtree and disables the ones inside them.
void settle(QWidget* root)
{
    std::vector<QWidget*> widgets;
    collect(root, widgets);
    for (QWidget* w : widgets)
        if (OverflowEffect* e = ownEffect(w)) {
            const bool on = !underAnEffect(w);
            if (e->isEnabled() != on)
                e->setEnabled(on);
        }
}

} // namespace

OverflowEffect::OverflowEffect(QWidget* component)
    : QGraphicsEffect(component)
    , m_component(component)
{
    component->installEventFilter(this);
}

void OverflowEffect::refresh(QWidget* component, Below below)
{
    OverflowEffect* effect = ownEffect(component);
    if (component->graphicsEffect() && !effect)
        return;
    double reach = std::max(0.0, below.reach);
    for (QWidget* w : partsOf(component))
        reach = std::max(reach, partReach(w, w != component));
    QWidget* above = component->parentWidget() ? hostOf(component->parentWidget()) : nullptr;
    // Painted on its own (a grab of the component), the component would fill its background
    // over what the effect drew under it.
    constexpr const char* ownBackground = "varnholdOwnBackground";
    if (reach <= 0) {
        if (effect) {
            component->setGraphicsEffect(nullptr);
            component->setAttribute(Qt::WA_NoSystemBackground, component->property(ownBackground).toBool());
            settle(component);
        }
    } else {
        if (!effect) {
            effect = new OverflowEffect(component);
            component->setProperty(ownBackground, component->testAttribute(Qt::WA_NoSystemBackground));
            component->setAttribute(Qt::WA_NoSystemBackground);
            component->setGraphicsEffect(effect);
        }
        effect->m_below = std::move(below);
        settle(component);
        effect->updateBoundingRect();
        effect->QGraphicsEffect::update();
    }
    if (above)
        ownEffect(above)->updateBoundingRect();
}

bool OverflowEffect::drawsBelow(const QWidget* component)
{
    return ownEffect(component) && effectOn(component);
}

bool OverflowEffect::drawsOverflowOf(const QWidget* part)
{
    return hostOf(part) != nullptr;
}

void OverflowEffect::repaint(QWidget* part)
{
    if (QWidget* host = hostOf(part))
        ownEffect(host)->QGraphicsEffect::update();
    else
        part->update();
}

double OverflowEffect::partReach(const QWidget* part, bool withBelow)
{
    double reach = 0;
    if (const auto* o = dynamic_cast<const Overflowing*>(part))
        reach = o->overflowReach();
    if (const OverflowEffect* e = ownEffect(part); e && withBelow)
        reach = std::max(reach, e->m_below.reach);
    return reach;
}

double OverflowEffect::reach() const
{
    double reach = std::max(0.0, m_below.reach);
    for (QWidget* w : partsOf(m_component))
        reach = std::max(reach, partReach(w, w != m_component));
    return reach;
}

QRectF OverflowEffect::boundingRectFor(const QRectF& rect) const
{
    // Grown from the component's edges, not the parts', so that moving parts need no update.
    const double r = std::ceil(reach());
    return rect.adjusted(-r, -r, r, r);
}

void OverflowEffect::draw(QPainter* painter)
{
    const auto parts = partsOf(m_component);
    // A subtree brought in with its effect still on (through a container that was moved):
    // Qt cannot draw that effect inside this one.
    if (std::any_of(parts.begin() + 1, parts.end(), [](QWidget* w) { return effectOn(w); }))
        settle(m_component);
    auto at = [&](QWidget* w, auto paint) {
        painter->save();
        painter->translate(w->mapTo(m_component, QPoint(0, 0)));
        paint();
        painter->restore();
    };
    for (QWidget* w : parts)
        if (OverflowEffect* e = ownEffect(w); e && e->m_below.paint)
            at(w, [&] {
                // A nested component paints its own box in its place among the widgets, over
                // whatever its ancestors fill; drawn here it would lie under all of them.
                // Only what reaches beyond it is drawn here.
                if (w != m_component) {
                    const QRect inside = w->rect();
                    const int r = int(std::ceil(e->m_below.reach)) + 1;
                    painter->setClipRegion(QRegion(inside.adjusted(-r, -r, r, r)) - QRegion(inside), Qt::IntersectClip);
                }
                e->m_below.paint(*painter);
            });
    for (const Overflowing::Layer layer : {Overflowing::Layer::feedback, Overflowing::Layer::textShadow})
        for (QWidget* w : parts)
            if (const auto* o = dynamic_cast<const Overflowing*>(w); o && o->overflowLayer() == layer)
                at(w, [&] { o->paintOverflow(*painter); });
    drawSource(painter);
}

bool OverflowEffect::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_component && event->type() == QEvent::ParentChange) {
        settle(m_component);
        if (QWidget* above = m_component->parentWidget() ? hostOf(m_component->parentWidget()) : nullptr)
            ownEffect(above)->updateBoundingRect();
    }
    return QGraphicsEffect::eventFilter(watched, event);
}

} // namespace varnhold
