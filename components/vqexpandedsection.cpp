#include "components/vqexpandedsection.h"

#include "components/accessibility.h"
#include "components/animationcontroller.h"
#include "components/overflow.h"
#include "components/painting.h"
#include "components/velqanimatedrotation.h"
#include "components/vqgesturedetector.h"
#include "components/vqicons.h"
#include "components/widgetslot.h"
#include "core/ui/gfx.h"

#include <QEvent>
#include <QGridLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace varnhold {

namespace {

template <typename W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Drawn over the body's content in the body's colour: the content fades in and out over
// the body as if it were drawn at that opacity, without an effect of its own (the kit
// draws through one effect per subtree).
class FadeCover : public QWidget {
public:
    explicit FadeCover(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("fade"));
    }
    QRgb color = 0;
    double opacity = 1;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromRgba(gfxColor::changeAlpha(color, qRound(qAlpha(color) * (1 - opacity)))));
    }
};

// The body: a box in the body colour as high as the open fraction of its content, which
// it holds by its bottom edge, so the content slides out from under the header.
class SectionBody : public QWidget {
public:
    SectionBody(QWidget* content, QWidget* parent)
        : QWidget(parent)
        , m_content(content)
    {
        setObjectName(QStringLiteral("body"));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        content->setParent(this);
        m_cover = new FadeCover(this);
    }

    void setLook(QRgb color)
    {
        // A rebuild with the same colour repaints nothing: the cover lies over every input.
        if (color == m_color && m_looked)
            return;
        m_looked = true;
        m_color = color;
        m_cover->color = color;
        update();
        m_cover->update();
    }
    void setFraction(double fraction)
    {
        m_fraction = std::max(0.0, fraction);
        updateGeometry();
        place();
    }
    void setOpacity(double opacity)
    {
        m_cover->opacity = std::clamp(opacity, 0.0, 1.0);
        m_cover->setVisible(m_cover->opacity < 1);
        m_cover->update();
    }
    int contentHeight(int width) const
    {
        return m_content->hasHeightForWidth() ? m_content->heightForWidth(width) : m_content->sizeHint().height();
    }

    QSize sizeHint() const override
    {
        const int w = m_content->sizeHint().width();
        return {w, heightForWidth(w)};
    }
    QSize minimumSizeHint() const override { return {m_content->minimumSizeHint().width(), 0}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return qRound(m_fraction * contentHeight(width)); }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest) {
            updateGeometry();
            place();
        }
        return QWidget::event(event);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromRgba(m_color));
    }

private:
    void place()
    {
        const int h = contentHeight(width());
        m_content->setGeometry(0, height() - h, width(), h);
        // Closed, the content is not shown, so Tab does not reach its fields.
        m_content->setVisible(m_fraction > 0);
        m_cover->setGeometry(rect());
        m_cover->raise();
    }

    QWidget* m_content;
    FadeCover* m_cover;
    QRgb m_color = 0;
    bool m_looked = false;
    double m_fraction = 0;
};

const std::vector<BoxShadow>& sectionShadow()
{
    return VqExpandedSection::shadows();
}


OwnedWidget arrowIcon(QRgb color)
{
    return OwnedWidget(new vqIcons({vqIconObject{IconFonts::solid(VqExpandedSection::arrowGlyph), color}},
                                   VqExpandedSection::arrowSize));
}

} // namespace

