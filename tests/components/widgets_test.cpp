// The components as widgets: layout, taps, states, and pixels at flat areas of grabs.
#include "components/imagebutton.h"
#include "components/imageflatbutton.h"
#include "components/kit.h"
#include "components/textitem.h"
#include "components/theme.h"
#include "components/velqtext.h"
#include "components/vqcirclechar.h"
#include "components/vqdrawline.h"
#include "components/vqdrawtext.h"
#include "components/vqgesturedetector.h"
#include "components/vqiconbutton.h"
#include "components/vqicons.h"
#include "components/vqlegend.h"
#include "components/vqtext.h"
#include "tests/components/kit_test_support.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTextDocument>
#include <QPainter>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>
#include <string_view>

using namespace varnhold;
using kittest::grabImage;
using kittest::part;

namespace {

// Tests wait these intervals plus 150 ms so a gesture is surely past its threshold.
constexpr int doubleClickMs = kittest::ShortGestureIntervals::doubleClickMs;
constexpr int holdMs = kittest::ShortGestureIntervals::holdMs;

// A white window holding the widgets in a column without margins.
class WidgetTest : public ::testing::Test {
protected:
    // The widgets go first, then the platform text scale is reset to 1, since one test raises it
    // to 2 and later tests measure at scale 1.
    void TearDown() override
    {
        sheet.host.reset();
        TextScale::setPlatform(1.0);
    }
    template <typename W>
    W* add(W* widget, Qt::Alignment align = {})
    {
        return sheet.add(widget, align);
    }
    // A failed ASSERT inside this helper only returns from the helper, not from the calling test.
    void show(int width = 300) { ASSERT_TRUE(sheet.show(width)); }

    kittest::Sheet sheet;
    // Refers to the sheet's own host, so resetting either one resets the same window.
    std::unique_ptr<QWidget>& host = sheet.host;
    std::vector<std::string> log;
    kittest::ShortGestureIntervals intervals;
};

} // namespace

// ---- Text components ----

TEST_F(WidgetTest, InvisibleVqTextTakesNoSpace)
{
    // The shown text at y 0 proves the hidden one keeps no room in the column.
    auto* hidden = add(new VqText("hidden", {.visible = false}));
    auto* shown = add(new VqText("shown"));
    show();
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(shown->y(), 0);
    // A rebuild can bring it back.
    hidden->setProps("hidden", {});
    QCoreApplication::processEvents();
    EXPECT_TRUE(hidden->isVisible());
}

// The window is only 120 wide, so the long line below would wrap if it were allowed to.
TEST_F(WidgetTest, VqTextSideTextsAndIconGap)
{
    auto* plain = add(new VqText("Total"));
    auto* withIcon = add(new VqText("Total", {.icon = OwnedWidget(new vqIcons({}, 10)), .iconTextSpacing = 7}));
    auto* spacingOnly = add(new VqText("Total", {.iconTextSpacing = 30}));
    auto* sides = add(new VqText("Total", {.textAbove = "above", .textBelow = "below which never wraps at all"}));
    show(120);
    // iconTextSpacing does nothing without an icon.
    EXPECT_EQ(spacingOnly->sizeHint(), plain->sizeHint());
    // An icon of size 10 and a spacing of 7 widen the text by 17.
    EXPECT_EQ(withIcon->sizeHint().width(), plain->sizeHint().width() + 10 + 7);
    // Above and below add one line each; the line below stays one line in a narrow box.
    EXPECT_GT(sides->height(), plain->height() * 2);
    const auto above = sides->partView("above");
    const auto below = sides->partView("below");
    ASSERT_TRUE(above && below);
    // The below line is as tall as the single line above, so it did not wrap.
    EXPECT_EQ(below->geometry.height(), above->geometry.height());
    EXPECT_EQ(below->text, "below which never wraps at all");
}

