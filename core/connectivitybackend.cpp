// The platform's network information, as a piece the connectivity check loads when it is
// first asked (on phones): the program does not load the network library otherwise.
#include "core/connectivity.h"

#include <QNetworkInformation>

// The kind of connection (ConnectionKind as an integer), or -1 without a backend.
extern "C" __attribute__((visibility("default"))) int varnhold_connection_kind()
{
    using varnhold::ConnectionKind;
    if (!QNetworkInformation::instance()
        && !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return -1;
    const QNetworkInformation* info = QNetworkInformation::instance();
    if (!info)
        return -1;
    if (info->reachability() == QNetworkInformation::Reachability::Disconnected)
        return int(ConnectionKind::none);
    switch (info->transportMedium()) {
    case QNetworkInformation::TransportMedium::WiFi:
        return int(ConnectionKind::wifi);
    case QNetworkInformation::TransportMedium::Cellular:
        return int(ConnectionKind::mobile);
    case QNetworkInformation::TransportMedium::Ethernet:
        return int(ConnectionKind::ethernet);
    case QNetworkInformation::TransportMedium::Bluetooth:
        return int(ConnectionKind::bluetooth);
    case QNetworkInformation::TransportMedium::Unknown:
        break;
    }
    return int(ConnectionKind::other);
}
