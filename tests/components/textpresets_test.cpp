// Preset resolution of the two text components, as tables.
#include "components/textitem.h"
#include "components/velqtext.h"
#include "components/vqtext.h"
#include "core/ui/gfx.h"
#include "tests/components/kit_test_support.h"

#include <gtest/gtest.h>

using namespace varnhold;

namespace {
// One row of what a preset must resolve to; borderColor is read only when border is above zero, so
// rows without a border leave it at 0.
struct Expected {
    QRgb background;
    QMarginsF padding;
    double border;
    QRgb borderColor;
    QRgb textColor;
    double fontSize;
    int weight;
};
} // namespace

// Each style is resolved with the caller asking for right alignment and italic, so the checks
// below show which presets override those two choices and which leave them alone.
TEST(VqTextPresets, Table)
{
    // QMarginsF takes left, top, right, bottom: line pads only the left by 10, roomy pads left,
    // top and bottom by 10, and zero is the default, all 0.
    const QMarginsF line(10, 0, 0, 0), roomy(10, 10, 0, 10), zero;
    const std::pair<VqTextStyles, Expected> table[] = {
        {VqTextStyles::none, {0, zero, 0, 0, 0xFF000000, 12, 400}},
        {VqTextStyles::textonly, {0, zero, 0, 0, 0xFF000000, 12, 400}},
        {VqTextStyles::settingtitle, {0x1F000000, roomy, 0, 0, 0xFF646464, 14, 600}},
        {VqTextStyles::settingline, {0xFFFFFFFF, line, 1, 0xFFF0F0F0, 0xFF646464, 14, 400}},
        {VqTextStyles::settingdisableline, {0xFFFFFFFF, line, 1, 0x1F000000, 0x73000000, 14, 400}},
        {VqTextStyles::settinglinenoborder, {0xFFFFFFFF, line, 0, 0, 0xFF646464, 14, 400}},
        {VqTextStyles::drawerlinenoborder, {0, roomy, 0, 0, 0xFFFFFFFF, 16, 400}},
        {VqTextStyles::drawerlinesingleborder, {0, roomy, 1, 0x0F000000, 0xFFFFFFFF, 16, 400}},
        {VqTextStyles::drawerlinewideborder, {0, roomy, 3, 0x0F000000, 0xFFFFFFFF, 16, 400}},
        {VqTextStyles::neumorphicpositive, {0, zero, 0, 0, 0xFF000000, 12, 400}},
        {VqTextStyles::neumorphicnegative, {0, zero, 0, 0, 0xFF000000, 12, 400}},
    };
    for (const auto& [style, e] : table) {
        // Tags any failing expectation with the style's name, so the failing row of the table can
        // be told apart.
        SCOPED_TRACE(toString(style).toStdString());
        // The caller's own values, which the presets override where they name them.
        const VqText::Look look = VqText::resolve({.style = style, .textAlign = TextAlign::right, .textFontStyle = FontStyle::italic});
        EXPECT_EQ(look.box.background, e.background);
        EXPECT_EQ(look.padding, e.padding);
        EXPECT_EQ(look.box.bottomBorderWidth, e.border);
        // A preset with no border leaves its colour unpinned, so the colour is compared only where
        // a border is drawn.
        if (e.border > 0) {
            EXPECT_EQ(look.box.bottomBorderColor, e.borderColor);
        }
        EXPECT_EQ(look.main.look.color, e.textColor);
        EXPECT_EQ(look.main.look.fontSize, e.fontSize);
        EXPECT_EQ(look.main.look.fontWeight, e.weight);
        // toString gives the "VqTextStyles.value" form, and the prefix contains neither word, so
        // the match falls on the value alone.
        const QString name = toString(style);
        const bool setting = name.contains(QStringLiteral("setting"));
        const bool drawer = name.contains(QStringLiteral("drawer"));
        // setting... force left and expanded; drawer... only the font style.
        EXPECT_EQ(look.textAlign, setting ? TextAlign::left : TextAlign::right);
        EXPECT_EQ(look.textExpanded, setting);
        EXPECT_EQ(look.main.look.fontStyle, setting || drawer ? FontStyle::normal : FontStyle::italic);
        // Only the textonly style sets the textOnly flag; none, which also has no box, leaves it
        // false.
        EXPECT_EQ(look.textOnly, style == VqTextStyles::textonly);
    }
}

// Padding given by the caller replaces the preset's padding outright; without it settingline falls
// back to its line margins of 10 on the left.
TEST(VqTextPresets, CallersPaddingWins)
{
    const QMarginsF own(3, 4, 5, 6);
    EXPECT_EQ(VqText::resolve({.padding = own, .style = VqTextStyles::settingline}).padding, own);
    EXPECT_EQ(VqText::resolve({.padding = own, .style = VqTextStyles::drawerlinewideborder}).padding, own);
    EXPECT_EQ(VqText::resolve({.style = VqTextStyles::settingline}).padding, QMarginsF(10, 0, 0, 0));
}

