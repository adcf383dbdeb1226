// The loading page: the bar follows the progress (never dividing by a zero maximum) and the
// first build sets the currency values.
#include "application/loadingpage.h"
#include "tests/support/test_support.h"
#include "components/textitem.h"
#include "components/vqtext.h"
#include "core/assetloader.h"
#include "core/device.h"
#include "core/globalstate.h"
#include "core/product.h"
#include "core/typedlists.h"
#include "core/culture.h"

#include <QImage>
#include <QLocale>
#include <QTest>
#include <gtest/gtest.h>

using namespace brimvale;
using varnhold::globalVar;

namespace {

// The width of the amber run on the page's last row.
int amberWidth(loadingPage& page)
{
    const QImage image = page.grab().toImage();
    int n = 0;
    for (int x = 0; x < image.width(); ++x)
        n += image.pixel(x, image.height() - 1) == loadingPage::barColor;
    return n;
}

TEST(LoadingPage, BarFractionGuardsAMaximumOfZeroOrLess)
{
    struct Case { double value, max, expected; };
    for (const Case c : {Case{0, 0, 0}, Case{5, 0, 0}, Case{3, -1, 0}, Case{0, 100, 0}, Case{3, 9, 3.0 / 9}, Case{9, 9, 1}})
        EXPECT_DOUBLE_EQ(loadingPage::barFraction(c.value, c.max), c.expected) << c.value << "/" << c.max;
}

// On the desktop the page stays blank (the main window's page colour) until the start-up has
// run long enough to be seen, then shows the splash and the bar.
TEST(LoadingPage, ShowsOnlyOnceTheStartUpRunsLongEnoughToBeSeen)
{
    varnhold::AssetLoader::setRoot(QStringLiteral(BRIMVALE_TEST_ASSETS));
    loadingPage page;
    page.resize(900, 600);
    globalVar::dataInitProgress().setMax(9);
    globalVar::dataInitProgress().setValue(3);
    page.build();
    EXPECT_FALSE(page.revealed());
    const QImage blank = page.grab().toImage();
    EXPECT_EQ(blank.pixel(10, 10), loadingPage::blankColor);
    EXPECT_EQ(blank.pixel(450, 300), loadingPage::blankColor);
    EXPECT_EQ(blank.pixel(10, blank.height() - 1), loadingPage::blankColor);
    ASSERT_TRUE(testsupport::waitUntil([&] { return page.revealed(); }));
    const QImage shown = page.grab().toImage();
    EXPECT_EQ(shown.pixel(10, 10), loadingPage::background);
    EXPECT_EQ(shown.pixel(10, shown.height() - 1), loadingPage::barColor);
    int splash = 0; // pixels of the picture in the middle
    for (int y = 250; y < 350; ++y)
        for (int x = 400; x < 500; ++x)
            splash += shown.pixel(x, y) != loadingPage::background;
    EXPECT_GT(splash, 100);
}

// While blank, a step shows nothing new: the page is not painted and flushed again for it.
// Once shown, each step repaints the bar.
TEST(LoadingPage, BlankPageIsNotRepaintedAtEachStep)
{
    testsupport::EventCounter paints{QEvent::Paint};
    loadingPage page;
    paints.watch(&page);
    page.resize(900, 600);
    page.show();
    ASSERT_TRUE(testsupport::waitUntil([&] { return paints.count > 0; }));
    ASSERT_FALSE(page.revealed());
    globalVar::dataInitProgress().setMax(9);
    globalVar::dataInitProgress().setValue(0);
    const int blankPaints = paints.count;
    for (int step = 1; step <= 3; ++step) {
        globalVar::dataInitProgress().inc();
        page.build();
        page.setFailure({});
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(paints.count, blankPaints);

    page.setRevealDelayForTests(0);
    ASSERT_TRUE(testsupport::waitUntil([&] { return paints.count > blankPaints; }));
    const int shownPaints = paints.count;
    globalVar::dataInitProgress().inc();
    page.build();
    EXPECT_TRUE(testsupport::waitUntil([&] { return paints.count > shownPaints; }));
}

TEST(LoadingPage, EachStepMovesTheBarOverBlue)
{
    loadingPage page;
    page.setRevealDelayForTests(0);
    page.resize(900, 600);
    globalVar::dataInitProgress().setMax(0);
    globalVar::dataInitProgress().setValue(0);
    page.build();
    EXPECT_EQ(amberWidth(page), 0);

    globalVar::dataInitProgress().setMax(9);
    int last = 0;
    for (int step = 1; step <= 9; ++step) {
        globalVar::dataInitProgress().inc();
        page.build();
        const int width = amberWidth(page);
        EXPECT_GT(width, last) << "step " << step;
        last = width;
    }
    EXPECT_EQ(last, 900);

    const QImage image = page.grab().toImage();
    EXPECT_EQ(image.pixel(10, 10), loadingPage::background);
    EXPECT_EQ(image.pixel(10, image.height() - 1 - loadingPage::barHeight), loadingPage::background);
    EXPECT_DOUBLE_EQ(page.aspectRatio(), 1.5);
}

TEST(LoadingPage, CurrencyValuesOfTheLocaleOnceAndTwoDecimalsWhenItShowsNone)
{
    EXPECT_EQ(loadingPage::currencyDecimals(QLocale("fr_FR")), 2);
    EXPECT_EQ(loadingPage::currencyDecimals(QLocale("en_US")), 2);
    EXPECT_EQ(loadingPage::currencyDecimals(QLocale("ja_JP")), 2); // the yen shows no decimals

    loadingPage page;
    varnhold::Culture::decimalDigits = 5;
    page.initLocalizations("en_US");
    EXPECT_EQ(varnhold::Culture::currencySymbol, "$");
    EXPECT_EQ(varnhold::Culture::decimalDigits, 2);
    page.initLocalizations("fr_FR"); // once per page
    EXPECT_EQ(varnhold::Culture::currencySymbol, "$");
}

// On phones the name (the splash name, else the name), the maker above it and the version
// below, at the top right; the start-up chain fills them in after the page is made. The
// desktop shows none of them.
TEST(LoadingPage, ThePhoneShowsTheNameMakerAndVersionAtTheTopRight)
{
    using varnhold::Device;
    using varnhold::product;
    const struct Saved {
        QString name = product::name, splash = product::splashname, package = product::packageVersion;
        double version = product::version;
        ~Saved()
        {
            product::name = name;
            product::splashname = splash;
            product::packageVersion = package;
            product::version = version;
            Device::setOverride(std::nullopt);
        }
    } saved;
    varnhold::AssetLoader::setRoot(QStringLiteral(BRIMVALE_TEST_ASSETS));
    const auto textOf = [](const varnhold::VqText* title, const char* part) {
        const auto view = title->partView(QString::fromLatin1(part));
        return view && view->shown ? view->text : QString();
    };
    struct Case { const char* splash; const char* shown; };
    for (const Case c : {Case{"Brimvale Pro", "Brimvale Pro"}, Case{"", "Brimvale"}}) {
        SCOPED_TRACE(c.shown);
        Device::setOverride(Device::Kind::android);
        product::name.clear();
        product::splashname.clear();
        product::version = 0;
        loadingPage page;
        page.resize(360, 640);
        page.show();
        // As the chain does: the names and the version, then a build.
        product::name = QStringLiteral("Brimvale");
        product::splashname = QString::fromUtf8(c.splash);
        product::packageVersion = QStringLiteral("1.02.003");
        product::version = product::getPackageVersion();
        page.build();
        auto* title = page.findChild<varnhold::VqText*>(QStringLiteral("title"));
        ASSERT_TRUE(title);
        EXPECT_EQ(title->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(textOf(title, "above"), product::trademark);
        EXPECT_EQ(textOf(title, "below"), QStringLiteral("version 1.02"));
        EXPECT_EQ(title->geometry().top(), 100);
        EXPECT_EQ(title->geometry().right() + 1, 360 - 20);
        QCoreApplication::processEvents();
        EXPECT_GE(title->width(), title->sizeHint().width()) << "the name is cut";
    }
    Device::setOverride(Device::Kind::real);
    loadingPage desktop;
    EXPECT_EQ(desktop.findChild<varnhold::VqText*>(QStringLiteral("title")), nullptr);
}

} // namespace
