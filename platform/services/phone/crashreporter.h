#pragma once
// The phone's crash reporting: errors nothing handled end here.
#include <QString>

namespace varnhold {

class CrashReporter {
public:
    virtual ~CrashReporter() = default;
    // An error that reached the top of a task or a handler without being handled.
    virtual void recordUncaught(const QString& what, const QString& error) = 0;
};

// No reporting service here: the error goes to the standard error.
class LogCrashReporter final : public CrashReporter {
public:
    void recordUncaught(const QString& what, const QString& error) override;
};

} // namespace varnhold
