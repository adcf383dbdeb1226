// Painting beyond a component's box: the tap feedback's circle around a small detector,
// the raised button's elevation and the circled initial's shadow without the caller's
// room for them, and components with shadows inside one another.
#include "components/imagebutton.h"
#include "tests/support/test_support.h"
#include "components/textitem.h"
#include "components/theme.h"
#include "components/velqtext.h"
#include "components/vqcardcontainer.h"
#include "components/vqcirclechar.h"
#include "components/vqgesturedetector.h"
#include "components/vqiconbutton.h"
#include "components/vqtext.h"
#include "tests/components/kit_test_support.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace varnhold;
using kittest::grabImage;
using kittest::part;

namespace {

constexpr QRgb white = 0xFFFFFFFF;

// A sheet with room around what it holds.
class OverflowTest : public ::testing::Test {
protected:
    void SetUp() override { sheet.column->setContentsMargins(80, 80, 80, 80); }

    // As the window shows it: what its backing store holds after the repaints.
    QImage grab() { return kittest::windowImage(sheet.host.get()); }
    QPoint inHost(QWidget* w, QPoint p) { return w->mapTo(sheet.host.get(), p); }

    // A tap down at `at`, then the circle faded in fully and the ripple frozen at `rippleMs`.
    static void freezeFeedback(VqGestureDetector* d, QPoint at, int rippleMs)
    {
        QTest::mousePress(d, Qt::LeftButton, {}, at);
        part<AnimationController>(d, "fadeController")->setCurrentTime(VqGestureDetector::fadeDurationMs);
        part<AnimationController>(d, "rippleController")->setCurrentTime(rippleMs);
        for (auto* a : d->findChildren<AnimationController*>())
            if (a->state() == QAbstractAnimation::Running)
                a->pause();
    }

    kittest::Sheet sheet;
};

} // namespace

TEST_F(OverflowTest, FeedbackCircleReachesBeyondASmallDetectorBehindItsChild)
{
    auto* child = new QWidget;
    child->setAutoFillBackground(true);
    QPalette pal = child->palette();
    pal.setColor(QPalette::Window, Qt::red);
    child->setPalette(pal);
    auto* d = sheet.add(new VqGestureDetector(child, {.padding = {2, 2, 2, 2}}), Qt::AlignCenter);
    d->setFixedSize(20, 20);
    ASSERT_TRUE(sheet.show(240, 240));
    freezeFeedback(d, QPoint(10, 10), 400); // ripple radius 25
    const QImage image = grab();
    const QPoint centre = inHost(d, QPoint(10, 10));
    const QRgb circle = kittest::over(theme().hoverColor, white);
    // 40 px from the centre: 30 px beyond the box, inside the circle of 50.
    EXPECT_PRED2(kittest::nearColor, image.pixel(centre + QPoint(0, -40)), circle);
    EXPECT_PRED2(kittest::nearColor, image.pixel(centre + QPoint(-40, 0)), circle);
    EXPECT_EQ(image.pixel(centre + QPoint(0, -55)), white);
    // The ripple over the circle, still beyond the box.
    EXPECT_PRED2(kittest::nearColor, image.pixel(centre + QPoint(0, 20)),
                 kittest::over(theme().splashColor, circle));
    // The child is painted over the feedback.
    EXPECT_EQ(image.pixel(centre), 0xFFFF0000u);
}

TEST_F(OverflowTest, ImageButtonFeedbackIsACircleNotItsSquare)
{
    auto* b = sheet.add(new ImageButton(IconFonts::solid(0xF1EC), 0xFF448AFF, 24, [] {}), Qt::AlignCenter);
    ASSERT_TRUE(sheet.show(240, 240));
    ASSERT_EQ(b->size(), QSize(44, 44));
    freezeFeedback(b, QPoint(22, 22), 0);
    const QImage image = grab();
    const QRgb circle = kittest::over(theme().hoverColor, white);
    // 3 px outside the button's edge the circle goes on; its square corners are not filled.
    EXPECT_PRED2(kittest::nearColor, image.pixel(inHost(b, QPoint(22, -3))), circle);
    EXPECT_PRED2(kittest::nearColor, image.pixel(inHost(b, QPoint(47, 22))), circle);
    EXPECT_EQ(image.pixel(inHost(b, QPoint(22, -30))), white);
}

