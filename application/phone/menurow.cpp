/*
 * Builds the side-menu rows, each an icon and a text whose tap starts a page, dialog or store
 * launch without waiting for it. Also builds the thin line cells that separate the menu's button
 * table, and launches the phone's store. The rows that open pages keep their context in a
 * QPointer, so a late tap sees null instead of a deleted widget.
 */
#include "application/phone/menurow.h"

#include "application/phone/legal.h"
#include "components/dialogs.h"
#include "components/iconfont.h"
#include "components/vqdrawline.h"
#include "components/vqicons.h"
#include "core/async.h"
#include "core/device.h"
#include "core/translations.h"
#include "platform/services/phone/phoneservices.h"

#include <QHBoxLayout>
#include <QPointer>
#include <exception>

namespace brimvale {

using namespace varnhold;

// The text comes from the EnumInfo names declared for this enum.
QString toString(mainmenuSeparator value) { return enumText(value); }

VqTextStyles mainmenu::_getStyleFromSeparator(mainmenuSeparator separator)
{
    switch (separator) {
    case mainmenuSeparator::none:
        return VqTextStyles::drawerlinenoborder;
    case mainmenuSeparator::single:
        return VqTextStyles::drawerlinesingleborder;
    case mainmenuSeparator::wide:
        return VqTextStyles::drawerlinewideborder;
    case mainmenuSeparator::setting:
        return VqTextStyles::settingline;
    }
    // Reached only with a value outside the four named cases, such as an integer cast to the enum.
    return VqTextStyles::drawerlinesingleborder;
}

namespace {

// A row built with `visible` false is created but hidden. getOurApps uses this off Android.
QWidget* menuRow(const QString& text, char32_t glyph, mainmenuSeparator separator, std::function<void()> onTap,
                 bool visible = true)
{
    auto* row = new VqText(text, {.icon = OwnedWidget(new vqIcons({{IconFonts::solid(glyph), mainmenu::glyphColor}},
                                                                  mainmenu::glyphSize)),
                                  .iconTextSpacing = mainmenu::glyphTextGap,
                                  .onTap = std::move(onTap),
                                  .style = mainmenu::_getStyleFromSeparator(separator),
                                  .visible = visible});
    return row;
}

// A borderless container holding one line of the given height, vertically centred, and stretched
// along the row.
QWidget* lineCell(vqOrientations orientation, double height)
{
    auto* cell = new QWidget;
    auto* box = new QHBoxLayout(cell);
    box->setContentsMargins(0, 0, 0, 0);
    auto* line = new VqDrawLine(0x0F000000, 1,
                                {.height = height, .lineOrientation = orientation, .lineStyle = vqLineStyles::fill, .width = 1},
                                cell);
    box->addWidget(line, 1, Qt::AlignVCenter);
    return cell;
}

} // namespace

QWidget* mainmenu::getTermsOfUse(QWidget* context)
{
    QPointer<QWidget> guard(context);
    return menuRow(lingua().commontext(QStringLiteral("mainmenu.termsofuse")), 0xF0C0, mainmenuSeparator::single,
                   [guard] { startDetached(legal::showTermsOfUsePage(guard), QStringLiteral("the terms of use")); });
}

QWidget* mainmenu::getPrivacyPolicy(QWidget* context)
{
    QPointer<QWidget> guard(context);
    return menuRow(lingua().commontext(QStringLiteral("mainmenu.privacypolicy")), 0xF505, mainmenuSeparator::wide,
                   [guard] { startDetached(legal::showPrivacyPolicyPage(guard), QStringLiteral("the privacy policy")); });
}

QWidget* mainmenu::getOurApps()
{
    return menuRow(lingua().commontext(QStringLiteral("mainmenu.ourapps")), 0xF3CD, mainmenuSeparator::wide,
                   [] { startDetached(appStore::gotoAllApps(), QStringLiteral("the store")); }, Device::isAndroid());
}

QWidget* mainmenu::getAboutApps(QWidget* context)
{
    QPointer<QWidget> guard(context);
    return menuRow(lingua().commontext(QStringLiteral("mainmenu.aboutapps")), 0xF05A, mainmenuSeparator::single,
                   [guard] {
                       // Only this row checks the guard before starting its dialog.
                       if (guard)
                           startDetached(Dialogs::showAbout(guard), QStringLiteral("the about dialog"));
                   });
}

QWidget* mainmenu::tableRowSeparator()
{
    // Two horizontal lines share the width equally, separated by a 1-pixel gap, which is the fixed
    // width of the column separator.
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("tableRowSeparator"));
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(lineCell(vqOrientations::horizontal, 3), 1);
    box->addSpacing(1);
    box->addWidget(lineCell(vqOrientations::horizontal, 3), 1);
    return row;
}

QWidget* mainmenu::tableColumnSeparator()
{
    QWidget* cell = lineCell(vqOrientations::vertical, 70);
    cell->setObjectName(QStringLiteral("tableColumnSeparator"));
    cell->setFixedWidth(1);
    return cell;
}

QCoro::Task<bool> appStore::goTo()
{
    const bool android = Device::isAndroid();
    // On any platform other than Android and iOS, nothing is launched and the result is true.
    if (!android && !Device::isIOS())
        co_return true;
    try {
        // An exception thrown by the launch is turned into false instead of leaving the task.
        co_return co_await PhoneServices::urlLauncher().launch(android ? androidUrl : iosUrl);
    } catch (const std::exception&) {
        co_return false;
    }
}

// This only forwards to goTo and returns its result.
QCoro::Task<bool> appStore::gotoAllApps()
{
    co_return co_await goTo();
}

} // namespace brimvale
