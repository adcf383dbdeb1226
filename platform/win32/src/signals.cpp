// Stop requests. The handlers only write the signal's number to a pipe (all a signal handler
// may safely do); the UI thread reads it and posts WM_CLOSE to each top-level window.
#include "internal.h"
#include "platform/win32/machine.h"

#include <windows.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};
QPointer<QSocketNotifier> notifier;

extern "C" void OnStopSignal(int number)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
    errno = saved;
}

void OnSignalReadable()
{
    unsigned char bytes[32];
    ssize_t n;
    while ((n = read(signalPipe[0], bytes, sizeof(bytes))) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            const std::vector<HWND> windows = brimvale::win32::detail::TopLevelWindows();
            if (windows.empty()) {
                std::signal(bytes[i], SIG_DFL);
                std::raise(bytes[i]);
                continue;
            }
            for (HWND h : windows)
                PostMessageW(h, WM_CLOSE, 0, 0);
        }
    }
}

} // namespace

namespace brimvale::win32::detail {

void AttachStopSignalNotifier()
{
    if (signalPipe[0] < 0 || notifier || !QCoreApplication::instance())
        return;
    notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { OnSignalReadable(); });
}

} // namespace brimvale::win32::detail

namespace brimvale::win32 {

void InstallStopSignalHandlers()
{
    if (signalPipe[0] >= 0)
        return;
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        signalPipe[0] = signalPipe[1] = -1;
        return;
    }
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A closed terminal or a hung-up session: the same orderly end, not a cut in a write.
    sigaction(SIGHUP, &action, nullptr);
    detail::AttachStopSignalNotifier();
}

} // namespace brimvale::win32
