/*
 * Shows transient message bars at the bottom of a page. VqSnackBar turns a style and props into a
 * Look (colours, optional icon, title, message, duration) and lays out the icon beside a column of
 * title and message. SnackBarHost, reused per page through SnackBarHost::of, holds at most one
 * bar, slides and fades it in with an animation controller, dismisses it when a single-shot timer
 * fires, and keeps it at the page's bottom edge as the page resizes. A separate shadow widget
 * under the page paints the bar's elevation shadow above the host.
 */
#include "components/vqsnackbar.h"

#include "components/accessibility.h"
#include "components/animationcontroller.h"
#include "components/painting.h"
#include "components/vqiconbutton.h"
#include "components/vqicons.h"
#include "core/ui/navigator.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace varnhold {

namespace {

constexpr QRgb blueAccent = 0xFF448AFF;
constexpr QRgb blue = 0xFF2196F3;
constexpr QRgb red = 0xFFF44336;
constexpr QRgb amber = 0xFFFFC107;
constexpr QRgb white = 0xFFFFFFFF;
constexpr QRgb black = 0xFF000000;
constexpr int maxLines = 99;

// Multiplies every bar's display time and is shared by all hosts; setDurationScale keeps it
// positive.
double durationScale = 1.0;

TextLook textLook(QRgb color, double size, int weight)
{
    return TextLook{.color = color, .fontSize = size, .fontWeight = weight};
}

// The bar's elevation; the host shows the part of its shadows above the bar.
const std::vector<BoxShadow>& barShadows()
{
    return VqIconButton::elevationShadows(int(VqSnackBar::elevation));
}

int shadowReach()
{
    return qCeil(boxShadowReach(barShadows()));
}

// The shadow the bar casts over the page above it; presses go through it.
class BarShadow : public QWidget {
public:
    explicit BarShadow(QWidget* page)
        : QWidget(page)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("snackBarShadow"));
    }
    double opacity = 1;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setOpacity(opacity);
        // The shadow box starts at this widget's bottom edge, so only the part of its shadows that
        // reaches above the box is painted inside the widget.
        paintBoxShadows(painter, QRectF(0, height(), width(), 4.0 * shadowReach()), 0, barShadows());
    }
};

QWidget* pageOf(QWidget* context)
{
    // The page is the context's route when that is an open page route, else the navigator's top
    // page route; without a navigator or route content, the context's window is used.
    if (Navigator* navigator = Navigator::of(context)) {
        RouteHandle route = navigator->routeOf(context);
        if (!route.isValid() || route.kind() != RouteKind::page || !route.isOpen())
            route = navigator->topPageRoute();
        if (route.isValid() && route.content())
            return route.content();
    }
    return context->window();
}

} // namespace

QString toString(VqSnackBarStyles value)
{
    return enumText(value);
}

VqSnackBar::Look VqSnackBar::resolve(VqSnackBarStyles style, const Props& props)
{
    // warning and error1 share one look; deletion shows for only 1000 ms; formvalidationerror
    // ignores props.text.
    switch (style) {
    case VqSnackBarStyles::none:
        return {.background = blueAccent, .message = props.text, .messageLook = textLook(black, 12, 400), .durationMs = 4000};
    case VqSnackBarStyles::warning:
    case VqSnackBarStyles::error1:
        return {.background = red,
                .icon = IconFonts::solid(0xF071), // warning sign
                .iconColor = amber,
                .iconSize = 30,
                .message = props.text,
                .messageLook = textLook(white, 14, 500),
                .durationMs = 4000};
    case VqSnackBarStyles::deletion:
        return {.background = red,
                .icon = IconFonts::solid(0xF05A), // information sign
                .iconColor = white,
                .iconSize = 30,
                .message = props.text,
                .messageLook = textLook(white, 16, 500),
                .durationMs = 1000};
    case VqSnackBarStyles::information:
        return {.background = blue, .message = props.text, .messageLook = textLook(white, 14, 500), .durationMs = 3000};
    case VqSnackBarStyles::formvalidationerror:
        // Fixed texts, kept as they are written: the caller's text is not shown.
        return {.background = red,
                .icon = IconFonts::solid(0xF06A), // error sign
                .iconColor = amber,
                .iconSize = 40,
                .title = QStringLiteral("Enregistrement impossibles !!"),
                .titleLook = textLook(white, 16, 700),
                .titleBottomPadding = 5,
                .message = QStringLiteral("vous devez renseigner les données obligatoires. Celles-ci apparaissent "
                                          "actuellement en rouge dans le formulaire."),
                .messageLook = textLook(white, 14, 500),
                .durationMs = 4000};
    }
    return {};
}

