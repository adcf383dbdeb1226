// The kit from the keyboard: Tab reaches every tappable component in order, Space and
// Return tap each once, the context-menu key right-clicks, and focus and hover show.
#include "components/calculatorfab.h"
#include "components/dialogbuttonbar.h"
#include "components/imagebutton.h"
#include "components/kittoolbutton.h"
#include "components/imageflatbutton.h"
#include "components/inputframe.h"
#include "components/theme.h"
#include "components/velqtext.h"
#include "components/vqcardcontainer.h"
#include "components/vqcirclechar.h"
#include "components/vqexpandedsection.h"
#include "components/vqgesturedetector.h"
#include "components/vqiconbutton.h"
#include "components/vqinputnumber.h"
#include "components/vqtext.h"
#include "tests/components/kit_test_support.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace varnhold;
using kittest::grabImage;
using kittest::part;

namespace {

// One sheet with every tappable component, each counting its taps, and a few that are not
// tappable in between.
class KeyboardTest : public ::testing::Test {
protected:
    // One Tab stop: the name reported by focusedStop and the component that counts as reached when
    // it, or any widget inside it, holds the focus.
    struct Stop {
        std::string name;
        QWidget* component;
    };

    // Builds the sheet in layout order, and the order of the stop() calls is the Tab order the
    // first test expects. The plain VqText, the textonly text and the long-press-only detector are
    // added without stop(), so every test that walks the stops needs Tab to pass them by.
    void SetUp() override
    {
        // count builds a fresh callback for each name. Each callback copies its name and raises
        // taps[name], so every component keeps its own counter under its own key.
        auto count = [this](std::string name) { return [this, name] { ++taps[name]; }; };
        stop("VqIconButton", sheet.add(new VqIconButton(0xFF1976D2, count("VqIconButton"), {4, 4, 4, 4}, {.text = "OK"}),
                                       Qt::AlignLeft));
        sheet.add(new VqText("not tappable"));
        stop("ImageButton", sheet.add(new ImageButton(IconFonts::solid(0xF1EC), 0xFF448AFF, 24, count("ImageButton"),
                                                      {.tooltip = "Calculer"}),
                                      Qt::AlignLeft));
        stop("ImageFlatButton", sheet.add(new ImageFlatButton(IconFonts::solid(0xF03A), 0xFF000000,
                                                              count("ImageFlatButton"), "Mes calculs"),
                                          Qt::AlignLeft));
        // The toggle reports through changes, not taps. It starts at true, so the three keys in
        // SpaceAndReturnTapEachOnce should push false, true, false.
        stop("velqCheckImage", sheet.add(new velqCheckImage(true, [this](bool v) { changes.push_back(v); }),
                                         Qt::AlignLeft));
        // This text has an onTap but is not a stop. SpaceAndReturnTapEachOnce expects zero taps
        // for it, so Tab never lands on it.
        sheet.add(new VqText("textonly", {.onTap = count("textonly"), .style = VqTextStyles::textonly}));
        stop("VqText", sheet.add(new VqText("Ouvrir", {.onTap = count("VqText")})));
        stop("velqText", sheet.add(new velqText("Fermer", {.onTap = count("velqText")})));
        stop("VqCircleChar", sheet.add(new VqCircleChar([] {}, count("VqCircleChar"), {0, 0, 0, 0}, "Plan"),
                                       Qt::AlignLeft));
        // The detector wraps a text that has no onTap of its own, so only the detector's tap is
        // counted.
        auto* detector = new VqGestureDetector(new VqText("Suivant"), {.onTap = count("VqGestureDetector")});
        stop("VqGestureDetector", sheet.add(detector));
        // With only onLongPress the detector takes no focus (see FocusFollowsTheTapCallbacks), so
        // Tab skips it.
        sheet.add(new VqGestureDetector(new VqText("long press only"), {.onLongPress = [] {}}));
        // A failed fatal assertion in SetUp stops the test before its body runs, so no test walks
        // a sheet that failed to show.
        ASSERT_TRUE(sheet.show(300, 600));
    }

