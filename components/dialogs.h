#pragma once
// Ready-made dialogs: a confirmation question, the phone about box and an information
// message for a fixed list of situations. Each opens a popup route of the navigator over
// the calling page, waits until it has closed and completes with the outcome.
#include "components/customdialogbuttons.h"
#include "components/dialogresults.h"
#include "components/iconfont.h"
#include "core/ui/navigator.h"

#include <QRgb>
#include <QString>
#include <qcoro/qcorotask.h>

namespace varnhold {

// The situations of Dialogs::showInformation.
enum class dialogInformations {
    information,
    error,
    warning,
    nointernet,
    nowifi,
    cantdownload,
    cantdownloadhelp,
    nocameraautorization,
    nostoragepermission,
    serviceunavailable
};
template <>
struct EnumInfo<dialogInformations> {
    static constexpr const char* name = "dialogInformations";
    static constexpr std::array<const char*, 10> values{
        "information",      "error",    "warning",          "nointernet",          "nowifi",
        "cantdownload",     "cantdownloadhelp", "nocameraautorization", "nostoragepermission", "serviceunavailable"};
};
static_assert(namesEveryValue<dialogInformations, dialogInformations::serviceunavailable>());

// What an information dialog shows for a kind.
struct DialogInformationLook {
    vqIconData icon{};
    QRgb iconColor = 0;
    QString title{};
    QString messageText{};

    bool operator==(const DialogInformationLook&) const = default;
};

// The look of a kind: the kinds with a fixed text ignore the caller's; nowifi takes the
// caller's texts when they are not empty; nointernet's come from the shared table, with
// French defaults like the others.
DialogInformationLook dialogInformationFor(dialogInformations kind, const QString& title, const QString& messageText);

// The named parameters of Dialogs::showInformation, in alphabetical order.
struct DialogsInformationProps {
    QString messageText{};
    QString title{};
};

class Dialogs {
public:
    Dialogs() = delete;

    // The routes of the three: closed by a tap outside the panel or by Escape, over a
    // barrier that is transparent on the desktop and dimmed elsewhere, 30 from the sides.
    static PopupRouteOptions routeOptions();

    // A confirmation question: "Non"/"Oui" on the desktop, "Annuler"/"Confirmer" elsewhere.
    // Completes once the route has closed with the button's result, or `close` when it was
    // dismissed. Throws std::runtime_error when the context has no navigator.
    static QCoro::Task<dialogReturn> showConfirm(QWidget* context, QString message, QString title);
    // The phone about box; completes when it has closed.
    static QCoro::Task<> showAbout(QWidget* context);
    // An information message with a "Fermer" button; always completes with `close`.
    static QCoro::Task<dialogReturn> showInformation(QWidget* context, dialogInformations kind,
                                                     DialogsInformationProps props = {});
};

// The phone about box: the about name, the long version, the about picture, the maker's
// address and notice. A tap on it closes it (a double tap does nothing).
class velqAboutDialog : public CustomDialogButtons {
    Q_OBJECT
public:
    explicit velqAboutDialog(QWidget* parent = nullptr);
};

} // namespace varnhold
