// The turning arrow, the flex row or column and the expanded section.
#include "components/animationcontroller.h"
#include "components/velqanimatedrotation.h"
#include "tests/components/kit_test_support.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace varnhold;

namespace {

// A 20 x 20 square whose top half is red and bottom half transparent.
class TopHalf : public QWidget {
public:
    QSize sizeHint() const override { return {20, 20}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, 20, 10), Qt::red);
    }
};

AnimationController* controllerOf(velqAnimatedRotation& r)
{
    return r.findChild<AnimationController*>(QStringLiteral("controller"));
}

} // namespace

// ---- Animated rotation ----

TEST(velqAnimatedRotation, CreatedFalseStaysAtZeroUntilTheFlagChanges)
{
    velqAnimatedRotation r(new TopHalf, false);
    AnimationController* c = controllerOf(r);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(r.angle(), 0);
    EXPECT_EQ(c->state(), QAbstractAnimation::Stopped);
    r.setProps(nullptr, false);
    EXPECT_EQ(c->state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(r.sizeHint(), QSize(20, 20));
}

TEST(velqAnimatedRotation, TurnsHalfATurnInOneSecondAlongTheEaseCurveAndBack)
{
    velqAnimatedRotation r(new TopHalf, false);
    AnimationController* c = controllerOf(r);
    r.setProps(nullptr, true);
    EXPECT_EQ(c->status(), AnimationController::Status::forward);
    c->setCurrentTime(500);
    // The ease curve is well past half way at half time.
    EXPECT_NEAR(r.angle(), 180 * velqAnimatedRotation::easeCurve().valueForProgress(0.5), 1e-9);
    EXPECT_GT(r.angle(), 130);
    c->setCurrentTime(1000);
    EXPECT_EQ(r.angle(), 180);
    EXPECT_EQ(c->state(), QAbstractAnimation::Stopped);
    // The same flag again: no restart.
    r.setProps(nullptr, true);
    EXPECT_EQ(c->state(), QAbstractAnimation::Stopped);

    r.setProps(nullptr, false);
    EXPECT_EQ(c->status(), AnimationController::Status::reverse);
    c->setCurrentTime(1000);
    EXPECT_EQ(r.angle(), 0);
}

TEST(velqAnimatedRotation, FlippedMidWayTurnsBackFromWhereItStands)
{
    velqAnimatedRotation r(new TopHalf, true);
    AnimationController* c = controllerOf(r);
    // Created true: it turns from 0 during the first second.
    EXPECT_EQ(r.angle(), 0);
    EXPECT_EQ(c->status(), AnimationController::Status::forward);
    c->setCurrentTime(300);
    const double value = c->value();
    r.setProps(nullptr, false);
    EXPECT_DOUBLE_EQ(c->value(), value);
    c->setCurrentTime(150);
    EXPECT_NEAR(c->value(), value / 2, 1e-9);
}

TEST(velqAnimatedRotation, DrawsTheIconTurned)
{
    velqAnimatedRotation r(new TopHalf, false);
    r.resize(20, 20);
    QImage image = kittest::renderAlone(&r);
    EXPECT_EQ(qRed(image.pixel(10, 3)), 255);
    EXPECT_EQ(qAlpha(image.pixel(10, 16)), 0);
    r.setProps(nullptr, true);
    controllerOf(r)->setCurrentTime(1000);
    image = kittest::renderAlone(&r);
    EXPECT_EQ(qAlpha(image.pixel(10, 3)), 0);
    EXPECT_EQ(qRed(image.pixel(10, 16)), 255);
}
