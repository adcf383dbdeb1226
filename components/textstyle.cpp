/*
 * Maps the kit's text enums to names and resolves a partial style over a base look. It also builds
 * a QFont from a look and converts between the kit's alignments and Qt's alignment flags.
 */
#include "components/textstyle.h"

#include <QGuiApplication>
#include <algorithm>

namespace varnhold {

QString toString(TextAlign value)
{
    return enumText(value);
}

QString toString(FontStyle value)
{
    return enumText(value);
}

QString toString(MainAxisAlignment value)
{
    return enumText(value);
}

QString toString(CrossAxisAlignment value)
{
    return enumText(value);
}

TextLook resolveTextStyle(const TextStyle& style, const TextLook& base)
{
    TextLook look = base;
    if (style.color)
        look.color = *style.color;
    if (style.fontSize)
        look.fontSize = *style.fontSize;
    if (style.fontWeight)
        look.fontWeight = *style.fontWeight;
    if (style.fontStyle)
        look.fontStyle = *style.fontStyle;
    // Shadows are not optional: the style's list replaces the base's even when it is empty, so a
    // style without shadows removes inherited ones.
    look.shadows = style.shadows;
    return look;
}

QFont fontFor(const TextLook& look, double scale)
{
    QFont font = QGuiApplication::font();
    // Qt refuses pixel sizes below 1; callers skip painting for sizes <= 0.
    font.setPixelSize(std::max(1, qRound(look.fontSize * scale)));
    // Weights outside 100..900 are clamped, so 1000 draws as 900.
    font.setWeight(QFont::Weight(std::clamp(look.fontWeight, 100, 900)));
    font.setItalic(look.fontStyle == FontStyle::italic);
    return font;
}

Qt::Alignment horizontalAlignment(TextAlign align)
{
    switch (align) {
    case TextAlign::right:
    case TextAlign::end:
        return Qt::AlignRight;
    case TextAlign::center:
        return Qt::AlignHCenter;
    case TextAlign::justify:
        return Qt::AlignJustify;
    case TextAlign::left:
    case TextAlign::start:
        break;
    }
    // Left and start fall through to here.
    return Qt::AlignLeft;
}

TextAlign leftRightOrCenter(TextAlign align)
{
    return align == TextAlign::left || align == TextAlign::right ? align : TextAlign::center;
}

TextAlign textAlignOf(Qt::Alignment align)
{
    // Left is checked first, so flags with both left and right read as left. Centre, justify or no
    // horizontal flag reads as center.
    if (align & Qt::AlignLeft)
        return TextAlign::left;
    if (align & Qt::AlignRight)
        return TextAlign::right;
    return TextAlign::center;
}

Qt::Alignment verticalPartOf(Qt::Alignment align)
{
    const Qt::Alignment v = align & Qt::AlignVertical_Mask;
    return v ? v : Qt::AlignVCenter;
}

Qt::Alignment rowItemAlignment(CrossAxisAlignment align)
{
    switch (align) {
    case CrossAxisAlignment::start:
        return Qt::AlignTop;
    case CrossAxisAlignment::end:
        return Qt::AlignBottom;
    case CrossAxisAlignment::center:
        break;
    }
    return Qt::AlignVCenter;
}

} // namespace varnhold
