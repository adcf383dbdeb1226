#pragma once
// The saves the application has started and not yet finished. They resume through the event
// loop between their requests (a page-state queue hands over to its next save, a stored
// calculation's update is posted once its fill has come back), so the end of the program lets
// them finish, with the loop still running, before the worker drains.
#include <chrono>
#include <functional>
#include <qcoro/qcorotask.h>
#include <type_traits>

namespace varnhold {

class PendingSaves {
public:
    PendingSaves() = delete;

    // The task, counted until it ends in any way; it runs as it would untracked. One that
    // ends with an error counts as lost.
    template <typename T>
    static QCoro::Task<T> track(QCoro::Task<T> task)
    {
        Counted counted;
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            counted.ended = true;
        } else {
            T result = co_await std::move(task);
            counted.ended = true;
            co_return result;
        }
    }

    // Saves started and not yet ended.
    static int count();
    // A save whose values were given up (the storage refused them and nothing after it will
    // try again): counted for the end's report.
    static void noteLost();

    struct Outcome {
        int unfinished = 0; // still on their way when the wait stopped
        int lost = 0;       // given up, or ended with an error, while it waited
    };
    // For the end of the program, once its own loop has stopped: runs the thread's events
    // (no input, no stop signals) until every counted save has ended. While `storageWorking`
    // says a request is queued or under way the wait goes on, however slow the disk: what a
    // save handed to the storage is kept. `idle` bounds the wait while the storage has had
    // nothing to do (a save held up elsewhere).
    static Outcome finish(std::chrono::milliseconds idle, const std::function<bool()>& storageWorking);

private:
    struct Counted {
        Counted();
        ~Counted();
        Counted(const Counted&) = delete;
        Counted& operator=(const Counted&) = delete;
        bool ended = false; // false when the task's error passes through
    };
};

} // namespace varnhold
