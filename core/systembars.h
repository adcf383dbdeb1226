#pragma once
// What the pages asked of a phone's system bars.
#include <QList>

namespace varnhold {

// The system bars of a phone. Nothing to drive on the desktop: this layer records what
// was asked so the phone pages can be checked here.
class SystemBars {
public:
    SystemBars() = delete;
    enum class Request { showBoth, showBottomOnly };
    static void request(Request request);
    static QList<Request> requests();
    static void clearForTests();
};

} // namespace varnhold