TEST_F(OverflowTest, OneLineTextFeedbackIsACircleNotABand)
{
    auto* t = sheet.add(new VqText("Appuyez", {.onTap = [] {}}), Qt::AlignCenter);
    ASSERT_TRUE(sheet.show(240, 240));
    auto* d = part<VqGestureDetector>(t, "tapArea");
    ASSERT_NE(d, nullptr);
    ASSERT_LT(t->height(), 30);
    freezeFeedback(d, QPoint(5, 5), 0);
    const QImage image = grab();
    const QPoint centre = inHost(d, QRectF(d->rect()).center().toPoint());
    // Centred: 35 px above and below the one-line text.
    EXPECT_PRED2(kittest::nearColor, image.pixel(centre + QPoint(0, -35)), kittest::over(theme().hoverColor, white));
    EXPECT_PRED2(kittest::nearColor, image.pixel(centre + QPoint(0, 35)), kittest::over(theme().hoverColor, white));
}

TEST_F(OverflowTest, RaisedButtonShadowWithoutPadding)
{
    auto* b = sheet.add(new VqIconButton(0xFF1976D2, [] {}, {}, {.text = "OK"}), Qt::AlignCenter);
    ASSERT_TRUE(sheet.show(240, 200));
    const QImage image = grab();
    const int x = b->width() / 2;
    // Below the face and beyond the button's own box.
    EXPECT_LT(qRed(image.pixel(inHost(b, QPoint(x, b->height() + 1)))), 250);
    EXPECT_EQ(image.pixel(inHost(b, QPoint(x, b->height() + 30))), white);
    // The face itself is drawn, and the grab of the button alone shows it too.
    EXPECT_EQ(image.pixel(inHost(b, QPoint(x, 3))), 0xFF1976D2u);
    EXPECT_EQ(grabImage(b).pixel(x, 3), 0xFF1976D2u);
}

TEST_F(OverflowTest, CircledInitialShadowBeyondTheCallersMargin)
{
    auto* c = sheet.add(new VqCircleChar([] {}, [] {}, {0, 0, 0, 20}, "Plan épargne"), Qt::AlignCenter);
    ASSERT_TRUE(sheet.show(320, 320));
    const QImage image = grab();
    // The disc touches the widget's left, top and right edges; its shadow goes on past them.
    EXPECT_LT(qRed(image.pixel(inHost(c, QPoint(-2, 72)))), 255);
    EXPECT_LT(qRed(image.pixel(inHost(c, QPoint(142, 72)))), 255);
    EXPECT_LT(qRed(image.pixel(inHost(c, QPoint(70, -1)))), 255);
    EXPECT_EQ(image.pixel(inHost(c, QPoint(70, 8))), 0xFFAA6A25u);
    EXPECT_EQ(grabImage(c).pixel(70, 8), 0xFFAA6A25u);
}

TEST_F(OverflowTest, ShadowedTextInsideAShadowedText)
{
    // Qt cannot draw one graphics effect inside another: the outer text draws for both, and
    // the painter has nothing to complain of.
    const kittest::CollectMessages messages;
    auto* t = sheet.add(new VqText("Total", {.prefix = OwnedWidget(new VqText("€", {.textFontSize = 20, .textShadow = true})),
                                             .style = VqTextStyles::settingline,
                                             .textFontSize = 20,
                                             .textShadow = true}));
    ASSERT_TRUE(sheet.show(240, 200));
    QWidget* prefix = t->partView("prefix")->component;
    auto* main = part(t, "mainText");
    auto dark = [](const QImage& image, QRect r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += qRed(image.pixel(x, y)) < 140;
        return n;
    };
    // As the window shows it (its backing store).
    const QImage image = kittest::windowImage(sheet.host.get());
    EXPECT_TRUE(messages.all().filter(QStringLiteral("QPainter")).isEmpty()) << messages.all().join('\n').toStdString();
    EXPECT_GT(dark(image, QRect(inHost(prefix, QPoint()), prefix->size())), 10);
    EXPECT_GT(dark(image, QRect(inHost(main, QPoint()), main->size())), 10);
    // The box under both, in the sheet and grabbed alone.
    EXPECT_EQ(image.pixel(inHost(t, QPoint(t->width() - 3, 1))), white);
    EXPECT_EQ(image.pixel(inHost(t, QPoint(t->width() - 3, t->height() - 1))), 0xFFF0F0F0u);
    EXPECT_EQ(grabImage(t).pixel(t->width() - 3, t->height() - 1), 0xFFF0F0F0u);
}

