// The turning arrow, the flex row or column and the expanded section.
#include "components/animationcontroller.h"
#include "components/velqanimatedrotation.h"
#include "components/vqexpandedsection.h"
#include "components/vqflex.h"
#include "components/vqtext.h"
#include "tests/components/kit_test_support.h"

#include <QAccessible>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

using namespace varnhold;

namespace {

// A 20 x 20 square whose top half is red (or the colour given) and bottom half transparent.
class TopHalf : public QWidget {
public:
    // The colour fills only rows 0 to 9. The rotation tests read pixel rows 3 and 16 to tell an
    // upright square from one turned half a turn.
    explicit TopHalf(QColor color = Qt::red)
        : m_color(color)
    {
    }
    // This is a fixed 20 x 20 hint. The first rotation test expects the rotation's own size hint
    // to equal it.
    QSize sizeHint() const override { return {20, 20}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Only the top half is filled. The tests expect the bottom half to read back with alpha 0.
        painter.fillRect(QRect(0, 0, 20, 10), m_color);
    }

private:
    QColor m_color;
};

// Looks up the rotation's animation controller by its part name "controller". The first test
// asserts that it was found.
AnimationController* controllerOf(velqAnimatedRotation& r)
{
    return kittest::part<AnimationController>(&r, "controller");
}

} // namespace

// ---- Animated rotation ----

