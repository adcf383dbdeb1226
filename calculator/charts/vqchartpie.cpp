/*
 * Draws the ring chart, tracks the touched section and runs two animations. setProps turns the
 * data into sections with pieSections and, when they differ from the current ones, animates from
 * the sections shown at that moment; paintEvent draws shownSections, widening the touched one.
 * Mouse, keyboard, focus and leave events all go through setTouched, which refreshes the
 * accessible description and repaints. While the data is empty during the first waitingMs a
 * looping arc turns; after that the empty state shows an icon and emptyText. An accessibility
 * factory, installed once, gives these widgets the Chart role.
 */
#include "calculator/charts/vqchartpie.h"

#include "calculator/charts/chartanimation.h"
#include "components/iconfont.h"
#include "components/painting.h"
#include "components/theme.h"
#include "components/vqicons.h"
#include "core/ui/gfx.h"
#include "core/numbertext.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace varnhold {

const QString VqChartPie::emptyText = QStringLiteral("Aucune donnée");

namespace {

// One full turn of the waiting arc; the controller restarts itself on completion.
constexpr int kProgressTurnMs = 1200;

// Screen readers learn that the ring is a chart, not a plain pane.
QAccessibleInterface* chartAccessible(const QString& key, QObject* object)
{
    // Matches on the class name, so only VqChartPie widgets get the Chart role; null leaves every
    // other object to Qt's other factories.
    if (key == QLatin1String(VqChartPie::staticMetaObject.className()) && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Chart);
    return nullptr;
}

void installChartAccessible()
{
    // A static initialised by a lambda runs once per process, however many charts are built.
    static const bool installed = [] {
        QAccessible::installFactory(chartAccessible);
        return true;
    }();
    (void)installed;
}

bool sameSections(const std::vector<PieSection>& a, const std::vector<PieSection>& b)
{
    // Lists of different lengths are never equal; equal ones must match on item, value, colour,
    // sweep and title.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const PieSection& x, const PieSection& y) {
        return x.item == y.item && x.value == y.value && x.color == y.color && x.sweepDeg == y.sweepDeg
            && x.title == y.title;
    });
}

} // namespace

VqChartPie::VqChartPie(const seriePieCharts& pieDatas, const Props& props, QWidget* parent)
    : QWidget(parent)
    , m_animation(new AnimationController(ChartAnimation::durationMs(), this))
    , m_progress(new AnimationController(kProgressTurnMs, this))
{
    installChartAccessible();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMouseTracking(true); // hovering touches a section too
    // Reached with Tab; a click only touches, it takes no focus from the inputs.
    setFocusPolicy(Qt::TabFocus);
    m_animation->ticked = [this](double) { update(); };
    m_progress->ticked = [this](double) { update(); };
    // Reset and forward on completion make the arc loop until syncProgress halts it.
    m_progress->statusChanged = [this](AnimationController::Status s) {
        if (s == AnimationController::Status::completed) {
            m_progress->reset();
            m_progress->forward();
        }
    };
    m_waitingTimer.setSingleShot(true);
    connect(&m_waitingTimer, &QTimer::timeout, this, &VqChartPie::endWaiting);
    // Waiting counts from construction; endWaiting runs when it fires.
    m_waitingTimer.start(waitingMs);
    // Runs last, once both controllers and the timer exist; m_sections is still empty, so
    // non-empty first data animates in from nothing.
    setProps(pieDatas, props);
}

void VqChartPie::setProps(const seriePieCharts& pieDatas, const Props& props)
{
    // Compared before m_props is overwritten.
    const bool resized = props.size != m_props.size || props.padding != m_props.padding;
    m_pie = pieDatas;
    m_props = props;
    std::vector<PieSection> next = pieSections(m_pie, m_props.startDegreeOffset);
    if (!sameSections(next, m_sections)) {
        // Taken before m_sections is replaced, so a change during an animation continues from the
        // frame on screen.
        m_from = shownSections();
        m_sections = std::move(next);
        m_animation->reset();
        m_animation->forward();
    }
    // A touched index past the new sections is dropped; one still in range is kept even if its
    // section changed.
    if (m_touchedIndex >= int(m_sections.size()))
        m_touchedIndex = -1;
    // The arc depends on the new data's emptiness, so it is rechecked on every rebuild.
    syncProgress();
    updateAccessibleTexts();
    if (resized) // new data alone keeps the box: no layout to redo
        updateGeometry();
    update();
}

