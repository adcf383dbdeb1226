/*
 * Turns a named preset into the values of an input frame. The constructor seeds the fields from
 * their defaults, the given hint colour and the label, then applyPreset overwrites only the fields
 * that preset names. setDecorationType reapplies a preset over whatever is held now. get() packs
 * the fields into an InputFrameDecoration, or returns the bare without() frame for none and
 * without. defaultInputPadding and getThemeTextStyle give the outer padding and text style the
 * fields share.
 */
#include "components/inputdecoration.h"

#include "components/theme.h"
#include "core/device.h"
#include "core/ui/gfx.h"

namespace varnhold {

QString toString(InputDecorationTypes value)
{
    return enumText(value);
}

InputBorder InputBorder::underline(QRgb color, double width, double radius)
{
    // gapPadding keeps its default of 4. Width and radius come from the caller.
    return InputBorder{.kind = Kind::underline, .color = color, .width = width, .radius = radius};
}

InputBorder InputBorder::outline(QRgb color, double radius)
{
    // An outline's width is fixed at 1. Only the radius can be chosen.
    return InputBorder{.kind = Kind::outline, .color = color, .width = 1, .radius = radius};
}

namespace {
constexpr QRgb purpleAccent = 0xFFE040FB;
constexpr QRgb blueAccent = 0xFF448AFF;
constexpr QRgb red = 0xFFF44336;
constexpr QRgb green = 0xFF4CAF50;
constexpr QRgb lightGreen = 0xFF8BC34A;
constexpr QRgb deepOrange = 0xFFFF5722;
constexpr QRgb white = 0xFFFFFFFF;

// One-argument shorthand. The calls that also pass a second value go to gfxColor::getGray
// directly.
QRgb gray(int level)
{
    return gfxColor::getGray(level);
}
} // namespace

velqInputDecoration::velqInputDecoration(QRgb hintTextColor, InputDecorationTypes inputDecorationType,
                                         const QString& labelText)
    : labelText(labelText)
    , hintTextColor(hintTextColor)
    , m_type(inputDecorationType)
{
    applyPreset();
}

void velqInputDecoration::setDecorationType(InputDecorationTypes type)
{
    m_type = type;
    applyPreset();
}

void velqInputDecoration::applyPreset()
{
    using T = InputDecorationTypes;
    // Cases that only break change nothing. So setDecorationType(main) after roundborder1 keeps
    // fillColor gray(245) and the outline borders.
    switch (m_type) {
    case T::none:
    case T::without:
    case T::main:
        break;
    case T::mainnoborder:
        // The chained assignment gives all three borders one underline of width 0, with the
        // default radius of 4.
        border = focusedBorder = enabledBorder = InputBorder::underline(white, 0);
        break;
    case T::mainnopadding:
    case T::underlinenopadding:
        dense = true;
        contentPadding = {};
        break;
    // Like underlinenopadding, but it also clears the label. A later preset change does not bring
    // the label back.
    case T::underlinenopadding1:
        dense = true;
        contentPadding = {};
        labelText.clear();
        break;
    // This is the only preset that sets filled to false. It leaves fillColor as held.
    case T::roundborderwhite1:
        filled = false;
        labelColor = gray(250);
        contentPadding = {10, 18, 10, 8};
        focusedBorder = InputBorder::outline(purpleAccent);
        enabledBorder = InputBorder::outline(gray(250));
        errorBorder = InputBorder::outline(red);
        break;
    // roundborder1 and roundnoborder1 share this case, so they yield the same values.
    case T::roundborder1:
    case T::roundnoborder1:
        fillColor = gray(245);
        contentPadding = {10, 18, 10, 8};
        focusedBorder = InputBorder::outline(purpleAccent);
        enabledBorder = InputBorder::outline(gray(220));
        errorBorder = InputBorder::outline(red);
        break;
    // No errorBorder is set here, so the one held stays: none after the constructor, or an earlier
    // preset's outline.
    case T::roundborder2:
        fillColor = gray(245);
        contentPadding = {10, 25, 10, 0};
        focusedBorder = InputBorder::outline(purpleAccent);
        enabledBorder = InputBorder::outline(gray(220));
        break;
    case T::roundborder3:
        fillColor = gray(255);
        contentPadding = {10, 25, 10, 0};
        focusedBorder = InputBorder::outline(purpleAccent);
        enabledBorder = InputBorder::outline(gray(220));
        errorBorder = InputBorder::outline(red);
        break;
    // The search presets replace the hint colour passed to the constructor. They also give the
    // focused and enabled states one border.
    case T::roundbordersearchdark:
        dense = true;
        hintTextColor = gfxColor::getGray(0, 80);
        fillColor = gray(245);
        contentPadding = {10, 2, 5, 2};
        focusedBorder = enabledBorder = InputBorder::outline(gray(220));
        break;
    case T::roundbordersearchlight:
        dense = true;
        hintTextColor = gfxColor::getGray(255, 160);
        fillColor = gfxColor::getGray(255, 40);
        contentPadding = {10, 2, 5, 2};
        focusedBorder = enabledBorder = InputBorder::outline(gfxColor::getGray(255, 60));
        break;
    case T::dialogchecktextunvalid:
        dense = true;
        fillColor = deepOrange;
        contentPadding = {10, 5, 10, 5};
        focusedBorder = enabledBorder = InputBorder::outline(red);
        break;
    case T::dialogchecktextvalid:
        dense = true;
        fillColor = lightGreen;
        contentPadding = {10, 5, 10, 5};
        focusedBorder = enabledBorder = InputBorder::outline(green);
        break;
    case T::dialogpassword:
        dense = true;
        fillColor = blueAccent;
        contentPadding = {10, 5, 10, 5};
        focusedBorder = enabledBorder = InputBorder::outline(blueAccent);
        break;
    case T::desktop:
        fillColor = gray(250);
        labelColor = blueAccent;
        contentPadding = {10, 18, 10, 8};
        focusedBorder = InputBorder::outline(blueAccent);
        // The desktop outlines pass radius 3 in place of the default 10.
        enabledBorder = InputBorder::outline(gray(180), 3);
        errorBorder = InputBorder::outline(red, 3);
        break;
    }
}

InputFrameDecoration velqInputDecoration::get(const std::optional<QMarginsF>& padding) const
{
    // These two presets ignore every stored field except the hint colour.
    if (m_type == InputDecorationTypes::none || m_type == InputDecorationTypes::without)
        return without();
    return InputFrameDecoration{
        .border = border,
        .contentPadding = padding.value_or(contentPadding),
        .dense = dense,
        .enabledBorder = enabledBorder,
        .errorBorder = errorBorder,
        .errorText = errorText,
        .fillColor = fillColor,
        .filled = filled,
        .focusColor = white,
        .focusedBorder = focusedBorder,
        .hintColor = hintTextColor,
        .hoverColor = white,
        .labelColor = labelColor,
        .labelText = labelText,
    };
}

InputFrameDecoration velqInputDecoration::without() const
{
    // All other fields take the InputFrameDecoration defaults: no borders, no label, no error
    // text, filled false.
    return InputFrameDecoration{.dense = true, .hintColor = hintTextColor};
}

TextLook velqInputUtils::getThemeTextStyle()
{
    return theme().subtitle1.value_or(TextLook{.color = 0xFF000000, .fontSize = 12, .fontWeight = 400});
}

QMarginsF defaultInputPadding()
{
    // Only the bottom margin is set. Left, top and right stay 0.
    return QMarginsF(0, 0, 0, Device::isDesktop() ? 15 : 10);
}

} // namespace varnhold