TEST(velqAnimatedRotation, CreatedFalseStaysAtZeroUntilTheFlagChanges)
{
    // Created with the flag false, no run starts and the angle stays at 0.
    velqAnimatedRotation r(OwnedWidget(new TopHalf), false);
    AnimationController* c = controllerOf(r);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(r.angle(), 0);
    EXPECT_EQ(c->state(), QAbstractAnimation::Stopped);
    // An empty child with the same flag starts nothing. The size hint is still the TopHalf's 20 x
    // 20 afterwards, so the child given at creation is expected to stay.
    r.setProps({}, false);
    EXPECT_EQ(c->state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(r.sizeHint(), QSize(20, 20));
}

TEST(velqAnimatedRotation, TurnsHalfATurnInOneSecondAlongTheEaseCurveAndBack)
{
    velqAnimatedRotation r(OwnedWidget(new TopHalf), false);
    AnimationController* c = controllerOf(r);
    r.setProps({}, true);
    EXPECT_EQ(c->status(), AnimationController::Status::forward);
    // setCurrentTime drives the controller by hand, so no real waiting is needed. Here 500 of 1000
    // ms is progress 0.5.
    c->setCurrentTime(500);
    // The ease curve is well past half way at half time.
    EXPECT_NEAR(r.angle(), 180 * velqAnimatedRotation::easeCurve().valueForProgress(0.5), 1e-9);
    // This is a plain bound on the curve: at half time, more than 130 of the 180 degrees, about 72
    // %, are already turned.
    EXPECT_GT(r.angle(), 130);
    c->setCurrentTime(1000);
    // At the full 1000 ms the angle is exactly 180, and the controller has stopped without being
    // told.
    EXPECT_EQ(r.angle(), 180);
    EXPECT_EQ(c->state(), QAbstractAnimation::Stopped);
    // The same flag again: no restart.
    r.setProps({}, true);
    EXPECT_EQ(c->state(), QAbstractAnimation::Stopped);

    // Setting the flag back to false runs the controller in reverse. At 1000 ms of that run the
    // angle is back at 0.
    r.setProps({}, false);
    EXPECT_EQ(c->status(), AnimationController::Status::reverse);
    c->setCurrentTime(1000);
    EXPECT_EQ(r.angle(), 0);
}

TEST(velqAnimatedRotation, FlippedMidWayTurnsBackFromWhereItStands)
{
    velqAnimatedRotation r(OwnedWidget(new TopHalf), true);
    AnimationController* c = controllerOf(r);
    // Created true: it turns from 0 during the first second.
    EXPECT_EQ(r.angle(), 0);
    EXPECT_EQ(c->status(), AnimationController::Status::forward);
    // The test stops the forward run at 300 ms and keeps the controller value v reached there.
    c->setCurrentTime(300);
    const double value = c->value();
    r.setProps({}, false);
    // The flip does not move the value. At time 150 of the reverse run it is exactly v / 2. This
    // means the value is linear in time, and the reverse starts from where it stood, not from an
    // end.
    EXPECT_DOUBLE_EQ(c->value(), value);
    c->setCurrentTime(150);
    EXPECT_NEAR(c->value(), value / 2, 1e-9);
}

TEST(velqAnimatedRotation, DrawsTheIconTurned)
{
    velqAnimatedRotation r(OwnedWidget(new TopHalf), false);
    r.resize(20, 20);
    QImage image = kittest::renderAlone(&r);
    // Upright, pixel row 3 is red and row 16 is transparent. After a full half turn the two halves
    // swap.
    EXPECT_EQ(qRed(image.pixel(10, 3)), 255);
    EXPECT_EQ(qAlpha(image.pixel(10, 16)), 0);
    r.setProps({}, true);
    controllerOf(r)->setCurrentTime(1000);
    image = kittest::renderAlone(&r);
    EXPECT_EQ(qAlpha(image.pixel(10, 3)), 0);
    EXPECT_EQ(qRed(image.pixel(10, 16)), 255);
}

TEST(velqAnimatedRotation, AnotherIconIsDrawnAtOnceDespiteTheKeptPicture)
{
    velqAnimatedRotation r(OwnedWidget(new TopHalf(Qt::red)), false);
    r.resize(20, 20);
    // Rendering twice before the swap lets the rotation keep a picture of its child. The first
    // render after the new child must still show blue, not the kept red.
    EXPECT_EQ(kittest::renderAlone(&r).pixel(10, 3), qRgb(255, 0, 0));
    EXPECT_EQ(kittest::renderAlone(&r).pixel(10, 3), qRgb(255, 0, 0));
    r.setProps(OwnedWidget(new TopHalf(Qt::blue)), false);
    EXPECT_EQ(kittest::renderAlone(&r).pixel(10, 3), qRgb(0, 0, 255));
}

// ---- Flex ----

namespace {
// A widget that wants the given width.
class Wants : public QWidget {
public:
    explicit Wants(int width)
        : m_width(width)
    {
    }
    // The height of 30 is what puts the second child of the column test at y 30.
    QSize sizeHint() const override { return {m_width, 30}; }

private:
    int m_width;
};

// Builds both children and hands back raw pointers through a and b. The tests can then read their
// geometry after the vector has moved them into the flex. The defaults 40 and 140 are the widths
// the non-expanded checks expect.
std::vector<OwnedWidget> twoWidgets(QWidget*& a, QWidget*& b, int wa = 40, int wb = 140)
{
    a = new Wants(wa);
    b = new Wants(wb);
    std::vector<OwnedWidget> v;
    v.emplace_back(a);
    v.emplace_back(b);
    return v;
}
} // namespace

TEST(VqFlex, ExpandedGivesEqualSharesWhateverTheChildrenWant)
{
    QWidget* a = nullptr;
    QWidget* b = nullptr;
    kittest::Sheet sheet;
    auto* flex = sheet.add(new VqFlex(true, twoWidgets(a, b), Qt::Horizontal));
    ASSERT_TRUE(sheet.show(400));
    EXPECT_EQ(flex->width(), 400);
    // Expanded, 400 pixels are split evenly: 200 each, and b starts at x 200, whatever widths the
    // children want.
    EXPECT_EQ(a->width(), 200);
    EXPECT_EQ(b->width(), 200);
    EXPECT_EQ(b->mapTo(flex, QPoint(0, 0)).x(), 200);

    // Not expanded: each keeps its own width, from the start.
    flex->setProps(false, {}, Qt::Horizontal);
    // Lets the layout run before the geometry is read.
    QCoreApplication::processEvents();
    // The rebuild passes an empty child list, yet a and b still show at 40 and 140. An empty list
    // keeps the children, which are packed from the left: a at 0 and b at 40.
    EXPECT_EQ(a->width(), 40);
    EXPECT_EQ(b->width(), 140);
    EXPECT_EQ(a->mapTo(flex, QPoint(0, 0)).x(), 0);
    EXPECT_EQ(b->mapTo(flex, QPoint(0, 0)).x(), 40);
}

TEST(VqFlex, ColumnCentresAcrossAndKeepsTheChildren)
{
    QWidget* a = nullptr;
    QWidget* b = nullptr;
    kittest::Sheet sheet;
    auto* flex = sheet.add(new VqFlex(false, twoWidgets(a, b), Qt::Vertical));
    ASSERT_TRUE(sheet.show(400));
    // Centred across 400: a, 40 wide, sits at x 180 and y 0. b, 140 wide, sits at x 130 and y 30,
    // just below a.
    EXPECT_EQ(a->mapTo(flex, QPoint(0, 0)), QPoint((400 - 40) / 2, 0));
    EXPECT_EQ(b->mapTo(flex, QPoint(0, 0)), QPoint((400 - 140) / 2, 30));
    QPointer<QWidget> keptA(a);
    // An empty child list again, this time expanded and horizontal. The children must survive the
    // deferred deletes and keep their order.
    flex->setProps(true, {}, Qt::Horizontal);
    kittest::flushDeletes();
    EXPECT_FALSE(keptA.isNull());
    EXPECT_EQ(flex->items(), (std::vector<QWidget*>{a, b}));
}

// ---- Expanded section ----

namespace {

// A child of a fixed height.
class Tall : public QWidget {
public:
    explicit Tall(int height)
        : m_height(height)
    {
    }
    // The width of 200 does not matter to the section tests. make uses the heights 40 for the
    // header and 100 for the body.
    QSize sizeHint() const override { return {200, m_height}; }

private:
    int m_height;
};

using Log = std::vector<std::string>;

class SectionTest : public ::testing::Test {
protected:
    // Every callback writes to the log; runs of size reports are written once.
    VqExpandedSection::Props props(bool expanded)
    {
        // sizes makes one callback per animation event. Each callback logs the event name and
        // keeps the three sizes passed, so tests can read the sizes of the last report.
        auto sizes = [this](const char* name) {
            return [this, name](QSize section, QSize header, QSize body) {
                log.push_back(name);
                last = {section, header, body};
            };
        };
        // Both paddings add 5 above and 5 below. The 40-pixel header becomes 50, the 100-pixel
        // body becomes 110, and together they give the 160 the tests expect.
        return {.backColor = 0xFF2196F3,
                .expandableColor = 0xFF2196F3,
                .expandablePadding = {10, 5, 10, 5},
                .expanded = expanded,
                .fixedPadding = {10, 5, 10, 5},
                .iconColor = 0xFFFFFFFF,
                .onAnimationCompleted = sizes("completed"),
                .onAnimationDismissed = sizes("dismissed"),
                .onAnimationForward = sizes("forward"),
                .onAnimationReverse = sizes("reverse"),
                .onExpansionChanged = [this](bool e) { log.push_back(e ? "expanded(true)" : "expanded(false)"); },
                .onSizeChanged = [this](QSize s) {
                    // Consecutive size reports fold into one "size" entry, so the logged order
                    // does not depend on how many ticks ran. Every height still goes into heights.
                    if (log.empty() || log.back() != "size")
                        log.push_back("size");
                    heights.push_back(s.height());
                }};
    }
    // Builds a section with both Tall children, adds it to the sheet and shows it at 300 x 400.
    // The section pointer is stored for the helpers below.
    VqExpandedSection* make(bool expanded)
    {
        VqExpandedSection::Props p = props(expanded);
        p.expandableChild = OwnedWidget(new Tall(100));
        p.fixedChild = OwnedWidget(new Tall(40));
        section = sheet.add(new VqExpandedSection(std::move(p)));
        EXPECT_TRUE(sheet.show(300, 400));
        return section;
    }
    AnimationController* controller() { return kittest::part<AnimationController>(section, "expandController"); }
    // Clicks the tap layer at 20, 10, which is inside the header.
    void tapHeader() { QTest::mouseClick(kittest::part(section, "tapLayer"), Qt::LeftButton, {}, QPoint(20, 10)); }
    // Times are absolute within the current run, so a loop of runTo calls steps one run through
    // without real waiting.
    void runTo(int ms) { controller()->setCurrentTime(ms); }

    kittest::Sheet sheet;
    VqExpandedSection* section = nullptr;
    Log log;
    std::vector<int> heights;
    struct {
        QSize section, header, body;
    } last;
};

} // namespace

TEST_F(SectionTest, CreatedOpenReportsEveryTickAndItsCompletionButNotItsStart)
{
    make(true); // showing the window may let the first ticks through already
    // Ten steps of 100 ms reach the end of the opening. They give at least ten height reports.
    for (int ms = 100; ms <= 1000; ms += 100)
        runTo(ms);
    // Being created open logs no forward event, only the sizes and the completion.
    EXPECT_EQ(log, (Log{"size", "completed"}));
    EXPECT_GE(heights.size(), 10u);
    // The first height is below 160, so the opening grows over time rather than appearing at full
    // height.
    EXPECT_LT(heights.front(), 160);
    // Completed carries the final sizes: header 40 + 10, body 100 + 10.
    EXPECT_EQ(last.header.height(), 50);
    EXPECT_EQ(last.body.height(), 110);
    EXPECT_EQ(last.section.height(), 160);
    EXPECT_EQ(heights.back(), 160);
}

TEST_F(SectionTest, CreatedClosedReportsNothingUntilTapped)
{
    make(false);
    // A short real wait gives any timer the chance to fire. Nothing may be reported even so.
    QTest::qWait(20);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(kittest::part(section, "body")->height(), 0);
    EXPECT_FALSE(kittest::part(section, "bodyContent")->isVisible()); // no Tab stops while closed
}

TEST_F(SectionTest, TapOnAnOpenSectionReportsInTheOrderOfItsSteps)
{
    make(true);
    // The opening is finished and its reports are cleared, so the log holds only what the tap
    // causes.
    runTo(1000);
    log.clear();
    tapHeader();
    EXPECT_FALSE(section->expanded());
    // Four steps of 250 ms run the closing to its end. The tap logs reverse before
    // expanded(false), and dismissed comes last.
    for (int ms = 250; ms <= 1000; ms += 250)
        runTo(ms);
    EXPECT_EQ(log, (Log{"reverse", "expanded(false)", "size", "dismissed"}));
    EXPECT_EQ(last.body.height(), 0);
    // Closed, only the 50-pixel header remains.
    EXPECT_EQ(last.section.height(), 50);
}

TEST_F(SectionTest, TapMidWayTurnsBackFromWhereItIs)
{
    make(false);
    tapHeader();
    // The opening is stopped at 400 ms, and the second tap reverses it from the value reached.
    runTo(400);
    const double value = controller()->value();
    log.clear();
    tapHeader();
    EXPECT_DOUBLE_EQ(controller()->value(), value);
    EXPECT_EQ(controller()->status(), AnimationController::Status::reverse);
    // 200 ms of reverse halves the value, and 400 ms brings it to zero. That is where dismissed is
    // logged.
    runTo(200);
    EXPECT_NEAR(controller()->value(), value / 2, 1e-9);
    runTo(400);
    EXPECT_EQ(log, (Log{"reverse", "expanded(false)", "size", "dismissed"}));
}

TEST_F(SectionTest, RebuildWithTheSameValueChangesNothing)
{
    make(false);
    // Passing the value the section already has starts no run and calls no callback.
    section->setProps(props(false));
    EXPECT_EQ(controller()->state(), QAbstractAnimation::Stopped);
    EXPECT_TRUE(log.empty());
    // The owner passes on what the section reported: nothing more happens.
    tapHeader();
    log.clear();
    // The tap has already opened the section and its logs are cleared. The owner's matching true
    // then only lets the run finish.
    section->setProps(props(true));
    runTo(1000);
    EXPECT_EQ(log, (Log{"size", "completed"}));
    // Another value from the owner opens or closes it the same way.
    log.clear();
    // A change that comes from props logs reverse, size and dismissed, but no expanded(false);
    // only a tap reports that.
    section->setProps(props(false));
    runTo(1000);
    EXPECT_EQ(log, (Log{"reverse", "size", "dismissed"}));
}

TEST_F(SectionTest, AnOwnerMayRebuildTheSectionFromItsCallbacks)
{
    make(true);
    runTo(500);
    // An owner that closes the section as soon as it reports its full height, from inside
    // the size callback of the last tick: the opening is still reported as completed,
    // before the closing starts, and the closing runs to its end.
    VqExpandedSection::Props p = props(true);
    bool closed = false;
    // This callback replaces the standard size callback and logs every height separately.
    p.onSizeChanged = [&](QSize s) {
        log.push_back("size " + std::to_string(s.height()));
        // closed makes the rebuild run only once. props(false) brings back the standard callbacks,
        // so later sizes log as plain "size".
        if (s.height() == 160 && !closed) {
            closed = true;
            section->setProps(props(false));
        }
    };
    section->setProps(std::move(p));
    log.clear();
    // At 1000 ms the opening reaches 160. The nested setProps starts the closing, yet completed is
    // logged before reverse.
    runTo(1000);
    EXPECT_EQ(log, (Log{"size 160", "completed", "reverse"}));
    EXPECT_EQ(controller()->status(), AnimationController::Status::reverse);
    EXPECT_TRUE(controller()->isAnimating());
    // A further 1000 ms runs the closing to its end, and the controller status ends as dismissed.
    runTo(1000);
    EXPECT_EQ(log, (Log{"size 160", "completed", "reverse", "size", "dismissed"}));
    EXPECT_EQ(controller()->status(), AnimationController::Status::dismissed);
}

TEST_F(SectionTest, ArrowTurnsWithTheSectionAndKeyboardToggles)
{
    make(false);
    auto* arrow = kittest::part<velqAnimatedRotation>(section, "arrow");
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->angle(), 0);
    // From the host, Tab lands on the tap layer because the arrow area takes no focus.
    QTest::keyClick(sheet.host.get(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), kittest::part(section, "tapLayer"));
    // Space opens the section. Only the arrow's controller is stepped, so no size is logged, and
    // Return closes it again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(section->expanded());
    kittest::part<AnimationController>(arrow, "controller")->setCurrentTime(1000);
    EXPECT_EQ(arrow->angle(), 180);
    EXPECT_EQ(log, (Log{"forward", "expanded(true)"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(section->expanded());
}

TEST(VqExpandedSectionHeader, ScreenReaderReadsTheHeaderAsAButton)
{
    kittest::Sheet sheet;
    // The header's accessible name is expected to come from the VqText given as the fixed child.
    auto* section = sheet.add(new VqExpandedSection({.expandableChild = OwnedWidget(new QWidget),
                                                     .fixedChild = OwnedWidget(new VqText("Versement initial"))}));
    ASSERT_TRUE(sheet.show());
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(kittest::part(section, "tapLayer"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Button);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Versement initial"));
    // The arrow is not a second stop for the same toggle.
    EXPECT_EQ(kittest::part(section, "arrowArea")->focusPolicy(), Qt::NoFocus);
}

TEST_F(SectionTest, BodyFadesOverItsColour)
{
    make(true);
    runTo(1000);
    auto* fade = kittest::part(section, "fade");
    EXPECT_FALSE(fade->isVisible()); // open and faded in: nothing over the content
    tapHeader();
    // Halfway through the fade that follows the closing tap, the cover is shown.
    kittest::part<AnimationController>(section, "fadeController")->setCurrentTime(500);
    EXPECT_TRUE(fade->isVisible());
}
