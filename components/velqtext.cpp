#include "components/velqtext.h"

#include "components/kit.h"
#include "components/textitem.h"
#include "components/vqgesturedetector.h"
#include "components/widgetslot.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace varnhold {

QString toString(velqTextStyles value)
{
    return enumText(value);
}

namespace {

Qt::Alignment crossAlignment(CrossAxisAlignment a)
{
    switch (a) {
    case CrossAxisAlignment::start:
        return Qt::AlignTop;
    case CrossAxisAlignment::end:
        return Qt::AlignBottom;
    case CrossAxisAlignment::center:
        break;
    }
    return Qt::AlignVCenter;
}

// Left, right, and everything else in the centre.
TextAlign mainAlign(TextAlign a)
{
    return a == TextAlign::left || a == TextAlign::right ? a : TextAlign::center;
}

TextAlign horizontalPart(Qt::Alignment a)
{
    if (a & Qt::AlignLeft)
        return TextAlign::left;
    if (a & Qt::AlignRight)
        return TextAlign::right;
    return TextAlign::center;
}

Qt::Alignment verticalPart(Qt::Alignment a)
{
    const Qt::Alignment v = a & Qt::AlignVertical_Mask;
    return v ? v : Qt::AlignVCenter;
}

} // namespace

velqText::Look velqText::resolve(const Props& props)
{
    Look look;
    look.props = props;
    Props& p = look.props;
    look.background = p.backColor;

    auto preset = [&](QRgb background, double borderWidth, QRgb borderColor, QMarginsF padding, QRgb color,
                      double size, int weight) {
        look.background = background;
        look.bottomBorderWidth = borderWidth;
        look.bottomBorderColor = borderColor;
        if (p.padding.isNull())
            p.padding = padding;
        p.textColor = color;
        p.textFontSize = size;
        p.textFontWeight = weight;
        p.textFontStyle = FontStyle::normal;
    };
    const QMarginsF line(10, 0, 0, 0);
    const QMarginsF roomy(10, 10, 0, 10);
    switch (p.style) {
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
    look.main = TextLook{.color = p.textColor, .fontSize = p.textFontSize, .fontWeight = p.textFontWeight,
                         .fontStyle = p.textFontStyle};
    if (p.textShadow)
        look.main.shadows = {TextShadow{p.textShadowColor, p.textShadowOffset, p.textShadowBlurRadius}};
    return look;
}

velqText::velqText(const QString& text, const Props& props, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
{
    m_boxLayout = new QVBoxLayout(this);
    m_boxLayout->setSpacing(0);
    m_content = new QWidget(this);
    m_boxLayout->addWidget(m_content);
    m_row = new QHBoxLayout(m_content);
    m_row->setSpacing(0);

    m_lead = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_trail = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_icon = new WidgetSlot(m_content);
    m_gap = new QWidget(m_content);
    m_gap->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_prefix = new WidgetSlot(m_content);
    m_main = new TextItem(m_content);
    m_main->setScaling(TextItem::Scaling::platform);
    m_after = new TextItem(m_content);
    m_after->setScaling(TextItem::Scaling::platform);
    m_suffix = new WidgetSlot(m_content);
    m_row->addSpacerItem(m_lead);
    for (QWidget* w : {static_cast<QWidget*>(m_icon), m_gap, static_cast<QWidget*>(m_prefix),
                       static_cast<QWidget*>(m_main), static_cast<QWidget*>(m_after), static_cast<QWidget*>(m_suffix)})
        m_row->addWidget(w);
    m_row->addSpacerItem(m_trail);

    m_look = resolve(props);
    apply();
}

void velqText::setProps(const QString& text, const Props& props)
{
    m_text = text;
    m_look = resolve(props);
    apply();
}

void velqText::wrapForTaps(bool wanted)
{
    if (wanted) {
        // The ink surface accepts double taps and long presses, so a tap waits for the
        // double-tap time-out before it is reported.
        VqGestureDetector::Props dp;
        dp.centerEffect = false;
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

void velqText::apply()
{
    const Props& p = m_look.props;
    const bool textOnly = m_look.textOnly;

    setSizePolicy(p.widthExpanded || textOnly ? QSizePolicy::Expanding : QSizePolicy::Maximum, QSizePolicy::Maximum);
    m_boxLayout->setContentsMargins((p.margin + QMarginsF(0, 0, 0, m_look.bottomBorderWidth)).toMargins());
    wrapForTaps(!textOnly && p.onTap);
    m_row->setContentsMargins(textOnly ? QMargins() : p.padding.toMargins());

    // Along the width: the main text takes what is left when the box fills the width;
    // otherwise the spacers place the row.
    const bool fill = p.widthExpanded || textOnly;
    const MainAxisAlignment h = p.horizontalAlignment;
    const bool leadGrows = !fill && h != MainAxisAlignment::start;
    const bool trailGrows = !fill && h != MainAxisAlignment::end;
    m_lead->changeSize(0, 0, leadGrows ? QSizePolicy::Expanding : QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_trail->changeSize(0, 0, trailGrows ? QSizePolicy::Expanding : QSizePolicy::Minimum, QSizePolicy::Minimum);

    const Qt::Alignment across = crossAlignment(p.verticalAlignment);
    m_icon->setWidget(p.icon);
    m_icon->setVisible(!textOnly && p.icon);
    m_row->setAlignment(m_icon, across);
    m_gap->setFixedSize(p.icon ? std::max(0, qRound(p.iconTextSpacing)) : 0, 0);
    m_gap->setVisible(!textOnly && p.icon);
    m_prefix->setWidget(p.prefix);
    m_prefix->setVisible(!textOnly && p.prefix);
    m_row->setAlignment(m_prefix, across);
    m_suffix->setWidget(p.suffix);
    m_suffix->setVisible(!textOnly && p.suffix);
    m_row->setAlignment(m_suffix, across);

    m_main->setText(m_text);
    m_main->setLook(m_look.main);
    m_main->setAlign(textOnly ? p.textAlign : mainAlign(p.textAlign));
    m_main->setMaxLines(p.singleLine ? 1 : 99);
    m_main->setMargins(p.textMargin);
    m_main->setExpanding(fill);
    m_row->setStretchFactor(m_main, fill ? 1 : 0);
    m_row->setAlignment(m_main, across);

    TextLook after{.color = p.textAfterColor, .fontSize = p.textAfterFontSize};
    if (p.textAfterShadow)
        after.shadows = {TextShadow{p.textAfterShadowColor, p.textAfterShadowOffset, p.textAfterShadowBlurRadius}};
    m_after->setText(p.textAfter);
    m_after->setLook(after);
    m_after->setAlign(horizontalPart(p.textAfterAlign));
    m_after->setMargins(p.textAfterMargin);
    m_row->setAlignment(m_after, verticalPart(p.textAfterAlign));
    m_after->setVisible(!textOnly && !p.textAfter.isEmpty());

    m_row->invalidate();
    TextShadowEffect::update(this, [this](QPainter& painter) { paintBox(painter); });
    updateGeometry();
    update();
}

void velqText::paintBox(QPainter& painter) const
{
    if (!m_look.textOnly && qAlpha(m_look.background))
        painter.fillRect(rect(), QColor::fromRgba(m_look.background));
    const double border = m_look.bottomBorderWidth;
    if (!m_look.textOnly && border > 0 && qAlpha(m_look.bottomBorderColor))
        painter.fillRect(QRectF(0, height() - border, width(), border), QColor::fromRgba(m_look.bottomBorderColor));
}

void velqText::paintEvent(QPaintEvent*)
{
    // With text shadows, the effect draws the box under them.
    if (TextShadowEffect::on(this))
        return;
    QPainter painter(this);
    paintBox(painter);
}

} // namespace varnhold
