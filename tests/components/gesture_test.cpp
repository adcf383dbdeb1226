// The gesture detector: order of the callbacks with shortened platform intervals, and its
// touch feedback.
#include "components/vqgesturedetector.h"
#include "tests/components/kit_test_support.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

using namespace varnhold;

namespace {

// The waits below spin 100 or 150 ms past these two intervals, so a callback that has not arrived
// by then is taken as never coming.
constexpr int doubleClickMs = kittest::ShortGestureIntervals::doubleClickMs;
constexpr int holdMs = kittest::ShortGestureIntervals::holdMs;

// Rounds each coordinate so logged positions compare as exact text; for example (107.4, 205.6)
// becomes "107,206".
std::string at(QPointF p)
{
    return std::to_string(qRound(p.x())) + "," + std::to_string(qRound(p.y()));
}

// Each test builds one window through show() and reads the callbacks back from log. Members are
// destroyed in reverse order, so host would outlive log; TearDown destroys host first, while the
// log its callbacks write to still exists.
class GestureTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        host.reset();
    }

    // A detector filling a 200 x 100 window at (100, 200) on the screen.
    VqGestureDetector* show(VqGestureDetector::Props props, QWidget* child = nullptr)
    {
        // A second call replaces the window. The layout parents the detector into host, so the
        // returned pointer is valid only until host is reset.
        host = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(host.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto* detector = new VqGestureDetector(child, props);
        layout->addWidget(detector);
        // With zero margins the detector fills the window, so a local point (7, 5) is reported
        // globally as (107, 205).
        host->setGeometry(100, 200, 200, 100);
        host->show();
        // Events sent before the window is exposed could miss the widget or map to wrong global
        // positions; EXPECT rather than ASSERT lets show still return the detector.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        return detector;
    }

    // Every callback, recorded in order.
    VqGestureDetector::Props recording(bool doubleTap = false, bool longPress = false)
    {
        // The tests show that the handlers set here change the behaviour. A double-tap handler
        // makes a tap wait out the double-click interval, and long-press handlers let a held press
        // become a long press instead of a tap.
        VqGestureDetector::Props p;
        p.onPressed = [this] { log.push_back("pressed"); };
        p.onPressedPosition = [this](QPointF g) { log.push_back("pressedAt " + at(g)); };
        p.onTap = [this] { log.push_back("tap"); };
        if (doubleTap)
            p.onDoubleTap = [this] { log.push_back("double"); };
        if (longPress) {
            p.onLongPress = [this] { log.push_back("long"); };
            p.onLongPressPosition = [this](QPointF g) { log.push_back("longAt " + at(g)); };
        }
        return p;
    }

    std::unique_ptr<QWidget> host;
    std::vector<std::string> log;
    kittest::ShortGestureIntervals intervals;
};

using Log = std::vector<std::string>;

// The detector's animation controllers, found by object name, let tests read and drive the
// feedback animations directly.
AnimationController* ripple(VqGestureDetector* d)
{
    return kittest::part<AnimationController>(d, "rippleController");
}

AnimationController* fade(VqGestureDetector* d)
{
    return kittest::part<AnimationController>(d, "fadeController");
}

} // namespace

// Without a double-tap handler the tap is reported as soon as the button is released, so no
// waiting is needed.
TEST_F(GestureTest, TapReportsPressedPositionThenTapWithTheGlobalPosition)
{
    auto* d = show(recording());
    QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(7, 5));
    EXPECT_EQ(log, (Log{"pressed", "pressedAt 107,205", "tap"}));
}

// Right after the click nothing is logged, because the whole tap, its press callbacks included, is
// held back until the double-click interval passes.
TEST_F(GestureTest, WithADoubleTapHandlerATapWaitsForTheTimeOut)
{
    auto* d = show(recording(true));
    QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(testsupport::waitUntil([&] { return log.size() >= 3; }));
    EXPECT_EQ(log, (Log{"pressed", "pressedAt 110,210", "tap"}));
}

// The second click lands within the interval and 1 px away. Spinning past the interval then shows
// that no late tap follows.
TEST_F(GestureTest, DoubleTapReportsOnlyTheDoubleTap)
{
    auto* d = show(recording(true));
    QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(11, 10));
    EXPECT_EQ(log, (Log{"double"}));
    testsupport::spin(doubleClickMs + 150);
    EXPECT_EQ(log, (Log{"double"}));
}

