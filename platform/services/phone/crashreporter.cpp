/*
 * Implements the crash reporter that only logs. It also installs a one-time hook into Qt's message
 * handling that passes critical and fatal messages to whichever reporter PhoneServices holds at
 * that moment. The hook always runs the earlier handler first and guards against a message raised
 * while one is being recorded.
 */
#include "platform/services/phone/crashreporter.h"

#include "platform/services/phone/phoneservices.h"

#include <QtGlobal>
#include <atomic>
#include <cstdio>

namespace varnhold {

QCoro::Task<> LogCrashReporter::initialise() { co_return; }

QCoro::Task<> LogCrashReporter::setCollectionEnabled(bool) { co_return; }

void LogCrashReporter::recordUncaught(const QString& what, const QString& error)
{
    // A `what` of "save" with the error "disk full" prints "uncaught error in save: disk full"; an
    // empty `what` prints "uncaught error: disk full".
    std::fprintf(stderr, "uncaught error%s%s: %s\n", what.isEmpty() ? "" : " in ", qPrintable(what), qPrintable(error));
    std::fflush(stderr);
}

// Does nothing, because the earlier handler has already printed the message.
void LogCrashReporter::recordToolkitError(const QString&) {}

namespace {

QtMessageHandler previousHandler = nullptr;
// Being thread_local, the guard only silences messages raised on the thread that is recording, not
// messages from other threads.
thread_local bool inHandler = false; // a message raised while recording one is not recorded again

void toolkitMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // The earlier handler runs before anything else, so each message is still printed even when
    // recording it fails.
    if (previousHandler)
        previousHandler(type, context, message);
    if ((type != QtCriticalMsg && type != QtFatalMsg) || inHandler)
        return;
    inHandler = true;
    try {
        PhoneServices::crashReporter().recordToolkitError(message);
    } catch (...) {
        // A reporter that fails must not take the message's sender down with it.
    }
    inHandler = false;
}

} // namespace

void routeToolkitErrorsToCrashReporter()
{
    static std::atomic<bool> installed{false};
    // Only the first call installs the hook. A second installation would store toolkitMessage as
    // its own predecessor and call itself on every message.
    if (installed.exchange(true))
        return;
    previousHandler = qInstallMessageHandler(toolkitMessage);
}

} // namespace varnhold
