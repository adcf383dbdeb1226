// The per-thread message queue. It lives inside Qt's event loop: waiting for a message runs
// Qt's events (painting, input, timers), and posting wakes the loop of the queue's thread.
#include "internal.h"
#include "platform/win32/qtbridge.h"

#include <windows.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPointer>

#include <deque>
#include <map>
#include <mutex>

namespace {

// One queue per thread id, made on demand. Posted messages leave in the order they arrived,
// subject to the filter given to Take.
struct ThreadQueue {
    std::mutex mutex;
    std::deque<MSG> posted;
    bool quit = false;
    int quitCode = 0;
    QPointer<QAbstractEventDispatcher> dispatcher; // the owning thread's, once it has one
};

std::mutex queuesMutex;
// Queues are held by shared_ptr so a caller can keep using one after releasing queuesMutex.
std::map<DWORD, std::shared_ptr<ThreadQueue>> queues;

std::shared_ptr<ThreadQueue> QueueOf(DWORD thread, bool create)
{
    std::lock_guard lock(queuesMutex);
    auto it = queues.find(thread);
    if (it != queues.end())
        return it->second;
    if (!create)
        return nullptr;
    auto queue = std::make_shared<ThreadQueue>();
    queues[thread] = queue;
    return queue;
}

// Records the calling thread's Qt event dispatcher once one exists, so later posts from other
// threads can wake this thread.
std::shared_ptr<ThreadQueue> OwnQueue()
{
    auto queue = QueueOf(GetCurrentThreadId(), true);
    std::lock_guard lock(queue->mutex);
    if (!queue->dispatcher)
        queue->dispatcher = QAbstractEventDispatcher::instance();
    return queue;
}

// Before the owning thread has a dispatcher, a post only queues the message; the next GetMessageW
// or PeekMessageW on that thread finds it.
void Wake(ThreadQueue& queue)
{
    if (queue.dispatcher)
        queue.dispatcher->wakeUp();
}

bool Post(DWORD thread, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    // Only the calling thread may create its own queue by posting. Posting to another thread that
    // has no queue yet fails with ERROR_INVALID_THREAD_ID.
    auto queue = QueueOf(thread, thread == GetCurrentThreadId());
    if (!queue) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return false;
    }
    MSG message{};
    message.hwnd = hWnd;
    message.message = Msg;
    message.wParam = wParam;
    message.lParam = lParam;
    message.time = GetTickCount();
    {
        std::lock_guard lock(queue->mutex);
        queue->posted.push_back(message);
    }
    // The wake happens after the lock is released, so the woken thread does not have to wait on
    // this mutex.
    Wake(*queue);
    return true;
}

// A handle of -1 selects only thread messages, which have no window; a null handle selects any
// message. A range of 0 to 0 accepts every message, and any other range is inclusive at both ends.
bool Matches(const MSG& m, HWND hWnd, UINT low, UINT high)
{
    if (hWnd == reinterpret_cast<HWND>(-1)) {
        if (m.hwnd)
            return false;
    } else if (hWnd && m.hwnd != hWnd) {
        return false;
    }
    if (low == 0 && high == 0)
        return true;
    return m.message >= low && m.message <= high;
}

// A posted message, else the quit message once nothing else is posted.
bool Take(ThreadQueue& queue, LPMSG out, HWND hWnd, UINT low, UINT high, bool remove)
{
    std::lock_guard lock(queue.mutex);
    // The first matching message in post order is taken, so a filtered call can take a message
    // that was posted after others it skips.
    for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
        if (Matches(*it, hWnd, low, high)) {
            *out = *it;
            if (remove)
                queue.posted.erase(it);
            return true;
        }
    }
    // The quit message is reported only when no posted message matches and the range admits
    // WM_QUIT. Removing it clears the flag, so it arrives once per PostQuitMessage.
    if (queue.quit && ((low == 0 && high == 0) || (WM_QUIT >= low && WM_QUIT <= high))) {
        *out = MSG{};
        out->message = WM_QUIT;
        out->wParam = static_cast<WPARAM>(queue.quitCode);
        out->time = GetTickCount();
        if (remove)
            queue.quit = false;
        return true;
    }
    return false;
}

