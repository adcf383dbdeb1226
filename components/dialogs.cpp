#include "components/dialogs.h"

#include "components/kitglyphs.h"
#include "components/theme.h"
#include "core/translations.h"

namespace varnhold {

DialogInformationLook dialogInformationFor(dialogInformations kind, const QString& title, const QString& messageText)
{
    const QRgb red = theme().dialogIconColor;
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
    return {};
}

} // namespace varnhold
