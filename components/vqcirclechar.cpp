/*
 * Shows the initials of a text in large letters on a coloured disc with a shadow. resolve derives
 * the initials, the disc colour and a black or white letter colour from the text. apply fixes the
 * widget to the disc plus its margin, restyles the letters, registers paintDisc with Overflow and
 * names the disc for screen readers. The letters sit inside a DiscTapArea that takes left presses
 * only inside the circle.
 */
#include "components/vqcirclechar.h"

#include "components/accessibility.h"
#include "components/overflow.h"
#include "components/painting.h"
#include "components/velqtext.h"
#include "components/vqgesturedetector.h"
#include "core/stringutils.h"
#include "core/ui/gfx.h"
#include "core/numbertext.h"
#include "core/translations.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace varnhold {

namespace {

// Shared by paintDisc and the reach computed in apply; offset (0,2) and blur 4.
const BoxShadow discShadow{VqCircleChar::shadowColor, {0, 2}, 4, 0};

// The circle-shaped tap area: presses outside the disc go to what lies below it, and only
// the disc shows the pointing hand.
class DiscTapArea : public VqGestureDetector {
public:
    // Mouse tracking delivers move events without a pressed button, so the cursor can change on
    // hover.
    DiscTapArea(QWidget* child, const Props& props, QWidget* parent)
        : VqGestureDetector(child, props, parent)
    {
        setMouseTracking(true);
    }

protected:
    // A left press outside the circle is ignored, so Qt passes it on to the parent widget. Other
    // buttons go to the detector.
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && !onDisc(event->position())) {
            event->ignore();
            return;
        }
        VqGestureDetector::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (takesTaps() && onDisc(event->position()))
            setCursor(Qt::PointingHandCursor);
        else
            unsetCursor();
        VqGestureDetector::mouseMoveEvent(event);
    }

private:
    // Checks distance from the centre against half the width. Example: on a 140-wide disc, the
    // corner point (0,0) is about 99 from (70,70), which is more than 70, so it is outside.
    bool onDisc(QPointF position) const
    {
        const QPointF d = position - QRectF(rect()).center();
        return std::hypot(d.x(), d.y()) <= width() / 2.0;
    }
};

} // namespace

// Example: pure red gives sqrt(0.299·255²) ≈ 139.4, so 139 and black letters. Pure blue gives ≈
// 86.1, so 86 and white letters.
int VqCircleChar::brightness(QRgb color)
{
    const double r = qRed(color), g = qGreen(color), b = qBlue(color);
    return static_cast<int>(std::lround(std::sqrt(0.299 * r * r + 0.587 * g * g + 0.114 * b * b)));
}

VqCircleChar::Look VqCircleChar::resolve(const QString& text)
{
    Look look;
    look.initials = Strings::getFirstChar(text);
    // With no initials the disc is white, brightness 255 picks black letters, and those letters
    // are hidden by apply.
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
    m_letters = new velqText(QString(), {});
    m_letters->setObjectName(QStringLiteral("letters"));
    // No highlight and no splash: only the focus shows on the disc.
    VqGestureDetector::Props props;
    props.circleRippleVisible = false;
    props.circleVisible = false;
    // m_onTap is copied before the call so a callback that replaces it through setProps still runs
    // to its end.
    props.onTap = [this] {
        const auto onTap = m_onTap;
        if (onTap)
            onTap();
    };
    m_disc = new DiscTapArea(m_letters, props, this);
    m_disc->setObjectName(QStringLiteral("disc"));
    m_disc->layout()->setAlignment(m_letters, Qt::AlignVCenter);
    const int side = truncToInt(discSize);
    m_disc->setFixedSize(side, side);
    layout->addWidget(m_disc);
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
    m_look = resolve(m_text);
    const int side = truncToInt(discSize);
    // The widget is fixed at the disc plus the margin. Example: margin 10 on every side gives
    // 160×160.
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
    // The disc's shadow reaches beyond the margin the callers leave.
    const double reach = std::max(std::abs(discShadow.offset.x()), std::abs(discShadow.offset.y())) +
                         std::ceil(blurSigma(discShadow.blurRadius) * 3) + 1;
    Overflow::refresh(this, {.paint = [this](QPainter& painter) { paintDisc(painter); }, .reach = reach});
    // A screen reader hears the whole title, not its initials; a new calculation has none.
    const bool english = lingua().locale().languageCode == QStringLiteral("en");
    const QString untitled = english ? QStringLiteral("New calculation") : QStringLiteral("Nouveau calcul");
    setAccessible(m_disc, {.name = m_text.trimmed().isEmpty() ? untitled : m_text});
    m_letters->setHidden(m_look.initials.isEmpty()); // no empty text for a reader to land on
    update();
}

QRectF VqCircleChar::discRect() const
{
    return QRectF(m_margin.left(), m_margin.top(), discSize, discSize);
}

// The shadow is painted first, then the disc's fill over it, both on the same ellipse.
void VqCircleChar::paintDisc(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath disc;
    disc.addEllipse(discRect());
    paintBoxShadows(painter, disc, {discShadow});
    painter.fillPath(disc, QColor::fromRgba(m_look.discColor));
}

void VqCircleChar::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    Overflow::paintBelow(this, painter, event->region());
}

} // namespace varnhold
