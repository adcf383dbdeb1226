/*
 * Builds the column shared by the dialog panels: a body widget inside a scroll view that holds the
 * message title, the message row, the content slot and, once setButtons runs, the line and the
 * button bar. A subclass calls beginBuild, then showMessage and setButtons. Taps come back from
 * the bar through report, which builds a dialogReturn, calls onResult and closes the panel's route
 * when closesAfterResult holds. The size hints come from the body's layout, clamped to the width
 * range. An event filter on the body passes the body's layout changes up to the panel.
 */
#include "components/dialogpanel.h"

#include "components/accessibility.h"
#include "components/dialogbuttonbar.h"
#include "components/vqicons.h"
#include "components/vqtext.h"
#include "components/widgetslot.h"
#include "core/ui/navigator.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace varnhold {

DialogPanel::DialogPanel(QWidget* parent) : QWidget(parent)
{
    // Announced when its route shows it, like the platform's own dialogs.
    announceWhenShown(this, QAccessible::DialogStart, QAccessible::DialogEnd);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The body is created without a parent; setWidget in showThrough reparents it into the scroll
    // area.
    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("body"));
    m_column = new QVBoxLayout(m_body);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scroll"));
    showThrough(m_scroll, m_body);
    outer->addWidget(m_scroll);

    m_messageTitle = new VqText({}, {}, m_body);
    m_messageTitle->setObjectName(QStringLiteral("messageTitle"));
    m_messageRow = new QWidget(m_body);
    m_messageRow->setObjectName(QStringLiteral("messageRow"));
    auto* row = new QHBoxLayout(m_messageRow);
    row->setContentsMargins(int(padding), int(padding) - 4, int(padding), int(padding));
    row->setSpacing(12);
    m_messageIcon = new vqIcons({}, iconSize, m_messageRow);
    m_messageIcon->setObjectName(QStringLiteral("messageIcon"));
    m_messageText = new VqText({}, {}, m_messageRow);
    m_messageText->setObjectName(QStringLiteral("messageText"));
    row->addWidget(m_messageIcon, 0, Qt::AlignTop);
    row->addWidget(m_messageText, 1);
    m_content = new WidgetSlot(m_body);
    m_content->setObjectName(QStringLiteral("content"));
    m_column->addWidget(m_messageTitle);
    m_column->addWidget(m_messageRow);
    m_column->addWidget(m_content);

    // The filter catches the body's LayoutRequest events; see eventFilter.
    m_body->installEventFilter(this);
    // The scroll view starts at its end: the buttons are in view.
    QScrollBar* bar = m_scroll->verticalScrollBar();
    // Each time the range changes, for example when content is added or wraps taller, the bar
    // jumps to the new maximum, keeping the bottom in view.
    connect(bar, &QScrollBar::rangeChanged, this, [bar](int, int max) { bar->setValue(max); });
}

void DialogPanel::setAlert(bool alert)
{
    m_alert = alert;
    // Reapplies the stored name and description, so the role flips between alert and dialog
    // without the caller passing the texts again.
    nameForScreenReaders(m_a11yTitle, m_a11yMessage);
}

void DialogPanel::nameForScreenReaders(const QString& title, const QString& message)
{
    m_a11yTitle = title;
    m_a11yMessage = message;
    // With the title "Delete?" and the message "It cannot be undone", the name is the title and
    // the description is the message. With an empty title, the name is the message and the
    // description is empty.
    setAccessible(this, {.role = m_alert ? QAccessible::AlertMessage : QAccessible::Dialog,
                         .name = title.isEmpty() ? message : title,
                         .description = title.isEmpty() ? QString() : message});
}

void DialogPanel::beginBuild(OnResult onResult, const std::optional<std::vector<dialogCheckOption>>& checkOptions)
{
    m_onResult = std::move(onResult);
    // onResult is replaced on every build, but later builds leave m_checkOptions as the first
    // build set it.
    if (m_firstBuild) {
        m_firstBuild = false;
        m_checkOptions = checkOptions.value_or(std::vector<dialogCheckOption>{});
    }
}

