/*
 * Builds a velqText as one horizontal row inside a box: a lead spacer, the icon slot, a gap, the
 * prefix slot, the main text, the text after, the suffix slot and a trail spacer. The constructor
 * makes this row once and in this order. apply, called by the constructor and by setProps, first
 * turns the Props into a Look through resolve, where a style preset overrides the background,
 * bottom border, padding and main text look. It then sets the size policy, the spacer growth, the
 * slot widgets and both texts, and hands the box and tap handler to finishBuild. The textonly
 * style drops the padding, the side parts, the box decoration and the tap.
 */
#include "components/velqtext.h"

#include "components/kit.h"
#include "components/textitem.h"
#include "components/widgetslot.h"

#include <QHBoxLayout>
#include <QSpacerItem>

namespace varnhold {

QString toString(velqTextStyles value)
{
    return enumText(value);
}

namespace {

// Sets the object name and returns the same widget, so a new part can be made and named in one
// expression.
template <typename W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

// Starts from the Props' own colour, margin, padding and font, which the none and textonly styles
// keep; every other style calls preset, which replaces them.
velqText::Look velqText::resolve(const Props& props)
{
    Look look;
    look.box.background = props.backColor;
    look.box.margin = props.margin;
    look.padding = props.padding;
    look.main = TextLook{.color = props.textColor, .fontSize = props.textFontSize, .fontWeight = props.textFontWeight,
                         .fontStyle = props.textFontStyle};

    auto preset = [&](QRgb background, double borderWidth, QRgb borderColor, QMarginsF padding, QRgb color,
                      double size, int weight) {
        look.box.background = background;
        look.box.bottomBorderWidth = borderWidth;
        look.box.bottomBorderColor = borderColor;
        // The preset's padding applies only when the Props give an all-zero padding, so an
        // explicit padding such as (4, 4, 4, 4) wins even under settingline.
        if (props.padding.isNull())
            look.padding = padding;
        look.main = TextLook{.color = color, .fontSize = size, .fontWeight = weight, .fontStyle = FontStyle::normal};
    };
    // line insets only the left by 10; roomy also adds 10 above and below.
    const QMarginsF line(10, 0, 0, 0);
    const QMarginsF roomy(10, 10, 0, 10);
    switch (props.style) {
    case velqTextStyles::none:
        break;
    case velqTextStyles::textonly:
        look.textOnly = true;
        break;
    case velqTextStyles::settingtitle:
        preset(0x1F000000, 0, 0, roomy, 0x8A000000, 14, 600);
        break;
    case velqTextStyles::settingline:
        preset(0xFFFFFFFF, 1, 0xFFE6E6E6, line, 0xFF000000, 14, 400);
        break;
    case velqTextStyles::settingdisableline:
        preset(0xFFFFFFFF, 1, 0x1F000000, line, 0x73000000, 14, 400);
        break;
    case velqTextStyles::settinglinenoborder:
        preset(0xFFFFFFFF, 0, 0, line, 0xFF000000, 14, 400);
        break;
    case velqTextStyles::drawerlinenoborder:
        preset(0x00000000, 0, 0, roomy, 0xFFFFFFFF, 16, 400);
        break;
    case velqTextStyles::drawerlinesingleborder:
        preset(0x00000000, 1, 0x0F000000, roomy, 0xFFFFFFFF, 16, 400);
        break;
    case velqTextStyles::drawerlinewideborder:
        preset(0x00000000, 3, 0x0F000000, roomy, 0xFFFFFFFF, 16, 400);
        break;
    }
    // Added after the switch, so a preset's main look still carries the Props' text shadow.
    if (props.textShadow)
        look.main.shadows = {TextShadow{props.textShadowColor, props.textShadowOffset, props.textShadowBlurRadius}};
    return look;
}

velqText::velqText(const QString& text, Props props, QWidget* parent)
    : BoxedContent(parent)
    , m_text(text)
{
    // The row and every part are placed in the box's content widget.
    auto* content = static_cast<TextSurface*>(this->content());
    m_row = new QHBoxLayout(content);
    m_row->setSpacing(0);

    // Zero-size spacers at both ends; apply makes one or both Expanding to place the row when it
    // does not fill the width.
    m_lead = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_trail = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_row->addSpacerItem(m_lead);
    m_icon = addSlot("icon", content, m_row);
    m_gap = addGap("gap", m_row);
    m_prefix = addSlot("prefix", content, m_row);
    m_main = named(new TextItem(content), "mainText");
    m_main->setScaling(TextItem::Scaling::platform);
    m_row->addWidget(m_main);
    m_after = addText("after", content, m_row);
    m_suffix = addSlot("suffix", content, m_row);
    m_row->addSpacerItem(m_trail);

    apply(std::move(props));
}

// The text is stored first because apply reads m_text for the main text and for finishBuild.
void velqText::setProps(const QString& text, Props props)
{
    m_text = text;
    apply(std::move(props));
}

void velqText::apply(Props p)
{
    m_look = resolve(p);
    const bool textOnly = m_look.textOnly;

    // Wrapped lines need the height their width gives them, beyond the one-line hint.
    setSizePolicy(p.widthExpanded || textOnly ? QSizePolicy::Expanding : QSizePolicy::Maximum,
                  p.singleLine ? QSizePolicy::Maximum : QSizePolicy::Preferred);
    // textonly ignores even a preset's padding: the row touches the content's edges.
    m_row->setContentsMargins(textOnly ? QMargins() : m_look.padding.toMargins());

    // Along the width: the main text takes what is left when the box fills the width;
    // otherwise the spacers place the row.
    const bool fill = p.widthExpanded || textOnly;
    const MainAxisAlignment h = p.horizontalAlignment;
    // With center both spacers grow and split the spare width equally; with start only the trail
    // grows and pushes the row left; with end only the lead grows. When filling, neither grows and
    // the main text's stretch of 1 takes the space.
    const bool leadGrows = !fill && h != MainAxisAlignment::start;
    const bool trailGrows = !fill && h != MainAxisAlignment::end;
    const QSizePolicy::Policy lead = leadGrows ? QSizePolicy::Expanding : QSizePolicy::Minimum;
    const QSizePolicy::Policy trail = trailGrows ? QSizePolicy::Expanding : QSizePolicy::Minimum;
    // A spacer's new size reaches the row only when the row is invalidated.
    if (m_lead->sizePolicy().horizontalPolicy() != lead || m_trail->sizePolicy().horizontalPolicy() != trail) {
        m_lead->changeSize(0, 0, lead, QSizePolicy::Minimum);
        m_trail->changeSize(0, 0, trail, QSizePolicy::Minimum);
        m_row->invalidate();
    }

    const Qt::Alignment across = rowItemAlignment(p.verticalAlignment);
    const bool withIcon = p.icon != nullptr;
    m_icon->setWidget(std::move(p.icon));
    m_icon->setShown(!textOnly && withIcon);
    setItemAlignment(m_row, m_icon, across);
    // The gap exists only beside a shown icon; a negative spacing becomes 0 and 5.4 rounds to 5.
    setGap(m_gap, m_row, !textOnly && withIcon ? std::max(0, qRound(p.iconTextSpacing)) : 0);
    const bool withPrefix = p.prefix != nullptr;
    m_prefix->setWidget(std::move(p.prefix));
    m_prefix->setShown(!textOnly && withPrefix);
    setItemAlignment(m_row, m_prefix, across);
    const bool withSuffix = p.suffix != nullptr;
    m_suffix->setWidget(std::move(p.suffix));
    m_suffix->setShown(!textOnly && withSuffix);
    setItemAlignment(m_row, m_suffix, across);

    m_main->setText(m_text);
    m_main->setLook(m_look.main);
    // Outside textonly the alignment goes through leftRightOrCenter; textonly passes textAlign
    // unchanged.
    m_main->setAlign(textOnly ? p.textAlign : leftRightOrCenter(p.textAlign));
    // A multi-line text is capped at 99 lines.
    m_main->setMaxLines(p.singleLine ? 1 : 99);
    m_main->setMargins(p.textMargin);
    m_main->setExpanding(fill);
    setLayoutStretch(m_row, m_main, fill ? 1 : 0);
    setLayoutAlignment(m_row, m_main, across);

    // The text after has its own colour and size and takes no weight or style from the Props.
    TextLook after{.color = p.textAfterColor, .fontSize = p.textAfterFontSize};
    if (p.textAfterShadow)
        after.shadows = {TextShadow{p.textAfterShadowColor, p.textAfterShadowOffset, p.textAfterShadowBlurRadius}};
    // Shown only with non-empty text outside textonly; the one textAfterAlign gives both the
    // alignment inside the text and, through verticalPartOf, its place across the row.
    showText(m_after, !textOnly && !p.textAfter.isEmpty(),
             {.text = p.textAfter, .look = after, .align = textAlignOf(p.textAfterAlign), .margins = p.textAfterMargin});
    setItemAlignment(m_row, m_after, verticalPartOf(p.textAfterAlign));

    // textonly: the bare text, no box and no taps. With a tap handler the content is an
    // ink surface: the feedback stays on it.
    const Box box = textOnly ? Box{.margin = m_look.box.margin} : m_look.box;
    // textonly passes a null handler, so a given onTap is dropped; any other style hands it over
    // with the current text.
    finishBuild(box, {.onTap = textOnly ? nullptr : std::move(p.onTap), .feedback = Feedback::underTheFingerInside},
                m_text);
}

} // namespace varnhold