// A text shown bare and rebuilt with every part lays them out in their order, as one
// built with them does; built bare again, it measures as a bare text.
TEST_F(WidgetTest, VqTextPartsGivenByALaterBuildShowInTheirPlace)
{
    // Each call builds fresh icon widgets, so the two texts never hand in the same widget.
    const auto withAll = [] {
        return VqText::Props{.icon = OwnedWidget(new vqIcons({}, 10)),
                             .iconTextSpacing = 4,
                             .prefix = OwnedWidget(new vqIcons({}, 8)),
                             .suffix = OwnedWidget(new vqIcons({}, 6)),
                             .textAbove = "above",
                             .textAfter = "after",
                             .textBefore = "before",
                             .textBelow = "below"};
    };
    auto* later = add(new VqText("Total"));
    auto* from = add(new VqText("Total", withAll()));
    show(400);
    // Events are processed, the layout is forced, then events are processed again, so the
    // rebuild's geometry is in place before it is measured.
    const auto settle = [&] {
        QCoreApplication::processEvents();
        host->layout()->activate();
        QCoreApplication::processEvents();
    };
    later->setProps("Total", withAll());
    settle();
    EXPECT_EQ(later->sizeHint(), from->sizeHint());
    // Each part where the text built with it has it, in the row's order, none empty.
    const auto geometry = [](const VqText* t, const char* name) {
        if (std::string_view(name) == "mainText")
            return QRect(part(t, name)->mapTo(t, QPoint()), part(t, name)->size());
        return t->partView(QLatin1String(name))->geometry;
    };
    // Each part must start at or after the right edge of the one before, so they run left to right
    // without overlap.
    const char* rowOrder[] = {"icon", "gap", "prefix", "before", "mainText", "after", "suffix"};
    int lastRight = 0;
    for (const char* name : rowOrder) {
        if (std::string_view(name) != "mainText") {
            ASSERT_TRUE(later->partView(QLatin1String(name))) << name;
            EXPECT_TRUE(later->partView(QLatin1String(name))->shown) << name;
        }
        const QRect shown = geometry(later, name);
        EXPECT_EQ(shown, geometry(from, name)) << name;
        EXPECT_GT(shown.width(), 0) << name;
        EXPECT_GE(shown.x(), lastRight) << name;
        lastRight = shown.x() + shown.width();
    }
    for (const char* name : {"above", "below"})
        EXPECT_EQ(geometry(later, name), geometry(from, name)) << name;
    // The handed-in parts are the components given, the side texts their texts.
    EXPECT_NE(qobject_cast<vqIcons*>(later->partView("icon")->component), nullptr);
    EXPECT_EQ(later->partView("after")->text, "after");

    // Built bare again, the parts hide, and the text measures as a bare one.
    auto* bare = add(new VqText("Total"));
    later->setProps("Total", {});
    settle();
    EXPECT_EQ(later->sizeHint(), bare->sizeHint());
    for (const char* name : {"icon", "gap", "prefix", "before", "after", "suffix", "above", "below"})
        EXPECT_FALSE(later->partView(QLatin1String(name))->shown) << name;
    EXPECT_EQ(later->partView("icon")->component, nullptr);
}

// The side texts and the gap are painted by the text, and a handed-in component lies in
// the text's row itself: a text with every part holds its box, row and main text and
// what it was handed, no widget more. The older twin holds its box and main text.
TEST_F(WidgetTest, TextsHoldNoWidgetForTheirSideParts)
{
    auto* t = add(new VqText("Total", {.icon = OwnedWidget(new vqIcons({}, 10)),
                                       .prefix = OwnedWidget(new vqIcons({}, 8)),
                                       .suffix = OwnedWidget(new vqIcons({}, 6)),
                                       .textAbove = "above",
                                       .textAfter = "after",
                                       .textBefore = "before",
                                       .textBelow = "below"}));
    auto* v = add(new velqText("Total", {.icon = OwnedWidget(new vqIcons({}, 10)),
                                         .prefix = OwnedWidget(new vqIcons({}, 8)),
                                         .suffix = OwnedWidget(new vqIcons({}, 6)),
                                         .textAfter = "after"}));
    show(400);
    // Names each child widget, counting any vqIcons as "icon", and sorts them so the order of
    // creation does not matter.
    const auto widgets = [](const QWidget* text) {
        QStringList names;
        for (const QWidget* w : text->findChildren<QWidget*>())
            names << (qobject_cast<const vqIcons*>(w) ? QStringLiteral("icon") : w->objectName());
        names.sort();
        return names;
    };
    // The newer text adds a "row" widget; the older twin has none.
    EXPECT_EQ(widgets(t), (QStringList{"content", "icon", "icon", "icon", "mainText", "row"}));
    EXPECT_EQ(widgets(v), (QStringList{"content", "icon", "icon", "icon", "mainText"}));
    // What the painted parts show is on screen: the text after the main one leaves ink
    // where it lies.
    const QImage image = grabImage(t);
    const QRect after = t->partView("after")->geometry;
    // Counts pixels darker than gray 200 inside the after-text's rect; more than 3 means it was
    // drawn there.
    int ink = 0;
    for (int y = after.top(); y <= after.bottom(); ++y)
        for (int x = after.left(); x <= after.right(); ++x)
            ink += qGray(image.pixel(x, y)) < 200;
    EXPECT_GT(ink, 3);
}

// The settingline preset gives a white box, a 1-pixel bottom border of its table colour, and 10 of
// left padding before the main text.
TEST_F(WidgetTest, VqTextPresetBoxPixels)
{
    auto* t = add(new VqText("Réglages", {.style = VqTextStyles::settingline}));
    show();
    const QImage image = grabImage(t);
    ASSERT_GT(image.height(), 3);
    // White background, then the 1-pixel bottom border.
    EXPECT_EQ(image.pixel(image.width() - 2, 1), 0xFFFFFFFFu);
    EXPECT_EQ(image.pixel(image.width() - 2, image.height() - 1), 0xFFF0F0F0u);
    EXPECT_EQ(part(t, "mainText")->mapTo(t, QPoint(0, 0)).x(), 10);
}

