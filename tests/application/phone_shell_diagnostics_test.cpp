// The diagnostics page over a real temporary database, with fixed runtime facts.
#include "application/phone/diagnostics.h"
#include "application/phone/legal.h"
#include "calculator/ads/adsdata.h"
#include "core/async.h"
#include "components/textitem.h"
#include "components/velqtext.h"
#include "core/culture.h"
#include "core/globalstate.h"
#include "tests/application/app_fixture.h"
#include "tests/application/phone_shell_support.h"
#include "tests/support/test_support.h"

#include <QPushButton>
#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <gtest/gtest.h>

using namespace brimvale;
using namespace phonetest;

namespace {

class Diagnostics : public apptest::AppTest {
protected:
    // The base fixture's SetUp runs first. The schema and phone setup follow. The fixed runtime
    // facts go in last, so every page a test builds reads them for its Device lines instead of the
    // machine's.
    void SetUp() override
    {
        AppTest::SetUp();
        makeSchema();
        setUpPhone();
        PhoneServices::setRuntimeFacts(fakes::fixedRuntimeFacts());
    }
    static QString shownLine(const zelkPage& page, const QString& label)
    {
        // The label is escaped so that its dots, as in "Device.isAndroid", match literally. A line
        // matches only when it starts with the label followed by ": ".
        const QStringList lines = page.shownTexts().filter(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(label + ": ")));
        // Returns the text after the label and its two-character separator. For "ITEMS: 0" that is
        // mid(5 + 2), which gives "0". "(none)" marks a missing line, so it stays distinct from a
        // line that is present but empty.
        return lines.isEmpty() ? QStringLiteral("(none)") : lines.first().mid(label.size() + 2);
    }
};

TEST_F(Diagnostics, ShowsTheStartValuesUntilLoadedThenTheFreshDatabase)
{
    auto* page = new zelkPage;
    PhoneWindow phone(page);
    // The page shows its start values straight away, before the load finishes. The GUID line
    // exists but is empty, which is why this expects an empty string and not "(none)".
    EXPECT_EQ(shownLine(*page, "GUID"), QString());
    EXPECT_EQ(shownLine(*page, "AddDate"), QStringLiteral("1856-01-01 00:00:00.000"));
    EXPECT_EQ(shownLine(*page, "ITEMS"), QStringLiteral("0"));

    // This is an ASSERT so the checks below never compare against the start values if the load
    // never completes.
    ASSERT_TRUE(testsupport::waitUntil([&] { return page->loaded(); }));
    EXPECT_TRUE(storagetest::isVersion1Guid(shownLine(*page, "GUID"))) << shownLine(*page, "GUID").toStdString();
    // In a freshly made database, the add and modification dates are the same.
    EXPECT_EQ(shownLine(*page, "AddDate"), shownLine(*page, "ModDate"));
    EXPECT_NE(shownLine(*page, "AddDate"), QStringLiteral("1856-01-01 00:00:00.000"));
    EXPECT_EQ(shownLine(*page, "DATABASE"), QStringLiteral("1"));
    EXPECT_EQ(shownLine(*page, "COMBODATA"), QStringLiteral("0"));
    EXPECT_EQ(shownLine(*page, "ITEMS"), QStringLiteral("0"));
    EXPECT_EQ(shownLine(*page, "Device.isAndroid"), QStringLiteral("true"));
    EXPECT_EQ(shownLine(*page, "Device.isDesktop"), QStringLiteral("false"));
}

// A phone's environment is long: its line wraps over as many lines as it needs (up to 99)
// and shows whole, the last variable included.
TEST_F(Diagnostics, ALongEnvironmentShowsWhole)
{
    RuntimeFacts facts = fakes::fixedRuntimeFacts();
    // The loop adds 40 variables, each with a value of about thirty characters. That makes the one
    // environment line long enough to wrap over many lines.
    for (int i = 0; i < 40; ++i)
        facts.environment.append({QStringLiteral("VARIABLE_%1").arg(i, 2, 10, QChar(u'0')),
                                  QStringLiteral("/a/rather/long/value/number/%1").arg(i)});
    // This variable is appended last, so the endsWith check below proves the shown text was not
    // cut short.
    facts.environment.append({QStringLiteral("ZZ_LAST"), QStringLiteral("the end")});
    PhoneServices::setRuntimeFacts(facts);
    auto* page = new zelkPage;
    PhoneWindow phone(page);
    ASSERT_TRUE(testsupport::waitUntil([&] { return page->loaded(); }));
    // Lets the layout finish, so the width and height read below are final.
    PhoneWindow::settle();
    velqText* line = nullptr;
    // Every velqText is scanned, and the last one whose text starts with the environment label is
    // kept.
    for (velqText* t : page->findChildren<velqText*>())
        if (t->text().startsWith(QStringLiteral("Device.environment: ")))
            line = t;
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->text().endsWith(QStringLiteral("ZZ_LAST: the end}"))) << line->text().toStdString();
    auto* text = line->findChild<TextItem*>(QStringLiteral("mainText"));
    ASSERT_NE(text, nullptr);
    const TextBlock block = text->block();
    // The line count is measured at the item's actual width. It must be above 20, so it really
    // wraps, and at most 99.
    const int lines = block.lineCount(text->width());
    EXPECT_GT(lines, 20);
    EXPECT_LE(lines, 99);
    // The item must be at least as tall as its text needs at that width; otherwise the last lines
    // would be clipped.
    EXPECT_GE(text->height(), int(std::floor(block.heightForWidth(text->width()))));
    // A picture is saved only when this variable is set, so a normal run writes no file.
    if (const char* dir = std::getenv("BRIMVALE_SHOT_DIR"))
        line->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/diagnostics-environment.png"));
}

