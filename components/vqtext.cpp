/*
 * Builds the kit's text widget in two stages: resolve weighs the Props against the preset style
 * and yields a Look, and apply lays that Look and the remaining Props onto parts that the
 * constructor makes once. The constructor builds a column (above, row, below) inside the box's
 * content surface, and a row (icon, gap, prefix, before, main text, after, suffix) inside it. Each
 * later build through setProps reuses those parts and only refills, restyles, shows or hides them.
 * The textonly style hides every side part, drops the padding and the tap handler, and scales the
 * text by the platform.
 */
#include "components/vqtext.h"

#include "components/kit.h"
#include "components/textitem.h"
#include "components/widgetslot.h"
#include "core/ui/gfx.h"

#include <QHBoxLayout>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace varnhold {

// The name comes from the enum's name table; resolve depends on it to recognise the neumorphic
// styles by name.
QString toString(VqTextStyles value)
{
    return enumText(value);
}

namespace {

// Side texts carry only a colour and a size, so their weight and style stay at the TextLook
// defaults.
TextLook sideLook(QRgb color, double size)
{
    return TextLook{.color = color, .fontSize = size};
}

// Sets the object name and hands the same pointer back, so a part can be named where it is
// created.
template <typename W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

// Starts from the Props' own values, then lets the preset overwrite the box, the padding, the
// alignment, the expansion and the main text's look before the shadows are chosen.
VqText::Look VqText::resolve(const Props& props)
{
    Look look;
    look.box.margin = props.margin;
    look.padding = props.padding;
    look.textAlign = props.textAlign;
    look.textExpanded = props.textExpanded;
    TextLook own{.color = props.textColor, .fontSize = props.textFontSize, .fontWeight = props.textFontWeight,
                 .fontStyle = props.textFontStyle};

    // Setting presets give the padding only when the Props give none (all four sides zero):
    // settingtitle gets 10 on the left, top and bottom, the line styles 10 on the left only. They
    // also force left alignment and expansion, whatever the Props say.
    auto setting = [&](QRgb background, double borderWidth, QRgb borderColor, QRgb color, int weight) {
        look.box.background = background;
        look.box.bottomBorderWidth = borderWidth;
        look.box.bottomBorderColor = borderColor;
        const bool title = props.style == VqTextStyles::settingtitle;
        if (props.padding.isNull())
            look.padding = QMarginsF(10, title ? 10 : 0, 0, title ? 10 : 0);
        own = TextLook{.color = color, .fontSize = 14, .fontWeight = weight, .fontStyle = FontStyle::normal};
        look.textAlign = TextAlign::left;
        look.textExpanded = true;
    };
    // Drawer presets draw white 16-point text on a transparent box, with padding 10 on the left,
    // top and bottom unless the Props give one; a zero border width also makes the border colour
    // transparent.
    auto drawer = [&](double borderWidth) {
        look.box.background = 0x00000000;
        look.box.bottomBorderWidth = borderWidth;
        look.box.bottomBorderColor = borderWidth > 0 ? 0x0F000000 : 0x00000000; // grey level 0, alpha 15
        if (props.padding.isNull())
            look.padding = QMarginsF(10, 10, 0, 10);
        own = TextLook{.color = 0xFFFFFFFF, .fontSize = 16, .fontWeight = 400, .fontStyle = FontStyle::normal};
    };
    switch (props.style) {
    // These keep the look built from the Props; the two neumorphic styles get their shadows
    // further down.
    case VqTextStyles::none:
    case VqTextStyles::neumorphicpositive:
    case VqTextStyles::neumorphicnegative:
        break;
    case VqTextStyles::textonly:
        // apply reads this flag to hide the side parts, drop the padding and drop the tap handler.
        look.textOnly = true;
        break;
    case VqTextStyles::settingtitle:
        setting(0x1F000000, 0, 0, 0xFF646464, 600);
        break;
    case VqTextStyles::settingline:
        setting(0xFFFFFFFF, 1, 0xFFF0F0F0, 0xFF646464, 400);
        break;
    case VqTextStyles::settingdisableline:
        setting(0xFFFFFFFF, 1, 0x1F000000, 0x73000000, 400);
        break;
    case VqTextStyles::settinglinenoborder:
        setting(0xFFFFFFFF, 0, 0, 0xFF646464, 400);
        break;
    case VqTextStyles::drawerlinenoborder:
        drawer(0);
        break;
    case VqTextStyles::drawerlinesingleborder:
        drawer(1);
        break;
    case VqTextStyles::drawerlinewideborder:
        drawer(3);
        break;
    }

    // The main text's style.
    const bool ownShadow = props.textShadow;
    const TextShadow single{props.textShadowColor, props.textShadowOffset, props.textShadowBlurRadius};
    // Precedence runs top to bottom: textonly always uses its own look and ignores textStyle and
    // textWithoutStyle; otherwise textWithoutStyle gives the surrounding default unchanged, then
    // textStyle is laid over that default, and only then is the own look used.
    if (look.textOnly) {
        if (ownShadow)
            own.shadows = {single};
        look.main = MainTextStyle{.look = own};
    } else if (props.textWithoutStyle) {
        look.main = MainTextStyle{.overDefault = true};
    } else if (props.textStyle) {
        look.main = MainTextStyle{.overDefault = true, .style = *props.textStyle};
    } else {
        // Neumorphic styles get two shadows with blur 4, one 30% darker and one 30% lighter than
        // the text colour. positive puts the dark shadow at (1, 1) and the light one at (-1, -1);
        // negative swaps the offsets. Either way they replace the Props' textShadow.
        if (toString(props.style).contains(QStringLiteral("neumorphic"))) {
            const TextShadow dark{gfxColor::darken(own.color, 0.3), {1, 1}, 4};
            const TextShadow light{gfxColor::lighten(own.color, 0.3), {-1, -1}, 4};
            if (props.style == VqTextStyles::neumorphicpositive)
                own.shadows = {dark, light};
            else
                own.shadows = {TextShadow{dark.color, {-1, -1}, 4}, TextShadow{light.color, {1, 1}, 4}};
        } else if (ownShadow) {
            own.shadows = {single};
        }
        look.main = MainTextStyle{.look = own};
    }
    return look;
}

VqText::VqText(const QString& text, Props props, QWidget* parent)
    : BoxedContent(parent)
    , m_text(text)
{
    // A text is as tall as its lines: it never grows to fill a column.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // The box's content is a TextSurface; the column stacks above, row and below.
    auto* content = static_cast<TextSurface*>(this->content());
    m_column = new QVBoxLayout(content);
    m_column->setSpacing(0);

    m_above = addText("above", content, m_column, Qt::AlignLeft);
    m_row = named(new TextSurface(content), "row");
    m_column->addWidget(m_row);
    m_below = addText("below", content, m_column);

    // The row has no margins or spacing of its own, so the only room between the icon and what
    // follows is m_gap.
    m_rowLayout = new QHBoxLayout(m_row);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(0);
    m_icon = addSlot("icon", m_row, m_rowLayout, Qt::AlignVCenter);
    m_gap = addGap("gap", m_rowLayout);
    m_prefix = addSlot("prefix", m_row, m_rowLayout, Qt::AlignVCenter);
    m_before = addText("before", m_row, m_rowLayout, Qt::AlignVCenter);
    m_main = named(new TextItem(m_row), "mainText");
    m_rowLayout->addWidget(m_main, 0, Qt::AlignVCenter);
    m_after = addText("after", m_row, m_rowLayout, Qt::AlignVCenter);
    m_suffix = addSlot("suffix", m_row, m_rowLayout, Qt::AlignVCenter);

    // Everything shown and styled is set in apply, which setProps shares.
    apply(std::move(props));
}

void VqText::setProps(const QString& text, Props props)
{
    m_text = text;
    apply(std::move(props));
}

void VqText::apply(Props p)
{
    m_look = resolve(p);
    const bool textOnly = m_look.textOnly;

    // toMargins rounds the padding to whole pixels.
    m_column->setContentsMargins(textOnly ? QMargins() : m_look.padding.toMargins());

    showText(m_above, !textOnly && !p.textAbove.isEmpty(),
             {.text = p.textAbove, .look = sideLook(p.textAboveColor, p.textAboveFontSize), .margins = p.textAboveMargin});

    // When expanded, the row fills the width and the main text stretches. Otherwise the row is
    // placed by the text alignment; center, for example, centres it both ways.
    const bool expanded = m_look.textExpanded || textOnly;
    setLayoutAlignment(m_column, m_row,
                       expanded ? Qt::Alignment() : horizontalAlignment(leftRightOrCenter(m_look.textAlign)) | Qt::AlignVCenter);

    // Presence is read before the widget is moved into its slot, because p.icon is empty after the
    // move.
    const bool withIcon = p.icon != nullptr;
    m_icon->setWidget(std::move(p.icon));
    m_icon->setShown(!textOnly && withIcon);
    // The spacing is rounded and kept at zero or above (5.4 gives 5, -3 gives 0), and is applied
    // only while the icon shows.
    setGap(m_gap, m_rowLayout, !textOnly && withIcon ? std::max(0, qRound(p.iconTextSpacing)) : 0);
    const bool withPrefix = p.prefix != nullptr;
    m_prefix->setWidget(std::move(p.prefix));
    m_prefix->setShown(!textOnly && withPrefix);
    const bool withSuffix = p.suffix != nullptr;
    m_suffix->setWidget(std::move(p.suffix));
    m_suffix->setShown(!textOnly && withSuffix);

    showText(m_before, !textOnly && !p.textBefore.isEmpty(),
             {.text = p.textBefore,
              .look = sideLook(p.textBeforeColor, p.textBeforeFontSize),
              .align = textAlignOf(p.textBeforeAlign),
              .margins = p.textBeforeMargin});
    // Only the vertical part of textBeforeAlign positions the before text in the row; the full
    // value aligns the text inside its own item.
    setItemAlignment(m_rowLayout, m_before, verticalPartOf(p.textBeforeAlign));

    m_main->setText(m_text);
    if (m_look.main.overDefault)
        m_main->setStyleOverDefault(m_look.main.style);
    else
        m_main->setLook(m_look.main.look);
    m_main->setAlign(m_look.textAlign);
    // 99 lines serves as the cap for multi-line text; otherwise the text is held to one line.
    m_main->setMaxLines(p.multiLines ? 99 : 1);
    // Wrapped lines need the height their width gives them, beyond the one-line hint.
    setSizePolicy(QSizePolicy::Preferred, p.multiLines ? QSizePolicy::Preferred : QSizePolicy::Maximum);
    m_main->setMargins(p.textMargin);
    m_main->setScaling(textOnly ? TextItem::Scaling::platform : TextItem::Scaling::fixed);
    m_main->setExpanding(expanded);
    // A stretch of 1 lets the expanded main text take the row's spare width.
    setLayoutStretch(m_rowLayout, m_main, expanded ? 1 : 0);

    TextLook after = sideLook(p.textAfterColor, p.textAfterFontSize);
    if (p.textAfterShadow)
        after.shadows = {TextShadow{p.textAfterShadowColor, p.textAfterShadowOffset, p.textAfterShadowBlurRadius}};
    showText(m_after, !textOnly && !p.textAfter.isEmpty(),
             {.text = p.textAfter, .look = after, .align = textAlignOf(p.textAfterAlign), .margins = p.textAfterMargin});
    setItemAlignment(m_rowLayout, m_after, verticalPartOf(p.textAfterAlign));

    showText(m_below, !textOnly && !p.textBelow.isEmpty(),
             {.text = p.textBelow,
              .look = sideLook(p.textBelowColor, p.textBelowFontSize),
              .align = p.textBelowAlign,
              .margins = p.textBelowMargin,
              .expanding = m_look.textExpanded});
    setItemAlignment(m_column, m_below,
                     m_look.textExpanded ? Qt::Alignment() : horizontalAlignment(leftRightOrCenter(p.textBelowAlign)));

    // Visibility is applied first; finishBuild then gives the box, the tap handler and the text.
    applyVisible(this, p.visible);
    // textonly: the bare text, no box and no taps.
    finishBuild(m_look.box, {.onTap = textOnly ? nullptr : std::move(p.onTap)}, m_text);
}

} // namespace varnhold
