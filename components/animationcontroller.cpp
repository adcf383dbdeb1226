/*
 * Drives a value between 0 and 1 on Qt's animation clock. runTo picks the direction and a segment
 * length scaled by the distance left, and updateCurrentTime moves the value linearly through that
 * segment. Values and status changes are passed to the callbacks through tick and setStatus.
 * m_running, not the animation's own state, decides whether clock updates count, so callbacks can
 * halt or restart the controller midway.
 */
#include "components/animationcontroller.h"

#include <algorithm>
#include <cmath>

namespace varnhold {

AnimationController::AnimationController(int durationMs, QObject* parent)
    : QAbstractAnimation(parent)
    , m_duration(std::max(0, durationMs))
{
}

void AnimationController::forward()
{
    runTo(1.0);
}

void AnimationController::reverse()
{
    runTo(0.0);
}

void AnimationController::runTo(double target)
{
    halt();
    const Status moving = target > m_value ? Status::forward : Status::reverse;
    const Status arrived = target >= 1.0 ? Status::completed : Status::dismissed;
    const double distance = std::abs(target - m_value);
    // For example, a 300 ms controller at 0.4 running forward has a distance of 0.6, so its
    // segment is 180 ms.
    m_segmentMs = static_cast<int>(std::lround(m_duration * distance));
    // With no distance, or a segment that rounds to 0 ms, the value jumps. tick fires only if the
    // value moved, and the status becomes the one for the target.
    if (distance == 0 || m_segmentMs <= 0) {
        const bool moved = m_value != target;
        m_value = target;
        if (moved)
            tick();
        setStatus(arrived);
        return;
    }
    m_from = m_value;
    m_target = target;
    m_running = true;
    setStatus(moving);
    // The statusChanged callback may already have halted or reset the controller, so the clock
    // starts only if it is still running.
    if (m_running)
        start();
}

void AnimationController::reset()
{
    halt();
    m_value = 0;
    tick();
    setStatus(Status::dismissed);
}

void AnimationController::halt()
{
    m_running = false;
    if (state() != QAbstractAnimation::Stopped)
        stop();
}

void AnimationController::updateCurrentTime(int currentTime)
{
    if (!m_running)
        return;
    // t is the elapsed share of the segment, capped at 1.
    const double t = m_segmentMs > 0 ? std::min(1.0, double(currentTime) / m_segmentMs) : 1.0;
    if (t < 1.0) {
        m_value = m_from + (m_target - m_from) * t;
        tick();
        return;
    }
    // Arrived: stop first, so that the callbacks may start the controller again.
    halt();
    m_value = m_target;
    tick();
    setStatus(m_target >= 1.0 ? Status::completed : Status::dismissed);
}

void AnimationController::setStatus(Status status)
{
    if (status == m_status)
        return;
    m_status = status;
    if (statusChanged)
        statusChanged(status);
}

void AnimationController::tick()
{
    if (ticked)
        ticked(m_value);
}

QString toString(AnimationController::Status status)
{
    return enumText(status);
}

} // namespace varnhold