std::vector<PieSection> VqChartPie::shownSections() const
{
    if (!m_animation->isAnimating())
        return m_sections;
    return interpolateSections(m_from, m_sections, ChartAnimation::eased(m_animation->value()),
                               m_props.startDegreeOffset);
}

PieRadii VqChartPie::radii() const
{
    return pieRadii(m_props.size, m_props.centerSpaceRatio, m_props.touchedRatio);
}

QPointF VqChartPie::centre() const
{
    // A negative size counts as 0; for example size 160 with padding left 8 and top 4 gives a
    // centre at (88, 84).
    const double side = std::max(0.0, m_props.size);
    return {m_props.padding.left() + side / 2, m_props.padding.top() + side / 2};
}

QSize VqChartPie::sizeHint() const
{
    const double side = std::max(0.0, m_props.size);
    const QMarginsF& p = m_props.padding;
    // For example size 160 with 5 of padding on each side gives 170 x 170; fractions round up.
    return {truncToInt(std::ceil(side + p.left() + p.right())), truncToInt(std::ceil(side + p.top() + p.bottom()))};
}

QSize VqChartPie::minimumSizeHint() const
{
    return sizeHint();
}

void VqChartPie::endWaiting()
{
    // Stopping the timer keeps a direct early call from being followed by the timeout; the flag
    // makes any second call do nothing.
    m_waitingTimer.stop();
    if (!m_waiting)
        return;
    m_waiting = false;
    syncProgress();
    update();
}

void VqChartPie::syncProgress()
{
    // The arc turns only while waiting with empty data; forward only when idle, so rebuilds don't
    // restart it mid-turn.
    const bool turning = m_waiting && m_pie.isEmpty();
    if (turning && !m_progress->isAnimating())
        m_progress->forward();
    else if (!turning)
        m_progress->halt();
}

void VqChartPie::setSpokenTitles(const QStringList& titles)
{
    if (titles == m_spokenTitles)
        return;
    m_spokenTitles = titles;
    updateAccessibleTexts();
}

void VqChartPie::updateAccessibleTexts()
{
    if (m_pie.isEmpty()) {
        setAccessibleName(emptyText);
        setAccessibleDescription(QString());
        return;
    }
    QStringList parts;
    for (const PieSection& s : m_sections)
        parts << (m_spokenTitles.value(s.item, m_pie.items[size_t(s.item)].title) + u' ' + s.title).trimmed();
    setAccessibleName(parts.join(QStringLiteral(", ")));
    // QStringList::value gives an empty string for an index out of range.
    setAccessibleDescription(m_touchedIndex >= 0 ? parts.value(m_touchedIndex) : QString());
}

int VqChartPie::sectionAt(const QPointF& point) const
{
    // No data means no sections to hit, so nothing is touched.
    if (m_pie.isEmpty())
        return -1;
    return pieSectionAt(m_sections, radii(), centre(), point, m_touchedIndex);
}

void VqChartPie::setTouched(int index)
{
    // An unchanged index costs nothing, so moves within one section trigger no repaint.
    if (index == m_touchedIndex)
        return;
    m_touchedIndex = index;
    updateAccessibleTexts();
    update();
}

void VqChartPie::mousePressEvent(QMouseEvent* event)
{
    // Other buttons are ignored so the parent can handle them.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    setTouched(sectionAt(event->position()));
}

void VqChartPie::mouseMoveEvent(QMouseEvent* event)
{
    // Pressed or hovering, both follow the pointer.
    setTouched(sectionAt(event->position()));
}

void VqChartPie::mouseReleaseEvent(QMouseEvent* event)
{
    // A release with no matching left press is left to the parent.
    if (event->button() != Qt::LeftButton || !m_pressed) {
        event->ignore();
        return;
    }
    m_pressed = false;
    setTouched(-1);
}

void VqChartPie::leaveEvent(QEvent*)
{
    // Leaving the widget ends both the press and the hover.
    m_pressed = false;
    setTouched(-1);
}

