#include "components/vqtext.h"

#include "components/kit.h"
#include "components/textitem.h"
#include "components/vqgesturedetector.h"
#include "components/widgetslot.h"
#include "core/gfx.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace varnhold {

QString toString(VqTextStyles value)
{
    return enumText(value);
}

namespace {

bool isZero(const QMarginsF& m)
{
    return m.isNull();
}

Qt::Alignment verticalPart(Qt::Alignment a)
{
    const Qt::Alignment v = a & Qt::AlignVertical_Mask;
    return v ? v : Qt::AlignVCenter;
}

TextAlign horizontalPart(Qt::Alignment a)
{
    if (a & Qt::AlignLeft)
        return TextAlign::left;
    if (a & Qt::AlignRight)
        return TextAlign::right;
    return TextAlign::center;
}

// Left to the left-centre, right to the right-centre, every other value to the centre.
Qt::Alignment rowAlignment(TextAlign align)
{
    switch (align) {
    case TextAlign::left:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case TextAlign::right:
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    }
}

Qt::Alignment belowAlignment(TextAlign align)
{
    switch (align) {
    case TextAlign::left:
        return Qt::AlignLeft;
    case TextAlign::right:
        return Qt::AlignRight;
    default:
        return Qt::AlignHCenter;
    }
}

TextLook sideLook(QRgb color, double size)
{
    return TextLook{.color = color, .fontSize = size};
}

} // namespace