// The platform's locale name, in one form on both lines that show it.
TEST_F(Diagnostics, TheLocaleNameShowsInOneForm)
{
    // All three variables are saved and LC_ALL and LC_MESSAGES are unset. Both of those outrank
    // LANG, so after this LANG alone decides the platform's locale.
    const QByteArray saved = qgetenv("LANG");
    const QByteArray savedAll = qgetenv("LC_ALL");
    const QByteArray savedMessages = qgetenv("LC_MESSAGES");
    qunsetenv("LC_ALL");
    qunsetenv("LC_MESSAGES");
    qputenv("LANG", "fr_FR.UTF-8");
    Culture::setLocaleNameProvider({}); // the platform's own
    // Clears the fixed facts the fixture installed, so the Device line does not simply show their
    // fixed value.
    PhoneServices::setRuntimeFacts(std::nullopt);
    auto* page = new zelkPage;
    PhoneWindow phone(page);
    // Both lines are read right after the page is built, with no wait for the load.
    const QString culture = shownLine(*page, "Culture.localCode");
    const QString device = shownLine(*page, "Device.localeName");
    // The variables are put back before the expectations run. LC_ALL and LC_MESSAGES are restored
    // only when they held a value.
    qputenv("LANG", saved);
    if (!savedAll.isEmpty())
        qputenv("LC_ALL", savedAll);
    if (!savedMessages.isEmpty())
        qputenv("LC_MESSAGES", savedMessages);
    // The whole platform name, encoding suffix included, must appear identically on both lines.
    EXPECT_EQ(culture, QStringLiteral("fr_FR.UTF-8"));
    EXPECT_EQ(device, culture);
}

TEST_F(Diagnostics, AMissingTableStopsTheLoadWithoutARebuild)
{
    // The table is dropped before the page exists, so its load fails partway through.
    inspect().exec(QStringLiteral("DROP TABLE OBJECT_VAL_BINARY"));
    auto* page = new zelkPage;
    PhoneWindow phone(page);
    const QStringList before = page->shownTexts();
    // This spin gives the failing load time to finish.
    testsupport::spin(300);
    EXPECT_FALSE(page->loaded());
    EXPECT_EQ(page->shownTexts(), before);
    // Filled before the failure, not shown: the page was not built again.
    EXPECT_EQ(page->data().counts[0], 1);
    EXPECT_EQ(page->data().counts[12], 0);
}

TEST_F(Diagnostics, TheFlagButtonsChangeTheFlagOnlyAReopenedPageShowsIt)
{
    auto* page = new zelkPage;
    PhoneWindow phone(page);
    ASSERT_TRUE(testsupport::waitUntil([&] { return page->loaded(); }));
    // The button sets the global flag at once. The open page keeps its built texts, so both of its
    // fireadmobVisible lines, one under ADMOB and one under ADMOB VISIBILITY, still say false.
    page->findChild<QPushButton*>("visibleOn")->click();
    EXPECT_TRUE(adsData::fireadmobVisible);
    EXPECT_EQ(page->shownTexts().filter("adsData.fireadmobVisible: false").size(), 2);

    // A page built after the click reads the flag while it is being built, so both of its lines
    // say true.
    auto* again = new zelkPage;
    Pages::push(phone.navigator, again);
    EXPECT_EQ(again->shownTexts().filter("adsData.fireadmobVisible: true").size(), 2);
    again->findChild<QPushButton*>("visibleOff")->click();
    EXPECT_FALSE(adsData::fireadmobVisible);
}

