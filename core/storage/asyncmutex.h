#pragma once
// A first-come, first-served lock for coroutines of one thread: a waiter is resumed
// from the event loop when the holder releases, never inside the holder's own frame.
#include <coroutine>
#include <deque>
#include <utility>

namespace varnhold {

class AsyncFifoMutex {
public:
    class Guard {
    public:
        explicit Guard(AsyncFifoMutex* m) : m_mutex(m) {}
        Guard(Guard&& o) noexcept : m_mutex(std::exchange(o.m_mutex, nullptr)) {}
        Guard& operator=(Guard&&) = delete;
        Guard(const Guard&) = delete;
        ~Guard()
        {
            if (m_mutex)
                m_mutex->unlock();
        }

    private:
        AsyncFifoMutex* m_mutex;
    };

    class LockOperation {
    public:
        explicit LockOperation(AsyncFifoMutex* m) : m_mutex(m) {}
        bool await_ready() noexcept
        {
            if (m_mutex->m_locked)
                return false;
            m_mutex->m_locked = true;
            return true;
        }
        void await_suspend(std::coroutine_handle<> h) { m_mutex->m_waiters.push_back(h); }
        Guard await_resume() noexcept { return Guard(m_mutex); }

    private:
        AsyncFifoMutex* m_mutex;
    };

    // co_await lock() gives a guard that releases the lock when it goes away.
    LockOperation lock() { return LockOperation(this); }
    bool isLocked() const { return m_locked; }
    // Coroutines waiting for the lock.
    bool hasWaiters() const { return !m_waiters.empty(); }

private:
    void unlock();

    bool m_locked = false;
    std::deque<std::coroutine_handle<>> m_waiters;
};

} // namespace varnhold
