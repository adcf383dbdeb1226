#pragma once
// A raised, coloured button with a white label whose corners are rounded on chosen sides.
// It is a platform button (a QAbstractButton): Space and Return press it, and it shows
// hover, keyboard focus and presses by its elevation and a tint of its face.
#include "components/ownedwidget.h"
#include "components/painting.h"
#include "core/enums.h"

#include <QAbstractButton>
#include <QMarginsF>
#include <QRgb>
#include <functional>
#include <optional>
#include <vector>

class QHBoxLayout;

namespace varnhold {

class WidgetSlot;
class velqText;

// The named parameters of VqIconButton, in alphabetical order. Move-only: it hands over
// the child.
struct VqIconButtonProps {
    std::optional<double> borderRadius{};
    OwnedWidget child{};
    std::optional<double> height{};
    QMarginsF margin{5, 10, 5, 10};
    cornersPositions roundCorners = cornersPositions::all;
    QString text{};
    bool visible = true;
    std::optional<double> width{};
};

class VqIconButton : public QAbstractButton {
    Q_OBJECT
public:
    using Props = VqIconButtonProps;

    static constexpr double labelGap = 5;
    static constexpr QRgb labelColor = 0xFFFFFFFF;
    static constexpr double labelFontSize = 12;

    // The face of one build: its height, minimum width, corner radius and rounded corners.
    struct Look {
        double height = 0;
        double minimumWidth = 0;
        double radius = 0;
        RoundedCorners corners{};

        bool operator==(const Look&) const = default;
    };
    static Look resolve(const Props& props);

    // The shadows under the face at an elevation of 2 (resting), 4 (hover, focus) or 8 (pressed).
    static const std::vector<BoxShadow>& elevationShadows(int elevation);

    // The child becomes the button's; a later build without it deletes it.
    VqIconButton(QRgb color, std::function<void()> onPressed, const QMarginsF& padding, Props props = {},
                 QWidget* parent = nullptr);

    void setProps(QRgb color, std::function<void()> onPressed, const QMarginsF& padding, Props props);
    const Look& look() const { return m_look; }
    QRgb color() const { return m_color; }
    // The face: the button less its padding.
    QRectF faceRect() const;
    // Its elevation now: 2, 4 or 8.
    int elevation() const;

protected:
    bool hitButton(const QPoint& pos) const override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void apply(Props props);
    QPainterPath faceShape() const;
    void paintShadows(QPainter& painter) const;
    void setHovered(bool hovered);
    void lookChanged();

    QRgb m_color;
    std::function<void()> m_onPressed;
    QMarginsF m_padding;
    Look m_look;
    bool m_hovered = false;
    // Parts, named for tests: child, labelRow, label.
    QHBoxLayout* m_layout = nullptr;
    WidgetSlot* m_child = nullptr;
    QWidget* m_labelRow = nullptr;
    velqText* m_label = nullptr;
};

} // namespace varnhold
