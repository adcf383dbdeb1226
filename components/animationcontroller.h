#pragma once
// A value from 0 to 1 that runs forward or back from wherever it stands, telling a
// tick callback each new value and a status callback each status change.
#include "components/enumnames.h"
#include "core/enums.h"

#include <QAbstractAnimation>
#include <QString>
#include <functional>

namespace varnhold {

class AnimationController : public QAbstractAnimation {
    Q_OBJECT
public:
    enum class Status { dismissed, forward, reverse, completed };

    explicit AnimationController(int durationMs, QObject* parent = nullptr);

    double value() const { return m_value; }
    Status status() const { return m_status; }
    bool isAnimating() const { return m_running; }
    int fullDuration() const { return m_duration; }

    // Run to 1 (forward) or 0 (reverse) from the current value; the time is the full
    // duration scaled by the distance left. At the target already: stops there, and the
    // status changes only if it was not the target's status yet.
    void forward();
    void reverse();
    // Stop and jump: 0 and dismissed.
    void reset();
    // Stop where it stands; the status stays.
    void halt();

    std::function<void(double)> ticked;
    std::function<void(Status)> statusChanged;

    // The segment is timed by the controller itself, so the animation never ends on its own.
    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int currentTime) override;

private:
    void runTo(double target);
    void setStatus(Status status);
    void tick();

    int m_duration;
    double m_value = 0;
    double m_from = 0;
    double m_target = 0;
    int m_segmentMs = 0;
    bool m_running = false;
    Status m_status = Status::dismissed;
};

QString toString(AnimationController::Status status);
template <>
struct EnumInfo<AnimationController::Status> {
    static constexpr const char* name = "AnimationStatus";
    static constexpr std::array<const char*, 4> values{"dismissed", "forward", "reverse", "completed"};
};
static_assert(namesEveryValue<AnimationController::Status, AnimationController::Status::completed>());

} // namespace varnhold
