#pragma once
// The kit's card: a decorated box with an optional title over a child, or layered
// children, a shadow style, and optional tap, double-tap and long-press handlers.
#include "components/enumnames.h"
#include "components/overflow.h"
#include "components/ownedwidget.h"
#include "components/painting.h"
#include "components/textstyle.h"
#include "core/enums.h"

#include <QMarginsF>
#include <QPointF>
#include <QPointer>
#include <QRgb>
#include <QString>
#include <QWidget>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

class QGridLayout;
class QVBoxLayout;

namespace varnhold {

class VqGestureDetector;
class VqText;
class WidgetSlot;

// vqContainerStyle (core/enums.h): the card's shadow and corner styles.
static_assert(namesEveryValue<vqContainerStyle, vqContainerStyle::neumorphicnegative>());
QString toString(vqContainerStyle value);

// Size limits of a box; the defaults leave it free.
struct BoxConstraints {
    double minWidth = 0;
    double maxWidth = std::numeric_limits<double>::infinity();
    double minHeight = 0;
    double maxHeight = std::numeric_limits<double>::infinity();

    bool operator==(const BoxConstraints&) const = default;
};

// The named parameters of VqCardContainer, in alphabetical order. Move-only: it hands
// over the child and the stacked components.
struct VqCardContainerProps {
    double borderRadius = 6;
    OwnedWidget child{};
    std::optional<BoxConstraints> constraints{};
    std::optional<double> height{};
    QString key{};
    std::function<void()> onDoubleTap{};
    std::function<void()> onLongPress{};
    std::function<void()> onTap{};
    QMarginsF padding{};
    double shadowBlurRadius = 2;
    QRgb shadowColor = 0x42000000;
    QPointF shadowOffset{0, 1};
    bool shadowVisible = true;
    std::vector<OwnedWidget> stack{}; // the last on top
    vqContainerStyle style = vqContainerStyle::normal;
    QString title{};
    TextAlign titleAlign = TextAlign::left;
    QRgb titleColor = 0xFF4978B4;
    double titleFontSize = 14;
    QMarginsF titleMargin{};
};

class VqCardContainer : public QWidget {
    Q_OBJECT
public:
    using Props = VqCardContainerProps;

    static constexpr QMarginsF titlePadding{5, 5, 0, 15};

    // What one build shows.
    struct Look {
        double decorationRadius = 0; // the box's corners (0 for `without`)
        double clipRadius = 0;       // the content's clip; 0: not clipped
        std::vector<BoxShadow> shadows{};
        bool tappable = false; // an ink surface with all three handlers

        bool operator==(const Look&) const = default;
    };
    static Look resolve(QRgb color, const Props& props);

    // The child and the stacked components become the card's. A card keeps its children
    // across rebuilds, as the owner updates them in place: a rebuild that hands none keeps
    // the ones it has, and handing others deletes the old ones.
    VqCardContainer(QRgb color, const QMarginsF& margin, Props props = {}, QWidget* parent = nullptr);

    void setProps(QRgb color, const QMarginsF& margin, Props props);
    const Look& look() const { return m_look; }
    const QString& key() const { return m_key; }
    QWidget* child() const;
    // The detector that takes the card's taps; null while the card takes none.
    VqGestureDetector* tapArea() const;

    // The decorated box: the card's rectangle less the margin.
    QRectF boxRect() const;
    // The box's widget, which clips what the card holds; the block of the title and the child
    // inside it (wider than the box when the content is); the title's text, none before a
    // build with a title.
    QWidget* box() const { return m_box; }
    QWidget* block() const { return m_block; }
    const VqText* titleText() const { return m_title; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply(Props props);
    void wrapForTaps(bool wanted);
    void paintDecoration(QPainter& painter) const;
    OverflowFace face() const;
    void updateClip();
    double shadowReach() const;

    QRgb m_color;
    QMarginsF m_margin;
    Look m_look;
    QString m_key;
    std::function<void()> m_onTap;
    std::function<void()> m_onDoubleTap;
    std::function<void()> m_onLongPress;
    // Parts, named for tests: box, content, block, title, child, tapArea (and the
    // stacked components, in order, over the block).
    QVBoxLayout* m_outer = nullptr;
    QWidget* m_box = nullptr;
    QVBoxLayout* m_boxLayout = nullptr;
    QWidget* m_content = nullptr;
    QGridLayout* m_grid = nullptr;
    QWidget* m_block = nullptr;
    QVBoxLayout* m_blockLayout = nullptr;
    VqText* m_title = nullptr; // made by the first build with a title
    WidgetSlot* m_child = nullptr;
    std::vector<QPointer<QWidget>> m_stack;
    QPointer<VqGestureDetector> m_tapArea;
};

} // namespace varnhold
