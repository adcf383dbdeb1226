#pragma once
// A bare icon-font glyph with the gesture detector's feedback and a tooltip, and the
// two-state toggle drawn with it. Each is a gesture detector itself, so it takes Tab
// focus, answers Space and Return, and its feedback reaches beyond its box.
#include "components/iconfont.h"
#include "components/vqgesturedetector.h"

#include <QRgb>
#include <QString>
#include <functional>

namespace varnhold {

class vqIcons;

// The named parameters of ImageButton, in alphabetical order.
struct ImageButtonProps {
    QString tooltip{};
};

class ImageButton : public VqGestureDetector {
    Q_OBJECT
public:
    using Props = ImageButtonProps;

    ImageButton(const vqIconData& icon, QRgb iconColor, double iconSize, std::function<void()> onPressed,
                const Props& props = {}, QWidget* parent = nullptr);

    void setProps(const vqIconData& icon, QRgb iconColor, double iconSize, std::function<void()> onPressed,
                  const Props& props);

    const vqIconData& icon() const { return m_icon; }
    QRgb iconColor() const { return m_iconColor; }
    // The tooltip, as given.
    const QString& tooltip() const { return m_props.tooltip; }

private:
    void apply();

    vqIconData m_icon;
    QRgb m_iconColor;
    double m_iconSize;
    std::function<void()> m_onPressed;
    Props m_props;
    // Parts, named for tests: tooltipArea (holds the tooltip), glyph.
    QWidget* m_tooltipArea = nullptr;
    vqIcons* m_glyph = nullptr;
};

// A screen reader sees a check box with its state, named by the tooltip.
class velqCheckImage : public ImageButton {
    Q_OBJECT
public:
    static constexpr double glyphSize = 18;

    // What the toggle shows for a flag.
    struct Look {
        vqIconData icon;
        QRgb color;
        QString tooltip;

        bool operator==(const Look&) const = default;
    };
    static Look resolve(bool checked);

    // `checked` is read once: later rebuilds keep the toggle's own flag.
    velqCheckImage(bool checked, std::function<void(bool)> onChanged, QWidget* parent = nullptr);

    void setProps(bool checked, std::function<void(bool)> onChanged);
    bool isChecked() const { return m_checked; }

private:
    void toggle();
    void apply();

    bool m_checked;
    std::function<void(bool)> m_onChanged;
};

} // namespace varnhold