TEST_F(WidgetTest, VqTextTapIsReportedAfterTheDoubleTapTimeOut)
{
    auto* t = add(new VqText("Appuyez", {.onTap = [this] { log.push_back("tap"); }, .padding = {10, 10, 10, 10}}));
    show();
    QWidget* main = part(t, "mainText");
    QTest::mouseClick(main, Qt::LeftButton);
    // Nothing is reported right after the click, since a second tap could still make it a double
    // tap.
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(testsupport::waitUntil([&] { return !log.empty(); }));
    EXPECT_EQ(log, (std::vector<std::string>{"tap"}));
    // A double tap or a long press reports nothing.
    log.clear();
    QTest::mouseClick(main, Qt::LeftButton);
    QTest::mouseClick(main, Qt::LeftButton);
    QTest::mousePress(main, Qt::LeftButton);
    testsupport::spin(holdMs + 150);
    QTest::mouseRelease(main, Qt::LeftButton);
    testsupport::spin(doubleClickMs + 150);
    EXPECT_TRUE(log.empty());
}

// textonly drops the tap handler and the text above, even though both are given.
TEST_F(WidgetTest, TextOnlyIgnoresTapsAndDrawsNoBox)
{
    auto* t = add(new VqText("Seul", {.onTap = [this] { log.push_back("tap"); }, .style = VqTextStyles::textonly,
                                      .textAbove = "above"}));
    show();
    TextItem* main = part<TextItem>(t, "mainText");
    EXPECT_EQ(t->findChild<VqGestureDetector*>(), nullptr);
    QTest::mouseClick(main, Qt::LeftButton);
    testsupport::spin(doubleClickMs + 150);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(t->partView("above")->shown);
    // Gaining and losing the tap handler keeps the same text item.
    t->setProps("Seul", {.onTap = [this] { log.push_back("tap"); }});
    ASSERT_NE(t->findChild<VqGestureDetector*>(), nullptr);
    t->setProps("Seul", {});
    // The detector is deleted later, so deferred deletions are flushed before checking it is gone.
    kittest::flushDeletes();
    EXPECT_EQ(t->findChild<VqGestureDetector*>(), nullptr);
    EXPECT_EQ(part<TextItem>(t, "mainText"), main);
}

TEST_F(WidgetTest, RebuildRepaintsWithTheNewValues)
{
    auto* t = add(new VqText("A", {.style = VqTextStyles::settingline}));
    show();
    EXPECT_EQ(grabImage(t).pixel(t->width() - 2, 1), 0xFFFFFFFFu);
    t->setProps("A", {.style = VqTextStyles::settingtitle});
    QCoreApplication::processEvents();
    // 0x1F000000 over the white window.
    EXPECT_EQ(grabImage(host.get()).pixel(t->width() - 2, 1), 0xFFE0E0E0u);
}

// Three different texts rebuilt with the same values post no layout request and no paint at all; a
// changed text posts both.
TEST_F(WidgetTest, ARebuildWithTheSameValuesAsksForNoLayoutNorPaint)
{
    const auto tap = [] {};
    auto* plain = add(new VqText("Total", {.padding = {4, 4, 4, 4}, .textAbove = "au-dessus", .textBelow = "dessous"}));
    auto* tappable = add(new VqText("Total", {.onTap = tap, .style = VqTextStyles::settingline, .textAfter = "€"}));
    auto* line = add(new velqText("Ligne", {.backColor = 0xFFFFC107, .widthExpanded = false}), Qt::AlignLeft);
    show();
    const auto rebuild = [&](const QString& added) {
        plain->setProps("Total" + added, {.padding = {4, 4, 4, 4}, .textAbove = "au-dessus", .textBelow = "dessous"});
        tappable->setProps("Total" + added, {.onTap = tap, .style = VqTextStyles::settingline, .textAfter = "€"});
        line->setProps("Ligne" + added, {.backColor = 0xFFFFC107, .widthExpanded = false});
    };
    // What the window still has to lay out or paint from its start is done first.
    const auto deliverPosted = [] {
        for (int pass = 0; pass < 8; ++pass)
            QCoreApplication::sendPostedEvents();
    };
    deliverPosted();
    // Paints synchronously, so no paint left over from the start is counted.
    host->repaint();
    testsupport::EventCounter layouts{QEvent::LayoutRequest}, paints{QEvent::Paint};
    layouts.watchInside(host.get());
    paints.watchInside(host.get());
    rebuild("");
    deliverPosted();
    EXPECT_EQ(layouts.count, 0);
    EXPECT_EQ(paints.count, 0);

    // A new text is laid out and painted again.
    testsupport::EventCounter changedLayouts{QEvent::LayoutRequest}, changedPaints{QEvent::Paint};
    changedLayouts.watchInside(host.get());
    changedPaints.watchInside(host.get());
    rebuild(" général");
    deliverPosted();
    EXPECT_GT(changedLayouts.count, 0);
    EXPECT_GT(changedPaints.count, 0);
    EXPECT_EQ(part<TextItem>(plain, "mainText")->text(), "Total général");
}