VqExpandedSection::VqExpandedSection(Props props, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setAlignment(Qt::AlignTop);

    // Header: the fixed child, the arrow at the bottom right, and a tap layer over both.
    m_header = named(new QWidget(this), "header");
    auto* stack = new QGridLayout(m_header);
    stack->setContentsMargins(0, 0, 0, 0);
    m_fixedBox = named(new QWidget(m_header), "fixed");
    auto* fixedLayout = new QVBoxLayout(m_fixedBox);
    fixedLayout->setSpacing(0);
    m_fixed = new WidgetSlot(m_fixedBox);
    fixedLayout->addWidget(m_fixed);
    stack->addWidget(m_fixedBox, 0, 0);
    m_arrow = named(new velqAnimatedRotation(arrowIcon(props.iconColor), props.expanded), "arrow");
    m_iconColor = props.iconColor;
    m_arrowArea = named(new VqGestureDetector(m_arrow, {.circleRippleVisible = false,
                                                        .circleVisible = false,
                                                        .onTap = [this] { expandReverse(); }},
                                              m_header),
                        "arrowArea");
    // One Tab stop for the header: the tap layer.
    m_arrowArea->setFocusPolicy(Qt::NoFocus);
    stack->addWidget(m_arrowArea, 0, 0, Qt::AlignRight | Qt::AlignBottom);
    m_tapLayer = named(new VqGestureDetector(nullptr, {.circleRippleVisible = false,
                                                       .circleVisible = false,
                                                       .onTap = [this] { expandReverse(); }},
                                             m_header),
                       "tapLayer");
    stack->addWidget(m_tapLayer, 0, 0);
    m_tapLayer->raise();
    column->addWidget(m_header);

    // Body: the expandable child in its padding, in a box that grows and shrinks.
    auto* content = named(new QWidget, "bodyContent");
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setSpacing(0);
    m_expandable = named(new WidgetSlot(content), "expandable");
    contentLayout->addWidget(m_expandable);
    m_body = new SectionBody(content, this);
    column->addWidget(m_body);

    m_expand = named(new AnimationController(durationMs, this), "expandController");
    m_expand->ticked = [this](double) { onTick(); };
    m_expand->statusChanged = [this](AnimationController::Status status) { onStatus(int(status)); };
    m_fade = named(new AnimationController(fadeMs, this), "fadeController");
    m_fade->ticked = [this](double value) { static_cast<SectionBody*>(m_body)->setOpacity(value); };

    m_expanded = props.expanded;
    // The fade starts where it should be: only later changes of `expanded` fade.
    if (m_expanded) {
        m_fade->forward();
        m_fade->setCurrentTime(fadeMs);
    }
    static_cast<SectionBody*>(m_body)->setOpacity(m_fade->value());
    apply(std::move(props));
    // The first run towards `expanded` goes unreported; what follows is reported.
    runExpandCheck();
    m_listening = true;
}

void VqExpandedSection::setProps(Props props)
{
    const bool changed = props.expanded != m_expanded;
    apply(std::move(props));
    if (changed)
        flip();
}

// The arrow does what the header does: a screen reader hears both by the header's name
// (the one the header row was given, else its first text), open or closed.
void VqExpandedSection::nameToggles()
{
    const QWidget* header = m_fixed->widget();
    const QString name = header && !header->accessibleName().isEmpty() ? header->accessibleName()
                                                                       : defaultAccessibleName(m_fixedBox);
    setAccessible(m_tapLayer, {.name = name, .expanded = m_expanded});
    setAccessible(m_arrowArea, {.name = name, .expanded = m_expanded});
}

void VqExpandedSection::flip()
{
    m_expanded = !m_expanded;
    nameToggles();
    m_arrow->setProps({}, m_expanded);
    if (m_expanded)
        m_fade->forward();
    else
        m_fade->reverse();
    runExpandCheck();
}

double VqExpandedSection::openFraction() const
{
    const double t = m_expand->value();
    if (t <= 0 || t >= 1)
        return t;
    return m_curve.valueForProgress(t);
}

void VqExpandedSection::apply(Props props)
{
    // What the box and its reach depend on: a rebuild that keeps them repaints nothing, as
    // the section lies over the whole calculator.
    const bool newChild = props.fixedChild || props.expandableChild;
    const bool sameLook = m_applied && !newChild && props.backColor == m_props.backColor &&
                          props.expandableColor == m_props.expandableColor &&
                          props.expandablePadding == m_props.expandablePadding &&
                          props.fixedPadding == m_props.fixedPadding && props.iconColor == m_iconColor;
    m_applied = true;
    if (props.fixedChild)
        m_fixed->setWidget(std::move(props.fixedChild));
    if (props.expandableChild)
        m_expandable->setWidget(std::move(props.expandableChild));
    m_fixedBox->layout()->setContentsMargins(props.fixedPadding.toMargins());
    m_expandable->parentWidget()->layout()->setContentsMargins(props.expandablePadding.toMargins());
    static_cast<SectionBody*>(m_body)->setLook(props.expandableColor);
    if (props.iconColor != m_iconColor) {
        m_iconColor = props.iconColor;
        m_arrow->setProps(arrowIcon(m_iconColor), m_expanded);
    }
    m_props = std::move(props);
    nameToggles();
    if (sameLook)
        return;
    Overflow::refresh(this, {.paint = [this](QPainter& painter) { paintBox(painter); },
                             .reach = boxShadowReach(sectionShadow()),
                             .face = [this] { return OverflowFace{QRegion(rect()), m_props.backColor}; }});
    update();
}

