// The animation controller: runs from where it stands, reports status changes only.
#include "components/animationcontroller.h"
#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace varnhold;
using Status = AnimationController::Status;

namespace {
// Hooks both callbacks of a controller. It records every status change and every ticked value, in
// order.
struct Recorder {
    std::vector<Status> statuses;
    std::vector<double> values;
    void attach(AnimationController& c)
    {
        c.statusChanged = [this](Status s) { statuses.push_back(s); };
        c.ticked = [this](double v) { values.push_back(v); };
    }
};
} // namespace

TEST(AnimationController, RunsForwardAndCompletes)
{
    // Time is driven by hand with setCurrentTime; the value is elapsed over duration: 400 of 800
    // gives 0.5.
    AnimationController c(800);
    Recorder r;
    r.attach(c);
    c.forward();
    EXPECT_EQ(c.status(), Status::forward);
    c.setCurrentTime(400);
    EXPECT_DOUBLE_EQ(c.value(), 0.5);
    c.setCurrentTime(800);
    EXPECT_DOUBLE_EQ(c.value(), 1.0);
    EXPECT_FALSE(c.isAnimating());
    // Only changes are reported: forward once and completed once, nothing per tick.
    EXPECT_EQ(r.statuses, (std::vector<Status>{Status::forward, Status::completed}));
    ASSERT_FALSE(r.values.empty());
    EXPECT_EQ(r.values.back(), 1.0);
}

TEST(AnimationController, ReversesFromWhereItStandsWithScaledTime)
{
    AnimationController c(1000);
    Recorder r;
    r.attach(c);
    c.forward();
    c.setCurrentTime(300);
    // Reversing at 0.3 sets the time to go back to 0.3 of 1000 ms, so 150 ms later the value is
    // 0.3 − 0.15 = 0.15 and at 300 ms it is 0.
    c.reverse();
    EXPECT_EQ(c.status(), Status::reverse);
    // 0.3 to go back: 300 ms.
    c.setCurrentTime(150);
    EXPECT_NEAR(c.value(), 0.15, 1e-9);
    c.setCurrentTime(300);
    EXPECT_EQ(c.value(), 0.0);
    EXPECT_EQ(r.statuses, (std::vector<Status>{Status::forward, Status::reverse, Status::dismissed}));
}

TEST(AnimationController, NoStatusChangeAtTheTargetAlready)
{
    AnimationController c(300);
    Recorder r;
    r.attach(c);
    // Already at its target: no status event and no animation start.
    c.reverse(); // at 0 and dismissed already
    EXPECT_TRUE(r.statuses.empty());
    EXPECT_FALSE(c.isAnimating());
    c.forward();
    c.setCurrentTime(300);
    r.statuses.clear();
    c.forward(); // at 1 and completed already
    EXPECT_TRUE(r.statuses.empty());
    EXPECT_FALSE(c.isAnimating());
}

TEST(AnimationController, ResetJumpsToZero)
{
    AnimationController c(800);
    Recorder r;
    r.attach(c);
    c.forward();
    c.setCurrentTime(200);
    // Reset sets the value to 0, ticks it once, stops, and reports dismissed.
    c.reset();
    EXPECT_EQ(c.value(), 0.0);
    EXPECT_FALSE(c.isAnimating());
    EXPECT_EQ(c.status(), Status::dismissed);
    ASSERT_FALSE(r.values.empty());
    EXPECT_EQ(r.values.back(), 0.0);
    // Stopped: later times change nothing.
    c.setCurrentTime(600);
    EXPECT_EQ(c.value(), 0.0);
}

TEST(AnimationController, CallbacksMayRestartIt)
{
    AnimationController c(100);
    int completions = 0;
    c.statusChanged = [&](Status s) {
        if (s == Status::completed && ++completions == 1) {
            // Restarting inside the completed callback must take effect. Time starts from 0 again,
            // so 50 of 100 ms later gives 0.5.
            c.reset();
            c.forward();
        }
    };
    c.forward();
    c.setCurrentTime(100);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(c.isAnimating());
    EXPECT_EQ(c.status(), Status::forward);
    c.setCurrentTime(50);
    EXPECT_DOUBLE_EQ(c.value(), 0.5);
}

TEST(AnimationController, RunsOnTheAnimationTimer)
{
    AnimationController c(60);
    bool done = false;
    c.statusChanged = [&](Status s) { done = done || s == Status::completed; };
    c.forward();
    // No setCurrentTime here: the controller's own timer must reach completion, waited for by
    // polling.
    EXPECT_TRUE(testsupport::waitUntil([&] { return done; }));
    EXPECT_EQ(c.value(), 1.0);
}

TEST(AnimationController, StatusTextForm)
{
    // The text form is the enum's type name and value joined by a dot.
    EXPECT_EQ(toString(Status::completed), QStringLiteral("AnimationStatus.completed"));
}
