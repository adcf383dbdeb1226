/*
 * Reports the machine's connection kind, from a test probe when one is set, else from a function
 * loaded out of a library beside this module. Internet turns that kind into yes for Wi-Fi or
 * mobile data, and into false when there is no backend.
 */
#include "core/connectivity.h"

#include <QFileInfo>
#include <QLibrary>
#include <dlfcn.h>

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

// The platform's network information lives in a piece of its own, loaded on the first check:
// the desktop never asks, so it never loads the network library.
ConnectionKind platformConnection()
{
    using Check = int (*)();
    // The lookup runs once. If the library or its symbol is not found, that failure is kept and
    // every later check throws.
    static Check check = [] {
        Dl_info self{};
        if (!dladdr(reinterpret_cast<void*>(&platformConnection), &self) || !self.dli_fname)
            return Check(nullptr);
        const QString piece = QFileInfo(QString::fromLocal8Bit(self.dli_fname)).absolutePath() +
                              QStringLiteral("/connectivity.so");
        QLibrary library(piece);
        return reinterpret_cast<Check>(library.resolve("varnhold_connection_kind"));
    }();
    const int kind = check ? check() : -1;
    // Anything outside none through other, including the -1 the backend returns without one, is a
    // PlatformError.
    if (kind < 0 || kind > int(ConnectionKind::other))
        throw PlatformError("no network information backend");
    return ConnectionKind(kind);
}

} // namespace

Connectivity::Probe Connectivity::setProbe(Probe probe)
{
    std::swap(probeRef(), probe);
    return probe;
}

QCoro::Task<ConnectionKind> Connectivity::checkConnectivity()
{
    // Counted on every call, whether the probe or the platform answers.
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
        // Ethernet, VPN, Bluetooth and other give false here, just like none.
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