// Text is never read as markup: "<b>x</b>" is eight drawn characters, so it is wider than four
// widths of "x", and the ampersand is drawn rather than dropped, so "A & B" is wider than "A  B".
TEST_F(WidgetTest, TextsArePlainText)
{
    const QFont font = fontFor(TextLook{});
    const TextBlock markup(QStringLiteral("<b>x</b>"), font, Qt::AlignLeft, 1);
    const TextBlock x(QStringLiteral("x"), font, Qt::AlignLeft, 1);
    EXPECT_GT(markup.naturalSize().width(), 4 * x.naturalSize().width());
    const TextBlock amp(QStringLiteral("A & B"), font, Qt::AlignLeft, 1);
    const TextBlock ab(QStringLiteral("A  B"), font, Qt::AlignLeft, 1);
    EXPECT_GT(amp.naturalSize().width(), ab.naturalSize().width());
}

// Two blocks match only when the text, font, alignment and line limit all match; a line limit of 0
// counts as 1.
TEST_F(WidgetTest, ABlockIsTheSameOnlyForTheSameTextFontAlignmentAndLines)
{
    // A text item keeps its block (and the block's layouts) while this holds.
    const QFont font = fontFor(TextLook{});
    const TextBlock two(QStringLiteral("Total\n4860.00"), font, Qt::AlignLeft, 2);
    EXPECT_TRUE(two.sameAs(QStringLiteral("Total\n4860.00"), font, Qt::AlignLeft, 2)); // a line break as given
    QFont bigger = font;
    bigger.setPixelSize(font.pixelSize() + 1);
    struct Other {
        const char* what;
        QString text;
        QFont font;
        Qt::Alignment align;
        int lines;
    };
    for (const Other& o : {Other{"another text", "Total\n4860.01", font, Qt::AlignLeft, 2},
                           Other{"a space for the break", "Total 4860.00", font, Qt::AlignLeft, 2},
                           Other{"a longer text", "Total\n4860.000", font, Qt::AlignLeft, 2},
                           Other{"another font", "Total\n4860.00", bigger, Qt::AlignLeft, 2},
                           Other{"another alignment", "Total\n4860.00", font, Qt::AlignRight, 2},
                           Other{"another line limit", "Total\n4860.00", font, Qt::AlignLeft, 3}})
        EXPECT_FALSE(two.sameAs(o.text, o.font, o.align, o.lines)) << o.what;
    // Line limits under one are one.
    EXPECT_TRUE(TextBlock(QStringLiteral("x"), font, Qt::AlignLeft, 0).sameAs(QStringLiteral("x"), font, Qt::AlignLeft, 1));
}

// Inside the box the glyphs stay near black, with red under 60, while the last two pixel columns
// fade to above 200.
TEST_F(WidgetTest, OverflowingTextFadesOut)
{
    auto* t = add(new VqText("WWWWWWWWWWWWWWWWWWWWWWWW", {.textColor = 0xFF000000, .textExpanded = true}), Qt::AlignLeft);
    t->setFixedWidth(100);
    show();
    auto* main = part<TextItem>(t, "mainText");
    EXPECT_TRUE(main->block().overflows(main->size()));
    const QImage image = grabImage(t);
    const int y = image.height() / 2;
    auto darkest = [&](int x0, int x1) {
        int best = 255;
        for (int x = x0; x < x1; ++x)
            best = std::min(best, qRed(image.pixel(x, y)));
        return best;
    };
    // Black glyphs well inside; only a faint trace at the very end.
    EXPECT_LT(darkest(10, 40), 60);
    EXPECT_GT(darkest(98, 100), 200);
}

// Both texts ask for size 10, so the base height is one line at scale 1; at platform scale 2 the
// older text grows past 1.7 times that, while VqText keeps the base. A subtree limit of 1.3 caps
// the scale, giving a pixel size of 10 × 1.3 = 13.
TEST_F(WidgetTest, VelqTextScalesWithThePlatformAndTheSubtreeLimit)
{
    auto* v = add(new velqText("Échelle", {.textFontSize = 10}));
    auto* q = add(new VqText("Échelle", {.textFontSize = 10}));
    show();
    auto* vmain = part<TextItem>(v, "mainText");
    const int base = vmain->sizeHint().height();
    TextScale::setPlatform(2.0);
    EXPECT_GT(vmain->sizeHint().height(), base * 1.7);
    // VqText lays its main text out at exactly scale 1.
    EXPECT_EQ(part(q, "mainText")->sizeHint().height(), base);
    TextScale::limitSubtree(host.get(), 1.3);
    EXPECT_DOUBLE_EQ(TextScale::effective(vmain), 1.3);
    EXPECT_EQ(vmain->block().font().pixelSize(), 13);
}