// A shown component deleted at once (a list rebuilding its rows, an owner's delete): while
// Qt takes its nested parts down, the effect measures a half-emptied tree.
TEST_F(OverflowTest, ShownComponentWithNestedPartsIsDeletedCleanly)
{
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->addWidget(new VqText("Épargne"));
    auto* detector = sheet.add(new VqGestureDetector(inner, {.onTap = [] {}}));
    ASSERT_TRUE(sheet.show());
    QPointer<QWidget> gone(detector);
    delete detector;
    QCoreApplication::processEvents();
    EXPECT_TRUE(gone.isNull());
}

namespace {

// Cards as the window shows them, one per style: a shadow rim under the box (none without
// a shadow), the face in the card's colour and a nested component's box in its own.
struct CardStyleCase {
    vqContainerStyle style;
    bool shadowed;
};

std::string styleName(vqContainerStyle style)
{
    const QString name = toString(style);
    return name.mid(name.lastIndexOf(u'.') + 1).toStdString();
}

void PrintTo(const CardStyleCase& c, std::ostream* os) { *os << styleName(c.style); }

class CardProbes : public ::testing::TestWithParam<CardStyleCase> {};

} // namespace

TEST_P(CardProbes, RimFaceAndNestedBox)
{
    constexpr QRgb face = 0xFFE0E0E0;
    constexpr QRgb nested = 0xFF2196F3;
    kittest::Sheet sheet;
    sheet.column->setContentsMargins(20, 20, 20, 20);
    auto* card = sheet.add(new VqCardContainer(
        face, {10, 10, 10, 10},
        {.child = OwnedWidget(new velqText("Dépôt", {.backColor = nested, .padding = {8, 8, 8, 8}})),
         .padding = {12, 12, 12, 12},
         .style = GetParam().style}));
    ASSERT_TRUE(sheet.show(300, 200));
    const QImage image = kittest::windowImage(sheet.host.get());
    const QRect box = card->boxRect().toRect().translated(card->mapTo(sheet.host.get(), QPoint()));
    auto* child = card->child();
    const QPoint childAt = child->mapTo(sheet.host.get(), QPoint(child->width() - 4, child->height() / 2));
    EXPECT_EQ(image.pixel(box.center().x(), box.top() + 6), face);
    EXPECT_EQ(image.pixel(childAt), nested);
    const QRgb rim = image.pixel(box.center().x(), box.bottom() + 3);
    if (GetParam().shadowed)
        EXPECT_LT(qRed(rim), 250) << std::hex << rim;
    else
        EXPECT_EQ(rim, white) << std::hex << rim;
    // Far below the card: nothing.
    EXPECT_EQ(image.pixel(box.center().x(), box.bottom() + 18), white);
}

INSTANTIATE_TEST_SUITE_P(Styles, CardProbes,
                         ::testing::Values(CardStyleCase{vqContainerStyle::normal, true},
                                           CardStyleCase{vqContainerStyle::radius6offset2, true},
                                           CardStyleCase{vqContainerStyle::neumorphicpositive, true},
                                           CardStyleCase{vqContainerStyle::without, false}),
                         [](const auto& info) { return styleName(info.param.style); });

// A text changed inside a card repaints that text, not the card's other parts: nothing
// renders the card's whole subtree again.
TEST_F(OverflowTest, AChangeInsideACardRepaintsOnlyWhatItTouches)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    auto* changing = new VqText("3000", {.textShadow = true});
    auto* still = new VqText("Intérêts", {.textShadow = true});
    layout->addWidget(changing);
    layout->addSpacing(40);
    layout->addWidget(still);
    sheet.add(new VqCardContainer(0xFFFFFFFF, {10, 10, 10, 10}, {.child = OwnedWidget(column)}));
    ASSERT_TRUE(sheet.show(300, 300));
    testsupport::EventCounter changed{QEvent::Paint}, untouched{QEvent::Paint};
    changed.watch(part(changing, "mainText"));
    untouched.watch(part(still, "mainText"));
    changing->setProps("3001", {.textShadow = true});
    ASSERT_TRUE(testsupport::waitUntil([&] { return changed.count > 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(untouched.count, 0);
}
