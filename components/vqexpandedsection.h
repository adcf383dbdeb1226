#pragma once
// A collapsible section: a header that is always shown, with a turning arrow, over a body
// that opens and closes with a bouncing size change and a fade. It reports the user's
// toggling and the sizes of its parts while it moves.
#include "components/ownedwidget.h"
#include "components/painting.h"

#include <QEasingCurve>
#include <deque>
#include <QMarginsF>
#include <QPointer>
#include <QRgb>
#include <QSize>
#include <QWidget>
#include <functional>
#include <vector>

namespace varnhold {

class AnimationController;
class VqGestureDetector;
class WidgetSlot;
class velqAnimatedRotation;

// The whole section, the header and the body, as laid out at the moment of the call.
using SectionSizesCallback = std::function<void(QSize section, QSize header, QSize body)>;

// The named parameters of VqExpandedSection, in alphabetical order. None has a default of
// its own in the system: a caller names every one. Move-only: it hands over the two children.
struct VqExpandedSectionProps {
    QRgb backColor = 0x00000000;
    OwnedWidget expandableChild{};
    QRgb expandableColor = 0x00000000;
    QMarginsF expandablePadding{};
    bool expanded = false;
    OwnedWidget fixedChild{};
    QMarginsF fixedPadding{};
    QRgb iconColor = 0xFF000000;
    SectionSizesCallback onAnimationCompleted{};
    SectionSizesCallback onAnimationDismissed{};
    SectionSizesCallback onAnimationForward{};
    SectionSizesCallback onAnimationReverse{};
    std::function<void(bool expanded)> onExpansionChanged{};
    std::function<void(QSize section)> onSizeChanged{};
};

class VqExpandedSection : public QWidget {
    Q_OBJECT
public:
    using Props = VqExpandedSectionProps;

    static constexpr int durationMs = 1000;
    static constexpr int fadeMs = 1000;
    static constexpr double arrowSize = 24;
    static constexpr char32_t arrowGlyph = 0xF078; // the downward chevron
    static constexpr QRgb shadowColor = 0x8A000000;
    static constexpr double shadowBlur = 4;
    // The one shadow the section casts all round (black at 54 %, offset 0, blur 4).
    static const std::vector<BoxShadow>& shadows();

    // Created open, the section opens over its first second; created closed, it stays
    // closed. The two children become the section's and, as with every container, a
    // rebuild that hands none keeps the ones it has.
    explicit VqExpandedSection(Props props, QWidget* parent = nullptr);

    // A rebuild. An `expanded` that differs from the section's own value (which a tap on
    // the header flips) opens or closes it; the same value changes nothing.
    void setProps(Props props);
    bool expanded() const { return m_expanded; }

    // The body's open fraction along its curve (0 closed, 1 open; bounces in between).
    double openFraction() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void apply(Props props);
    void flip(); // the section's own `expanded`, and what follows it
    void nameToggles();
    void runExpandCheck();
    void expandReverse();
    void onTick();
    void onStatus(int status);
    void post(std::function<void()> report, bool deliverNow = true);
    void deliver();
    void postSizes(SectionSizesCallback Props::*callback);
    void settleLayout();
    void paintBox(QPainter& painter) const;

    Props m_props; // the callbacks and values of the last build (children handed over)
    bool m_expanded = false;
    QRgb m_iconColor = 0;
    QEasingCurve m_curve;
    bool m_listening = false;
    bool m_applied = false;
    double m_tickValue = 0; // the controller's value at the last tick
    // What the owner is told, in the order it happened. Reports wait while one is being
    // delivered (an owner may rebuild the section from a callback) and while the
    // controller is still taking its new status.
    std::deque<std::function<void()>> m_reports;
    bool m_delivering = false;
    // Parts, named for tests: header, fixed, arrowArea, arrow, tapLayer, body, bodyContent,
    // expandable, fade; the controllers "expandController" and "fadeController".
    QWidget* m_header = nullptr;
    WidgetSlot* m_fixed = nullptr;
    QWidget* m_fixedBox = nullptr;
    VqGestureDetector* m_arrowArea = nullptr;
    velqAnimatedRotation* m_arrow = nullptr;
    VqGestureDetector* m_tapLayer = nullptr;
    QWidget* m_body = nullptr;
    WidgetSlot* m_expandable = nullptr;
    AnimationController* m_expand = nullptr;
    AnimationController* m_fade = nullptr;
};

} // namespace varnhold