// Expanded fills the 300-wide window and paints its colour up to the right edge; not expanded
// keeps its natural width.
TEST_F(WidgetTest, VelqTextWidthExpandedOrNatural)
{
    auto* wide = add(new velqText("Ligne", {.backColor = 0xFFFFC107}));
    auto* narrow = add(new velqText("Ligne", {.backColor = 0xFFFFC107, .widthExpanded = false}), Qt::AlignLeft);
    show(300);
    EXPECT_EQ(wide->width(), 300);
    EXPECT_EQ(narrow->width(), narrow->sizeHint().width());
    EXPECT_LT(narrow->width(), 100);
    EXPECT_EQ(grabImage(wide).pixel(295, 2), 0xFFFFC107u);
}

// At width 200, the text with singleLine off is at least two lines tall and never shorter than its
// own heightForWidth.
TEST_F(WidgetTest, VelqTextWrapsOnSeveralLinesInAColumn)
{
    const QString words = QStringLiteral("Device.environment: {HOME: /home/user, LANG: fr_FR.UTF-8, PATH: /usr/bin}");
    auto* one = add(new velqText(words));
    auto* several = add(new velqText(words, {.singleLine = false}));
    show(200);
    auto* main = part<TextItem>(several, "mainText");
    EXPECT_GE(main->height(), 2 * part<TextItem>(one, "mainText")->height());
    EXPECT_GE(main->height(), main->heightForWidth(main->width()));
}

// ---- Painted components ----

TEST_F(WidgetTest, SolidLineCoversTheBoxAndDashesFollowTheTable)
{
    // Both lines take a 10-pixel-high box with the stroke across its middle row, so row 5 is black
    // and row 1 stays white.
    auto* solid = add(new VqDrawLine(0xFF000000, 2), Qt::AlignLeft);
    auto* dashed = add(new VqDrawLine(0xFF000000, 1, {.lineStyle = vqLineStyles::dash}), Qt::AlignLeft);
    solid->setFixedWidth(50);
    dashed->setFixedWidth(50);
    show();
    const QImage s = grabImage(solid);
    EXPECT_EQ(solid->height(), 10);
    for (int x : {0, 25, 49})
        EXPECT_EQ(s.pixel(x, 5), 0xFF000000u) << x;
    EXPECT_EQ(s.pixel(25, 1), 0xFFFFFFFFu);
    // Dashes at 0, 15, 30, 45, each 5 long.
    const QImage d = grabImage(dashed);
    std::string row;
    for (int x = 0; x < 50; ++x)
        row += qRed(d.pixel(x, 5)) < 128 ? '#' : '.';
    EXPECT_EQ(row.substr(0, 5), "#####");
    EXPECT_EQ(row.substr(6, 8), "........");
    EXPECT_EQ(row.substr(15, 5), "#####");
    EXPECT_EQ(row.substr(30, 5), "#####");
    EXPECT_EQ(row.substr(45, 5), "#####");
    EXPECT_EQ(row.substr(21, 8), "........");
}

// Seven items in 3 columns make 3 rows of 18 each, so 54, plus 10; an empty legend is 10 and one
// built not to show stays hidden.
TEST_F(WidgetTest, LegendHeightAndDots)
{
    listCoupleDynamic<QRgb> seven;
    for (int i = 0; i < 7; ++i)
        seven.add(QStringLiteral("L%1").arg(i), 0xFFFF0000);
    auto* legend = add(new vqLegend(seven, 3, true));
    auto* empty = add(new vqLegend({}, 3, true));
    auto* hidden = add(new vqLegend(seven, 3, false));
    show(315);
    EXPECT_EQ(legend->height(), 54 + 10);
    EXPECT_EQ(empty->height(), 10);
    EXPECT_FALSE(hidden->isVisible());
    // The dot of item 4 (row 1, column 1): cell width 100 after the 15 left.
    const QImage image = grabImage(legend);
    EXPECT_EQ(image.pixel(15 + 100 + 6, 18 + 3 + 6), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(15 + 200 + 6, 36 + 3 + 6), 0xFFFFFFFFu); // item 8 does not exist
    // New items repaint.
    listCoupleDynamic<QRgb> blue;
    blue.add("B", 0xFF0000FF);
    // One item in one column gives one row: 18 + 10.
    legend->setProps(blue, 1, true);
    QCoreApplication::processEvents();
    EXPECT_EQ(grabImage(legend).pixel(15 + 6, 3 + 6), 0xFF0000FFu);
    EXPECT_EQ(legend->sizeHint().height(), 18 + 10);
}

// The caption takes the bold caption size plus 10 on each side and 5 above and below, rounded up.
TEST_F(WidgetTest, CaptionIsSizedForBoldText)
{
    auto* caption = add(new VqDrawText({10, 5, 10, 5}), Qt::AlignLeft);
    show();
    const QSizeF bold = VqDrawText::captionSize();
    EXPECT_EQ(caption->width(), qCeil(bold.width() + 20));
    EXPECT_EQ(caption->height(), qCeil(bold.height() + 10));
    EXPECT_GT(kittest::paintedPixels(kittest::renderAlone(caption), caption->rect()), 20);
}