    void stop(std::string name, QWidget* component) { stops.push_back({std::move(name), component}); }

    // The stop holding the focus, or "" for none.
    std::string focusedStop() const
    {
        // Matches the focus widget itself or any widget it sits inside, because some components
        // put the focus on an inner part such as "tapArea". Focus outside every stop gives
        // "(other)", and no focus gives "", so a wrong stop shows by name in the failure.
        QWidget* focus = QApplication::focusWidget();
        for (const Stop& s : stops)
            if (focus && (focus == s.component || s.component->isAncestorOf(focus)))
                return s.name;
        return focus ? "(other)" : "";
    }

    void tab(Qt::KeyboardModifiers modifiers = {})
    {
        // With no focus the key goes to the sheet's host, so the first Tab from nothing should
        // reach the first stop.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : sheet.host.get();
        QTest::keyClick(target, Qt::Key_Tab, modifiers);
    }

    kittest::Sheet sheet;
    // The stops in the order stop() was called, which is also the expected Tab order.
    std::vector<Stop> stops;
    // Taps per name. operator[] inserts 0 for a name that was never tapped, so reading an untapped
    // name is fine.
    std::map<std::string, int> taps;
    std::vector<bool> changes;
};

} // namespace

TEST_F(KeyboardTest, TabVisitsEveryTappableComponentInOrderAndBack)
{
    std::vector<std::string> visited;
    // Starts from no focus, so Tab number i should land on stops[i]. Any non-stop in the focus
    // chain would shift every later entry.
    for (std::size_t i = 0; i < stops.size(); ++i) {
        tab();
        visited.push_back(focusedStop());
    }
    std::vector<std::string> expected;
    for (const Stop& s : stops)
        expected.push_back(s.name);
    EXPECT_EQ(visited, expected);
    // Round again to the first, and Shift+Tab back to the last.
    tab();
    EXPECT_EQ(focusedStop(), expected.front());
    tab(Qt::ShiftModifier);
    EXPECT_EQ(focusedStop(), expected.back());
}

TEST_F(KeyboardTest, SpaceAndReturnTapEachOnce)
{
    const std::pair<Qt::Key, const char*> keys[] = {
        {Qt::Key_Space, "Space"}, {Qt::Key_Return, "Return"}, {Qt::Key_Enter, "Enter"}};
    for (const auto& [key, keyName] : keys) {
        SCOPED_TRACE(keyName);
        // Each key starts from zero taps and no focus, so its Tab walk starts again at the first
        // stop.
        taps.clear();
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
        for (std::size_t i = 0; i < stops.size(); ++i) {
            tab();
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            // A held key repeats its press: still one tap.
            QTest::keyPress(focus, key);
            QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(focus, &repeat);
            QTest::keyRelease(focus, key);
        }
        // The toggle is left out here because it reports through changes. Every other stop must
        // have exactly one tap after each key.
        for (const Stop& s : stops) {
            if (s.name != "velqCheckImage") {
                EXPECT_EQ(taps[s.name], 1) << s.name;
            }
        }
        EXPECT_EQ(taps["textonly"], 0);
    }
    // The toggle flipped once per key.
    EXPECT_EQ(changes, (std::vector<bool>{false, true, false}));
}

TEST_F(KeyboardTest, KeysAreReportedAtOnceWhereTapsWaitForADoubleTap)
{
    // VqText installs a double-tap handler; a key has no double tap to wait for.
    QWidget* area = part(stops[4].component, "tapArea");
    ASSERT_NE(area, nullptr);
    area->setFocus();
    QTest::keyClick(area, Qt::Key_Space);
    // Checked right after keyClick, with no event loop or timer in between. The key tap must
    // therefore be counted at once, not after a double-tap delay.
    EXPECT_EQ(taps["VqText"], 1);
    // With a modifier it is some shortcut, not a tap.
    QTest::keyClick(area, Qt::Key_Return, Qt::ControlModifier);
    // Still one tap: Ctrl+Return does not count.
    EXPECT_EQ(taps["VqText"], 1);
}

