#include "components/vqiconbutton.h"

#include "components/kit.h"
#include "components/theme.h"
#include "components/velqtext.h"
#include "components/widgetslot.h"
#include "core/numbertext.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace varnhold {

RaisedButtonFace::RaisedButtonFace(QWidget* parent)
    : QAbstractButton(parent)
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
}

void RaisedButtonFace::setLook(QRgb color, double radius, RoundedCorners corners)
{
    m_color = color;
    m_radius = radius;
    m_corners = corners;
    update();
}

QPainterPath RaisedButtonFace::shape() const
{
    return cornerPath(QRectF(rect()), m_radius, m_corners);
}

void RaisedButtonFace::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = shape();
    painter.fillPath(path, QColor::fromRgba(m_color));
    if (isDown())
        painter.fillPath(path, QColor::fromRgba(theme().buttonSplashColor));
}

const std::vector<BoxShadow>& VqIconButton::elevationShadows()
{
    static const std::vector<BoxShadow> shadows{
        {0x33000000, {0, 3}, 1, -2},
        {0x24000000, {0, 2}, 2, 0},
        {0x1F000000, {0, 1}, 5, 0},
    };
    return shadows;
}

double VqIconButton::heightFor(const Props& props)
{
    return props.height.value_or(theme().buttonHeight);
}

double VqIconButton::minimumWidthFor(const Props& props)
{
    return props.width.value_or(theme().buttonMinWidth);
}

double VqIconButton::radiusFor(const Props& props)
{
    return props.borderRadius.value_or((heightFor(props) + props.margin.top() + props.margin.bottom()) / 2);
}

VqIconButton::VqIconButton(QRgb color, std::function<void()> onPressed, const QMarginsF& padding, const Props& props,
                           QWidget* parent)
    : QWidget(parent)
    , m_color(color)
    , m_onPressed(std::move(onPressed))
    , m_padding(padding)
    , m_props(props)
{
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    m_face = new RaisedButtonFace(this);
    outer->addWidget(m_face);

    m_faceLayout = new QHBoxLayout(m_face);
    m_faceLayout->setSpacing(0);
    m_child = new WidgetSlot(m_face);
    m_faceLayout->addWidget(m_child, 0, Qt::AlignCenter);

    // The label row: a gap of 5, then the label, centred and as narrow as its items.
    m_labelRow = new QWidget(m_face);
    auto* row = new QHBoxLayout(m_labelRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addSpacing(truncToInt(labelGap));
    m_label = new velqText(QString(), {}, m_labelRow);
    row->addWidget(m_label);
    m_faceLayout->addWidget(m_labelRow, 0, Qt::AlignCenter);

    connect(m_face, &QAbstractButton::clicked, this, [this] {
        const auto onPressed = m_onPressed;
        if (onPressed)
            onPressed();
    });
    apply();
}

void VqIconButton::setProps(QRgb color, std::function<void()> onPressed, const QMarginsF& padding, const Props& props)
{
    m_color = color;
    m_onPressed = std::move(onPressed);
    m_padding = padding;
    m_props = props;
    apply();
}

void VqIconButton::apply()
{
    layout()->setContentsMargins(m_padding.toMargins());
    const double h = heightFor(m_props);
    m_face->setMinimumSize(truncToInt(std::ceil(minimumWidthFor(m_props))), truncToInt(std::ceil(h)));
    m_face->setLook(m_color, radiusFor(m_props), roundedCornersFor(m_props.roundCorners));
    m_faceLayout->setContentsMargins(m_props.margin.toMargins());

    m_child->setWidget(m_props.child);
    m_labelRow->setVisible(!m_props.child);
    m_label->setProps(m_props.text, velqText::Props{
                                        .horizontalAlignment = MainAxisAlignment::center,
                                        .singleLine = false,
                                        .textAlign = TextAlign::center,
                                        .textColor = labelColor,
                                        .textFontSize = labelFontSize,
                                        .textFontStyle = FontStyle::normal,
                                        .textFontWeight = 400,
                                        .widthExpanded = false,
                                    });
    applyVisible(this, m_props.visible);
    updateGeometry();
    update();
}

void VqIconButton::paintEvent(QPaintEvent*)
{
    // The face's shadows go under it, in the room the padding leaves.
    QPainter painter(this);
    const QRectF face = m_face->geometry();
    const RoundedCorners corners = roundedCornersFor(m_props.roundCorners);
    const double radius = radiusFor(m_props);
    for (const BoxShadow& s : elevationShadows()) {
        const double spread = s.spreadRadius;
        const QPainterPath path = cornerPath(face.adjusted(-spread, -spread, spread, spread), radius + spread, corners);
        paintBoxShadows(painter, path, {BoxShadow{s.color, s.offset, s.blurRadius, 0}});
    }
}

} // namespace varnhold
