#pragma once
// A bare icon-font glyph with the gesture detector's feedback and a tooltip, and the
// two-state toggle drawn with it.
#include "components/iconfont.h"

#include <QRgb>
#include <QString>
#include <QWidget>
#include <functional>

namespace varnhold {

class VqGestureDetector;
class vqIcons;

// The named parameters of ImageButton, in the order of its table.
struct ImageButtonProps {
    QString tooltip{};
};

class ImageButton : public QWidget {
    Q_OBJECT
public:
    using Props = ImageButtonProps;

    ImageButton(const vqIconData& icon, QRgb iconColor, double iconSize, std::function<void()> onPressed,
                const Props& props = {}, QWidget* parent = nullptr);

    void setProps(const vqIconData& icon, QRgb iconColor, double iconSize, std::function<void()> onPressed,
                  const Props& props);

    const vqIconData& icon() const { return m_icon; }
    QRgb iconColor() const { return m_iconColor; }
    // The tooltip of the glyph's area, as given.
    QString tooltip() const;
    QWidget* tooltipArea() const { return m_tooltipArea; }

    VqGestureDetector* detector() const { return m_detector; }
    vqIcons* glyph() const { return m_glyph; }

private:
    void apply();

    vqIconData m_icon;
    QRgb m_iconColor;
    double m_iconSize;
    std::function<void()> m_onPressed;
    Props m_props;
    VqGestureDetector* m_detector = nullptr;
    QWidget* m_tooltipArea = nullptr;
    vqIcons* m_glyph = nullptr;
};

// What the toggle shows for a flag.
struct CheckImageLook {
    vqIconData icon;
    QRgb color;
    QString tooltip;

    bool operator==(const CheckImageLook&) const = default;
};

class velqCheckImage : public QWidget {
    Q_OBJECT
public:
    static constexpr double glyphSize = 18;
    static CheckImageLook lookFor(bool checked);

    // `checked` is read once: later rebuilds keep the toggle's own flag.
    velqCheckImage(bool checked, std::function<void(bool)> onChanged, QWidget* parent = nullptr);

    void setProps(bool checked, std::function<void(bool)> onChanged);
    bool isChecked() const { return m_checked; }
    QString tooltip() const;
    ImageButton* button() const { return m_button; }

private:
    void toggle();
    void apply();

    bool m_checked;
    std::function<void(bool)> m_onChanged;
    ImageButton* m_button = nullptr;
};

} // namespace varnhold