TEST(GestureKeyboard, ContextMenuKeyRightClicksAtTheCentre)
{
    kittest::Sheet sheet;
    std::vector<TapDownDetails> clicks;
    // The detector has no child, and onTap is set so that it takes the focus.
    auto* d = sheet.add(new VqGestureDetector(nullptr, {.onRightClick = [&](const TapDownDetails& t) { clicks.push_back(t); },
                                                        .onTap = [] {}}));
    d->setFixedSize(60, 40);
    ASSERT_TRUE(sheet.show());
    d->setFocus();
    // Key press, then the keyboard context-menu event, then the release. Together they must give
    // exactly one right-click.
    QTest::keyPress(d, Qt::Key_Menu);
    // A platform that also turns the key into a context-menu event reports it once.
    QContextMenuEvent fromKey(QContextMenuEvent::Keyboard, QPoint(30, 20), d->mapToGlobal(QPoint(30, 20)));
    QApplication::sendEvent(d, &fromKey);
    QTest::keyRelease(d, Qt::Key_Menu);
    ASSERT_EQ(clicks.size(), 1u);
    // (30, 20) is the centre of the 60 by 40 detector, given in both local and global coordinates.
    EXPECT_EQ(clicks[0].localPosition, QPointF(30, 20));
    EXPECT_EQ(clicks[0].globalPosition, QPointF(d->mapToGlobal(QPointF(30, 20))));
    // The event alone (Shift+F10 on some platforms) right-clicks too.
    QApplication::sendEvent(d, &fromKey);
    EXPECT_EQ(clicks.size(), 2u);
    // Space taps; it also sets the position a tap reports.
    EXPECT_EQ(d->lastTapDownPosition(), QPointF(0, 0));
    QTest::keyClick(d, Qt::Key_Space);
    EXPECT_EQ(d->lastTapDownPosition(), QPointF(d->mapToGlobal(QPointF(30, 20))));
}

TEST(GestureKeyboard, FocusFollowsTheTapCallbacks)
{
    // With onLongPress only there is no focus policy and no pointing hand.
    VqGestureDetector d(nullptr, {.onLongPress = [] {}});
    EXPECT_EQ(d.focusPolicy(), Qt::NoFocus);
    EXPECT_NE(d.cursor().shape(), Qt::PointingHandCursor);
    // Each of the three props sets a single tap-like callback. Any one of them alone must give Tab
    // focus and the pointing hand.
    for (const VqGestureDetector::Props& props : {VqGestureDetector::Props{.onPressed = [] {}},
                                                  VqGestureDetector::Props{.onPressedPosition = [](QPointF) {}},
                                                  VqGestureDetector::Props{.onTap = [] {}}}) {
        d.setProps(props);
        // Tab only: a click does not take the focus from a field being edited.
        EXPECT_EQ(d.focusPolicy(), Qt::TabFocus);
        EXPECT_EQ(d.cursor().shape(), Qt::PointingHandCursor);
    }
    // Empty props take the focus policy back to NoFocus.
    d.setProps({});
    EXPECT_EQ(d.focusPolicy(), Qt::NoFocus);
}

TEST(GestureKeyboard, TapAreaAddedByARebuildKeepsItsPlaceInTheTabOrder)
{
    kittest::Sheet sheet;
    auto* first = sheet.add(new VqText("premier", {.onTap = [] {}}));
    auto* later = sheet.add(new VqText("ensuite"));
    auto* last = sheet.add(new VqText("dernier", {.onTap = [] {}}));
    ASSERT_TRUE(sheet.show());
    // After show, the middle text gains an onTap. Its tap area is therefore built after the other
    // two.
    later->setProps("ensuite", {.onTap = [] {}});
    // Lets deferred work from the rebuild run before the Tab walk.
    QCoreApplication::processEvents();
    std::vector<QWidget*> order;
    QWidget* focus = sheet.host.get();
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(focus, Qt::Key_Tab);
        focus = QApplication::focusWidget();
        // The parent is recorded because the focus lands on each text's inner tap area. The
        // expected order first, later, last means the new area sits between the others in the
        // chain rather than at the end.
        order.push_back(focus ? focus->parentWidget() : nullptr);
    }
    EXPECT_EQ(order, (std::vector<QWidget*>{first, later, last}));
}