TEST_F(Diagnostics, TheCrashTestLeavesThePageAsItWasAndReachesTheCrashReporter)
{
    fakes::FakeCrashReporter& reporter = fakes::useFakeCrashReporter();
    // Uncaught errors are routed to the fake reporter. The error raised by the crash-test button
    // can only reach it through this sink.
    setUncaughtErrorSink([](const QString& what, const QString& error) {
        PhoneServices::crashReporter().recordUncaught(what, error);
    });
    auto* page = new zelkPage;
    PhoneWindow phone(page);
    ASSERT_TRUE(testsupport::waitUntil([&] { return page->loaded(); }));
    const QStringList before = page->shownTexts();
    page->findChild<QPushButton*>("exception")->click();
    // Waits for exactly one record. The page's texts and its place on top must stay as they were.
    ASSERT_TRUE(testsupport::waitUntil([&] { return reporter.recorded.size() == 1; }));
    EXPECT_EQ(reporter.recorded[0].first, QStringLiteral("the crash test"));
    EXPECT_EQ(page->shownTexts(), before);
    EXPECT_EQ(phone.topContent(), page);
}

TEST_F(Diagnostics, TheLowerItemsInOrderFromFixedFacts)
{
    // These globals are set before the items are listed, so their lines show these values and not
    // the defaults.
    legal::privacyConsent = true;
    adsData::androidBannerId = QStringLiteral("banner-1");
    adsData::debug = QStringLiteral("line 1\nline 2");
    QStringList texts;
    // The items are built directly from the fixed facts, with no page. The multi-line debug text
    // becomes a single item.
    for (const zelk::Item& item : zelk::datasList(fakes::fixedRuntimeFacts()))
        texts << item.text;
    const QStringList expected{
        "DEVICE",
        "Device.environment: {HOME: /home/user, LANG: fr_FR.UTF-8, PATH: /usr/bin}",
        "Device.executableArguments: [/opt/brimvale/brimvale]",
        "Device.localeName: fr_FR",
        "Device.localHostname: phone",
        "Device.numberOfProcessors: 4",
        "Device.operatingSystem: android",
        "Device.operatingSystemVersion: 14",
        "Device.packageConfig: null",
        "Device.pathSeparator: /",
        "Device.resolvedExecutable: /opt/brimvale/brimvale",
        "Device.script: /opt/brimvale",
        "Device.version: 6.4.2",
        "Device.isAndroid: true",
        "Device.isIOS: false",
        "Device.isFuchsia: false",
        "Device.isWindows: false",
        "Device.isMacOS: false",
        "Device.isLinux: false",
        "Device.isPhone: true",
        "Device.isDesktop: false",
        "Device.isTablet: false",
        "Device.paysage: false",
        "APP MAIN TIMER",
        "globalVar.countTimer1: 0",
        "globalVar.countTimer5: 0",
        "ADMOB",
        "adsData.disable: false",
        "adsData.fireadmobInitialised: false",
        "adsData.fireadmobStateChange: false",
        "adsData.fireadmobVisible: false",
        "adsData.fireadmobLoaded: false",
        "adsData.controlerlisten: false",
        "adsData.isVisible: false",
        "adMob.bannerController.isLoaded: false",
        "adsData.getAppId(): ",
        "adsData.getBannerId(): banner-1",
        "ADMOB VISIBILITY",
        "adMobNAF.network.isInitialized: false",
        "adsData.fireadmobVisible: false",
        "legal.privacyConsent: true",
        "globalVar.initAppPerform: false",
        "adsData.disable: false",
        "fireadmobVisible => true",
        "fireadmobVisible => false",
        "line 1\nline 2",
        "GLOBAL VAR",
        "globalVar.userfileId: -1",
        "CRASH TEST",
        "Exception",
        "",
    };
    // Comparing the whole list checks the order and the count together, down to the trailing empty
    // item.
    EXPECT_EQ(texts, expected);
}

TEST(DiagnosticsFacts, TheSystemEnvironmentIsSortedByName)
{
    // These are the real process's facts. Their environment must come out sorted by name, and
    // packageConfig must be the text "null".
    const RuntimeFacts facts = RuntimeFacts::fromSystem();
    EXPECT_TRUE(std::is_sorted(facts.environment.cbegin(), facts.environment.cend(),
                               [](const auto& a, const auto& b) { return a.first < b.first; }));
    EXPECT_EQ(facts.packageConfig, QStringLiteral("null"));
}

TEST(DiagnosticsCodes, DeprecatedLanguageAndRegionCodesGiveThePreferredOnes)
{
    // Each deprecated code gives its preferred replacement, and a current code passes through
    // unchanged.
    EXPECT_EQ(zelk::preferredLanguageCode("iw"), "he");
    EXPECT_EQ(zelk::preferredLanguageCode("fr"), "fr");
    EXPECT_EQ(zelk::preferredRegionCode("DD"), "DE");
    EXPECT_EQ(zelk::preferredRegionCode("FR"), "FR");
}

} // namespace
