#pragma once
// Failures the application keeps going after (a page-state save, a delete, a fill): they
// go to the debug log and to the standard error, so none passes unseen.
#include <QString>
#include <exception>

namespace brimvale {

void logFailure(const QString& what, const QString& error);
// The error text of an exception caught with catch (...).
QString describe(const std::exception_ptr& error);

} // namespace brimvale
