/*
 * Builds an icon button on top of the gesture detector: a tooltip area holding one glyph. apply
 * keeps the glyph and tooltip in step with the stored icon, colour, size and tooltip.
 * velqCheckImage reuses it as a toggle: its press handler flips its own flag and reapplies the
 * matching look through ImageButton::setProps. It then reports the new state.
 */
#include "components/imagebutton.h"

#include "components/accessibility.h"
#include "components/kit.h"
#include "components/vqicons.h"

#include <QVBoxLayout>

namespace varnhold {

namespace {

// The detector of an image button: feedback under the finger, long presses accepted and
// ignored, positions not reported.
VqGestureDetector::Props detectorProps(std::function<void()> onPressed)
{
    VqGestureDetector::Props props;
    props.centerEffect = false;
    props.onLongPress = [] {};
    props.onLongPressPosition = [](QPointF) {};
    props.onPressed = std::move(onPressed);
    props.onPressedPosition = [](QPointF) {};
    props.padding = QMarginsF(10, 10, 10, 10);
    return props;
}

} // namespace

ImageButton::ImageButton(const vqIconData& icon, QRgb iconColor, double iconSize, std::function<void()> onPressed,
                         const Props& props, QWidget* parent)
    : VqGestureDetector(nullptr, detectorProps([this] {
                            // The callback is copied before the call, so a setProps made by the
                            // callback itself can replace m_onPressed without destroying the
                            // function that is running.
                            const auto onPressed = m_onPressed;
                            if (onPressed)
                                onPressed();
                        }),
                        parent)
    , m_icon(icon)
    , m_iconColor(iconColor)
    , m_iconSize(iconSize)
    , m_onPressed(std::move(onPressed))
    , m_props(props)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_tooltipArea = new QWidget;
    m_tooltipArea->setObjectName(QStringLiteral("tooltipArea"));
    auto* column = new QVBoxLayout(m_tooltipArea);
    column->setContentsMargins(0, 0, 0, 0);
    m_glyph = new vqIcons({}, iconSize, m_tooltipArea);
    m_glyph->setObjectName(QStringLiteral("glyph"));
    column->addWidget(m_glyph, 0, Qt::AlignCenter);
    // apply touches both parts, so it runs only after they are made and installed.
    setChild(m_tooltipArea);
    apply();
}

void ImageButton::setProps(const vqIconData& icon, QRgb iconColor, double iconSize, std::function<void()> onPressed,
                           const Props& props)
{
    m_icon = icon;
    m_iconColor = iconColor;
    m_iconSize = iconSize;
    m_onPressed = std::move(onPressed);
    m_props = props;
    apply();
}

void ImageButton::apply()
{
    m_tooltipArea->setToolTip(plainToolTip(m_props.tooltip));
    m_glyph->setProps({vqIconObject{m_icon, m_iconColor}}, m_iconSize);
    Overflow::repaint(this);
}

velqCheckImage::Look velqCheckImage::resolve(bool checked)
{
    // The tooltips are French whatever the language.
    if (checked)
        return {IconFonts::regular(0xF06E), 0x61000000, QStringLiteral("Ne plus voir ce message")};
    return {IconFonts::regular(0xF070), 0x61000000, QStringLiteral("Toujours voir ce message")};
}

// resolve is called once per argument because the base is built before m_checked exists. The flag
// is then stored, and apply runs again to add the check-box accessibility that the base never
// sets.
velqCheckImage::velqCheckImage(bool checked, std::function<void(bool)> onChanged, QWidget* parent)
    : ImageButton(resolve(checked).icon, resolve(checked).color, glyphSize, [this] { toggle(); },
                  {resolve(checked).tooltip}, parent)
    , m_checked(checked)
    , m_onChanged(std::move(onChanged))
{
    apply();
}

// The flag argument is ignored, so the toggle keeps its own state; only the callback is replaced.
void velqCheckImage::setProps(bool, std::function<void(bool)> onChanged)
{
    m_onChanged = std::move(onChanged);
    apply();
}

void velqCheckImage::apply()
{
    const Look look = resolve(m_checked);
    ImageButton::setProps(look.icon, look.color, glyphSize, [this] { toggle(); }, {look.tooltip});
    setAccessible(this, {.role = QAccessible::CheckBox, .checked = m_checked});
}

void velqCheckImage::toggle()
{
    // The flag flips before the look is rebuilt and before the callback runs, so the callback sees
    // the new state and tooltip. The callback is copied first for the same reason as in
    // ImageButton.
    m_checked = !m_checked;
    apply();
    const auto onChanged = m_onChanged;
    if (onChanged)
        onChanged(m_checked);
}

} // namespace varnhold