TEST(FocusLook, DetectorShowsFocusOnItsBoxWithASmallMargin)
{
    kittest::Sheet sheet;
    auto* d = new VqGestureDetector(nullptr, {.onTap = [] {}});
    d->setFixedSize(40, 40);
    // Wide margins with a 40 by 40 detector centred in a 200 by 200 sheet leave white all round
    // it, so any stray paint would show.
    sheet.column->setContentsMargins(80, 80, 80, 80);
    sheet.add(d, Qt::AlignCenter);
    ASSERT_TRUE(sheet.show(200, 200));
    // (20, 20) is the detector's centre, mapped into the host's coordinates.
    const QPoint centre = d->mapTo(sheet.host.get(), QPoint(20, 20));
    auto at = [&](QPoint offset) { return grabImage(sheet.host.get()).pixel(centre + offset); };
    EXPECT_EQ(at({0, 0}), 0xFFFFFFFFu);
    d->setFocus();
    // A disc on the square control: tinted inside, a dark ring just past its edge.
    EXPECT_PRED2(kittest::nearColor, at({0, 0}), kittest::over(theme().focusColor, 0xFFFFFFFF));
    EXPECT_LT(qRed(at({0, -22})), 128);
    // No further: a neighbour a few pixels away stays as it is.
    EXPECT_EQ(at({0, -26}), 0xFFFFFFFFu);
    EXPECT_EQ(at({26, 0}), 0xFFFFFFFFu);
    d->clearFocus();
    // Clearing the focus removes the ring again.
    EXPECT_EQ(at({0, -22}), 0xFFFFFFFFu);
}

// Inside a card, the calculator's header shows its focus over its own blue box (not under
// it, on the card), and no more than that box.
TEST(FocusLook, SectionHeaderInACardShowsFocusOnTheHeader)
{
    constexpr QRgb blue = 0xFF2196F3;
    kittest::Sheet sheet;
    sheet.column->setContentsMargins(20, 20, 20, 20);
    auto* section = new VqExpandedSection({.backColor = blue,
                                           .expandableChild = OwnedWidget(new QWidget),
                                           .expandableColor = blue,
                                           .fixedChild = OwnedWidget(new VqText("Versement", {.textColor = 0xFFFFFFFF})),
                                           .fixedPadding = {10, 5, 10, 5},
                                           .iconColor = 0xFFFFFFFF});
    auto* card = sheet.add(new VqCardContainer(0xFFFFFFFF, {10, 10, 10, 10}, {.child = OwnedWidget(section)}));
    ASSERT_TRUE(sheet.show(300, 200));
    // The header's tap layer, found by its object name. Its geometry gives the points sampled
    // below.
    auto* header = section->findChild<VqGestureDetector*>(QStringLiteral("tapLayer"));
    ASSERT_NE(header, nullptr);
    auto inHost = [&](QWidget* w, QPoint p) { return w->mapTo(sheet.host.get(), p); };
    // onHeader is 40 px in from the header's right edge at half height. edge is 1 px inside its
    // top, and aboveTheHeader is 4 px above it, on the card.
    const QPoint onHeader = inHost(header, QPoint(header->width() - 40, header->height() / 2));
    const QPoint edge = inHost(header, QPoint(header->width() / 2, 1));
    const QPoint aboveTheHeader = inHost(header, QPoint(header->width() / 2, -4));
    const QImage rest = kittest::windowImage(sheet.host.get());
    ASSERT_EQ(rest.pixel(onHeader), blue);
    header->setFocus();
    const QImage focused = kittest::windowImage(sheet.host.get());
    // The header is tinted with the focus colour over blue, and its top row is darkened so that
    // blue drops below 128.
    EXPECT_PRED2(kittest::nearColor, focused.pixel(onHeader), kittest::over(theme().focusColor, blue));
    EXPECT_LT(qBlue(focused.pixel(edge)), 128) << std::hex << focused.pixel(edge);
    // The card around the header is not marked.
    EXPECT_EQ(focused.pixel(aboveTheHeader), rest.pixel(aboveTheHeader));
    const QPoint belowTheSection = inHost(section, QPoint(section->width() / 2, section->height() + 3));
    EXPECT_EQ(focused.pixel(belowTheSection), rest.pixel(belowTheSection));
    (void)card;
}

