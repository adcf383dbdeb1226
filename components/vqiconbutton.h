#pragma once
// A raised, coloured button with a white label whose corners are rounded on chosen sides.
#include "components/painting.h"
#include "core/enums.h"

#include <QAbstractButton>
#include <QMarginsF>
#include <QRgb>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QHBoxLayout;

namespace varnhold {

class WidgetSlot;
class velqText;

// The painted face of a raised button: fill, chosen rounded corners, a splash while pressed.
class RaisedButtonFace : public QAbstractButton {
    Q_OBJECT
public:
    explicit RaisedButtonFace(QWidget* parent = nullptr);
    void setLook(QRgb color, double radius, RoundedCorners corners);
    QPainterPath shape() const;
    QRgb color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRgb m_color = 0xFF000000;
    double m_radius = 0;
    RoundedCorners m_corners;
};

// The named parameters of VqIconButton, in the order of its table.
struct VqIconButtonProps {
    std::optional<double> borderRadius{};
    QWidget* child = nullptr;
    std::optional<double> height{};
    QMarginsF margin{5, 10, 5, 10};
    cornersPositions roundCorners = cornersPositions::all;
    QString text{};
    bool visible = true;
    std::optional<double> width{};
};

class VqIconButton : public QWidget {
    Q_OBJECT
public:
    using Props = VqIconButtonProps;

    static constexpr double labelGap = 5;
    static constexpr QRgb labelColor = 0xFFFFFFFF;
    static constexpr double labelFontSize = 12;

    // The raised look: the shadows under the face (elevation 2).
    static const std::vector<BoxShadow>& elevationShadows();

    // Height, minimum width and corner radius of a build.
    static double heightFor(const Props& props);
    static double minimumWidthFor(const Props& props);
    static double radiusFor(const Props& props);

    VqIconButton(QRgb color, std::function<void()> onPressed, const QMarginsF& padding, const Props& props = {},
                 QWidget* parent = nullptr);

    void setProps(QRgb color, std::function<void()> onPressed, const QMarginsF& padding, const Props& props);
    const Props& props() const { return m_props; }

    RaisedButtonFace* face() const { return m_face; }
    velqText* label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void apply();

    QRgb m_color;
    std::function<void()> m_onPressed;
    QMarginsF m_padding;
    Props m_props;
    RaisedButtonFace* m_face = nullptr;
    QHBoxLayout* m_faceLayout = nullptr;
    WidgetSlot* m_child = nullptr;
    QWidget* m_labelRow = nullptr;
    velqText* m_label = nullptr;
};

} // namespace varnhold
