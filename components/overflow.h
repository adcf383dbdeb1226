#pragma once
// Painting beyond a widget's box. Painting inside a widget stops at its edges, yet a text's
// shadow, a raised button's elevation or the tap feedback's circle reach past them.
//
// No graphics effect draws them: an effect re-renders its whole subtree on every change
// inside it. Each widget paints the share that falls inside its own box instead, in its own
// paint, so that a change repaints only the region it touches:
// - a component whose box or parts reach beyond it (an "overflowing component") paints its
//   box, then what the parts inside it paint beyond their own boxes (nested overflowing
//   components' shadows, then the tap feedback, then the texts' shadows), then itself;
// - what reaches beyond the outermost such component is painted by its parent, under that
//   parent's children;
// - a nested overflowing component paints what falls inside its own box itself, over its
//   box, so its parts' feedback is seen on it.
#include <QRect>
#include <QRegion>
#include <QRgb>
#include <functional>

class QPainter;
class QWidget;

namespace varnhold {

// A part that paints beyond its box; the enclosing components draw it.
class Overflowing {
public:
    // Drawn in this order, all of them under the widgets themselves.
    enum class Layer { feedback, textShadow };

    virtual Layer overflowLayer() const = 0;
    // How far beyond the widget's box its drawing can reach; 0: it stays inside.
    virtual double overflowReach() const = 0;
    // Draws it; the painter is in the widget's own coordinates and not clipped to it.
    virtual void paintOverflow(QPainter& painter) const = 0;

protected:
    ~Overflowing() = default;
};

// Where a component's box is one opaque colour with nothing of the box drawn over it.
struct OverflowFace {
    QRegion region; // in the component's coordinates
    QRgb color = 0;
};

// What a component draws under everything else: its box, its shadows.
struct OverflowBelow {
    std::function<void(QPainter&)> paint{};
    double reach = 0; // how far beyond the component's box `paint` draws
    // Optional: a repaint inside the face fills its colour instead of drawing the box and
    // the shadows it covers (a change inside a card repaints a plain fill).
    std::function<OverflowFace()> face{};
};

class Overflow {
public:
    using Below = OverflowBelow;

    // Records what the component draws under its parts and whether it, or one of its parts,
    // reaches beyond its box. Call it at the end of every build. `belowChanged` false: the
    // build drew the same box as before (the parts repaint what changed of theirs).
    static void refresh(QWidget* component, Below below = {}, bool belowChanged = true);
    // Paints the component's `Below` and, when it overflows, what its parts draw beyond
    // their boxes inside its own: the start of the component's paintEvent.
    static void paintBelow(QWidget* component, QPainter& painter, const QRegion& region);
    // For an Overflowing part's paintEvent: its drawing, unless an enclosing component
    // paints it (then nothing).
    static void paintPart(QWidget* part, QPainter& painter, const QRegion& region);
    // True when enclosing components draw what this part paints beyond its box.
    static bool drawsOverflowOf(const QWidget* part);
    // True when the component reaches beyond its box (it paints its parts' overflow).
    static bool overflows(const QWidget* component);
    // Repaints the part together with what it draws beyond its box.
    static void repaint(QWidget* part);
    // Repaints what the part draws beyond its box whenever it moves, is resized, shown or
    // hidden (an Overflowing part calls it once, from its constructor).
    static void track(QWidget* part);

private:
    Overflow() = delete;
};

} // namespace varnhold
