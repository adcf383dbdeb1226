#include "components/vqdialogbuttons.h"

#include "components/dialogbuttonbar.h"
#include "components/kit.h"
#include "components/kitglyphs.h"
#include "components/theme.h"
#include "core/environment.h"

#include <QPainter>
#include <QPainterPath>

namespace varnhold {

VqDialogButtons::VqDialogButtons(dialogButtons buttons, OnResult onResult, Props props, QWidget* parent)
    : DialogPanel(parent), m_buttons(buttons)
{
    setProps(buttons, std::move(onResult), std::move(props));
}

void VqDialogButtons::setProps(dialogButtons buttons, OnResult onResult, Props props)
{
    m_buttons = buttons;
    m_onResult = std::move(onResult);
    apply(std::move(props));
}

void VqDialogButtons::apply(Props p)
{
    if (m_firstBuild) {
        m_firstBuild = false;
        m_checkOptions = p.checkOptions.value_or(std::vector<dialogCheckOption>{});
    }
    showMessage(p.messageTitle, glyphs::warning(), theme().dialogIconColor, p.messageText, std::move(p.dialogContent));
    setButtons(m_buttons, radius);
    if (Device::isDesktop()) {
        setWidthRange(desktopMinWidth, desktopMaxWidth);
        TextScale::limitSubtree(this, maxTextScale);
    } else {
        setWidthRange(0, QWIDGETSIZE_MAX);
    }
    update();
}

// The content is clipped to the rounded panel.
void VqDialogButtons::resizeEvent(QResizeEvent* event)
{
    DialogPanel::resizeEvent(event);
    setMask(roundedMask(size(), radius));
}

void VqDialogButtons::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.fillPath(shape, QColor::fromRgba(panelColor));
    p.setPen(QPen(QColor::fromRgba(borderColor), 1));
    p.drawPath(shape);
}

} // namespace varnhold
