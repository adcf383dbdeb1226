/*
 * Builds the ready-made dialogs and the look of each information kind. Each show function makes a
 * shared optional slot and gives the panel a callback that writes the pressed button's record into
 * it. It then hands the panel to openPanel. openPanel pushes the panel as a popup route of the
 * context's navigator and waits for the route to close. It returns the slot's record, or a default
 * close record when the route was dismissed without a button. velqAboutDialog is a panel without
 * buttons whose content closes its own route on a tap.
 */
#include "components/dialogs.h"

#include "components/assetpicture.h"
#include "components/kitglyphs.h"
#include "components/theme.h"
#include "components/vqdialogbuttons.h"
#include "components/vqgesturedetector.h"
#include "components/vqtext.h"
#include "core/copyright.h"
#include "core/device.h"
#include "core/product.h"
#include "core/translations.h"

#include <QVBoxLayout>
#include <memory>
#include <stdexcept>

namespace varnhold {

DialogInformationLook dialogInformationFor(dialogInformations kind, const QString& title, const QString& messageText)
{
    // Only the information kind uses the accent colour; every other kind draws its icon in the
    // theme's dialog icon colour.
    const QRgb red = theme().dialogIconColor;
    // This falls back to the French text only when the caller's text is empty, and only nowifi
    // uses it. For example, an empty title with the message "Wifi off" gives the default title and
    // that message.
    const auto given = [](const QString& text, const char* otherwise) {
        return text.isEmpty() ? QString::fromUtf8(otherwise) : text;
    };
    switch (kind) {
    case dialogInformations::information:
        return {glyphs::information(), theme().accentColor, title, messageText};
    case dialogInformations::error:
        return {glyphs::cancel(), red, title, messageText};
    case dialogInformations::warning:
        return {glyphs::warning(), red, title, messageText};
    case dialogInformations::nowifi:
        return {glyphs::networkCheck(), red, given(title, "Connexion impossible !!"),
                given(messageText, "Vous devez activer le wifi.")};
    case dialogInformations::nointernet:
        // The caller's texts are ignored here; both texts come from the shared table under fixed
        // keys.
        return {glyphs::networkCheck(), red,
                lingua().commontext(QStringLiteral("dialog.nointernet.title"), QStringLiteral("Connexion impossible !!")),
                lingua().commontext(QStringLiteral("dialog.nointernet.message"),
                                    QString::fromUtf8("Vous devez être connecté à internet."))};
    case dialogInformations::nocameraautorization:
        return {glyphs::warning(), red, QStringLiteral("Utilisation impossible !!"),
                QString::fromUtf8("Vous avez refusé la permission d'utiliser l'appareil photo.")};
    case dialogInformations::cantdownload:
        return {glyphs::networkCheck(), red, QString::fromUtf8("Téléchargement impossible !!"),
                QString::fromUtf8("Vous devez activer le wifi ou les données mobiles.")};
    case dialogInformations::cantdownloadhelp:
        return {glyphs::networkCheck(), red, QString::fromUtf8("Téléchargement impossible !!"),
                QString::fromUtf8("Vous devez activer le wifi ou les données mobiles pour pouvoir télécharger la "
                                  "documentation de l'application.")};
    case dialogInformations::nostoragepermission:
        return {glyphs::warning(), red, QStringLiteral("Enregistrement impossible !!"),
                QStringLiteral("Vous ne disposez pas de permission pour enregistrer des données sur le stockage "
                               "externe.")};
    case dialogInformations::serviceunavailable:
        return {glyphs::ban(), red, QStringLiteral("Service indiponible !!"),
                QStringLiteral("Ce service est actuellement indiponible.")};
    }
    // This is reached only for a value outside the enumeration and yields an empty look: no glyph,
    // colour 0 and empty texts.
    return {};
}

PopupRouteOptions Dialogs::routeOptions()
{
    // The horizontal insets keep the panel DialogPanel::sideInset away from both sides; the top
    // and bottom get no inset.
    return {.barrierDismissible = true, .insets = QMargins(DialogPanel::sideInset, 0,
                                                           DialogPanel::sideInset, 0)};
}

namespace {

Navigator* navigatorFor(QWidget* context, QWidget* panel)
{
    Navigator* navigator = Navigator::of(context);
    if (!navigator) {
        // No route owns the panel yet, so it is deleted here before the throw rather than left
        // behind.
        delete panel;
        throw std::runtime_error("no navigator for this context");
    }
    return navigator;
}

using Stored = std::shared_ptr<std::optional<dialogReturn>>;

// Opens the panel and completes with what its onResult stored, `close` when nothing was.
QCoro::Task<dialogReturn> openPanel(QWidget* context, QWidget* panel, Stored stored)
{
    const RouteHandle route = navigatorFor(context, panel)->pushPopup(panel, Dialogs::routeOptions());
    co_await route.result();
    // The slot outlives the panel because it is shared with the panel's callback. value_or gives a
    // default record, whose result is close, when no button stored one.
    co_return dialogReturn(stored->value_or(dialogReturn{}));
}

} // namespace

QCoro::Task<dialogReturn> Dialogs::showConfirm(QWidget* context, QString message, QString title)
{
    // The slot is held by a shared pointer so that both the callback and openPanel reach the same
    // value after this coroutine suspends.
    auto stored = std::make_shared<std::optional<dialogReturn>>();
    const auto keep = [stored](const dialogReturn& value) { *stored = value; };
    QWidget* panel = nullptr;
    // The desktop gets the plain yes/no panel. Other devices get the alert-style confirm/cancel
    // panel with a warning glyph.
    if (Device::isDesktop())
        panel = new VqDialogButtons(dialogButtons::yesno, keep, {.messageText = message, .messageTitle = title});
    else
    {
        auto* custom = new CustomDialogButtons(dialogButtons::confirmcancel, keep,
                                               {.messageIcon = glyphs::warning(),
                                                .messageIconColor = theme().dialogIconColor,
                                                .messageText = message,
                                                .messageTitle = title});
        custom->setAlert(true);
        panel = custom;
    }
    co_return co_await openPanel(context, panel, stored);
}

QCoro::Task<dialogReturn> Dialogs::showInformation(QWidget* context, dialogInformations kind, DialogsInformationProps props)
{
    // The look is resolved first, so kinds with fixed texts replace props.title and
    // props.messageText.
    const DialogInformationLook look = dialogInformationFor(kind, props.title, props.messageText);
    auto stored = std::make_shared<std::optional<dialogReturn>>();
    auto* panel = new CustomDialogButtons(dialogButtons::close, [stored](const dialogReturn& value) { *stored = value; },
                                          {.messageIcon = look.icon,
                                           .messageIconColor = look.iconColor,
                                           .messageText = look.messageText,
                                           .messageTitle = look.title});
    co_return co_await openPanel(context, panel, stored);
}

QCoro::Task<> Dialogs::showAbout(QWidget* context)
{
    // Nothing ever fills this slot because the about box's callback ignores results, so the
    // awaited default record is dropped.
    co_await openPanel(context, new velqAboutDialog, std::make_shared<std::optional<dialogReturn>>());
}

namespace {

constexpr QRgb aboutGrey = 0xFF9E9E9E;

// Every text of the about box is centred, wraps over several lines and expands to the column's
// width; only size and colour vary.
VqTextProps centred(double size, QRgb color = 0xDD000000)
{
    return {.multiLines = true, .textAlign = TextAlign::center, .textColor = color, .textExpanded = true, .textFontSize = size};
}

// The about box's content; a tap on it closes the box's route.
OwnedWidget aboutContent(velqAboutDialog* dialog)
{
    auto* column = new QWidget;
    auto* box = new QVBoxLayout(column);
    box->setContentsMargins(int(DialogPanel::padding), int(DialogPanel::padding), int(DialogPanel::padding),
                            int(DialogPanel::padding));
    box->setSpacing(6);
    VqTextProps name = centred(22, aboutGrey);
    name.textFontWeight = 500;
    name.textShadow = true;
    name.textShadowBlurRadius = 3;
    name.textShadowColor = 0x33000000;
    name.textShadowOffset = {1, 1};
    // The about name is used when it is set, otherwise the product name; the constructor applies
    // the same rule for screen readers.
    auto* title = new VqText(product::aboutname.isEmpty() ? product::name : product::aboutname, std::move(name));
    title->setObjectName(QStringLiteral("aboutName"));
    box->addWidget(title);
    box->addWidget(new VqText(product::versionString(true), centred(14)));
    box->addWidget(assetPicture(QStringLiteral("assets/images/about.png"), {.height = 100}), 0, Qt::AlignHCenter);
    box->addWidget(new VqText(product::url, centred(12)));
    box->addWidget(new VqText(copyright::getString(), centred(10)));

    // The pointer is guarded because the tap handler can outlive the dialog. Once the dialog is
    // destroyed, self reads null and a tap does nothing.
    QPointer<velqAboutDialog> self(dialog);
    // The detector wraps the whole column, so a tap anywhere on the content closes the route.
    auto* tapArea = new VqGestureDetector(column, {.circleRippleVisible = false,
                                                   .circleVisible = false,
                                                   .onDoubleTap = [] {},
                                                   .onTap = [self] {
                                                       Navigator* navigator = self ? Navigator::of(self) : nullptr;
                                                       if (navigator)
                                                           navigator->routeOf(self).close();
                                                   }});
    tapArea->setObjectName(QStringLiteral("aboutTapArea"));
    return OwnedWidget(tapArea);
}

} // namespace

velqAboutDialog::velqAboutDialog(QWidget* parent)
    : CustomDialogButtons(dialogButtons::none, [](const dialogReturn&) {}, {.borderRadius = 10}, parent)
{
    // The base is first built without content because aboutContent needs the constructed dialog to
    // capture. setProps then installs the content with the same empty button set, callback and
    // radius.
    setProps(dialogButtons::none, [](const dialogReturn&) {}, {.borderRadius = 10, .dialogContent = aboutContent(this)});
    nameForScreenReaders(product::aboutname.isEmpty() ? product::name : product::aboutname, copyright::getString());
}

} // namespace varnhold
