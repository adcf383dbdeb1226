#pragma once
// Painting beyond a widget's box. Painting inside a widget stops at its edges, yet a text's
// shadow, a raised button's elevation or the tap feedback's circle reach past them. A
// component with such parts carries an OverflowEffect: it draws the component's own box,
// then what its parts paint beyond their boxes, then the component as it paints itself.
//
// Qt cannot draw one graphics effect inside another, so only the outermost effect of a
// subtree is enabled and draws for every component inside it; the inner ones stay
// installed, disabled, and take over again when their component leaves that subtree.
// A component inside paints its own box itself, in its place among the widgets (over its
// ancestors' backgrounds); the outer effect draws only what reaches beyond it.
#include <QGraphicsEffect>
#include <functional>

class QPainter;

namespace varnhold {

// A part that paints beyond its box; the enclosing component's effect draws it.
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

// What a component draws under everything else: its box, its shadows.
struct OverflowBelow {
    std::function<void(QPainter&)> paint{};
    double reach = 0; // how far beyond the component's box `paint` draws
};

class OverflowEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    using Below = OverflowBelow;

    // Puts the effect on the component while `below` or one of its parts (the component
    // included) reaches beyond its box, and takes it off otherwise. Call it at the end of
    // every build. A component that carries another graphics effect keeps it and paints
    // inside its box.
    static void refresh(QWidget* component, Below below = {});
    // True when the component's own effect draws its `Below`: its paintEvent must not.
    static bool drawsBelow(const QWidget* component);
    // True when an effect draws what this part paints beyond its box.
    static bool drawsOverflowOf(const QWidget* part);
    // Repaints what the part draws beyond its box (the part itself without an effect).
    static void repaint(QWidget* part);

    QRectF boundingRectFor(const QRectF& rect) const override;

protected:
    void draw(QPainter* painter) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit OverflowEffect(QWidget* component);
    // How far a part draws beyond its box (with `withBelow`, a nested component's box too).
    static double partReach(const QWidget* part, bool withBelow);
    double reach() const;

    QWidget* m_component;
    Below m_below;
};

} // namespace varnhold
