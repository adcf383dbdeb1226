#include "components/imagebutton.h"

#include "components/kit.h"
#include "components/vqgesturedetector.h"
#include "components/vqicons.h"

#include <QVBoxLayout>

namespace varnhold {

ImageButton::ImageButton(const vqIconData& icon, QRgb iconColor, double iconSize, std::function<void()> onPressed,
                         const Props& props, QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_iconColor(iconColor)
    , m_iconSize(iconSize)
    , m_onPressed(std::move(onPressed))
    , m_props(props)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_tooltipArea = new QWidget;
    auto* column = new QVBoxLayout(m_tooltipArea);
    column->setContentsMargins(0, 0, 0, 0);
    m_glyph = new vqIcons({}, iconSize, m_tooltipArea);
    column->addWidget(m_glyph, 0, Qt::AlignCenter);

    VqGestureDetector::Props dp;
    dp.centerEffect = false;
    dp.onLongPress = [] {};
    dp.onLongPressPosition = [](QPointF) {};
    dp.onPressed = [this] {
        const auto onPressed = m_onPressed;
        if (onPressed)
            onPressed();
    };
    dp.onPressedPosition = [](QPointF) {};
    dp.padding = QMarginsF(10, 10, 10, 10);
    m_detector = new VqGestureDetector(m_tooltipArea, dp, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_detector);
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

QString ImageButton::tooltip() const
{
    return m_props.tooltip;
}

void ImageButton::apply()
{
    m_tooltipArea->setToolTip(plainToolTip(m_props.tooltip));
    m_glyph->setProps({vqIconObject{m_icon, m_iconColor}}, m_iconSize);
    m_detector->update();
}

CheckImageLook velqCheckImage::lookFor(bool checked)
{
    // The tooltips are French whatever the language.
    if (checked)
        return {IconFonts::regular(0xF06E), 0x61000000, QStringLiteral("Ne plus voir ce message")};
    return {IconFonts::regular(0xF070), 0x61000000, QStringLiteral("Toujours voir ce message")};
}

velqCheckImage::velqCheckImage(bool checked, std::function<void(bool)> onChanged, QWidget* parent)
    : QWidget(parent)
    , m_checked(checked)
    , m_onChanged(std::move(onChanged))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const CheckImageLook look = lookFor(m_checked);
    m_button = new ImageButton(look.icon, look.color, glyphSize, [this] { toggle(); }, {look.tooltip}, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);
}

void velqCheckImage::setProps(bool, std::function<void(bool)> onChanged)
{
    m_onChanged = std::move(onChanged);
    apply();
}

QString velqCheckImage::tooltip() const
{
    return m_button->tooltip();
}

void velqCheckImage::apply()
{
    const CheckImageLook look = lookFor(m_checked);
    m_button->setProps(look.icon, look.color, glyphSize, [this] { toggle(); }, {look.tooltip});
}

void velqCheckImage::toggle()
{
    m_checked = !m_checked;
    apply();
    const auto onChanged = m_onChanged;
    if (onChanged)
        onChanged(m_checked);
}

} // namespace varnhold
