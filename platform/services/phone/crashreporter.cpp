#include "platform/services/phone/crashreporter.h"

#include <cstdio>

namespace varnhold {

void LogCrashReporter::recordUncaught(const QString& what, const QString& error)
{
    std::fprintf(stderr, "uncaught error%s%s: %s\n", what.isEmpty() ? "" : " in ", qPrintable(what), qPrintable(error));
    std::fflush(stderr);
}

} // namespace varnhold