// Each glyph is checked in the icon font itself, and more than 200 of its 1600 pixels must be
// painted, so a fallback box does not pass.
TEST_F(WidgetTest, IconGlyphsRender)
{
    ASSERT_TRUE(kittest::iconFontsLoaded()) << "icon fonts missing: run scripts/fonts.sh <build folder>";
    const std::pair<vqIconData, const char*> glyphs[] = {
        {IconFonts::solid(0xF073), "calendar"},     {IconFonts::solid(0xF06E), "eye"},
        {IconFonts::solid(0xF51E), "coins"},        {IconFonts::solid(61534), "ban"},
        {IconFonts::regular(0xF06E), "regular eye"}, {IconFonts::regular(0xF073), "regular calendar"},
    };
    for (const auto& [icon, name] : glyphs) {
        vqIcons glyph({vqIconObject{icon, 0xFF000000}}, 40);
        glyph.resize(40, 40);
        const QImage image = kittest::renderAlone(&glyph);
        // Drawn from the icon font, not a fallback box: a good share of the square is ink.
        EXPECT_TRUE(QFontMetricsF(IconFonts::font(icon, 40)).inFontUcs4(icon.codePoint)) << name;
        EXPECT_GT(kittest::paintedPixels(image, image.rect()), 200) << name;
    }
    // The regular style differs from the solid one.
    vqIcons solid({vqIconObject{IconFonts::solid(0xF06E), 0xFF000000}}, 40);
    vqIcons regular({vqIconObject{IconFonts::regular(0xF06E), 0xFF000000}}, 40);
    solid.resize(40, 40);
    regular.resize(40, 40);
    EXPECT_NE(kittest::renderAlone(&solid), kittest::renderAlone(&regular));
}

// An icon whose pixmaps are painted on demand must match one whose pixmaps were painted at 1× and
// 2× up front, for smaller and larger sizes, for both scales and for the disabled and active
// modes, and a tool button must paint both the same.
TEST_F(WidgetTest, AGlyphIconPaintsWhenAskedAsAnIconOfBothScalesWould)
{
    ASSERT_TRUE(kittest::iconFontsLoaded()) << "icon fonts missing: run scripts/fonts.sh <build folder>";
    const vqIconData glyph = IconFonts::solid(0xF055);
    // The icon the glyph icon was before it painted on demand: both scales, painted at once.
    QIcon eager;
    for (const qreal dpr : {1.0, 2.0}) {
        QPixmap pixmap(QSize(24, 24) * dpr);
        pixmap.setDevicePixelRatio(dpr);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::TextAntialiasing);
        paintIconGlyph(painter, glyph, 0xFF336699, 24);
        painter.end();
        eager.addPixmap(pixmap);
    }
    const QIcon lazy = glyphIcon(glyph, 0xFF336699, 24);
    EXPECT_FALSE(lazy.isNull());
    struct Ask {
        QSize size;
        qreal dpr;
        QIcon::Mode mode;
    };
    for (const Ask& a : {Ask{{24, 24}, 1.0, QIcon::Normal}, Ask{{24, 24}, 2.0, QIcon::Normal},
                         Ask{{16, 16}, 1.0, QIcon::Normal}, Ask{{24, 24}, 1.0, QIcon::Disabled},
                         Ask{{24, 24}, 2.0, QIcon::Active}, Ask{{48, 48}, 1.0, QIcon::Normal}}) {
        const QPixmap want = eager.pixmap(a.size, a.dpr, a.mode);
        const QPixmap got = lazy.pixmap(a.size, a.dpr, a.mode);
        const QString at = QStringLiteral("%1 px at %2x, mode %3").arg(a.size.width()).arg(a.dpr).arg(int(a.mode));
        EXPECT_EQ(got.devicePixelRatio(), want.devicePixelRatio()) << qPrintable(at);
        EXPECT_EQ(got.toImage(), want.toImage()) << qPrintable(at);
        EXPECT_EQ(lazy.actualSize(a.size, a.mode), eager.actualSize(a.size, a.mode)) << qPrintable(at);
    }
    // A button paints it through its style as it painted the eager icon.
    QToolButton eagerButton, lazyButton;
    eagerButton.setIcon(eager);
    lazyButton.setIcon(lazy);
    for (QToolButton* b : {&eagerButton, &lazyButton}) {
        b->setIconSize(QSize(24, 24));
        b->setFixedSize(40, 40);
    }
    EXPECT_EQ(kittest::renderAlone(&lazyButton), kittest::renderAlone(&eagerButton));
}

// An icon object with no icon paints nothing, and a size of 0 gives a 0×0 size hint.
TEST_F(WidgetTest, IconObjectWithoutIconDrawsNothing)
{
    vqIcons none({vqIconObject{}}, 40);
    vqIcons zero({vqIconObject{IconFonts::solid(0xF073), 0xFF000000}}, 0);
    none.resize(40, 40);
    EXPECT_EQ(kittest::paintedPixels(kittest::renderAlone(&none), QRect(0, 0, 40, 40)), 0);
    EXPECT_EQ(zero.sizeHint(), QSize(0, 0));
}

