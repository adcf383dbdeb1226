#include "components/overflow.h"

#include <QEvent>
#include <QHash>
#include <QSet>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <vector>

namespace varnhold {

namespace {

constexpr const char* ownBackground = "varnholdOwnBackground";

// What refresh recorded of a component.
struct Record {
    Overflow::Below below;
    bool overflowing = false; // it or a part reaches beyond its box
    double reach = 0;         // how far, as last measured
    QPointer<QWidget> layer;  // what it draws beyond its box, just under it among its siblings
};

// Records of the components that called refresh, and the widgets whose paint draws the
// overflow of their overflowing children.
class Registry : public QObject {
public:
    QHash<const QWidget*, Record> records;

    static Registry& instance()
    {
        static Registry* registry = new Registry;
        return *registry;
    }

    void watch(QWidget* widget)
    {
        if (watched.contains(widget))
            return;
        watched.insert(widget);
        widget->installEventFilter(this);
        forget(widget);
    }

    QSet<const QObject*> watched;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void forget(QObject* object)
    {
        connect(object, &QObject::destroyed, this, [this, object] {
            const auto it = records.find(static_cast<QWidget*>(object));
            if (it != records.end()) {
                if (it->layer)
                    it->layer->deleteLater();
                records.erase(it);
            }
            watched.remove(object);
        });
    }
};

const Record* recordOf(const QWidget* widget)
{
    const auto& records = Registry::instance().records;
    const auto it = records.constFind(widget);
    return it == records.constEnd() ? nullptr : &*it;
}

bool isOverflowing(const QWidget* widget)
{
    const Record* r = recordOf(widget);
    return r && r->overflowing;
}

// The nearest overflowing component that is the widget or encloses it, in its window.
const QWidget* enclosingOverflowing(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (isOverflowing(w))
            return w;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

// The outermost overflowing component that is the widget or encloses it.
const QWidget* outermostOverflowing(const QWidget* widget)
{
    const QWidget* found = nullptr;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (isOverflowing(w))
            found = w;
        if (w->isWindow())
            break;
    }
    return found;
}

// How far a widget's own drawing reaches beyond its box (with `withBelow`, its box too).
double ownReach(const QWidget* widget, bool withBelow)
{
    double reach = 0;
    if (const auto* o = dynamic_cast<const Overflowing*>(widget))
        reach = o->overflowReach();
    if (withBelow)
        if (const Record* r = recordOf(widget))
            reach = std::max(reach, r->below.reach);
    return reach;
}

// The widget and its shown descendants in the same window, parents before children.
void collectShown(QWidget* widget, std::vector<QWidget*>& out)
{
    out.push_back(widget);
    for (QObject* child : widget->children())
        if (child && child->isWidgetType()) {
            auto* w = static_cast<QWidget*>(child);
            if (!w->isWindow() && !w->isHidden())
                collectShown(w, out);
        }
}

// Each drawing starts from a painter as it comes, whatever the component set before.
void freshHints(QPainter& painter)
{
    static const QPainter::RenderHints defaults = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&image);
        return p.renderHints();
    }();
    painter.setRenderHints(~QPainter::RenderHints(), false);
    painter.setRenderHints(defaults);
}

// One piece of drawing beyond a box, and where it may land.
struct Piece {
    QWidget* widget;
    QPoint offset;    // the widget's origin in the painting widget
    QRegion clip;     // in the painting widget's coordinates
    bool below;       // its `Below`, else its part's layer
};