// Only a real window handle needs checking; RequireWindow sets the error when the handle is
// unknown.
bool FilterWindowValid(HWND hWnd)
{
    if (!hWnd || hWnd == reinterpret_cast<HWND>(-1))
        return true;
    return brimvale::win32::detail::RequireWindow(hWnd) != nullptr;
}

} // namespace

namespace brimvale::win32::detail {

void DropPostedMessages(HWND handle)
{
    // The queue pointers are copied out first, so queuesMutex is never held while a queue's own
    // mutex is taken.
    std::vector<std::shared_ptr<ThreadQueue>> all;
    {
        std::lock_guard lock(queuesMutex);
        for (auto& [thread, queue] : queues)
            all.push_back(queue);
    }
    for (auto& queue : all) {
        std::lock_guard lock(queue->mutex);
        std::erase_if(queue->posted, [&](const MSG& m) { return m.hwnd == handle; });
    }
}

} // namespace brimvale::win32::detail

using namespace brimvale::win32::detail;

extern "C" {

BOOL WINAPI PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (hWnd == HWND_BROADCAST) {
        BroadcastToTopLevels(Msg, wParam, lParam, true);
        return TRUE;
    }
    if (!hWnd)
        return Post(GetCurrentThreadId(), nullptr, Msg, wParam, lParam) ? TRUE : FALSE;
    WindowPtr w = RequireWindow(hWnd);
    if (!w)
        return FALSE;
    // The message goes to the queue of the window's own thread, which may not be the caller's.
    return Post(w->thread, hWnd, Msg, wParam, lParam) ? TRUE : FALSE;
}

BOOL WINAPI PostThreadMessageW(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    return Post(idThread, nullptr, Msg, wParam, lParam) ? TRUE : FALSE;
}

// Windows are used from the thread that made them only: a message for a window of another
// thread is not sent (0, ERROR_ACCESS_DENIED).
LRESULT WINAPI SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (hWnd == HWND_BROADCAST) {
        BroadcastToTopLevels(Msg, wParam, lParam, false);
        return 0;
    }
    WindowPtr w = RequireWindow(hWnd);
    if (!w)
        return 0;
    if (w->thread != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
    }
    return Deliver(w, Msg, wParam, lParam);
}

void WINAPI PostQuitMessage(int nExitCode)
{
    auto queue = OwnQueue();
    {
        std::lock_guard lock(queue->mutex);
        queue->quit = true;
        queue->quitCode = nExitCode;
    }
    Wake(*queue);
}

BOOL WINAPI GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax)
{
    if (!lpMsg || !FilterWindowValid(hWnd)) {
        if (!lpMsg)
            SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    brimvale::win32::EnsureQtApplication();
    auto queue = OwnQueue();
    for (;;) {
        // If no message is waiting, Qt's events run and block until more arrive; a post from
        // another thread wakes the dispatcher and the loop checks again. Only WM_QUIT yields
        // FALSE, and -1 comes back once no Qt application exists.
        if (Take(*queue, lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, true))
            return lpMsg->message == WM_QUIT ? FALSE : TRUE;
        if (!QCoreApplication::instance())
            return -1;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

BOOL WINAPI PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg)
{
    if (!lpMsg || !FilterWindowValid(hWnd))
        return FALSE;
    auto queue = OwnQueue();
    // Pending Qt events run once without waiting, so painting, input and timers still advance in a
    // loop that only peeks.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    return Take(*queue, lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, (wRemoveMsg & PM_REMOVE) != 0) ? TRUE : FALSE;
}

// Keys are Qt's here: no character messages are made.
BOOL WINAPI TranslateMessage(const MSG* /*lpMsg*/)
{
    return FALSE;
}

LRESULT WINAPI DispatchMessageW(const MSG* lpMsg)
{
    // Thread messages have no window procedure, so they are dropped here with a result of 0.
    if (!lpMsg || !lpMsg->hwnd)
        return 0;
    WindowPtr w = RequireWindow(lpMsg->hwnd);
    if (!w)
        return 0;
    if (w->thread != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
    }
    return Deliver(w, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

} // extern "C"