void DialogPanel::showMessage(const QString& title, const std::optional<vqIconData>& icon, QRgb iconColor,
                              const QString& text, OwnedWidget content)
{
    m_messageTitle->setVisible(!title.isEmpty());
    m_messageTitle->setProps(title, {.multiLines = true,
                                     .padding = QMarginsF(padding, padding, padding, 4),
                                     .textAlign = TextAlign::center,
                                     .textColor = textColor,
                                     .textExpanded = true,
                                     .textFontSize = 18,
                                     .textFontWeight = 500});
    m_messageRow->setVisible(icon.has_value());
    m_messageIcon->setProps({vqIconObject{icon, iconColor}}, iconSize);
    m_messageText->setProps(text, {.multiLines = true,
                                   .textAlign = TextAlign::left,
                                   .textColor = textColor,
                                   .textExpanded = true,
                                   .textFontSize = 14});
    // The content moves into the slot, in place of whatever it held.
    m_content->setWidget(std::move(content));
}

void DialogPanel::setButtons(dialogButtons set, double cardRadius)
{
    // If the same set already has a bar, nothing is rebuilt. For none there is never a bar, so
    // each call just clears again.
    if (m_bar && set == m_set)
        return;
    m_set = set;
    delete m_line;
    delete m_bar;
    // Nulled after deleting, so the none case and later checks of m_bar see no widgets.
    m_line = nullptr;
    m_bar = nullptr;
    if (set == dialogButtons::none)
        return;
    m_line = new QWidget(m_body);
    m_line->setObjectName(QStringLiteral("line"));
    m_line->setFixedHeight(1);
    m_line->setAutoFillBackground(true);
    QPalette pal = m_line->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(DialogButtonBar::lineColor));
    m_line->setPalette(pal);
    m_bar = new DialogButtonBar(set, DialogButtonBar::Layout::shared, cardRadius,
                                [this](dialogResults result) { report(result); }, m_body);
    m_bar->setObjectName(QStringLiteral("buttonBar"));
    m_column->addWidget(m_line);
    m_column->addWidget(m_bar);
    // Reapplied because the size policy depends on whether a bar exists now.
    setWidthRange(m_minWidth, m_maxWidth);
}

void DialogPanel::setWidthRange(int minWidth, int maxWidth)
{
    m_minWidth = minWidth;
    m_maxWidth = maxWidth;
    setMinimumWidth(minWidth);
    setMaximumWidth(maxWidth);
    // With a bar, the panel expands horizontally to take the whole width it is given, up to
    // maxWidth.
    setSizePolicy(m_bar ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Preferred);
    updateGeometry();
}

int DialogPanel::heightForWidth(int width) const
{
    QLayout* l = m_body->layout();
    // A layout without height-for-width falls back to its size hint's height.
    return l->hasHeightForWidth() ? l->totalHeightForWidth(width) : l->totalSizeHint().height();
}

QSize DialogPanel::sizeHint() const
{
    const QSize body = m_body->layout()->totalSizeHint();
    // With a body 250 wide and the range [280, 560], the hint is 280 wide, with the height the
    // column needs at 280.
    const int w = std::clamp(body.width(), m_minWidth, m_maxWidth);
    return {w, heightForWidth(w)};
}

QSize DialogPanel::minimumSizeHint() const { return {m_minWidth, 0}; }

// The column's hints changed: the route places the panel again.
bool DialogPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_body && event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
    }
    return QWidget::eventFilter(watched, event);
}

void DialogPanel::report(dialogResults result)
{
    if (m_closing)
        return;
    // Read before onResult runs, so the decision to close does not depend on what the callback
    // changes.
    const bool closes = closesAfterResult();
    Navigator* navigator = Navigator::of(this);
    // Taken before onResult: it may open another route over this one.
    const RouteHandle route = navigator ? navigator->routeOf(this) : RouteHandle();
    // Set before onResult, so a tap that arrives while the callback runs, or after it, returns
    // early.
    m_closing = closes;
    const dialogReturn value{.result = result, .visibility = m_visibility, .checkOptions = m_checkOptions, .text = {}};
    // A copy, because onResult may start another build that replaces m_onResult while the callback
    // is still running.
    const OnResult onResult = m_onResult;
    if (onResult)
        onResult(value);
    // Closes by the handle taken before onResult, so a route the callback opened over this one is
    // not the one closed.
    if (closes)
        route.close();
}

} // namespace varnhold
