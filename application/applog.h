#pragma once
// Failures the application keeps going after (a page-state save, a delete, a fill): they
// go to the debug log and to the standard error, so none passes unseen.
#include <QString>
#include <exception>

namespace brimvale {

void logFailure(const QString& what, const QString& error);
// The error text of an exception caught with catch (...).
QString describe(const std::exception_ptr& error);

// With BRIMVALE_STARTUP_TRACE set, one line on the standard output per start-up milestone
// ("startup: <what>"), the first time only: the start-up benchmark waits for them.
void traceStartup(const char* what);

} // namespace brimvale