void VqExpandedSection::runExpandCheck()
{
    // The curve is chosen when a run starts from rest and kept when it turns back half-way.
    if (!m_expand->isAnimating())
        m_curve = QEasingCurve(m_expanded ? QEasingCurve::OutBounce : QEasingCurve::InBounce);
    if (m_expanded)
        m_expand->forward();
    else
        m_expand->reverse();
}

void VqExpandedSection::expandReverse()
{
    flip();
    const bool expanded = m_expanded;
    post([this, expanded] {
        const auto onExpansionChanged = m_props.onExpansionChanged;
        if (onExpansionChanged)
            onExpansionChanged(expanded);
    });
}

void VqExpandedSection::settleLayout()
{
    // Laid out now, not at the next event: the callbacks read the sizes of this frame.
    m_body->updateGeometry();
    updateGeometry();
    if (QWidget* parent = parentWidget(); parent && parent->layout())
        parent->layout()->activate();
    layout()->activate();
}

void VqExpandedSection::post(std::function<void()> report, bool deliverNow)
{
    m_reports.push_back(std::move(report));
    if (deliverNow)
        deliver();
}

void VqExpandedSection::deliver()
{
    if (m_delivering)
        return;
    const QPointer<VqExpandedSection> alive(this);
    m_delivering = true;
    while (!m_reports.empty()) {
        const std::function<void()> report = std::move(m_reports.front());
        m_reports.pop_front();
        report();
        if (!alive)
            return;
    }
    m_delivering = false;
}

void VqExpandedSection::onTick()
{
    // A run's start repeats the value it starts from: not a step of its own.
    if (m_expand->value() == m_tickValue)
        return;
    m_tickValue = m_expand->value();
    static_cast<SectionBody*>(m_body)->setFraction(openFraction());
    settleLayout();
    if (!m_listening)
        return;
    const QSize size = this->size();
    // The last tick of a run comes before the controller takes its new status: its report
    // waits for that status.
    post(
        [this, size] {
            const auto onSizeChanged = m_props.onSizeChanged;
            if (onSizeChanged)
                onSizeChanged(size);
        },
        m_expand->isAnimating());
}

void VqExpandedSection::onStatus(int status)
{
    using Status = AnimationController::Status;
    if (!m_listening)
        return;
    switch (Status(status)) {
    case Status::forward:
        postSizes(&Props::onAnimationForward);
        break;
    case Status::completed:
        postSizes(&Props::onAnimationCompleted);
        break;
    case Status::reverse:
        postSizes(&Props::onAnimationReverse);
        break;
    case Status::dismissed:
        postSizes(&Props::onAnimationDismissed);
        break;
    }
}

void VqExpandedSection::postSizes(SectionSizesCallback Props::*callback)
{
    const QSize section = size();
    const QSize header = m_header->size();
    const QSize body = m_body->size();
    post([this, callback, section, header, body] {
        const auto call = m_props.*callback;
        if (call)
            call(section, header, body);
    });
}

const std::vector<BoxShadow>& VqExpandedSection::shadows()
{
    static const std::vector<BoxShadow> shadow{{shadowColor, {0, 0}, shadowBlur, 0}};
    return shadow;
}

void VqExpandedSection::paintBox(QPainter& painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintBoxShadows(painter, QRectF(rect()), 0, sectionShadow());
    painter.fillRect(rect(), QColor::fromRgba(m_props.backColor));
    painter.restore();
}

void VqExpandedSection::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    Overflow::paintBelow(this, painter, event->region());
}

} // namespace varnhold