TEST(VqTextPresets, MainStylePrecedence)
{
    const TextStyle given{.color = 0xFF00FF00, .fontSize = 20};
    // textWithoutStyle beats textStyle, which beats the single parameters.
    const auto bare = VqText::resolve({.textColor = 0xFFFF0000, .textStyle = given, .textWithoutStyle = true}).main;
    EXPECT_TRUE(bare.overDefault);
    EXPECT_EQ(bare.style, TextStyle{});
    // With only textStyle given, that style is used whole and the single textColor and textShadow
    // are ignored.
    const auto styled = VqText::resolve({.textColor = 0xFFFF0000, .textShadow = true, .textStyle = given}).main;
    EXPECT_TRUE(styled.overDefault);
    EXPECT_EQ(styled.style, given);
    // With no style object, the single parameters build the look, and textShadow adds exactly one
    // shadow with the values checked below.
    const auto own = VqText::resolve({.textColor = 0xFFFF0000, .textFontSize = 9, .textShadow = true}).main;
    EXPECT_FALSE(own.overDefault);
    EXPECT_EQ(own.look.color, 0xFFFF0000);
    EXPECT_EQ(own.look.fontSize, 9);
    EXPECT_EQ(own.look.shadows, (std::vector<TextShadow>{{0x50000000, {2, 2}, 5}}));
    // Side texts keep their own parameters whatever the main style.
    const VqText side("main", {.textAfter = "after", .textAfterColor = 0xFF123456, .textStyle = given});
    EXPECT_EQ(side.partView("after")->look.color, 0xFF123456u);
    // textonly ignores textStyle and textWithoutStyle.
    const auto only = VqText::resolve({.style = VqTextStyles::textonly, .textColor = 0xFF0000FF, .textStyle = given,
                                       .textWithoutStyle = true}).main;
    EXPECT_FALSE(only.overDefault);
    EXPECT_EQ(only.look.color, 0xFF0000FFu);
}

// Both neumorphic presets derive their shadows from the text colour, darkened and lightened by
// 0.3; the positive one puts the dark shadow at +1,+1 and the light one at -1,-1, the negative one
// swaps the offsets. The negative preset gets its shadows without textShadow being set.
TEST(VqTextPresets, NeumorphicShadows)
{
    const QRgb c = 0xFF6080A0;
    const QRgb dark = gfxColor::darken(c, 0.3);
    const QRgb light = gfxColor::lighten(c, 0.3);
    const auto positive = VqText::resolve({.style = VqTextStyles::neumorphicpositive, .textColor = c, .textShadow = true});
    EXPECT_EQ(positive.main.look.shadows, (std::vector<TextShadow>{{dark, {1, 1}, 4}, {light, {-1, -1}, 4}}));
    const auto negative = VqText::resolve({.style = VqTextStyles::neumorphicnegative, .textColor = c});
    EXPECT_EQ(negative.main.look.shadows, (std::vector<TextShadow>{{dark, {-1, -1}, 4}, {light, {1, 1}, 4}}));
}

// The caller gives a backColor here: none and textonly keep it, and every named preset replaces it
// with its own background. This type has no neumorphic styles.
TEST(velqTextPresets, Table)
{
    const QMarginsF line(10, 0, 0, 0), roomy(10, 10, 0, 10), zero;
    const std::pair<velqTextStyles, Expected> table[] = {
        {velqTextStyles::none, {0xFF112233, zero, 0, 0, 0xFF000000, 12, 400}},
        {velqTextStyles::textonly, {0xFF112233, zero, 0, 0, 0xFF000000, 12, 400}},
        {velqTextStyles::settingtitle, {0x1F000000, roomy, 0, 0, 0x8A000000, 14, 600}},
        {velqTextStyles::settingline, {0xFFFFFFFF, line, 1, 0xFFE6E6E6, 0xFF000000, 14, 400}},
        {velqTextStyles::settingdisableline, {0xFFFFFFFF, line, 1, 0x1F000000, 0x73000000, 14, 400}},
        {velqTextStyles::settinglinenoborder, {0xFFFFFFFF, line, 0, 0, 0xFF000000, 14, 400}},
        {velqTextStyles::drawerlinenoborder, {0, roomy, 0, 0, 0xFFFFFFFF, 16, 400}},
        {velqTextStyles::drawerlinesingleborder, {0, roomy, 1, 0x0F000000, 0xFFFFFFFF, 16, 400}},
        {velqTextStyles::drawerlinewideborder, {0, roomy, 3, 0x0F000000, 0xFFFFFFFF, 16, 400}},
    };
    for (const auto& [style, e] : table) {
        SCOPED_TRACE(toString(style).toStdString());
        const velqText::Look look = velqText::resolve(
            {.backColor = 0xFF112233, .style = style, .textAlign = TextAlign::right, .textFontStyle = FontStyle::italic});
        EXPECT_EQ(look.box.background, e.background);
        EXPECT_EQ(look.padding, e.padding);
        EXPECT_EQ(look.box.bottomBorderWidth, e.border);
        if (e.border > 0) {
            EXPECT_EQ(look.box.bottomBorderColor, e.borderColor);
        }
        EXPECT_EQ(look.main.color, e.textColor);
        EXPECT_EQ(look.main.fontSize, e.fontSize);
        EXPECT_EQ(look.main.fontWeight, e.weight);
        // The named presets set the font style.
        const bool named = style != velqTextStyles::none && style != velqTextStyles::textonly;
        EXPECT_EQ(look.main.fontStyle, named ? FontStyle::normal : FontStyle::italic);
    }
}

// The text form of an enum value is the type name, a dot, then the value name.
TEST(TextPresets, EnumTextForms)
{
    EXPECT_EQ(toString(VqTextStyles::settingline), QStringLiteral("VqTextStyles.settingline"));
    EXPECT_EQ(toString(VqTextStyles::neumorphicnegative), QStringLiteral("VqTextStyles.neumorphicnegative"));
    EXPECT_EQ(toString(velqTextStyles::drawerlinewideborder), QStringLiteral("velqTextStyles.drawerlinewideborder"));
    EXPECT_EQ(enumText(TextAlign::start), QStringLiteral("TextAlign.start"));
}
