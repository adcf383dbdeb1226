// The card: its shadows and clip by style, pixels at the corner and in the margin, the
// stacked components, the children across rebuilds and the gesture wiring.
#include "components/animationcontroller.h"
#include "components/vqcardcontainer.h"
#include "components/vqgesturedetector.h"
#include "core/ui/gfx.h"
#include "tests/components/kit_test_support.h"
#include "tests/support/test_support.h"

#include <QAccessible>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

using namespace varnhold;

namespace {

// Card colours used as expected pixel values and as bases for the neumorphic shades.
constexpr QRgb white = 0xFFFFFFFF;
constexpr QRgb grey = 0xFFE0E0E0;
// Room around the box for the whole shadow, so that the card draws it itself.
constexpr QMarginsF roomy{20, 20, 20, 20};

// A child that paints itself opaque red, to the corners.
class RedBlock : public QWidget {
public:
    // Gives the child a size so that the layout lets it fill the box.
    QSize sizeHint() const override { return {120, 60}; }

protected:
    // Opaque red up to its corners, so any red at the card's corner means the card did not clip
    // it.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::red); }
};

// A card at a fixed size, painted on its own (transparent where it draws nothing).
QImage paintCard(QRgb color, const QMarginsF& margin, VqCardContainer::Props props)
{
    // The box is 160×100 plus the margins. With `roomy`, the widget is 200×140 and the box spans
    // from (20,20) to (180,120).
    VqCardContainer card(color, margin, std::move(props));
    card.resize(QSize(160, 100) + QSize(int(margin.left() + margin.right()), int(margin.top() + margin.bottom())));
    card.show();
    QCoreApplication::processEvents();
    // Rendered alone, so pixels the card leaves unpainted stay transparent (alpha 0).
    return kittest::renderAlone(&card);
}

bool isRed(QRgb c)
{
    // Tolerates small deviations from pure red from antialiasing, but requires full opacity.
    return qRed(c) > 250 && qGreen(c) < 5 && qBlue(c) < 5 && qAlpha(c) == 255;
}

} // namespace

// ---- The look of a build ----

struct ShadowCase {
    const char* name;
    vqContainerStyle style;
    bool shadowVisible;
    std::vector<BoxShadow> expected;
};

// Lets gtest print a case as its name, style, visibility and shadow count in failure messages.
void PrintTo(const ShadowCase& c, std::ostream* os)
{
    *os << c.name << ": " << ::testing::PrintToString(c.style) << (c.shadowVisible ? "" : " hidden") << ", "
        << c.expected.size() << " shadow(s)";
}

class CardShadows : public ::testing::TestWithParam<ShadowCase> {};

TEST_P(CardShadows, ByStyle)
{
    const ShadowCase& c = GetParam();
    // The given shadow is colour 0x32000000, offset (1,4) and blur 3. The expected lists show
    // which styles keep it, which replace it and which drop it.
    const auto look = VqCardContainer::resolve(grey, {.shadowBlurRadius = 3,
                                                      .shadowColor = 0x32000000,
                                                      .shadowOffset = {1, 4},
                                                      .shadowVisible = c.shadowVisible,
                                                      .style = c.style});
    EXPECT_EQ(look.shadows, c.expected);
}

// The neumorphic shadows are derived from the card colour, darkened and lightened by 0.2, rather
// than from the given shadow colour.
const QRgb darkGrey = gfxColor::darken(grey, 0.2);
const QRgb lightGrey = gfxColor::lighten(grey, 0.2);

