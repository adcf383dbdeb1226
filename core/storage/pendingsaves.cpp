#include "core/storage/pendingsaves.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

namespace varnhold {

namespace {
int g_count = 0;
QPointer<QEventLoop> g_waiting; // the loop of finish(), ended by the last save
} // namespace

PendingSaves::Counted::Counted() { ++g_count; }

PendingSaves::Counted::~Counted()
{
    if (--g_count == 0 && g_waiting)
        g_waiting->quit();
}

int PendingSaves::count() { return g_count; }

int PendingSaves::finish(std::chrono::milliseconds limit)
{
    if (g_count == 0 || !QCoreApplication::instance())
        return g_count;
    QEventLoop loop;
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    g_waiting = &loop;
    // A second stop request must not cut the saves being finished: the loop leaves stop
    // signals (and input) unread; the limit bounds the wait.
    loop.exec(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
    g_waiting = nullptr;
    return g_count;
}

} // namespace varnhold