// An image button in a card inside the window's card: its press feedback shows over the
// inner card's white box.
TEST(FocusLook, ImageButtonInACardShowsItsPressOnTheCard)
{
    kittest::Sheet sheet;
    sheet.column->setContentsMargins(20, 20, 20, 20);
    auto* button = new ImageButton(IconFonts::solid(0xF1EC), 0xFF448AFF, 24, [] {});
    // With 20 px of padding in the inner white card, the button's corner (3, 3) starts out white.
    // The assert checks this.
    auto* inner = new VqCardContainer(0xFFFFFFFF, {10, 10, 10, 10}, {.child = OwnedWidget(button), .padding = {20, 20, 20, 20}});
    sheet.add(new VqCardContainer(0xFFEEEEEE, {10, 10, 10, 10}, {.child = OwnedWidget(inner)}));
    ASSERT_TRUE(sheet.show(300, 240));
    const QPoint corner = button->mapTo(sheet.host.get(), QPoint(3, 3));
    ASSERT_EQ(kittest::windowImage(sheet.host.get()).pixel(corner), 0xFFFFFFFFu);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(22, 22));
    // The fade is moved to its end and every running animation is paused, so the capture shows the
    // finished press tint and not a frame mid-animation.
    part<AnimationController>(button, "fadeController")->setCurrentTime(VqGestureDetector::fadeDurationMs);
    for (auto* a : button->findChildren<AnimationController*>())
        if (a->state() == QAbstractAnimation::Running)
            a->pause();
    // The corner shows the hover colour over the inner card's white, not over the outer grey card.
    EXPECT_PRED2(kittest::nearColor, kittest::windowImage(sheet.host.get()).pixel(corner),
                 kittest::over(theme().hoverColor, 0xFFFFFFFF));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(22, 22));
}

// The calculator's amounts on its blue section: reached with Tab, the field shows a ring
// inside its (purple) focused border, which alone hardly shows on the blue.
TEST(FocusLook, BlueInputShowsKeyboardFocus)
{
    constexpr QRgb blue = 0xFF2196F3;
    kittest::Sheet sheet;
    // The host's Window colour is set to blue, so the field is drawn on blue.
    QPalette pal = sheet.host->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(blue));
    sheet.host->setPalette(pal);
    sheet.column->setContentsMargins(20, 20, 20, 20);
    auto* field = sheet.add(new VqInputCurrency({.decorationType = InputDecorationTypes::roundborderwhite1,
                                                 .value = 3000,
                                                 .labelText = "Dépôt initial",
                                                 .onChanged = [](double) {},
                                                 .onFocusedChange = [](bool) {}}));
    ASSERT_TRUE(sheet.show(300, 140));
    auto* frame = field->findChild<InputFrame*>();
    ASSERT_NE(frame, nullptr);
    // Across the left border, half-way down: its darkest pixel.
    auto darkest = [&] {
        const QImage image = kittest::windowImage(sheet.host.get());
        int gray = 255;
        for (int x = 0; x < 10; ++x)
            gray = std::min(gray, qGray(image.pixel(frame->mapTo(sheet.host.get(), QPoint(x, frame->height() / 2)))));
        return gray;
    };
    const int rest = darkest();
    // Tab from the host must put the focus inside the field.
    QTest::keyClick(sheet.host.get(), Qt::Key_Tab);
    ASSERT_TRUE(field->isAncestorOf(QApplication::focusWidget()));
    // The focused look must darken that strip by more than 40 gray levels. A border colour change
    // alone would not do this on the blue.
    EXPECT_LT(darkest(), rest - 40) << rest;
}

