#include "core/connectivity.h"

#include <QNetworkInformation>

namespace varnhold {

namespace {

Connectivity::Probe& probeRef()
{
    static Connectivity::Probe probe;
    return probe;
}

int& checkCountRef()
{
    static int count = 0;
    return count;
}

ConnectionKind platformConnection()
{
    if (!QNetworkInformation::instance()
        && !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        throw PlatformError("no network information backend");
    const QNetworkInformation* info = QNetworkInformation::instance();
    if (!info)
        throw PlatformError("no network information backend");
    if (info->reachability() == QNetworkInformation::Reachability::Disconnected)
        return ConnectionKind::none;
    switch (info->transportMedium()) {
    case QNetworkInformation::TransportMedium::WiFi:
        return ConnectionKind::wifi;
    case QNetworkInformation::TransportMedium::Cellular:
        return ConnectionKind::mobile;
    case QNetworkInformation::TransportMedium::Ethernet:
        return ConnectionKind::ethernet;
    case QNetworkInformation::TransportMedium::Bluetooth:
        return ConnectionKind::bluetooth;
    case QNetworkInformation::TransportMedium::Unknown:
        break;
    }
    return ConnectionKind::other;
}

} // namespace

Connectivity::Probe Connectivity::setProbe(Probe probe)
{
    std::swap(probeRef(), probe);
    return probe;
}

QCoro::Task<ConnectionKind> Connectivity::checkConnectivity()
{
    ++checkCountRef();
    const Probe probe = probeRef();
    if (probe)
        co_return co_await probe();
    co_return platformConnection();
}

int Connectivity::checkCount() { return checkCountRef(); }

QCoro::Task<bool> Internet::checkConnectivityAsync()
{
    try {
        const ConnectionKind kind = co_await Connectivity::checkConnectivity();
        co_return kind == ConnectionKind::wifi || kind == ConnectionKind::mobile;
    } catch (const PlatformError&) {
        co_return false;
    }
}

QCoro::Task<bool> Internet::checkDatasConnectionAsync()
{
    try {
        co_return co_await checkConnectivityAsync();
    } catch (const PlatformError&) {
        co_return false;
    }
}

} // namespace varnhold