// What the painting widget draws of the overflow of `root` (the painting widget itself, or
// the component a layer lies under, at `rootOffset`) and of its parts: each piece clipped
// to the painting widget less the boxes of the overflowing components between it and the
// piece's widget (they paint inside themselves).
void paintPieces(QWidget* painting, QWidget* root, QPoint rootOffset, QPainter& painter, const QRegion& region)
{
    if (region.isEmpty())
        return;
    const QRect area = painting->rect();
    std::vector<Piece> belows;
    std::vector<Piece> feedback;
    std::vector<Piece> shadows;
    struct Frame {
        QWidget* widget;
        QPoint offset;
        QRegion excluded;
    };
    // The farthest anything inside reaches beyond its box: what the root measured, and at
    // least the tap feedback's circle.
    const Record* rootRecord = recordOf(root);
    const int farthest = int(std::ceil(std::max(rootRecord ? rootRecord->reach : 0.0, 50.0))) + 1;
    const QRect bounds = region.boundingRect();
    std::vector<Frame> stack;
    {
        stack.push_back({root, rootOffset, {}});
        while (!stack.empty()) {
            Frame f = std::move(stack.back());
            stack.pop_back();
            QWidget* w = f.widget;
            const bool own = w == painting;
            const bool nestedComponent = !own && isOverflowing(w);
            if (nestedComponent)
                f.excluded += QRect(f.offset, w->size());
            const double reach = ownReach(w, nestedComponent);
            const auto* part = dynamic_cast<const Overflowing*>(w);
            // A feedback that stays inside its box is drawn here all the same.
            if (reach > 0 || (part && part->overflowLayer() == Overflowing::Layer::feedback)) {
                const int r = int(std::ceil(reach)) + 1;
                const QRect grown = QRect(f.offset, w->size()).adjusted(-r, -r, r, r) & area;
                if (region.intersects(grown)) {
                    const QRegion clip = (region & grown) - f.excluded;
                    if (!clip.isEmpty()) {
                        if (nestedComponent && recordOf(w)->below.paint)
                            belows.push_back({w, f.offset, clip, true});
                        if (part)
                            (part->overflowLayer() == Overflowing::Layer::feedback ? feedback : shadows)
                                .push_back({w, f.offset, clip, false});
                    }
                }
            }
            // Children in reverse, so that they come off the stack in order; a child whose
            // box, grown by the farthest reach there is, misses the region draws nothing here.
            const QObjectList& children = w->children();
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                if (*it && (*it)->isWidgetType()) {
                    auto* c = static_cast<QWidget*>(*it);
                    if (c->isWindow() || c->isHidden())
                        continue;
                    const QPoint at = f.offset + c->pos();
                    if (!bounds.intersects(QRect(at, c->size()).adjusted(-farthest, -farthest, farthest, farthest)))
                        continue;
                    stack.push_back({c, at, f.excluded});
                }
        }
    }
    for (const std::vector<Piece>* pieces : {&belows, &feedback, &shadows})
        for (const Piece& p : *pieces) {
            painter.save();
            freshHints(painter);
            painter.setClipRegion(p.clip);
            painter.translate(p.offset);
            if (p.below)
                recordOf(p.widget)->below.paint(painter);
            else
                dynamic_cast<const Overflowing*>(p.widget)->paintOverflow(painter);
            painter.restore();
        }
}

// What an outermost overflowing component draws beyond its box, on a widget of its own
// just under it among its siblings: over what lies before it, as the box itself is.
class OutsideLayer : public QWidget {
public:
    explicit OutsideLayer(QWidget* owner)
        : QWidget(owner->parentWidget())
        , m_owner(owner)
    {
        setObjectName(QStringLiteral("overflowLayer"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }
    QWidget* owner() const { return m_owner; }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (!m_owner || m_owner->parentWidget() != parentWidget() || enclosingOverflowing(parentWidget()))
            return;
        QPainter painter(this);
        paintPieces(this, m_owner, m_owner->pos() - pos(), painter, event->region());
    }

private:
    QPointer<QWidget> m_owner;
};

// Puts the component's layer where its drawing beyond its box goes, or hides it.
void placeLayer(QWidget* component)
{
    auto& records = Registry::instance().records;
    const auto it = records.find(component);
    if (it == records.end())
        return;
    Record& record = *it;
    QWidget* parent = component->isWindow() ? nullptr : component->parentWidget();
    const bool wanted = record.overflowing && parent && !component->isHidden() && !enclosingOverflowing(parent);
    if (!wanted) {
        if (record.layer)
            record.layer->hide();
        return;
    }
    if (record.layer && record.layer->parentWidget() != parent) {
        record.layer->deleteLater();
        record.layer = nullptr;
    }
    if (!record.layer)
        record.layer = new OutsideLayer(component);
    const int r = int(std::ceil(record.reach)) + 1;
    record.layer->setGeometry(component->geometry().adjusted(-r, -r, r, r));
    record.layer->stackUnder(component);
    record.layer->show();
}

// The components around an overflowing one reach at least as far beyond their boxes as
// it does beyond its own.
void widenAround(QWidget* component)
{
    auto& records = Registry::instance().records;
    const auto self = records.constFind(component);
    if (self == records.constEnd() || !self->overflowing || component->isWindow())
        return;
    const double reach = self->reach;
    for (QWidget* w = component->parentWidget(); w; w = w->parentWidget()) {
        const auto it = records.find(w);
        if (it != records.end() && it->overflowing && it->reach < reach) {
            it->reach = reach;
            placeLayer(w);
        }
        if (w->isWindow())
            break;
    }
}

bool Registry::eventFilter(QObject* object, QEvent* event)
{
    auto* widget = static_cast<QWidget*>(object);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        if (watched.contains(widget)) {
            placeLayer(widget);
            const double reach = std::max(ownReach(widget, true), recordOf(widget) ? recordOf(widget)->reach : 0.0);
            if (reach <= 0)
                break;
            QRect old = widget->geometry();
            if (event->type() == QEvent::Move)
                old.moveTopLeft(static_cast<QMoveEvent*>(event)->oldPos());
            else if (event->type() == QEvent::Resize)
                old.setSize(static_cast<QResizeEvent*>(event)->oldSize());
            QWidget* parent = widget->isWindow() ? nullptr : widget->parentWidget();
            if (!parent)
                break;
            const int r = int(std::ceil(reach)) + 1;
            // The parent repaints its children in those rectangles too; what reached
            // beyond the parent is painted by a widget further up.
            QWidget* target = parent;
            QPoint shift;
            if (const QWidget* outer = outermostOverflowing(parent); outer && !outer->isWindow()) {
                target = outer->parentWidget();
                shift = parent->mapTo(target, QPoint());
            }
            target->update(QRegion(old.adjusted(-r, -r, r, r).translated(shift)) +
                           widget->geometry().adjusted(-r, -r, r, r).translated(shift));
        }
        break;
    case QEvent::ParentChange:
        placeLayer(widget);
        widenAround(widget);
        break;
    case QEvent::ZOrderChange:
        placeLayer(widget);
        break;
    default:
        break;
    }
    return false;
}

} // namespace

