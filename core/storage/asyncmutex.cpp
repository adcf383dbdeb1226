#include "core/storage/asyncmutex.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace varnhold {

void AsyncFifoMutex::unlock()
{
    if (m_waiters.empty()) {
        m_locked = false;
        return;
    }
    // The lock passes straight to the next waiter, so no newcomer can overtake it.
    std::coroutine_handle<> next = m_waiters.front();
    m_waiters.pop_front();
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [next] { next.resume(); }, Qt::QueuedConnection);
    else
        next.resume();
}

} // namespace varnhold