TEST(FocusLook, PlatformButtonsShowFocusAndTheRaisedOneHover)
{
    kittest::Sheet sheet;
    auto* raised = sheet.add(new VqIconButton(0xFF1976D2, [] {}, {10, 10, 10, 10}, {.text = "OK"}), Qt::AlignLeft);
    auto* flat = sheet.add(new ImageFlatButton(IconFonts::solid(0xF03A), 0xFFFFFFFF, [] {}, "Mes calculs"),
                           Qt::AlignLeft);
    ASSERT_TRUE(sheet.show(300, 200));
    // face is 14 px down the raised button's centre line, and below is 6 px above its bottom,
    // where its shadow falls. corner is 3 px into the flat button at half height.
    const QPoint face = raised->mapTo(sheet.host.get(), QPoint(raised->width() / 2, 14));
    const QPoint below = raised->mapTo(sheet.host.get(), QPoint(raised->width() / 2, raised->height() - 6));
    const QPoint corner = flat->mapTo(sheet.host.get(), QPoint(3, flat->height() / 2));
    const QImage rest = grabImage(sheet.host.get());
    EXPECT_EQ(rest.pixel(face), 0xFF1976D2u);
    EXPECT_EQ(rest.pixel(corner), 0xFFFFFFFFu);

    raised->setFocus();
    const QImage focusedRaised = grabImage(sheet.host.get());
    EXPECT_PRED2(kittest::nearColor, focusedRaised.pixel(face), kittest::over(theme().focusColor, 0xFF1976D2));
    // Raised higher: a deeper shadow under the face.
    EXPECT_LT(qRed(focusedRaised.pixel(below)), qRed(rest.pixel(below)));
    flat->setFocus();
    EXPECT_PRED2(kittest::nearColor, grabImage(sheet.host.get()).pixel(corner),
                 kittest::over(theme().focusColor, 0xFFFFFFFF));
    flat->clearFocus();

    // Hover over the face (not over the padding) tints it and shows the pointing hand.
    QHoverEvent overPadding(QEvent::HoverMove, QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(raised, &overPadding);
    EXPECT_EQ(grabImage(sheet.host.get()).pixel(face), 0xFF1976D2u);
    EXPECT_NE(raised->cursor().shape(), Qt::PointingHandCursor);
    // Hovering mid-face tints it with the hover colour and shows the pointing hand. The elevation
    // reads 4 at this point.
    QHoverEvent overFace(QEvent::HoverMove, QPointF(raised->width() / 2, 20), QPointF(2, 2), QPointF(20, 20));
    QApplication::sendEvent(raised, &overFace);
    EXPECT_PRED2(kittest::nearColor, grabImage(sheet.host.get()).pixel(face),
                 kittest::over(theme().buttonHoverColor, 0xFF1976D2));
    EXPECT_EQ(raised->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(raised->elevation(), 4);
}

TEST(FocusLook, CircledInitialShowsThePointingHandOnTheDiscOnly)
{
    kittest::Sheet sheet;
    // The padding {0, 0, 0, 20} is passed to the circled initial. Only its "disc" part is probed
    // below.
    auto* c = sheet.add(new VqCircleChar([] {}, [] {}, {0, 0, 0, 20}, "Plan"), Qt::AlignLeft);
    ASSERT_TRUE(sheet.show(300, 200));
    QWidget* disc = part(c, "disc");
    auto moveTo = [disc](QPointF p) {
        QMouseEvent move(QEvent::MouseMove, p, disc->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(disc, &move);
    };
    // (3, 3) is the disc widget's corner, outside the round shape: no pointing hand there. (70,
    // 70) must show it.
    moveTo({3, 3});
    EXPECT_NE(disc->cursor().shape(), Qt::PointingHandCursor);
    moveTo({70, 70});
    EXPECT_EQ(disc->cursor().shape(), Qt::PointingHandCursor);
}

namespace {

// WCAG's relative luminance and contrast ratio of two opaque colours.
double luminance(QRgb c)
{
    // Each sRGB channel is made linear with the 0.03928 threshold, then weighted 0.2126, 0.7152
    // and 0.0722. White gives 1.0 and black gives 0.
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour goes over the darker, so the ratio is at least 1 whatever the argument
    // order. White against black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// One button kind: a name for the trace, the colour of the window behind it, and a factory that
// builds a fresh control.
struct MarkCase {
    const char* name;
    QRgb background;
    std::function<QWidget*()> make;
};

} // namespace

// The focus mark of each kind of button, on the background it sits on: Tab to it, and
// enough of its pixels (at least a line around the control) change by 3:1 or more from
// what they were. A tint alone changes them by about 1.3:1.
TEST(FocusLook, EveryButtonsMarkStandsOutAtThreeToOne)
{
    const std::vector<MarkCase> cases{
        {"round button", 0xFFEFEFEF, [] { auto* b = new CalculatorFab; b->setProps(0xF0C7, "Enregistrer"); return b; }},
        {"tool button", 0xFFFFFFFF,
         [] {
             auto* b = new KitToolButton;
             b->setLook(IconFonts::solid(0xF044), 0xFF757575, 20, 8, "Modifier");
             return b;
         }},
        {"app bar action", 0xFF2196F3,
         [] {
             auto* b = new KitToolButton;
             b->setLook(IconFonts::solid(0xF0C7), 0xFFFFFFFF, 24, 12, "Enregistrer");
             return b;
         }},
        {"panel cells", 0xFFFFFFFF,
         [] { return new DialogButtonBar(dialogButtons::yesno, DialogButtonBar::Layout::shared, 4, [](dialogResults) {}); }},
        {"form cells", 0xFFFFFFFF,
         [] {
             return new DialogButtonBar(dialogButtons::okcancel, DialogButtonBar::Layout::rightAligned, 4,
                                        [](dialogResults) {});
         }},
        {"raised button", 0xFFFFFFFF, [] { return new VqIconButton(0xFF2196F3, [] {}, {4, 4, 4, 4}, {.text = "J'accepte"}); }},
        {"flat tile", 0xFF2196F3,
         [] { return new ImageFlatButton(IconFonts::solid(0xF1EC), 0xFFFFFFFF, [] {}, "Intérêts composés"); }},
        {"image button", 0xFF2196F3, [] { return new ImageButton(IconFonts::solid(0xF0C9), 0xFFFFFFFF, 20, [] {}); }},
    };
    // Each case gets its own sheet and background, so marks and focus from one case cannot leak
    // into the next.
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        kittest::Sheet sheet;
        QPalette pal = sheet.host->palette();
        pal.setColor(QPalette::Window, QColor::fromRgba(c.background));
        sheet.host->setPalette(pal);
        sheet.column->setContentsMargins(12, 12, 12, 12);
        QWidget* control = sheet.add(c.make(), Qt::AlignLeft);
        ASSERT_TRUE(sheet.show(360, 120));
        const QImage rest = kittest::windowImage(sheet.host.get());
        // Tab from the host must land on the control or a widget inside it. Otherwise the counting
        // box would sit in the wrong place.
        QTest::keyClick(sheet.host.get(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus && (focus == control || control->isAncestorOf(focus)));
        const QImage focused = kittest::windowImage(sheet.host.get());
        // The focus widget's rectangle, grown by 4 px on each side so that a ring just outside it
        // counts. A 40 by 40 widget gives a 48 by 48 box.
        const QRect box(focus->mapTo(sheet.host.get(), QPoint(-4, -4)), focus->size() + QSize(8, 8));
        int strong = 0;
        // The box is clamped to the image, so a control near the edge never reads pixels outside
        // it.
        for (int y = std::max(0, box.top()); y <= std::min(rest.height() - 1, box.bottom()); ++y)
            for (int x = std::max(0, box.left()); x <= std::min(rest.width() - 1, box.right()); ++x)
                strong += contrast(rest.pixel(x, y), focused.pixel(x, y)) >= 3.0;
        // Needs twice the shorter side in strong pixels. A 40 by 24 widget needs 48, about a line
        // down each short side.
        EXPECT_GE(strong, 2 * std::min(focus->width(), focus->height())) << focus->size().width() << "x"
                                                                         << focus->size().height();
    }
}