// ---- Buttons ----

TEST_F(WidgetTest, IconButtonSizesAndRadius)
{
    // With no values the radius is half of the theme button height plus 20; an explicit
    // borderRadius wins; a height of 30 with no margin gives 15, half the height.
    EXPECT_DOUBLE_EQ(VqIconButton::resolve({}).radius, (theme().buttonHeight + 20) / 2);
    EXPECT_DOUBLE_EQ(VqIconButton::resolve({.borderRadius = 3}).radius, 3);
    EXPECT_DOUBLE_EQ(VqIconButton::resolve({.height = 30, .margin = {0, 0, 0, 0}}).radius, 15);
    int presses = 0;
    auto* b = add(new VqIconButton(0xFF1976D2, [&] { ++presses; }, {8, 8, 8, 8}, {.text = "OK"}), Qt::AlignLeft);
    auto* empty = add(new VqIconButton(0xFF1976D2, [] {}, {}, {}), Qt::AlignLeft);
    auto* hidden = add(new VqIconButton(0xFF1976D2, [] {}, {}, {.visible = false}));
    show();
    const QRectF face = b->faceRect();
    EXPECT_EQ(face.height(), qRound(theme().buttonHeight));
    EXPECT_GE(face.width(), qRound(theme().buttonMinWidth));
    // The 8-pixel padding puts the face's top left at 8,8.
    EXPECT_EQ(face.topLeft(), QPointF(8, 8));
    EXPECT_FALSE(hidden->isVisible());
    // An empty label still has its 5-pixel gap.
    EXPECT_GE(part(empty, "labelRow")->width(), 5);
    // Flat fill in the middle of the face, the label white.
    const QImage image = grabImage(b);
    EXPECT_EQ(image.pixel(qRound(face.center().x()), 8 + 3), 0xFF1976D2u);
    auto* label = part<velqText>(b, "label");
    EXPECT_EQ(label->look().main.color, 0xFFFFFFFFu);
    EXPECT_EQ(label->look().main.fontSize, 12);
    // The padding is not the button.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(presses, 0);
    QTest::mouseClick(b, Qt::LeftButton, {}, face.center().toPoint());
    EXPECT_EQ(presses, 1);
}

// With only the left corners rounded, both left corner pixels differ from the fill while both
// right ones keep it.
TEST_F(WidgetTest, IconButtonRoundsTheChosenCorners)
{
    auto* left = add(new VqIconButton(0xFF4CAF50, [] {}, {}, {.roundCorners = cornersPositions::left, .text = "L"}),
                     Qt::AlignLeft);
    show();
    const QImage face = grabImage(left);
    const int w = face.width(), h = face.height();
    EXPECT_NE(face.pixel(0, 0), 0xFF4CAF50u);
    EXPECT_NE(face.pixel(0, h - 1), 0xFF4CAF50u);
    EXPECT_EQ(face.pixel(w - 1, 0), 0xFF4CAF50u);
    EXPECT_EQ(face.pixel(w - 1, h - 1), 0xFF4CAF50u);
}

// A 24-pixel glyph gives a 44×44 button; a press held past holdMs reports nothing, and a plain
// click reports once.
TEST_F(WidgetTest, ImageButtonTapsButLongPressDoesNothing)
{
    int presses = 0;
    auto* b = add(new ImageButton(IconFonts::solid(0xF1EC), 0xFF448AFF, 24, [&] { ++presses; }, {.tooltip = "Calculer"}),
                  Qt::AlignLeft);
    show();
    EXPECT_EQ(b->size(), QSize(44, 44));
    EXPECT_EQ(b->tooltip(), QStringLiteral("Calculer"));
    QWidget* glyph = part(b, "glyph");
    QTest::mousePress(glyph, Qt::LeftButton);
    testsupport::spin(holdMs + 150);
    QTest::mouseRelease(glyph, Qt::LeftButton);
    EXPECT_EQ(presses, 0);
    QTest::mouseClick(glyph, Qt::LeftButton);
    EXPECT_EQ(presses, 1);
    // The feedback is drawn under the finger.
    EXPECT_FALSE(b->props().centerEffect);
}

TEST(ToolTips, ShownAsTheyStand)
{
    EXPECT_EQ(plainToolTip(QStringLiteral("Calculer & sauver")), QStringLiteral("Calculer & sauver"));
    ImageButton b(IconFonts::solid(0xF1EC), 0xFF000000, 18, [] {}, {.tooltip = "<b>Titre</b> & co"});
    QTextDocument shown;
    // Read back as HTML, the tooltip shows its tags and ampersand as written, so they were
    // escaped, while tooltip() returns the raw string.
    shown.setHtml(part(&b, "tooltipArea")->toolTip());
    EXPECT_EQ(shown.toPlainText(), QStringLiteral("<b>Titre</b> & co"));
    EXPECT_EQ(b.tooltip(), QStringLiteral("<b>Titre</b> & co"));
}

