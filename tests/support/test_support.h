#pragma once
// Shared helpers of the test binaries.
#include "tests/support/printers.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QString>
#include <algorithm>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>
#include <qcoro/qcorotask.h>
#include <stdexcept>

namespace testsupport {

// How long a test waits for something it expects to happen. A wait returns as soon as its
// condition holds, so the limit costs nothing when the test passes; it only has to outlast a
// loaded machine, two cores or the sanitizers (built with them, every limit is four times as long).
#ifdef BRIMVALE_TESTS_SANITIZED
inline constexpr int kWaitScale = 4;
#else
inline constexpr int kWaitScale = 1;
#endif
inline constexpr int kWaitLimitMs = 60000 * kWaitScale;

// Processes events until the condition holds (true) or the limit has passed (false). The one
// way a test waits for something: never a short limit, never a fixed sleep in its place.
bool waitUntil(const std::function<bool()>& condition, int limitMs = kWaitLimitMs);

// A fresh folder under the run's temporary root, removed at the end of the run.
QString makeTempDir(const QString& name = QStringLiteral("t"));

// The run's temporary root (HOME and the XDG folders point inside it).
QString tempRoot();

// Makes a file or folder unwritable even for root (the immutable flag; for another user its
// write bits), or writable again; false when that cannot be done here.
bool makeImmutable(const QString& path, bool on);

// A file's bytes, empty when it cannot be read.
QByteArray fileBytes(const QString& path);

// Spins the event loop until the task has finished and gives its result or rethrows
// its exception. Tests only: the application itself never waits like this.
template <typename T>
T runTask(QCoro::Task<T>&& task, int timeoutMs = kWaitLimitMs)
{
    struct State {
        bool done = false;
        std::exception_ptr error;
        std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> result{};
    };
    auto state = std::make_shared<State>();
    [](QCoro::Task<T> t, std::shared_ptr<State> s) -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>)
                co_await std::move(t);
            else
                s->result = co_await std::move(t);
        } catch (...) {
            s->error = std::current_exception();
        }
        s->done = true;
    }(std::move(task), state);
    QElapsedTimer timer;
    timer.start();
    while (!state->done) {
        if (timer.elapsed() > timeoutMs)
            throw std::runtime_error("task did not finish in time");
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    if (state->error)
        std::rethrow_exception(state->error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*state->result);
}

// Processes pending events (timers, queued calls) for about the given time. For a time that
// must pass (a gesture's interval, "nothing happens meanwhile"), not to wait for a result.
void spin(int ms);

// Counts the events of the given types that reach the objects it watches (an application
// watched sees every object's).
class EventCounter : public QObject {
public:
    explicit EventCounter(std::initializer_list<QEvent::Type> types) : m_types(types) {}
    void watch(QObject* watched) { watched->installEventFilter(this); }
    // Counts what reaches `root` and every object inside it, made before or after.
    void watchInside(QObject* root)
    {
        m_root = root;
        QCoreApplication::instance()->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_root && !inside(watched))
            return false;
        count += std::find(m_types.begin(), m_types.end(), event->type()) != m_types.end();
        return false;
    }

private:
    bool inside(const QObject* watched) const
    {
        for (const QObject* o = watched; o; o = o->parent())
            if (o == m_root)
                return true;
        return false;
    }

    std::vector<QEvent::Type> m_types;
    const QObject* m_root = nullptr;
};

} // namespace testsupport