VqText::Look VqText::resolve(const Props& props)
{
    Look look;
    look.props = props;
    Props& p = look.props;

    auto setting = [&](QRgb background, double borderWidth, QRgb borderColor, QRgb color, int weight) {
        look.background = background;
        look.bottomBorderWidth = borderWidth;
        look.bottomBorderColor = borderColor;
        if (isZero(p.padding))
            p.padding = QMarginsF(10, p.style == VqTextStyles::settingtitle ? 10 : 0, 0,
                                  p.style == VqTextStyles::settingtitle ? 10 : 0);
        p.textColor = color;
        p.textFontSize = 14;
        p.textFontWeight = weight;
        p.textFontStyle = FontStyle::normal;
        p.textAlign = TextAlign::left;
        p.textExpanded = true;
    };
    auto drawer = [&](double borderWidth) {
        look.background = 0x00000000;
        look.bottomBorderWidth = borderWidth;
        look.bottomBorderColor = borderWidth > 0 ? 0x0F000000 : 0x00000000; // grey level 0, alpha 15
        if (isZero(p.padding))
            p.padding = QMarginsF(10, 10, 0, 10);
        p.textColor = 0xFFFFFFFF;
        p.textFontSize = 16;
        p.textFontWeight = 400;
        p.textFontStyle = FontStyle::normal;
    };
    switch (p.style) {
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
    TextLook own{.color = p.textColor, .fontSize = p.textFontSize, .fontWeight = p.textFontWeight,
                 .fontStyle = p.textFontStyle};
    const bool ownShadow = p.textShadow;
    const TextShadow single{p.textShadowColor, p.textShadowOffset, p.textShadowBlurRadius};
    if (look.textOnly) {
        if (ownShadow)
            own.shadows = {single};
        look.main = MainTextStyle{.look = own};
    } else if (p.textWithoutStyle) {
        look.main = MainTextStyle{.overDefault = true};
    } else if (p.textStyle) {
        look.main = MainTextStyle{.overDefault = true, .style = *p.textStyle};
    } else {
        if (toString(p.style).contains(QStringLiteral("neumorphic"))) {
            const TextShadow dark{gfxColor::darken(p.textColor, 0.3), {1, 1}, 4};
            const TextShadow light{gfxColor::lighten(p.textColor, 0.3), {-1, -1}, 4};
            if (p.style == VqTextStyles::neumorphicpositive)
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

VqText::VqText(const QString& text, const Props& props, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
{
    // A text is as tall as its lines: it never grows to fill a column.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_boxLayout = new QVBoxLayout(this);
    m_boxLayout->setSpacing(0);
    m_content = new QWidget(this);
    m_boxLayout->addWidget(m_content);
    m_column = new QVBoxLayout(m_content);
    m_column->setSpacing(0);

    m_above = new TextItem(m_content);
    m_above->setScaling(TextItem::Scaling::platform);
    m_column->addWidget(m_above, 0, Qt::AlignLeft);

    m_row = new QWidget(m_content);
    m_rowLayout = new QHBoxLayout(m_row);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(0);
    m_column->addWidget(m_row);

    m_icon = new WidgetSlot(m_row);
    m_gap = new QWidget(m_row);
    m_gap->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_prefix = new WidgetSlot(m_row);
    m_before = new TextItem(m_row);
    m_before->setScaling(TextItem::Scaling::platform);
    m_main = new TextItem(m_row);
    m_after = new TextItem(m_row);
    m_after->setScaling(TextItem::Scaling::platform);
    m_suffix = new WidgetSlot(m_row);
    for (QWidget* w : {static_cast<QWidget*>(m_icon), m_gap, static_cast<QWidget*>(m_prefix),
                       static_cast<QWidget*>(m_before), static_cast<QWidget*>(m_main),
                       static_cast<QWidget*>(m_after), static_cast<QWidget*>(m_suffix)})
        m_rowLayout->addWidget(w, 0, Qt::AlignVCenter);

    m_below = new TextItem(m_content);
    m_below->setScaling(TextItem::Scaling::platform);
    m_column->addWidget(m_below);

    m_look = resolve(props);
    apply();
}

void VqText::setProps(const QString& text, const Props& props)
{
    m_text = text;
    m_look = resolve(props);
    apply();
}

void VqText::wrapForTaps(bool wanted)
{
    if (wanted) {
        // A double-tap handler is installed, so a single tap waits for the double-tap time-out.
        VqGestureDetector::Props dp;
        dp.onDoubleTap = [] {};
        dp.onLongPress = [] {};
        dp.onPressed = [this] {
            const auto onTap = m_look.props.onTap;
            if (onTap)
                onTap();
        };
        wrapInDetector(m_boxLayout, m_content, m_detector, dp, this);
        return;
    }
    wrapInDetector(m_boxLayout, m_content, m_detector, std::nullopt, this);
}

void VqText::apply()
{
    const Props& p = m_look.props;
    const bool textOnly = m_look.textOnly;

    m_boxLayout->setContentsMargins((p.margin + QMarginsF(0, 0, 0, m_look.bottomBorderWidth)).toMargins());
    wrapForTaps(!textOnly && p.onTap);
    m_column->setContentsMargins(textOnly ? QMargins() : p.padding.toMargins());

    m_above->setText(p.textAbove);
    m_above->setLook(sideLook(p.textAboveColor, p.textAboveFontSize));
    m_above->setMargins(p.textAboveMargin);
    m_above->setVisible(!textOnly && !p.textAbove.isEmpty());

    const bool expanded = p.textExpanded || textOnly;
    m_column->setAlignment(m_row, expanded ? Qt::Alignment() : rowAlignment(p.textAlign));

    m_icon->setWidget(p.icon);
    m_icon->setVisible(!textOnly && p.icon);
    m_gap->setFixedSize(std::max(0, qRound(p.iconTextSpacing)), 0);
    m_gap->setVisible(!textOnly && p.icon);
    m_prefix->setWidget(p.prefix);
    m_prefix->setVisible(!textOnly && p.prefix);
    m_suffix->setWidget(p.suffix);
    m_suffix->setVisible(!textOnly && p.suffix);

    m_before->setText(p.textBefore);
    m_before->setLook(sideLook(p.textBeforeColor, p.textBeforeFontSize));
    m_before->setAlign(horizontalPart(p.textBeforeAlign));
    m_before->setMargins(p.textBeforeMargin);
    m_rowLayout->setAlignment(m_before, verticalPart(p.textBeforeAlign));
    m_before->setVisible(!textOnly && !p.textBefore.isEmpty());

    m_main->setText(m_text);
    if (m_look.main.overDefault)
        m_main->setStyleOverDefault(m_look.main.style);
    else
        m_main->setLook(m_look.main.look);
    m_main->setAlign(p.textAlign);
    m_main->setMaxLines(p.multiLines ? 99 : 1);
    // Wrapped lines need the height their width gives them, beyond the one-line hint.
    setSizePolicy(QSizePolicy::Preferred, p.multiLines ? QSizePolicy::Preferred : QSizePolicy::Maximum);
    m_main->setMargins(p.textMargin);
    m_main->setScaling(textOnly ? TextItem::Scaling::platform : TextItem::Scaling::fixed);
    m_main->setExpanding(expanded);
    m_rowLayout->setStretchFactor(m_main, expanded ? 1 : 0);

    TextLook after = sideLook(p.textAfterColor, p.textAfterFontSize);
    if (p.textAfterShadow)
        after.shadows = {TextShadow{p.textAfterShadowColor, p.textAfterShadowOffset, p.textAfterShadowBlurRadius}};
    m_after->setText(p.textAfter);
    m_after->setLook(after);
    m_after->setAlign(horizontalPart(p.textAfterAlign));
    m_after->setMargins(p.textAfterMargin);
    m_rowLayout->setAlignment(m_after, verticalPart(p.textAfterAlign));
    m_after->setVisible(!textOnly && !p.textAfter.isEmpty());

    m_below->setText(p.textBelow);
    m_below->setLook(sideLook(p.textBelowColor, p.textBelowFontSize));
    m_below->setAlign(p.textBelowAlign);
    m_below->setMargins(p.textBelowMargin);
    m_below->setExpanding(p.textExpanded);
    m_column->setAlignment(m_below, p.textExpanded ? Qt::Alignment() : belowAlignment(p.textBelowAlign));
    m_below->setVisible(!textOnly && !p.textBelow.isEmpty());

    applyVisible(this, p.visible);
    TextShadowEffect::update(this, [this](QPainter& painter) { paintBox(painter); });
    updateGeometry();
    update();
}

void VqText::paintBox(QPainter& painter) const
{
    if (qAlpha(m_look.background))
        painter.fillRect(rect(), QColor::fromRgba(m_look.background));
    const double border = m_look.bottomBorderWidth;
    if (border > 0 && qAlpha(m_look.bottomBorderColor))
        painter.fillRect(QRectF(0, height() - border, width(), border), QColor::fromRgba(m_look.bottomBorderColor));
}

void VqText::paintEvent(QPaintEvent*)
{
    // With text shadows, the effect draws the box under them.
    if (TextShadowEffect::on(this))
        return;
    QPainter painter(this);
    paintBox(painter);
}

} // namespace varnhold
