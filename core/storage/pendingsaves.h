#pragma once
// The saves the application has started and not yet finished. They resume through the event
// loop between their requests (a page-state queue hands over to its next save, a stored
// calculation's update is posted once its fill has come back), so the end of the program lets
// them finish, with the loop still running, before the worker drains.
#include <chrono>
#include <qcoro/qcorotask.h>
#include <type_traits>

namespace varnhold {

class PendingSaves {
public:
    PendingSaves() = delete;

    // The task, counted until it ends in any way; it runs as it would untracked.
    template <typename T>
    static QCoro::Task<T> track(QCoro::Task<T> task)
    {
        const Counted counted;
        if constexpr (std::is_void_v<T>)
            co_await std::move(task);
        else
            co_return co_await std::move(task);
    }

    // Saves started and not yet ended.
    static int count();

    // For the end of the program, once its own loop has stopped: runs the thread's events
    // (no input, no stop signals) until every counted save has ended or `limit` has passed.
    // The number still unfinished: 0 when all ended.
    static int finish(std::chrono::milliseconds limit);

private:
    struct Counted {
        Counted();
        ~Counted();
        Counted(const Counted&) = delete;
        Counted& operator=(const Counted&) = delete;
    };
};

} // namespace varnhold
