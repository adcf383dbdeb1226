/*
 * Lays out a modal form panel: an optional title bar with a centred title and a close icon, a
 * scroll view holding the body, and a button bar made from the chosen buttons. modalFormSizes
 * turns the platform text scale, the body margin and measured heights into the panel's width and
 * the scroll view's height range. The sizes are applied first with nothing measured, and again
 * after the first show, once measure has read the area and bar heights. A button press goes
 * through report to onResult, and the close icon closes the panel's route through the Navigator.
 */
#include "components/custommodalform.h"

#include "components/accessibility.h"
#include "components/dialogbuttonbar.h"
#include "components/kit.h"
#include "components/kitglyphs.h"
#include "components/vqgesturedetector.h"
#include "components/vqicons.h"
#include "components/vqtext.h"
#include "core/ui/navigator.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace varnhold {

namespace {
constexpr double panelBaseWidth = 400;
constexpr double bodyBaseWidth = 400;
constexpr double bodyMinHeight = 100;
constexpr double unmeasuredMaxHeight = 600;
} // namespace

// The body is narrowed to fit the panel instead of overflowing it (a 400-wide body and
// 15 on each side do not fit a 400-wide panel), and a small area never gives a maximum
// below the minimum height.
ModalFormSizes modalFormSizes(double platformScale, const QMarginsF& bodyMargin, const ModalFormMeasures& measured)
{
    // Worked, with a text scale of 1 after the limit and margins of 15 on each side: panel 400,
    // body min(400, 370) = 370, panel width max(400, 400) = 400. A measured area of 800, title 40
    // and buttons 60 give a maximum of 800 − 40 − 60 − 20 = 680; an area of 150 would give 30,
    // raised to the minimum of 100.
    ModalFormSizes s;
    s.textScale = std::min(platformScale, modalFormMaxTextScale);
    const double margins = bodyMargin.left() + bodyMargin.right();
    const double panel = panelBaseWidth * s.textScale;
    s.bodyWidth = std::max(0.0, std::min(bodyBaseWidth, panel - margins));
    // The panel is widened only when the margins alone are wider than it, in which case the body
    // is 0 wide.
    s.panelWidth = std::max(panel, s.bodyWidth + margins);
    s.bodyMinHeight = bodyMinHeight;
    // Any height of 0 counts as not measured and gives the fixed maximum of 600.
    const bool known = measured.areaHeight > 0 && measured.titleBarHeight > 0 && measured.buttonBarHeight > 0;
    s.bodyMaxHeight =
        known ? std::max(bodyMinHeight, measured.areaHeight - measured.titleBarHeight - measured.buttonBarHeight - 20)
              : unmeasuredMaxHeight;
    return s;
}

namespace {

// The body's scroll view: as high as the body needs, between the form's minimum and
// maximum; taller bodies scroll inside it.
class BodyScroll : public QScrollArea {
public:
    double minHeight = 100;
    double maxHeight = 600;

    QSize sizeHint() const override
    {
        const QWidget* frame = widget();
        // Before the first resize the width is 0, so the body's own width hint stands in for it.
        const int w = width() > 0 ? width() : frame->sizeHint().width();
        const int h = frame->hasHeightForWidth() ? frame->heightForWidth(w) : frame->sizeHint().height();
        // Clamping to max(minHeight, maxHeight) keeps the upper bound from falling below the lower
        // one, which std::clamp does not allow.
        return {frame->sizeHint().width(), int(std::clamp(double(h), minHeight, std::max(minHeight, maxHeight)))};
    }
    // Never shorter than the form's minimum, whatever the body asks for.
    QSize minimumSizeHint() const override { return {widget()->minimumSizeHint().width(), int(minHeight)}; }
};

} // namespace