// Here the second press reaches the detector as a double-click event, followed by a plain release.
TEST_F(GestureTest, PlatformDoubleClickEventCompletesADoubleTap)
{
    // The platform turns the second press of a quick pair into a double-click event.
    auto* d = show(recording(true));
    QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseDClick(d, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(d, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(log, (Log{"double"}));
}

// Waiting for the first three entries makes sure the first tap's interval is over before the
// second click starts.
TEST_F(GestureTest, TwoSlowTapsAreTwoTaps)
{
    auto* d = show(recording(true));
    QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(testsupport::waitUntil([&] { return log.size() >= 3; })); // the first tap's time is out
    QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(testsupport::waitUntil([&] { return log.size() >= 6; }));
    EXPECT_EQ(log, (Log{"pressed", "pressedAt 110,210", "tap", "pressed", "pressedAt 110,210", "tap"}));
}

// With long-press handlers a held press reports neither "pressed" nor a tap. Spinning after the
// release confirms that nothing follows.
TEST_F(GestureTest, LongPressIsNotAlsoATap)
{
    auto* d = show(recording(true, true));
    QTest::mousePress(d, Qt::LeftButton, {}, QPoint(30, 40));
    EXPECT_TRUE(testsupport::waitUntil([&] { return log.size() >= 2; }));
    EXPECT_EQ(log, (Log{"long", "longAt 130,240"}));
    QTest::mouseRelease(d, Qt::LeftButton, {}, QPoint(30, 40));
    testsupport::spin(doubleClickMs + 150);
    EXPECT_EQ(log, (Log{"long", "longAt 130,240"}));
}

// Holding past holdMs without long-press handlers still ends in an ordinary tap on release.
TEST_F(GestureTest, WithoutLongPressHandlersAHeldPressIsATap)
{
    auto* d = show(recording());
    QTest::mousePress(d, Qt::LeftButton, {}, QPoint(30, 40));
    testsupport::spin(holdMs + 150);
    QTest::mouseRelease(d, Qt::LeftButton, {}, QPoint(30, 40));
    EXPECT_EQ(log, (Log{"pressed", "pressedAt 130,240", "tap"}));
}

// The move goes 5 px beyond the platform drag distance. That cancels both the tap and the long
// press, even though the hold lasts past holdMs.
TEST_F(GestureTest, MovingAwayCancelsTheTap)
{
    auto* d = show(recording(false, true));
    QTest::mousePress(d, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(d, QPoint(10 + QGuiApplication::styleHints()->startDragDistance() + 5, 10));
    testsupport::spin(holdMs + 100);
    QTest::mouseRelease(d, Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_TRUE(log.empty());
}

// Only onRightClick is set. A click at (12, 34) gives (112, 234) globally and keeps the local
// point unchanged.
TEST_F(GestureTest, RightClickGivesGlobalAndLocalPositions)
{
    TapDownDetails details;
    int calls = 0;
    auto* d = show({.onRightClick = [&](const TapDownDetails& t) {
        details = t;
        ++calls;
    }});
    QTest::mouseClick(d, Qt::RightButton, {}, QPoint(12, 34));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(details.globalPosition, QPointF(112, 234));
    EXPECT_EQ(details.localPosition, QPointF(12, 34));
}

// The inner detector sits inside the outer one's 20 px padding, so its point (5, 5) is global
// (125, 225), that is 100 + 20 + 5 and 200 + 20 + 5.
TEST_F(GestureTest, RightClickWithoutHandlerReachesTheEnclosingDetector)
{
    int outerCalls = 0;
    auto* inner = new VqGestureDetector(nullptr, recording());
    inner->setMinimumSize(50, 50);
    show({.onRightClick = [&](const TapDownDetails&) { ++outerCalls; }, .padding = {20, 20, 20, 20}}, inner);
    QTest::mouseClick(inner, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(outerCalls, 1);
    // The innermost detector takes the taps.
    QTest::mouseClick(inner, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(log, (Log{"pressed", "pressedAt 125,225", "tap"}));
}

// The enter event is built by hand with global (105, 206), so the logged position comes from the
// event rather than from the cursor.
TEST_F(GestureTest, EnterAndExit)
{
    auto* d = show({.onEnter = [this](const PointerEvent& e) { log.push_back("enter " + at(e.globalPosition)); },
                    .onExit = [this](const PointerEvent&) { log.push_back("exit"); }});
    QEnterEvent enter(QPointF(5, 6), QPointF(5, 6), QPointF(105, 206));
    QApplication::sendEvent(d, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(d, &leave);
    EXPECT_EQ(log, (Log{"enter 105,206", "exit"}));
}

// Deleting the detector inside onPressed must stop the gesture there: "pressedAt" and "tap" never
// reach the log, and the click finishes without touching the deleted widget.
TEST_F(GestureTest, CallbackMayDeleteTheDetector)
{
    VqGestureDetector* d = nullptr;
    VqGestureDetector::Props p = recording();
    p.onPressed = [&] {
        log.push_back("pressed");
        delete d;
    };
    d = show(p);
    QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(log, (Log{"pressed"}));
}

// With centerEffect off, the feedback starts at the press point. Resetting to default props puts
// the centre at the middle of the 200 x 100 detector, (100, 50).
TEST_F(GestureTest, FeedbackWithoutCallbacks)
{
    auto* d = show({.centerEffect = false});
    QTest::mousePress(d, Qt::LeftButton, {}, QPoint(7, 5));
    EXPECT_EQ(d->feedbackPoint(), QPointF(7, 5));
    EXPECT_EQ(d->feedbackCenter(), QPointF(7, 5));
    EXPECT_TRUE(ripple(d)->isAnimating());
    EXPECT_TRUE(fade(d)->isAnimating());
    QTest::mouseRelease(d, Qt::LeftButton, {}, QPoint(7, 5));
    // With the centre effect the feedback is at the centre wherever the tap falls.
    d->setProps({});
    EXPECT_EQ(d->feedbackCenter(), QPointF(100, 50));
}

// With both feedback flags off, the feedback point stays at its initial (0, 0) and no ripple runs,
// but the tap is still delivered.
TEST_F(GestureTest, NoFeedbackFlagsChangeNothing)
{
    auto* d = show({.circleRippleVisible = false, .circleVisible = false, .onTap = [this] { log.push_back("tap"); }});
    QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(30, 20));
    EXPECT_EQ(d->feedbackPoint(), QPointF(0, 0));
    EXPECT_FALSE(ripple(d)->isAnimating());
    EXPECT_EQ(log, (Log{"tap"}));
}

// The animations are driven by setting their times. At 400 ms the ripple radius is 25, and at 300
// ms the fade has reached the hover colour's alpha. By 800 ms both have fallen back to 0.
TEST_F(GestureTest, FeedbackGrowsFadesInAndVanishesAtTheEnd)
{
    auto* d = show({});
    QTest::mousePress(d, Qt::LeftButton, {}, QPoint(50, 50));
    ripple(d)->setCurrentTime(400);
    fade(d)->setCurrentTime(300);
    EXPECT_DOUBLE_EQ(d->rippleRadius(), 25);
    EXPECT_DOUBLE_EQ(d->circleAlpha(), qAlpha(d->hoverColor()));
    // Where ripple and circle overlap the centre turns grey.
    const QImage image = kittest::grabImage(host.get());
    // The press at (50, 50) still shows feedback at the detector's centre (100, 50), because the
    // default props keep the centre effect.
    const QRgb centre = image.pixel(100, 50);
    EXPECT_LT(qRed(centre), 250);
    EXPECT_EQ(qRed(centre), qGreen(centre));
    ripple(d)->setCurrentTime(800);
    EXPECT_EQ(d->rippleRadius(), 0);
    EXPECT_EQ(d->circleAlpha(), 0);
    EXPECT_FALSE(fade(d)->isAnimating());
    QTest::mouseRelease(d, Qt::LeftButton, {}, QPoint(50, 50));
}

// The second press is still held when the interval runs out, so the first tap is reported alone.
// The release then starts a new tap, which waits out its own interval.
TEST_F(GestureTest, SecondPressHeldPastTheTimeOutIsANewTap)
{
    auto* d = show(recording(true));
    QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mousePress(d, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(testsupport::waitUntil([&] { return log.size() >= 3; }));
    EXPECT_EQ(log, (Log{"pressed", "pressedAt 110,210", "tap"}));
    QTest::mouseRelease(d, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(testsupport::waitUntil([&] { return log.size() >= 6; }));
    EXPECT_EQ(log, (Log{"pressed", "pressedAt 110,210", "tap", "pressed", "pressedAt 110,210", "tap"}));
}