// Test names come from the `name` field, which therefore uses only identifier characters.
// radius6offset2 replaces the given offset and blur with (0,2) and 4. The neumorphic styles ignore
// shadowVisible, and negative swaps the two offsets of positive.
INSTANTIATE_TEST_SUITE_P(
    Styles, CardShadows,
    ::testing::Values(
        ShadowCase{"without", vqContainerStyle::without, true, {}},
        ShadowCase{"normal", vqContainerStyle::normal, true, {{0x32000000, {1, 4}, 3, 0}}},
        ShadowCase{"none_is_normal", vqContainerStyle::none, true, {{0x32000000, {1, 4}, 3, 0}}},
        ShadowCase{"normal_hidden", vqContainerStyle::normal, false, {}},
        ShadowCase{"none_hidden", vqContainerStyle::none, false, {}},
        ShadowCase{"radius6offset2_fixed_offset_and_blur", vqContainerStyle::radius6offset2, true, {{0x32000000, {0, 2}, 4, 0}}},
        ShadowCase{"radius6offset2_hidden", vqContainerStyle::radius6offset2, false, {}},
        ShadowCase{"neumorphicpositive_ignores_visibility", vqContainerStyle::neumorphicpositive, false,
                   {{darkGrey, {2, 2}, 6, 0}, {lightGrey, {-2, -2}, 6, 0}}},
        ShadowCase{"neumorphicnegative", vqContainerStyle::neumorphicnegative, true,
                   {{darkGrey, {-2, -2}, 6, 0}, {lightGrey, {2, 2}, 6, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CardLook, CornersAndClip)
{
    // By default, the decoration and the clip both have a radius of 6, and a card without handlers
    // is not tappable.
    const auto normal = VqCardContainer::resolve(white, {});
    EXPECT_EQ(normal.decorationRadius, 6);
    EXPECT_EQ(normal.clipRadius, 6);
    EXPECT_FALSE(normal.tappable);
    // `without`: square decoration, the content still clipped by the radius.
    const auto without = VqCardContainer::resolve(white, {.style = vqContainerStyle::without});
    EXPECT_EQ(without.decorationRadius, 0);
    EXPECT_EQ(without.clipRadius, 6);
    const auto square = VqCardContainer::resolve(white, {.borderRadius = 0});
    EXPECT_EQ(square.clipRadius, 0);
    // A long-press handler alone is enough to make the card tappable.
    EXPECT_TRUE(VqCardContainer::resolve(white, {.onLongPress = [] {}}).tappable);
    EXPECT_EQ(toString(vqContainerStyle::radius6offset2), QStringLiteral("vqContainerStyle.radius6offset2"));
}

// ---- Pixels ----

TEST(CardPixels, ContentIsClippedAtRoundedCornersUnlessTheRadiusIsZero)
{
    // Corner pixel of the box (top-left) and its centre.
    const QPoint corner(20, 20);
    // The box's centre: 20 + 160/2 = 100 and 20 + 100/2 = 70.
    const QPoint centre(20 + 80, 20 + 50);
    auto withRed = [] { return OwnedWidget(new RedBlock); };

    // Shadow turned off so that the corner pixel, outside the rounded fill, is fully transparent.
    const QImage rounded = paintCard(white, roomy, {.child = withRed(), .shadowVisible = false});
    EXPECT_TRUE(isRed(rounded.pixel(centre)));
    EXPECT_FALSE(isRed(rounded.pixel(corner)));
    EXPECT_EQ(qAlpha(rounded.pixel(corner)), 0); // outside the rounded fill too

    // `without`: the square decoration shows at the corner, the child is cut there.
    const QImage without = paintCard(white, roomy, {.child = withRed(), .style = vqContainerStyle::without});
    // With `without`, the square decoration paints the corner white, while the child is still
    // clipped there by the radius of 6.
    EXPECT_EQ(without.pixel(corner), white);
    EXPECT_TRUE(isRed(without.pixel(centre)));

    // Radius 0 removes the clip as well, so the child's red reaches the corner.
    const QImage square = paintCard(white, roomy, {.borderRadius = 0, .child = withRed(), .style = vqContainerStyle::without});
    EXPECT_TRUE(isRed(square.pixel(corner)));
}

TEST(CardPixels, ShadowsInTheMargin)
{
    // Just below the middle of the box's bottom edge.
    const QPoint below(20 + 80, 20 + 100 + 2);
    auto alphaBelow = [&](VqCardContainer::Props props) { return qAlpha(paintCard(grey, roomy, std::move(props)).pixel(below)); };
    // Alpha above 0 below the box means a shadow was drawn there. The defaults draw one; hidden,
    // `without` and hidden radius6offset2 draw none; the neumorphic styles draw one even when
    // hidden.
    EXPECT_GT(alphaBelow({}), 0);
    EXPECT_EQ(alphaBelow({.shadowVisible = false}), 0);
    EXPECT_EQ(alphaBelow({.style = vqContainerStyle::without}), 0);
    EXPECT_EQ(alphaBelow({.shadowVisible = false, .style = vqContainerStyle::radius6offset2}), 0);
    EXPECT_GT(alphaBelow({.shadowVisible = false, .style = vqContainerStyle::neumorphicpositive}), 0);
    EXPECT_GT(alphaBelow({.shadowVisible = false, .style = vqContainerStyle::neumorphicnegative}), 0);
}

TEST(CardPixels, NoneLooksExactlyLikeNormal)
{
    const QImage none = paintCard(white, roomy, {.style = vqContainerStyle::none, .title = "Titre"});
    const QImage normal = paintCard(white, roomy, {.style = vqContainerStyle::normal, .title = "Titre"});
    // `none` must match `normal` pixel for pixel, title included.
    EXPECT_EQ(none, normal);
}

TEST(CardPixels, ShadowReachesPastACardWithoutMargin)
{
    // With no margin, the card's shadow lies outside its geometry, so the window around it is read
    // instead of the card alone.
    kittest::Sheet sheet;
    auto* card = sheet.add(new VqCardContainer(white, {}, {.height = 60, .shadowBlurRadius = 6, .shadowColor = 0x32000000}));
    // Space around the card so that the shadow falls on the window's white.
    sheet.column->setContentsMargins(30, 30, 30, 30);
    ASSERT_TRUE(sheet.show(300, 160));
    const QImage window = kittest::windowImage(sheet.host.get());
    const QRect box = card->geometry();
    // Under the card, in the window's white: the shadow darkens it.
    EXPECT_LT(qRed(window.pixel(box.center().x(), box.bottom() + 2)), 255);
    EXPECT_EQ(window.pixel(box.center()), white);
}

// ---- Content ----

TEST(CardContent, TitleAndChildBlock)
{
    VqCardContainer titled(white, {}, {.title = "Répartition"});
    auto* block = kittest::part(&titled, "block");
    auto* title = kittest::part(&titled, "title");
    EXPECT_FALSE(block->isHidden());
    EXPECT_FALSE(title->isHidden());
    // With a title and no child, the title is shown and the child part stays hidden.
    EXPECT_TRUE(kittest::part(&titled, "child")->isHidden());

    // Empty title and no child: nothing inside the decoration.
    VqCardContainer empty(white, {});
    // Without a title or a child, the block holding them is hidden.
    EXPECT_TRUE(kittest::part(&empty, "block")->isHidden());
}

// The title is made by the first build that gives one: a card shown without, then given a
// title, shows it above its child.
TEST(CardContent, ATitleGivenLaterShowsAboveTheChild)
{
    auto* child = new QWidget;
    // A fixed height gives the child a definite position below which a title could not sit.
    child->setFixedHeight(40);
    VqCardContainer card(white, {}, {.child = OwnedWidget(child)});
    card.resize(200, 200);
    card.show();
    QCoreApplication::processEvents();
    // No child is given in this call, so the one already there is kept while the title is added.
    card.setProps(white, {}, {.title = "Répartition"});
    // Forces the layout to run now, so the positions compared below are current.
    card.layout()->activate();
    QCoreApplication::processEvents();
    auto* title = kittest::part(&card, "title");
    ASSERT_TRUE(title->isVisible());
    // Compared in card coordinates: the title must start higher than the child.
    EXPECT_LT(title->mapTo(&card, QPoint(0, 0)).y(), child->mapTo(&card, QPoint(0, 0)).y());
    EXPECT_EQ(card.child(), child);
    // Without a title again, it hides.
    card.setProps(white, {}, {});
    QCoreApplication::processEvents();
    EXPECT_FALSE(title->isVisible());
}

TEST(CardContent, StackedComponentsOverTheBlockTheLastOnTop)
{
    auto* a = new RedBlock;
    auto* b = new RedBlock;
    std::vector<OwnedWidget> stack;
    stack.emplace_back(a);
    stack.emplace_back(b);
    VqCardContainer card(white, {}, {.stack = std::move(stack)});
    card.resize(200, 100);
    card.show();
    QCoreApplication::processEvents();
    // With only a stack, the block holding the title and child stays hidden.
    EXPECT_TRUE(kittest::part(&card, "block")->isHidden()); // no title, no child: only the stack
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(a->parentWidget(), kittest::part(&card, "content"));
    // Both red blocks cover (10,10), and the one returned there is the last in the list.
    EXPECT_EQ(kittest::part(&card, "content")->childAt(10, 10), b);

    // An empty stack list is no stack: the ones there stay.
    card.setProps(white, {}, {.stack = {}});
    kittest::flushDeletes();
    EXPECT_EQ(a->parentWidget(), kittest::part(&card, "content"));
}

TEST(CardContent, ChildrenAreKeptAcrossRebuildsUntilOthersAreHandedOver)
{
    // The QPointer turns null if the child is deleted, which shows whether a rebuild dropped it.
    QPointer<QWidget> first = new RedBlock;
    VqCardContainer card(white, {}, {.child = OwnedWidget(first.data()), .title = "A"});
    // Colour, margin and title change, but no child is given, so the first child survives the
    // deferred deletions.
    card.setProps(grey, {5, 5, 5, 5}, {.title = "B"});
    kittest::flushDeletes();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(card.child(), first);
    auto* second = new RedBlock;
    // Handing over a new child deletes the old one once the deferred deletions run.
    card.setProps(grey, {}, {.child = OwnedWidget(second)});
    kittest::flushDeletes();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(card.child(), second);
}

TEST(CardContent, HeightConstraintsAndKey)
{
    VqCardContainer fixed(white, {10, 5, 10, 5}, {.height = 80, .key = "7"});
    EXPECT_EQ(fixed.key(), QStringLiteral("7"));
    // A height of 80 plus top and bottom margins of 5 each gives 90.
    EXPECT_EQ(fixed.sizeHint().height(), 90);
    VqCardContainer tall(white, {}, {.constraints = BoxConstraints{.minHeight = 260}, .title = "Évolution"});
    // A minimum height in the constraints raises the size hint to at least 260, whatever the
    // content needs.
    EXPECT_GE(tall.sizeHint().height(), 260);
    // The height is held to the constraints.
    VqCardContainer clamped(white, {}, {.constraints = BoxConstraints{.maxHeight = 50}, .height = 80});
    // A maximum of 50 in the constraints wins over the requested height of 80.
    EXPECT_EQ(clamped.sizeHint().height(), 50);
}

// ---- Gestures ----

class CardGestures : public ::testing::Test {
protected:
    // Each test shows one card with margins in the fixture's sheet; `show` fails the test if the
    // window cannot be shown.
    VqCardContainer* show(VqCardContainer::Props props)
    {
        auto* card = sheet.add(new VqCardContainer(white, {10, 5, 10, 5}, std::move(props)));
        EXPECT_TRUE(sheet.show(300, 120));
        return card;
    }
    // The card's gesture detector, or null when the card has no handler and so no tap area.
    static VqGestureDetector* ink(VqCardContainer* card) { return kittest::part<VqGestureDetector>(card, "tapArea"); }

    // Held for the fixture's lifetime; the waits below use its doubleClickMs.
    kittest::ShortGestureIntervals intervals;
    kittest::Sheet sheet;
    std::vector<std::string> log;
};

TEST_F(CardGestures, NoHandlerNoInk)
{
    auto* card = show({.title = "Titre"});
    // No handler: no detector is created at all.
    EXPECT_EQ(ink(card), nullptr);
    // Handlers given later wrap the content; taken away again, they unwrap it.
    card->setProps(white, {}, {.onTap = [] {}});
    ASSERT_NE(ink(card), nullptr);
    card->setProps(white, {}, {});
    // Removing the handlers unwraps the content; the deferred deletion must run before the
    // detector disappears.
    kittest::flushDeletes();
    EXPECT_EQ(ink(card), nullptr);
    // After unwrapping, the content is still in the card and visible.
    EXPECT_TRUE(kittest::part(card, "content")->isVisible());
}

TEST_F(CardGestures, TapWaitsForTheDoubleTapTimeOut)
{
    auto* card = show({.onTap = [this] { log.push_back("tap"); }, .title = "Titre"});
    QTest::mouseClick(ink(card), Qt::LeftButton, {}, QPoint(30, 20));
    // The tap is not reported at the click; it comes only after the double-tap interval has run
    // out.
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(testsupport::waitUntil([&] { return log.size() == 1u; }));
}

TEST_F(CardGestures, EachGestureCallsItsHandler)
{
    auto* card = show({.onDoubleTap = [this] { log.push_back("double"); },
                       .onLongPress = [this] { log.push_back("long"); },
                       .onTap = [this] { log.push_back("tap"); },
                       .title = "Titre"});
    VqGestureDetector* area = ink(card);
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(30, 20));
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(31, 20));
    QTest::qWait(kittest::ShortGestureIntervals::doubleClickMs + 50);
    // Two clicks within the interval give a double tap, and neither click is reported as a tap.
    EXPECT_EQ(log, (std::vector<std::string>{"double"}));
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(30, 20));
    // Held without release until the long press fires; the release afterwards adds no tap.
    EXPECT_TRUE(testsupport::waitUntil([&] { return log.size() >= 2; }));
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(30, 20));
    EXPECT_EQ(log, (std::vector<std::string>{"double", "long"}));
}

