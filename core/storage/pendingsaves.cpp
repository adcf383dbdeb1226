#include "core/storage/pendingsaves.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

namespace varnhold {

namespace {
int g_count = 0;
int g_lost = 0;
QPointer<QEventLoop> g_waiting; // the loop of finish(), ended by the last save
} // namespace

PendingSaves::Counted::Counted() { ++g_count; }

PendingSaves::Counted::~Counted()
{
    if (!ended)
        ++g_lost;
    if (--g_count == 0 && g_waiting)
        g_waiting->quit();
}

int PendingSaves::count() { return g_count; }

void PendingSaves::noteLost() { ++g_lost; }

PendingSaves::Outcome PendingSaves::finish(std::chrono::milliseconds idle, const std::function<bool()>& storageWorking)
{
    const int lostBefore = g_lost;
    if (g_count > 0 && QCoreApplication::instance()) {
        QEventLoop loop;
        g_waiting = &loop;
        // The idle time is counted in steps while the storage has nothing queued.
        constexpr std::chrono::milliseconds kStep{50};
        std::chrono::milliseconds idleFor{0};
        QTimer watch;
        watch.setInterval(kStep);
        QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
            idleFor = storageWorking && storageWorking() ? std::chrono::milliseconds{0} : idleFor + kStep;
            if (idleFor >= idle)
                loop.quit();
        });
        watch.start();
        // A second stop request must not cut the saves being finished: the loop leaves stop
        // signals (and input) unread.
        if (g_count > 0)
            loop.exec(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
        g_waiting = nullptr;
    }
    return {g_count, g_lost - lostBefore};
}

} // namespace varnhold