CustomModalForm::CustomModalForm(QWidget* body, ModalFormActionButtons buttons, Props props, QWidget* parent)
    : QWidget(parent), m_buttons(buttons), m_props(std::move(props))
{
    announceWhenShown(this, QAccessible::DialogStart, QAccessible::DialogEnd);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(1, 1, 1, 1); // inside the border
    m_column->setSpacing(0);

    m_titleBar = new QWidget(this);
    m_titleBar->setObjectName(QStringLiteral("titleBar"));
    m_titleBar->setAutoFillBackground(true);
    QPalette pal = m_titleBar->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(0xFFF5F5F5));
    m_titleBar->setPalette(pal);
    auto* bar = new QHBoxLayout(m_titleBar);
    bar->setContentsMargins(5, 5, 5, 5);
    bar->setSpacing(0);
    // As wide as the close icon on the other side, so the title stays centred.
    bar->addSpacing(int(closeIconSize));
    m_title = new VqText({}, {}, m_titleBar);
    m_title->setObjectName(QStringLiteral("title"));
    // A stretch of 1 gives the title all the room between the spacing and the close icon.
    bar->addWidget(m_title, 1);
    m_column->addWidget(m_titleBar);

    auto* scroll = new BodyScroll;
    m_scroll = scroll;
    m_scroll->setObjectName(QStringLiteral("bodyScroll"));
    m_bodyFrame = new QWidget;
    m_bodyFrame->setObjectName(QStringLiteral("bodyFrame"));
    auto* frameLayout = new QVBoxLayout(m_bodyFrame);
    frameLayout->setSpacing(0);
    showThrough(m_scroll, m_bodyFrame);
    // The filter receives the body frame's layout requests; see eventFilter.
    m_bodyFrame->installEventFilter(this);
    m_column->addWidget(m_scroll);
    // A scroll bar, once the body needs one, takes its width from the body.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { fitBodyWidth(); });

    m_body = body;
    // Aligned left and top, the body keeps the fixed width that fitBodyWidth gives it instead of
    // being stretched.
    if (body)
        frameLayout->addWidget(body, 0, Qt::AlignLeft | Qt::AlignTop);
    // apply does not touch the close icon, which is made only after it.
    apply();

    // Made last, so it comes last in the Tab order: the form opens on the body's first field.
    auto* titleRow = static_cast<QHBoxLayout*>(m_titleBar->layout());
    m_closeGlyph = new vqIcons({}, closeIconSize);
    // Hovering switches the glyph between the two colours; the ripple and circle are turned off.
    m_closeIcon = new VqGestureDetector(m_closeGlyph, {.circleRippleVisible = false,
                                                       .circleVisible = false,
                                                       .onEnter = [this](const PointerEvent&) { setCloseColor(closeIconHoverColor); },
                                                       .onExit = [this](const PointerEvent&) { setCloseColor(closeIconColor); },
                                                       .onPressed = [this] { closeByIcon(); }},
                                        m_titleBar);
    m_closeIcon->setObjectName(QStringLiteral("closeIcon"));
    setCloseColor(closeIconColor);
    // The label is the one of the shared close button, so the icon is announced the same way.
    setAccessible(m_closeIcon, {.role = QAccessible::Button,
                                .name = dialogButtonCells(dialogButtons::close).front().label()});
    titleRow->addWidget(m_closeIcon, 0, Qt::AlignTop);
}

void CustomModalForm::setProps(QWidget* body, ModalFormActionButtons buttons, Props props)
{
    // When the same body is handed in again, it is kept as it is.
    if (body != m_body) {
        if (m_body) {
            m_body->hide();
            m_bodyFrame->layout()->removeWidget(m_body);
            // deleteLater removes the old body at a later turn of the event loop, not while this
            // call runs.
            m_body->deleteLater();
        }
        m_body = body;
        if (body)
            static_cast<QVBoxLayout*>(m_bodyFrame->layout())->addWidget(body, 0, Qt::AlignLeft | Qt::AlignTop);
    }
    const bool newButtons = buttons != m_buttons;
    m_buttons = buttons;
    m_props = std::move(props);
    // A bar made for other buttons is dropped so that apply builds a new one; with none chosen, no
    // bar is made again.
    if (newButtons) {
        delete m_bar;
        m_bar = nullptr;
    }
    apply();
}

void CustomModalForm::apply()
{
    // A form without a title keeps the name its opener gave it.
    setAccessible(this, {.role = QAccessible::Dialog,
                         .name = m_props.title.isEmpty() ? accessibleName() : m_props.title});
    m_titleBar->setVisible(!m_props.title.isEmpty());
    m_title->setProps(m_props.title, {.multiLines = true,
                                      .textAlign = TextAlign::center,
                                      .textColor = titleColor,
                                      .textExpanded = true,
                                      .textFontSize = 16});
    m_bodyFrame->layout()->setContentsMargins(m_props.bodyMargin.toMargins());
    // Made only when missing, so a rebuild with the same buttons keeps the bar and its state.
    if (!m_bar && m_buttons != ModalFormActionButtons::none) {
        m_bar = new DialogButtonBar(toDialogButtons(m_buttons), DialogButtonBar::Layout::rightAligned, radius,
                                    [this](dialogResults result) { report(result); }, this);
        m_bar->setObjectName(QStringLiteral("buttonBar"));
        m_column->addWidget(m_bar);
    }
    // Applied after the bar is made, so a new bar also falls under the limit.
    TextScale::limitSubtree(this, modalFormMaxTextScale);
    applySizes();
    update();
}