struct VqSnackBar::Parts {
    QRectF icon;
    QRectF title;
    QRectF message;
    double height = 0;
};

VqSnackBar::VqSnackBar(VqSnackBarStyles style, Props props, QWidget* parent)
    : QWidget(parent)
    , m_style(style)
    , m_look(resolve(style, props))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Title and message are joined and trimmed, so a bar without a title is not named with a
    // leading space.
    setAccessible(this, {.role = QAccessible::AlertMessage, .name = (m_look.title + u' ' + m_look.message).trimmed()});
}

void VqSnackBar::setOpacity(double opacity)
{
    m_opacity = std::clamp(opacity, 0.0, 1.0);
    update();
}

VqSnackBar::Parts VqSnackBar::layoutFor(double width) const
{
    Parts parts;
    // When there is an icon, it takes its size plus iconRightPadding to the left of the text
    // column.
    const double iconRoom = m_look.icon ? m_look.iconSize + iconRightPadding : 0;
    const double left = padding.left() + iconRoom;
    const double columnWidth = std::max(0.0, width - left - padding.right());
    double column = 0;
    double titleHeight = 0;
    double messageHeight = 0;
    // The column stacks the title, its bottom padding and the message, each measured at the column
    // width.
    if (!m_look.title.isEmpty()) {
        titleHeight = TextBlock(m_look.title, fontFor(m_look.titleLook), Qt::AlignLeft, maxLines).heightForWidth(columnWidth);
        column += titleHeight + m_look.titleBottomPadding;
    }
    if (!m_look.message.isEmpty()) {
        messageHeight =
            TextBlock(m_look.message, fontFor(m_look.messageLook), Qt::AlignLeft, maxLines).heightForWidth(columnWidth);
        column += messageHeight;
    }
    const double icon = m_look.icon ? m_look.iconSize : 0;
    // E.g. a 40-pixel icon beside a 60-pixel column gives a 60 row with the icon 10 below its top;
    // a column shorter than the icon is centred the same way.
    const double row = std::max(icon, column);
    const double top = padding.top();
    // The row centres its items across.
    if (m_look.icon)
        parts.icon = QRectF(padding.left(), top + (row - icon) / 2, icon, icon);
    const double columnTop = top + (row - column) / 2;
    parts.title = QRectF(left, columnTop, columnWidth, titleHeight);
    // The message is placed at the column's bottom, under the title and its padding.
    parts.message = QRectF(left, columnTop + column - messageHeight, columnWidth, messageHeight);
    parts.height = top + row + padding.bottom();
    return parts;
}

int VqSnackBar::heightForWidth(int width) const
{
    return qCeil(layoutFor(width).height);
}

QSize VqSnackBar::sizeHint() const
{
    // Widths below 360 are measured as 360.
    const int w = std::max(width(), 360);
    return {w, heightForWidth(w)};
}

void VqSnackBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    painter.fillRect(rect(), QColor::fromRgba(m_look.background));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const Parts parts = layoutFor(width());
    if (m_look.icon)
        paintIconGlyph(painter, *m_look.icon, m_look.iconColor, m_look.iconSize, parts.icon.topLeft());
    if (!m_look.title.isEmpty())
        TextBlock(m_look.title, fontFor(m_look.titleLook), Qt::AlignLeft, maxLines)
            .paint(painter, parts.title, m_look.titleLook.color, {});
    if (!m_look.message.isEmpty())
        TextBlock(m_look.message, fontFor(m_look.messageLook), Qt::AlignLeft, maxLines)
            .paint(painter, parts.message, m_look.messageLook.color, {});
}

