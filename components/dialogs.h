#pragma once
// Ready-made dialogs: a confirmation question, the phone about box and an information
// message for a fixed list of situations. Each opens a popup route of the navigator over
// the calling page, waits until it has closed and completes with the outcome.
#include "components/dialogresults.h"
#include "components/iconfont.h"

#include <QRgb>
#include <QString>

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
static_assert(EnumInfo<dialogInformations>::values.size() == std::size_t(dialogInformations::serviceunavailable) + 1);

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

} // namespace varnhold
