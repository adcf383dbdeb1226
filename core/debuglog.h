#pragma once
// The in-memory debug log of the developer pages.
#include <QString>
#include <QStringList>

namespace varnhold {

class DevUtils {
public:
    DevUtils() = delete;
    static QStringList& debugStrings();
    static inline bool addToDebugStrings = false;
    // Appends to debugStrings when addToDebugStrings is set; does nothing otherwise.
    static void myDebugWriteLine(const QString& text);
    // Sends the errors of detached tasks to the debug log and to the standard error.
    // The application calls it once at start-up.
    static void installUncaughtErrorLog();
};

} // namespace varnhold
