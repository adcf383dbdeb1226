#include "components/vqcirclechar.h"

#include "components/painting.h"
#include "components/velqtext.h"
#include "core/formatting.h"
#include "core/gfx.h"
#include "core/numbertext.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace varnhold {

int VqCircleChar::brightness(QRgb color)
{
    const double r = qRed(color), g = qGreen(color), b = qBlue(color);
    return static_cast<int>(std::lround(std::sqrt(0.299 * r * r + 0.587 * g * g + 0.114 * b * b)));
}

CircleCharLook VqCircleChar::lookFor(const QString& text)
{
    CircleCharLook look;
    look.initials = Strings::getFirstChar(text);
    look.discColor = look.initials.isEmpty() ? 0xFFFFFFFF : gfxColor::fromString(look.initials);
    look.letterColor = brightness(look.discColor) < 130 ? 0xFFFFFFFF : 0xFF000000;
    return look;
}

VqCircleChar::VqCircleChar(std::function<void()> onChanged, std::function<void()> onTap, const QMarginsF& margin,
                           const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_onChanged(std::move(onChanged))
    , m_onTap(std::move(onTap))
    , m_margin(margin)
    , m_text(text)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    m_letters = new velqText(QString(), {}, this);
    // The letters only draw: the disc takes the taps.
    m_letters->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_letters, 0, Qt::AlignVCenter);
    apply();
}

void VqCircleChar::setProps(std::function<void()> onChanged, std::function<void()> onTap, const QMarginsF& margin,
                            const QString& text)
{
    m_onChanged = std::move(onChanged);
    m_onTap = std::move(onTap);
    m_margin = margin;
    m_text = text;
    apply();
}

void VqCircleChar::apply()
{
    m_look = lookFor(m_text);
    const int side = truncToInt(discSize);
    setFixedSize(QSize(side, side).grownBy(m_margin.toMargins()));
    layout()->setContentsMargins(m_margin.toMargins());
    m_letters->setProps(m_look.initials, velqText::Props{
                                             .style = velqTextStyles::textonly,
                                             .textAlign = TextAlign::center,
                                             .textColor = m_look.letterColor,
                                             .textFontSize = letterSize,
                                             .textFontStyle = FontStyle::normal,
                                             .textFontWeight = 700,
                                             .textShadow = true,
                                             .textShadowBlurRadius = 6,
                                             .textShadowColor = 0x50000000,
                                             .textShadowOffset = {1, 1},
                                         });
    update();
}

QRectF VqCircleChar::discRect() const
{
    return QRectF(m_margin.left(), m_margin.top(), discSize, discSize);
}

bool VqCircleChar::onDisc(const QPointF& position) const
{
    const QPointF d = position - discRect().center();
    return std::hypot(d.x(), d.y()) <= discSize / 2;
}

void VqCircleChar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath disc;
    disc.addEllipse(discRect());
    paintBoxShadows(painter, disc, {BoxShadow{shadowColor, {0, 2}, 4, 0}});
    painter.fillPath(disc, QColor::fromRgba(m_look.discColor));
}

void VqCircleChar::mousePressEvent(QMouseEvent* event)
{
    // Only the disc reacts, not the corners of its box.
    if (event->button() != Qt::LeftButton || !onDisc(event->position())) {
        event->ignore();
        return;
    }
    m_pressed = true;
    event->accept();
}

void VqCircleChar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        event->ignore();
        return;
    }
    m_pressed = false;
    event->accept();
    if (onDisc(event->position())) {
        const auto onTap = m_onTap;
        if (onTap)
            onTap();
    }
}

} // namespace varnhold
