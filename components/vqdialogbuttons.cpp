/*
 * Builds a confirmation panel on DialogPanel. The constructor marks it as an alert and runs
 * setProps. setProps starts a build with the result callback and check options, then apply sets
 * the message, the buttons and the width range. resizeEvent and paintEvent give it a rounded,
 * bordered look.
 */
#include "components/vqdialogbuttons.h"

#include "components/dialogbuttonbar.h"
#include "components/kit.h"
#include "components/kitglyphs.h"
#include "components/theme.h"
#include "core/device.h"

#include <QPainter>

namespace varnhold {

VqDialogButtons::VqDialogButtons(dialogButtons buttons, OnResult onResult, Props props, QWidget* parent)
    : DialogPanel(parent), m_buttons(buttons)
{
    setAlert(true);
    setProps(buttons, std::move(onResult), std::move(props));
}

void VqDialogButtons::setProps(dialogButtons buttons, OnResult onResult, Props props)
{
    m_buttons = buttons;
    // beginBuild must run before apply, which fills the panel for that build.
    beginBuild(std::move(onResult), props.checkOptions);
    apply(std::move(props));
}

void VqDialogButtons::apply(Props p)
{
    nameForScreenReaders(p.messageTitle, p.messageText);
    showMessage(p.messageTitle, glyphs::warning(), theme().dialogIconColor, p.messageText, std::move(p.dialogContent));
    setButtons(m_buttons, radius);
    // The width range of 200 to 400 and the text-scale cap apply on the desktop only; elsewhere
    // the width is unbounded.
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
    // The mask is rebuilt on each resize because it depends on the panel's size.
    setMask(roundedMask(size(), radius));
}

void VqDialogButtons::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintBorderedPanel(p, QRectF(rect()), radius, panelColor, borderColor);
}

} // namespace varnhold