TEST_F(CardGestures, OnlyALongPressHandlerStillShowsTheInkOnATap)
{
    auto* card = show({.onLongPress = [this] { log.push_back("long"); }, .title = "Titre"});
    VqGestureDetector* area = ink(card);
    ASSERT_NE(area, nullptr);
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(30, 20));
    // On press, the feedback starts at the pressed point and the ripple controller runs, even
    // though no tap handler exists.
    EXPECT_EQ(area->feedbackPoint(), QPointF(30, 20));
    EXPECT_TRUE(kittest::part<AnimationController>(area, "rippleController")->isAnimating());
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(30, 20));
    QTest::qWait(kittest::ShortGestureIntervals::doubleClickMs + 50);
    // A short press with only a long-press handler calls nothing.
    EXPECT_TRUE(log.empty());
}

TEST_F(CardGestures, KeyboardTapsTheCard)
{
    auto* card = show({.onTap = [this] { log.push_back("tap"); }, .title = "Ligne"});
    // Tab from the window must land on the tap area, and Return there taps once.
    QTest::keyClick(sheet.host.get(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), ink(card));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(log, (std::vector<std::string>{"tap"}));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(ink(card));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Button);
    // The tap area is named by the card's title.
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Ligne"));
}


TEST_F(CardGestures, FocusAndInkStayInsideTheCard)
{
    // No margin: the card draws its shadow, and its parts' feedback, beyond its box.
    sheet.column->setContentsMargins(40, 40, 40, 40);
    auto* card = sheet.add(new VqCardContainer(white, {}, {.onTap = [] {}, .title = "Ligne"}));
    ASSERT_TRUE(sheet.show(300, 160));
    const QImage before = kittest::windowImage(sheet.host.get());
    // Tab focus reason, so that the focus circle is drawn.
    ink(card)->setFocus(Qt::TabFocusReason);
    QTest::mousePress(ink(card), Qt::LeftButton, {}, QPoint(20, 10));
    // Captured while the button is still down, with focus and ink both showing.
    const QImage after = kittest::windowImage(sheet.host.get());
    QTest::mouseRelease(ink(card), Qt::LeftButton, {}, QPoint(20, 10));
    // Inside, the focus circle darkens the card; outside, the circle of 50 would reach
    // over the shadow, which stays as it was.
    const QRect box = card->geometry();
    // The centre gets darker, so some feedback was drawn inside the card.
    EXPECT_LT(qRed(after.pixel(box.center())), qRed(before.pixel(box.center())));
    // Pixels 2, 4 and 6 pixels above and below the card must be unchanged from before, so the
    // feedback is clipped to the card.
    for (int d : {2, 4, 6})
        for (const QPoint p : {QPoint(box.center().x(), box.bottom() + d), QPoint(box.center().x(), box.top() - d)})
            EXPECT_EQ(after.pixel(p), before.pixel(p)) << "at " << p.x() << "," << p.y();
}