SnackBarHost* SnackBarHost::of(QWidget* context)
{
    if (!context)
        return nullptr;
    QWidget* page = pageOf(context);
    // Only a direct child host of the page is reused; otherwise a new host is made, parented to
    // the page.
    if (auto* host = page->findChild<SnackBarHost*>(QString(), Qt::FindDirectChildrenOnly))
        return host;
    return new SnackBarHost(page);
}

void SnackBarHost::setDurationScale(double factor)
{
    // A zero or negative factor resets the scale to 1.
    durationScale = factor > 0 ? factor : 1.0;
}

SnackBarHost::SnackBarHost(QWidget* page)
    : QWidget(page)
    , m_page(page)
{
    setObjectName(QStringLiteral("snackBarHost"));
    // The shadow is the host's sibling under the page rather than its child, so it can draw above
    // the host's top edge; that is why the destructor deletes it itself.
    m_shadow = new BarShadow(page);
    m_shadow->hide();
    hide();
    m_entry = new AnimationController(entryMs, this);
    m_entry->setObjectName(QStringLiteral("entryController"));
    m_entry->ticked = [this](double) { place(); };
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SnackBarHost::dismiss);
    // The page's resizes and new children reach eventFilter.
    page->installEventFilter(this);
}

SnackBarHost::~SnackBarHost()
{
    delete m_shadow;
}

void SnackBarHost::showSnackBar(std::unique_ptr<VqSnackBar> bar)
{
    if (!bar)
        return;
    // A new bar takes the place of the one showing.
    if (m_bar) {
        m_bar->hide();
        m_bar->deleteLater();
    }
    m_bar = bar.release();
    m_bar->setParent(this);
    // The entry animation restarts, and place runs before show, so the new bar first appears at
    // its starting offset and opacity.
    m_entry->reset();
    place();
    m_bar->show();
    show();
    if (m_shadow) {
        m_shadow->show();
        m_shadow->raise();
    }
    raise();
    m_entry->forward();
    // A screen reader reads it out as it comes.
    QAccessibleEvent alert(m_bar.data(), QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    // E.g. a deletion bar at scale 2 stays 2000 ms before dismiss; the time is held at 0 or more.
    m_timer.start(std::max(0, int(std::lround(m_bar->look().durationMs * durationScale))));
}

void SnackBarHost::dismiss()
{
    m_timer.stop();
    m_entry->halt();
    if (m_bar) {
        m_bar->hide();
        m_bar->deleteLater();
        m_bar = nullptr;
    }
    hide();
    if (m_shadow)
        m_shadow->hide();
}

void SnackBarHost::place()
{
    if (!m_bar)
        return;
    const int width = m_page->width();
    const int height = m_bar->heightForWidth(width);
    // The host covers the page's bottom strip, as wide as the page and as high as the bar needs at
    // that width.
    setGeometry(0, m_page->height() - height, width, height);
    // The entry: up from half the bar's height below its place, fading in.
    const double shown = m_entry->value();
    // E.g. a 60-pixel bar at value 0 sits 30 below its place, at 0.5 sits 15 below, and at 1 sits
    // in place.
    m_bar->setGeometry(0, qRound((1 - shown) * height / 2), width, height);
    m_bar->setOpacity(shown);
    if (m_shadow) {
        const int reach = shadowReach();
        // The shadow strip sits just above the host, reach high, and fades with the bar.
        m_shadow->setGeometry(0, y() - reach, width, reach);
        static_cast<BarShadow*>(m_shadow.data())->opacity = shown;
        m_shadow->update();
    }
}

bool SnackBarHost::eventFilter(QObject* watched, QEvent* event)
{
    // A page resize keeps the host at the bottom edge at the page's new width.
    if (watched == m_page && event->type() == QEvent::Resize)
        place();
    // What the page adds later goes under the bar.
    if (watched == m_page && event->type() == QEvent::ChildAdded && m_bar) {
        if (m_shadow)
            m_shadow->raise();
        raise();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace varnhold
