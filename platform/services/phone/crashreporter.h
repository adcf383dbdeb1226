#pragma once
// The phone's crash reporting: errors nothing handled end here.
#include <QString>
#include <qcoro/qcorotask.h>

namespace varnhold {

class CrashReporter {
public:
    virtual ~CrashReporter() = default;
    // Sets the service up; the entry awaits it before anything is recorded.
    virtual QCoro::Task<> initialise() = 0;
    // Switches the sending of reports on or off; the entry switches it on, awaited.
    virtual QCoro::Task<> setCollectionEnabled(bool enabled) = 0;
    // An error that reached the top of a task or a handler without being handled.
    virtual void recordUncaught(const QString& what, const QString& error) = 0;
    // A critical or fatal message of the toolkit itself.
    virtual void recordToolkitError(const QString& message) = 0;
};

// No reporting service here: the uncaught errors go to the standard error. Setting up and
// collecting do nothing, and the toolkit's messages are on the standard error already.
class LogCrashReporter final : public CrashReporter {
public:
    QCoro::Task<> initialise() override;
    QCoro::Task<> setCollectionEnabled(bool enabled) override;
    void recordUncaught(const QString& what, const QString& error) override;
    void recordToolkitError(const QString& message) override;
};

// Routes the toolkit's critical and fatal messages to the crash reporter in service at the
// time of each message, after the message handler that was installed before (which prints
// them). Installing twice installs once.
void routeToolkitErrorsToCrashReporter();

} // namespace varnhold
