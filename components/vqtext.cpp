#include "components/vqtext.h"

#include "components/kit.h"
#include "components/textitem.h"
#include "components/widgetslot.h"
#include "core/ui/gfx.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace varnhold {

QString toString(VqTextStyles value)
{
    return enumText(value);
}

namespace {

TextLook sideLook(QRgb color, double size)
{
    return TextLook{.color = color, .fontSize = size};
}

template <typename W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

VqText::Look VqText::resolve(const Props& props)
{
    Look look;
    look.box.margin = props.margin;
    look.padding = props.padding;
    look.textAlign = props.textAlign;
    look.textExpanded = props.textExpanded;
    TextLook own{.color = props.textColor, .fontSize = props.textFontSize, .fontWeight = props.textFontWeight,
                 .fontStyle = props.textFontStyle};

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
    auto drawer = [&](double borderWidth) {
        look.box.background = 0x00000000;
        look.box.bottomBorderWidth = borderWidth;
        look.box.bottomBorderColor = borderWidth > 0 ? 0x0F000000 : 0x00000000; // grey level 0, alpha 15
        if (props.padding.isNull())
            look.padding = QMarginsF(10, 10, 0, 10);
        own = TextLook{.color = 0xFFFFFFFF, .fontSize = 16, .fontWeight = 400, .fontStyle = FontStyle::normal};
    };
    switch (props.style) {
    case VqTextStyles::none:
    case VqTextStyles::neumorphicpositive:
    case VqTextStyles::neumorphicnegative:
        break;
    case VqTextStyles::textonly:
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
    if (look.textOnly) {
        if (ownShadow)
            own.shadows = {single};
        look.main = MainTextStyle{.look = own};
    } else if (props.textWithoutStyle) {
        look.main = MainTextStyle{.overDefault = true};
    } else if (props.textStyle) {
        look.main = MainTextStyle{.overDefault = true, .style = *props.textStyle};
    } else {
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
    QWidget* content = this->content();
    m_column = new QVBoxLayout(content);
    m_column->setSpacing(0);

    m_row = named(new QWidget(content), "row");
    m_rowLayout = new QHBoxLayout(m_row);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(0);
    m_column->addWidget(m_row);
    m_main = named(new TextItem(m_row), "mainText");
    m_rowLayout->addWidget(m_main, 0, Qt::AlignVCenter);

    apply(std::move(props));
}

void VqText::setProps(const QString& text, Props props)
{
    m_text = text;
    apply(std::move(props));
}

// The parts around the main text are made the first time a build shows them, in their place
// in the row: most texts have none, and a hidden part takes no space either. Once made, a
// part stays, and a later build that does not show it hides it.
int VqText::rowIndexOf(int position) const
{
    const QWidget* const order[] = {m_icon, m_gap, m_prefix, m_before, m_main, m_after, m_suffix};
    int index = 0;
    for (int i = 0; i < position; ++i)
        index += order[i] != nullptr;
    return index;
}

// A side text, made the first time it is shown at `index` of `layout` (-1: at its end);
// shown or hidden as asked. None while it has never been shown.
TextItem* VqText::sideText(TextItem*& item, const char* name, bool shown, QBoxLayout* layout, int index,
                           Qt::Alignment alignment)
{
    if (shown && !item) {
        item = named(new TextItem(layout->parentWidget()), name);
        item->setScaling(TextItem::Scaling::platform);
        layout->insertWidget(index, item, 0, alignment);
    }
    if (item)
        item->setVisible(shown);
    return item;
}

// A component handed in for a slot of the row, the slot made the first time one comes.
void VqText::placeInSlot(WidgetSlot*& slot, const char* name, RowPosition position, OwnedWidget widget, bool textOnly)
{
    const bool with = widget != nullptr;
    if (with && !slot) {
        slot = named(new WidgetSlot(m_row), name);
        m_rowLayout->insertWidget(rowIndexOf(position), slot, 0, Qt::AlignVCenter);
    }
    if (slot) {
        slot->setWidget(std::move(widget));
        slot->setVisible(!textOnly && with);
    }
}

void VqText::apply(Props p)
{
    m_look = resolve(p);
    const bool textOnly = m_look.textOnly;

    m_column->setContentsMargins(textOnly ? QMargins() : m_look.padding.toMargins());

    if (TextItem* above = sideText(m_above, "above", !textOnly && !p.textAbove.isEmpty(), m_column, 0, Qt::AlignLeft)) {
        above->setText(p.textAbove);
        above->setLook(sideLook(p.textAboveColor, p.textAboveFontSize));
        above->setMargins(p.textAboveMargin);
    }

    const bool expanded = m_look.textExpanded || textOnly;
    setLayoutAlignment(m_column, m_row,
                       expanded ? Qt::Alignment() : horizontalAlignment(leftRightOrCenter(m_look.textAlign)) | Qt::AlignVCenter);

    const bool withIcon = p.icon != nullptr;
    if (withIcon && !m_icon) {
        m_icon = named(new WidgetSlot(m_row), "icon");
        m_rowLayout->insertWidget(rowIndexOf(iconPosition), m_icon, 0, Qt::AlignVCenter);
        m_gap = named(new QWidget(m_row), "gap");
        m_gap->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_rowLayout->insertWidget(rowIndexOf(gapPosition), m_gap, 0, Qt::AlignVCenter);
    }
    if (m_icon) {
        m_icon->setWidget(std::move(p.icon));
        m_icon->setVisible(!textOnly && withIcon);
        m_gap->setFixedSize(std::max(0, qRound(p.iconTextSpacing)), 0);
        m_gap->setVisible(!textOnly && withIcon);
    }
    placeInSlot(m_prefix, "prefix", prefixPosition, std::move(p.prefix), textOnly);
    placeInSlot(m_suffix, "suffix", suffixPosition, std::move(p.suffix), textOnly);

    if (TextItem* before = sideText(m_before, "before", !textOnly && !p.textBefore.isEmpty(), m_rowLayout,
                                    rowIndexOf(beforePosition), Qt::AlignVCenter)) {
        before->setText(p.textBefore);
        before->setLook(sideLook(p.textBeforeColor, p.textBeforeFontSize));
        before->setAlign(textAlignOf(p.textBeforeAlign));
        before->setMargins(p.textBeforeMargin);
        setLayoutAlignment(m_rowLayout, before, verticalPartOf(p.textBeforeAlign));
    }

    m_main->setText(m_text);
    if (m_look.main.overDefault)
        m_main->setStyleOverDefault(m_look.main.style);
    else
        m_main->setLook(m_look.main.look);
    m_main->setAlign(m_look.textAlign);
    m_main->setMaxLines(p.multiLines ? 99 : 1);
    // Wrapped lines need the height their width gives them, beyond the one-line hint.
    setSizePolicy(QSizePolicy::Preferred, p.multiLines ? QSizePolicy::Preferred : QSizePolicy::Maximum);
    m_main->setMargins(p.textMargin);
    m_main->setScaling(textOnly ? TextItem::Scaling::platform : TextItem::Scaling::fixed);
    m_main->setExpanding(expanded);
    setLayoutStretch(m_rowLayout, m_main, expanded ? 1 : 0);

    if (TextItem* after = sideText(m_after, "after", !textOnly && !p.textAfter.isEmpty(), m_rowLayout,
                                   rowIndexOf(afterPosition), Qt::AlignVCenter)) {
        TextLook look = sideLook(p.textAfterColor, p.textAfterFontSize);
        if (p.textAfterShadow)
            look.shadows = {TextShadow{p.textAfterShadowColor, p.textAfterShadowOffset, p.textAfterShadowBlurRadius}};
        after->setText(p.textAfter);
        after->setLook(look);
        after->setAlign(textAlignOf(p.textAfterAlign));
        after->setMargins(p.textAfterMargin);
        setLayoutAlignment(m_rowLayout, after, verticalPartOf(p.textAfterAlign));
    }

    if (TextItem* below = sideText(m_below, "below", !textOnly && !p.textBelow.isEmpty(), m_column, -1)) {
        below->setText(p.textBelow);
        below->setLook(sideLook(p.textBelowColor, p.textBelowFontSize));
        below->setAlign(p.textBelowAlign);
        below->setMargins(p.textBelowMargin);
        below->setExpanding(m_look.textExpanded);
        setLayoutAlignment(m_column, below,
                           m_look.textExpanded ? Qt::Alignment() : horizontalAlignment(leftRightOrCenter(p.textBelowAlign)));
    }

    applyVisible(this, p.visible);
    // textonly: the bare text, no box and no taps.
    finishBuild(m_look.box, {.onTap = textOnly ? nullptr : std::move(p.onTap)}, m_text);
}

} // namespace varnhold