TEST_F(WidgetTest, FlatButtonTapsButLongPressDoesNothing)
{
    int presses = 0;
    auto* b = add(new ImageFlatButton(IconFonts::solid(0xF03A), 0xFFFFFFFF, [&] { ++presses; }, "Mes calculs"),
                  Qt::AlignLeft);
    show();
    // Held past holdMs and moved 2 pixels, the press is a long press and reports nothing.
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(20, 20));
    testsupport::spin(holdMs + 150);
    QTest::mouseMove(b, QPoint(22, 20));
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(22, 20));
    EXPECT_EQ(presses, 0);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(presses, 1);
    // The glyph starts 10 down, and the caption 5 below a 40-pixel band for the glyph.
    EXPECT_EQ(part(b, "glyph")->geometry().top(), 10);
    EXPECT_EQ(part(b, "caption")->geometry().top(), 10 + 40 + 5);
}

// The toggle keeps its own flag: a rebuild with the same initial value does not reset it, so after
// two clicks the changes read false then true, and the tooltip and icon follow the flag.
TEST_F(WidgetTest, CheckImageFlipsAndKeepsItsFlagOnRebuild)
{
    std::vector<bool> changes;
    auto* check = add(new velqCheckImage(true, [&](bool v) { changes.push_back(v); }), Qt::AlignLeft);
    show();
    EXPECT_EQ(check->tooltip(), QStringLiteral("Ne plus voir ce message"));
    EXPECT_EQ(check->icon(), IconFonts::regular(0xF06E));
    QTest::mouseClick(part(check, "glyph"), Qt::LeftButton);
    EXPECT_EQ(check->tooltip(), QStringLiteral("Toujours voir ce message"));
    EXPECT_EQ(check->icon(), IconFonts::regular(0xF070));
    // A rebuild with the initial value keeps the toggle's own flag.
    check->setProps(true, [&](bool v) { changes.push_back(v); });
    EXPECT_FALSE(check->isChecked());
    QTest::mouseClick(part(check, "glyph"), Qt::LeftButton);
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
    EXPECT_EQ(check->tooltip(), QStringLiteral("Ne plus voir ce message"));
    EXPECT_EQ(check->iconColor(), 0x61000000u);
}

// ---- Circled initial ----

TEST(CircleCharLook, Examples)
{
    // An empty title gives no letters, a white disc and black text; "Plan épargne" gives the
    // initials "PE".
    const std::pair<const char*, VqCircleChar::Look> table[] = {
        {"", {"", 0xFFFFFFFF, 0xFF000000}},
        {"Plan épargne", {"PE", 0xFFAA6A25, 0xFFFFFFFF}},
        {"A", {"A", 0xFF40881E, 0xFFFFFFFF}},
    };
    for (const auto& [text, look] : table)
        EXPECT_EQ(VqCircleChar::resolve(QString::fromUtf8(text)), look) << text;
    EXPECT_EQ(VqCircleChar::brightness(0xFF40881E), 110);
    EXPECT_EQ(VqCircleChar::brightness(0xFFAA6A25), 124);
    EXPECT_EQ(VqCircleChar::brightness(0xFFFFFFFF), 255);
    // The same initials give the same colour.
    EXPECT_EQ(VqCircleChar::resolve("Plan épargne"), VqCircleChar::resolve("Petit Écureuil"));
}

TEST_F(WidgetTest, CircleCharDiscAndTapArea)
{
    int taps = 0;
    // The bottom margin of 20 makes the widget 140 wide and 160 high.
    auto* c = add(new VqCircleChar([] {}, [&] { ++taps; }, {0, 0, 0, 20}, "Plan épargne"), Qt::AlignLeft);
    show();
    EXPECT_EQ(c->size(), QSize(140, 160));
    const QImage image = grabImage(c);
    // Flat areas of the disc above and below the letters.
    EXPECT_EQ(image.pixel(70, 8), 0xFFAA6A25u);
    EXPECT_EQ(image.pixel(70, 133), 0xFFAA6A25u);
    EXPECT_NE(image.pixel(5, 5), 0xFFAA6A25u);
    EXPECT_EQ(part<TextItem>(c, "mainText")->look().color, 0xFFFFFFFFu);
    QWidget* disc = part(c, "disc");
    // 5,5 lies outside the disc, so it is not a tap; the centre is.
    QTest::mouseClick(disc, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(taps, 0);
    QTest::mouseClick(disc, Qt::LeftButton, {}, QPoint(70, 70));
    EXPECT_EQ(taps, 1);
    // Retyping the title re-derives the look.
    c->setProps([] {}, [&] { ++taps; }, {0, 0, 0, 20}, "");
    QCoreApplication::processEvents();
    EXPECT_EQ(grabImage(c).pixel(70, 8), 0xFFFFFFFFu);
}