void Overflow::refresh(QWidget* component, Below below, bool belowChanged)
{
    Registry& registry = Registry::instance();
    // A component that carries a graphics effect of its own paints inside its box.
    const bool ownEffect = component->graphicsEffect() != nullptr;
    double reach = std::max(0.0, below.reach);
    if (!ownEffect) {
        std::vector<QWidget*> parts;
        collectShown(component, parts);
        for (QWidget* w : parts)
            reach = std::max(reach, ownReach(w, w != component));
    }
    Record& record = registry.records[component];
    const double before = record.reach;
    const bool wasOverflowing = record.overflowing;
    record.below = std::move(below);
    record.overflowing = !ownEffect && reach > 0;
    record.reach = record.overflowing ? reach : 0;
    registry.watch(component);
    if (record.overflowing && !wasOverflowing) {
        // Its own background would cover what is painted under its box.
        component->setProperty(ownBackground, component->testAttribute(Qt::WA_NoSystemBackground));
        component->setAttribute(Qt::WA_NoSystemBackground);
    } else if (!record.overflowing && wasOverflowing) {
        component->setAttribute(Qt::WA_NoSystemBackground, component->property(ownBackground).toBool());
    }
    placeLayer(component);
    widenAround(component);
    if ((belowChanged && (before > 0 || record.reach > 0)) || before != record.reach)
        repaint(component);
}

void Overflow::paintBelow(QWidget* component, QPainter& painter, const QRegion& region)
{
    const Record* record = recordOf(component);
    if (!record)
        return;
    if (record->below.paint) {
        QRegion rest = region;
        if (record->below.face) {
            const OverflowFace face = record->below.face();
            if (qAlpha(face.color) == 255 && !face.region.isEmpty()) {
                const QRegion inside = region & face.region;
                const QColor color = QColor::fromRgba(face.color);
                for (const QRect& r : inside)
                    painter.fillRect(r, color);
                // The box is drawn one pixel into the face as well: the two meet without a
                // gap whatever the device pixel ratio rounds.
                const QRegion core = face.region & face.region.translated(1, 0) & face.region.translated(-1, 0) &
                                     face.region.translated(0, 1) & face.region.translated(0, -1);
                rest -= core;
            }
        }
        if (!rest.isEmpty()) {
            painter.save();
            freshHints(painter);
            if (rest != region)
                painter.setClipRegion(rest, Qt::IntersectClip);
            record->below.paint(painter);
            painter.restore();
        }
    }
    if (record->overflowing) {
        painter.save();
        paintPieces(component, component, QPoint(), painter, region);
        painter.restore();
    }
}

void Overflow::paintPart(QWidget* part, QPainter& painter, const QRegion& region)
{
    if (isOverflowing(part)) {
        paintBelow(part, painter, region);
        return;
    }
    if (drawsOverflowOf(part))
        return;
    // Alone, the part's drawing stays inside its box.
    if (const auto* o = dynamic_cast<const Overflowing*>(part)) {
        painter.save();
        o->paintOverflow(painter);
        painter.restore();
    }
}

bool Overflow::drawsOverflowOf(const QWidget* part)
{
    return enclosingOverflowing(part) != nullptr;
}

bool Overflow::overflows(const QWidget* component)
{
    return isOverflowing(component);
}

void Overflow::repaint(QWidget* part)
{
    const QWidget* outer = outermostOverflowing(part);
    const Record* record = recordOf(part);
    const double reach = std::max(ownReach(part, true), record ? record->reach : 0.0);
    if (!outer || reach <= 0 || part->isWindow() || outer->isWindow() || !outer->parentWidget()) {
        part->update();
        return;
    }
    QWidget* target = outer->parentWidget();
    const int r = int(std::ceil(reach)) + 1;
    target->update(QRect(part->mapTo(target, QPoint()), part->size()).adjusted(-r, -r, r, r));
}

void Overflow::track(QWidget* part)
{
    Registry::instance().watch(part);
}

} // namespace varnhold
