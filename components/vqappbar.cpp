#include "components/vqappbar.h"

#include "components/imagebutton.h"
#include "components/kit.h"
#include "components/kittoolbutton.h"
#include "components/overflow.h"
#include "components/textitem.h"
#include "components/theme.h"
#include "components/vqiconbutton.h"
#include "components/vqtext.h"
#include "core/translations.h"
#include "core/ui/navigator.h"

#include <QHBoxLayout>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace varnhold {

VqAppBar::Look VqAppBar::resolve(const Props& props)
{
    Look look;
    look.background = theme().appBarColor;
    look.titleStyle = theme().appBarTitleStyle;
    look.elevation = std::max(0.0, props.elevation.value_or(theme().appBarElevation));
    if (look.elevation > 0)
        look.shadows = VqIconButton::elevationShadows(int(std::lround(look.elevation)));
    return look;
}

VqAppBar::VqAppBar(const QString& text, Props props, QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(barHeight);
    m_row = new QHBoxLayout(this);
    // A title spacing of 0: the title starts at the bar's edge.
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    m_leading = new QWidget(this);
    m_leading->setObjectName(QStringLiteral("leading"));
    m_leading->setFixedWidth(leadingSlot);
    m_leading->hide();
    auto* leadingBox = new QHBoxLayout(m_leading);
    leadingBox->setContentsMargins(0, 0, 0, 0);
    leadingBox->setSpacing(0);
    auto* back = m_back = new ImageButton(IconFonts::solid(0xF060), 0xFFFFFFFF, 20, [this] { Pages::pop(this); },
                                 {.tooltip = lingua().commontext(QStringLiteral("back"), QStringLiteral("Back"))}, m_leading);
    back->setObjectName(QStringLiteral("back"));
    auto* menu = m_menu = new ImageButton(IconFonts::solid(0xF0C9), 0xFFFFFFFF, 20, [this] {
        if (std::function<void()> open = m_onOpenDrawer)
            open();
    }, {.tooltip = QStringLiteral("Menu")}, m_leading);
    menu->setObjectName(QStringLiteral("menu"));
    leadingBox->addWidget(back, 0, Qt::AlignCenter);
    leadingBox->addWidget(menu, 0, Qt::AlignCenter);
    m_row->addWidget(m_leading, 0, Qt::AlignVCenter);
    m_title = new VqText(QString(), {.textWithoutStyle = true}, this);
    m_title->setObjectName(QStringLiteral("title"));
    m_row->addWidget(m_title, 1, Qt::AlignLeft | Qt::AlignVCenter);
    m_actions = new QWidget(this);
    m_actions->setObjectName(QStringLiteral("actions"));
    auto* actions = new QHBoxLayout(m_actions);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(0);
    m_row->addWidget(m_actions, 0, Qt::AlignVCenter);
    apply(text, std::move(props));
}

void VqAppBar::setProps(const QString& text, Props props)
{
    apply(text, std::move(props));
}

void VqAppBar::apply(const QString& text, Props props)
{
    m_text = text;
    m_look = resolve(props);
    m_onOpenDrawer = props.onOpenDrawer;
    updateLeading();
    // The title has no style of its own: it takes the bar's title style.
    DefaultTextStyle::setFor(m_title, m_look.titleStyle);
    m_title->setProps(text, {.textWithoutStyle = true});
    if (!props.actions.empty()) {
        auto* row = static_cast<QHBoxLayout*>(m_actions->layout());
        for (const QPointer<QWidget>& old : m_actionWidgets)
            if (old) {
                old->hide();
                row->removeWidget(old);
                old->deleteLater();
            }
        m_actionWidgets.clear();
        for (OwnedWidget& owned : props.actions)
            if (QWidget* w = owned.release()) {
                // White glyphs on the bar's colour: a light tint under the mouse, not the
                // platform's white raised face.
                if (auto* button = qobject_cast<KitToolButton*>(w))
                    button->setHoverTint(hoverTint);
                for (KitToolButton* button : w->findChildren<KitToolButton*>())
                    button->setHoverTint(hoverTint);
                row->addWidget(w, 0, Qt::AlignVCenter);
                w->show();
                keepTabPlace(w, this);
                m_actionWidgets.emplace_back(w);
            }
    }
    Overflow::refresh(this, {.paint = [this](QPainter& painter) { paintBar(painter); },
                                   .reach = boxShadowReach(m_look.shadows)});
    updateGeometry();
    update();
}

void VqAppBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_routesWatch)
        if (Navigator* navigator = Navigator::of(this); navigator && navigator->isAncestorOf(this))
            m_routesWatch = connect(navigator, &Navigator::routesChanged, this, &VqAppBar::updateLeading);
    updateLeading();
}

// Asked again whenever the navigator's routes change: a page pushed in place of the whole
// stack loses the routes under it just after it has shown.
void VqAppBar::updateLeading()
{
    // With a route below, the arrow stands before the menu icon, as a phone's own back
    // button stands beside it: with no system back button on this machine the arrow is
    // the pointer's only way back, and the side menu stays within reach.
    Navigator* navigator = Navigator::of(this);
    const bool back = navigator && navigator->isAncestorOf(this) && navigator->canPop(this);
    const bool menu = bool(m_onOpenDrawer);
    m_leadingKind = back && menu ? Leading::backAndMenu : back ? Leading::back : menu ? Leading::menu : Leading::none;
    m_back->setVisible(back);
    m_menu->setVisible(menu);
    m_leading->setFixedWidth(leadingSlot * (int(back) + int(menu)));
    m_leading->setVisible(back || menu);
}

QSize VqAppBar::sizeHint() const
{
    return {QWidget::sizeHint().width(), barHeight};
}

QSize VqAppBar::minimumSizeHint() const
{
    return {QWidget::minimumSizeHint().width(), barHeight};
}

void VqAppBar::paintBar(QPainter& painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintBoxShadows(painter, QRectF(rect()), 0, m_look.shadows);
    painter.fillRect(rect(), QColor::fromRgba(m_look.background));
    painter.restore();
}

void VqAppBar::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    Overflow::paintBelow(this, painter, event->region());
}

} // namespace varnhold