void VqChartPie::keyPressEvent(QKeyEvent* event)
{
    // The keyboard walks the sections as the pointer would touch them.
    const int n = int(m_sections.size());
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Right:
    case Qt::Key_Down:
        if (n > 0)
            setTouched((m_touchedIndex + 1) % n);
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        if (n > 0)
            setTouched(m_touchedIndex <= 0 ? n - 1 : m_touchedIndex - 1);
        break;
    case Qt::Key_Escape:
        // Escape with nothing touched is ignored so it reaches the parent.
        if (m_touchedIndex < 0) {
            event->ignore();
            return;
        }
        setTouched(-1);
        break;
    default:
        // Returns before the accept below, leaving the base class's handling of the event as it
        // is.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void VqChartPie::focusOutEvent(QFocusEvent* event)
{
    // Losing focus clears the touch so no section stays wide without a pointer or keyboard on it.
    setTouched(-1);
    QWidget::focusOutEvent(event);
}

void VqChartPie::paintEmpty(QPainter& painter, const QRectF& box) const
{
    const QPointF c = box.center();
    if (m_waiting) {
        // The stroke is centred on the radius, so (20 - 2) / 2 = 9 keeps the 2-pixel stroke inside
        // the 20-pixel square.
        const double r = (progressSize - progressStroke) / 2;
        painter.setPen(QPen(QColor::fromRgba(progressColor), progressStroke, Qt::SolidLine, Qt::FlatCap));
        painter.setBrush(Qt::NoBrush);
        // A three-quarter arc turning clockwise; Qt's angles are sixteenths, counter-clockwise.
        const int start = truncToInt(-m_progress->value() * 360.0 * 16.0);
        painter.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 90 * 16 + start, -270 * 16);
        return;
    }
    const QString glyph = QString::fromUcs4(&emptyIconCode, 1);
    const TextBlock icon(glyph, IconFonts::font(IconFonts::solid(emptyIconCode), truncToInt(emptyIconSize)),
                         Qt::AlignLeft, 1);
    const TextBlock text(emptyText, fontAtPixelSize(emptyFontSize, 700), Qt::AlignHCenter, 3);
    const QSizeF iconSize = icon.naturalSize();
    const double textHeight = text.heightForWidth(box.width());
    // Icon and text are centred as one block: top = centre y - (40 + text height) / 2.
    const double top = c.y() - (emptyIconSize + textHeight) / 2;
    const QRectF iconBox(c.x() - emptyIconSize / 2, top, emptyIconSize, emptyIconSize);
    icon.paint(painter, QRectF(iconBox.topLeft() + iconGlyphOrigin(emptyIconSize, iconSize), iconSize), emptyColor,
               {});
    text.paint(painter, QRectF(box.left(), top + emptyIconSize, box.width(), textHeight), emptyColor, {});
}

void VqChartPie::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::max(0.0, m_props.size);
    const QRectF box(m_props.padding.left(), m_props.padding.top(), side, side);
    const PieRadii r = radii();
    const QPointF c = centre();

    if (hasFocus()) {
        painter.setPen(QPen(QColor::fromRgba(theme().primaryColor), 1.5));
        painter.setBrush(Qt::NoBrush);
        // The focus ring sits 3 pixels outside the touched outer radius, capped at half the side
        // minus 1 to stay inside the box.
        const double fr = std::min(side / 2 - 1, r.touchedOuter() + 3);
        painter.drawEllipse(c, fr, fr);
    }
    // The focus ring is drawn first, so it also shows over the empty state.
    if (m_pie.isEmpty()) {
        paintEmpty(painter, box);
        return;
    }
    const std::vector<PieSection> shown = shownSections();
    // Sections are spaced only when there are several; a lone section is drawn without a gap.
    const double gap = shown.size() > 1 ? sectionsSpace : 0;
    painter.setPen(Qt::NoPen);
    for (size_t i = 0; i < shown.size(); ++i) {
        const PieSection& s = shown[i];
        const double ring = int(i) == m_touchedIndex ? r.touchedRing : r.ring;
        painter.setBrush(QColor::fromRgba(s.color));
        painter.drawPath(pieSectionPath(c, r.hole, r.hole + ring, s.startDeg, s.sweepDeg, gap));
    }
    // Titles are painted after all sections, so no section covers a neighbour's title.
    for (size_t i = 0; i < shown.size(); ++i) {
        const PieSection& s = shown[i];
        const bool touched = int(i) == m_touchedIndex;
        const double ring = touched ? r.touchedRing : r.ring;
        const TextBlock title(s.title, fontAtPixelSize(touched ? touchedTitleFontSize : titleFontSize, 700),
                              Qt::AlignLeft, 1);
        const QSizeF size = title.naturalSize();
        // Centred in the section's ring, whose width follows the touched state, as does the font
        // size.
        const QPointF at = pieTitleCentre(c, r.hole, ring, s.startDeg, s.sweepDeg);
        title.paint(painter, QRectF(at - QPointF(size.width() / 2, size.height() / 2), size), titleColor, {});
    }
}

} // namespace varnhold