void CustomModalForm::applySizes()
{
    m_sizes = modalFormSizes(TextScale::platform(), m_props.bodyMargin, m_measures);
    // Rounded up so that a fractional width such as 400.5 is not cut to 400.
    setFixedWidth(int(std::ceil(m_sizes.panelWidth)));
    setMinimumHeight(10);
    fitBodyWidth();
    auto* scroll = static_cast<BodyScroll*>(m_scroll);
    scroll->minHeight = m_sizes.bodyMinHeight;
    scroll->maxHeight = m_sizes.bodyMaxHeight;
    scroll->setMinimumHeight(int(m_sizes.bodyMinHeight));
    scroll->setMaximumHeight(int(m_sizes.bodyMaxHeight));
    // updateGeometry on both makes the layouts read the new hints and limits.
    scroll->updateGeometry();
    updateGeometry();
}

void CustomModalForm::fitBodyWidth()
{
    if (!m_body)
        return;
    const QScrollBar* bar = m_scroll->verticalScrollBar();
    // A maximum above 0 means the body is taller than the view and a bar shows; a body width of
    // 370 with a 12-wide bar leaves 358. rangeChanged calls this again whenever the range changes.
    const int barWidth = bar->maximum() > 0 ? bar->sizeHint().width() : 0;
    // Clamped at 0 so the body never gets a negative width.
    m_body->setFixedWidth(std::max(0, int(m_sizes.bodyWidth) - barWidth));
}

// Once, after the first frame: the route's area and the two bars as painted.
void CustomModalForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Later shows do not measure again; nothing clears the flag.
    if (m_measureQueued)
        return;
    m_measureQueued = true;
    // A zero timeout waits until the pending layout has run, so the heights read are those of the
    // shown form.
    QTimer::singleShot(0, this, [this] { measure(); });
}

void CustomModalForm::measure()
{
    const QWidget* area = parentWidget();
    m_measures.areaHeight = area ? area->height() : 0;
    m_measures.titleBarHeight = m_titleBar->isVisible() ? m_titleBar->height() : 0;
    // A hidden bar counts as 0, which modalFormSizes treats as unmeasured, so the fixed maximum of
    // 600 stays.
    m_measures.buttonBarHeight = m_bar && m_bar->isVisible() ? m_bar->height() : 0;
    applySizes();
}

bool CustomModalForm::eventFilter(QObject* watched, QEvent* event)
{
    // The body's hints changed: the scroll view and then the route follow.
    if (watched == m_bodyFrame && event->type() == QEvent::LayoutRequest) {
        m_scroll->updateGeometry();
        // Posting a LayoutRequest to the form itself makes its layout, and so the route holding
        // it, take up the new size hint.
        QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
    }
    // Events are passed on here, never filtered out.
    return QWidget::eventFilter(watched, event);
}

void CustomModalForm::report(dialogResults result)
{
    // Nothing is reported while busy, during a report that is still running (a re-entrant press),
    // or when there is no handler.
    if (m_busy || m_reporting || !m_props.onResult)
        return;
    const ModalFormReturn value{.result = toModalFormResult(result),
                                .visibility = true,
                                .checkOptions = m_checkOptions,
                                .text = {},
                                .id = -1};
    // The handler is copied and the form watched through a QPointer, because the handler may
    // rebuild the form with new props or close and delete it; m_reporting is cleared only if the
    // form still exists.
    const auto onResult = m_props.onResult;
    QPointer<CustomModalForm> self(this);
    m_reporting = true;
    onResult(value);
    if (self)
        m_reporting = false;
}

void CustomModalForm::closeByIcon()
{
    // Same guards as report, so the form is not closed while busy or in the middle of a report.
    if (m_busy || m_reporting)
        return;
    if (Navigator* navigator = Navigator::of(this))
        navigator->routeOf(this).close();
}

void CustomModalForm::setCloseColor(QRgb color)
{
    m_closeColor = color;
    // The glyph is rebuilt as the circled cross in the new colour.
    m_closeGlyph->setProps({vqIconObject{glyphs::circledCross(), color}}, closeIconSize);
}

// The content is clipped to the rounded panel.
void CustomModalForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The mask follows each new size and uses the same radius as the border drawn in paintEvent.
    setMask(roundedMask(size(), radius));
}

void CustomModalForm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The background and border colours come from the props; the layout's 1-pixel margins keep the
    // children off the border.
    paintBorderedPanel(p, QRectF(rect()), radius, m_props.backgroundColor, m_props.borderColor);
}

} // namespace varnhold
