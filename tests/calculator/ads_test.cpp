// The ad slot and its banners over the null network and the fake one.
#include "core/connectivity.h"
#include "core/device.h"
#include "core/globalstate.h"
#include "calculator/ads/banneradwidget.h"
#include "tests/calculator/fake_ad_network.h"
#include "tests/support/test_support.h"

#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace varnhold;
using adtest::FakeAdNetwork;

namespace {

// The test main puts every setting back after each test; a table of cases inside one
// test starts each case from the start state with reset().
class AdsTest : public ::testing::Test {
protected:
    // Restores the ad globals to their start state. It clears adsData and the shared banner
    // controller, installs the null network and marks the application as still starting. It also
    // drops the data connection and sets the device back to the desktop kind. Tables of cases call
    // it at the top of each case because the settings are restored only between tests.
    static void reset()
    {
        adsData::resetForTests();
        adMobNAF::resetBannerControllerForTests();
        adMobNAF::setNetwork(nullptr);
        globalVar::initAppPerform = false;
        Internet::asDataConnection = false;
        Device::setOverride(Device::Kind::real);
    }

    // Banners appear only when both flags are true. The tests below switch each flag off in turn
    // to show that either one alone blocks them.
    static void allowBanners()
    {
        adsData::fireadmobVisible = true;
        globalVar::initAppPerform = true;
    }

    // The unique_ptr moves into adMobNAF, so the test keeps only a reference and reads the fake's
    // counters and controllers through it.
    FakeAdNetwork& useFake(bool initSucceeds = true)
    {
        auto fake = std::make_unique<FakeAdNetwork>(initSucceeds);
        FakeAdNetwork& ref = *fake;
        adMobNAF::setNetwork(std::move(fake));
        return ref;
    }
};

TEST_F(AdsTest, SizesAndTheirTextForms)
{
    // Each size is paired with its pixel box and its text form. Adaptive has no fixed box and maps
    // to (-1, -1).
    const std::vector<std::tuple<AdsBannerSize, QSize, QString>> cases{
        {AdsBannerSize::banner, {320, 50}, "AdsBannerSize.banner"},
        {AdsBannerSize::largeBanner, {320, 100}, "AdsBannerSize.largeBanner"},
        {AdsBannerSize::mediumRectangle, {320, 250}, "AdsBannerSize.mediumRectangle"},
        {AdsBannerSize::fullBanner, {468, 60}, "AdsBannerSize.fullBanner"},
        {AdsBannerSize::leaderboard, {728, 90}, "AdsBannerSize.leaderboard"},
        {AdsBannerSize::adaptive, {-1, -1}, "AdsBannerSize.adaptive"},
    };
    for (const auto& [size, pixels, text] : cases) {
        EXPECT_EQ(adSizeConvert(size), pixels) << text.toStdString();
        EXPECT_EQ(toString(size), text);
    }
    // A value outside the enum falls back to the standard 320 x 50 banner.
    EXPECT_EQ(adSizeConvert(static_cast<AdsBannerSize>(42)), QSize(320, 50));
}

TEST_F(AdsTest, UnitIdsFollowThePlatformAndDebugLinesAppend)
{
    adsData::androidBannerId = "a-banner";
    adsData::iosBannerId = "i-banner";
    adsData::androidAppId = "a-app";
    adsData::iosAppId = "i-app";
    const std::vector<std::tuple<Device::Kind, QString, QString>> cases{
        {Device::Kind::real, "a-banner", "a-app"}, // the desktop takes the Android ones
        {Device::Kind::android, "a-banner", "a-app"},
        {Device::Kind::ios, "i-banner", "i-app"},
    };
    for (const auto& [kind, banner, app] : cases) {
        Device::setOverride(kind);
        EXPECT_EQ(adsData::getBannerId(), banner);
        EXPECT_EQ(adsData::getAppId(), app);
    }

    adsData::addDebug("first");
    adsData::addDebug("second");
    // addDebug joins its entries with a newline, with none before the first entry.
    EXPECT_EQ(adsData::debug, "first\nsecond");
}

// Rows of a phone list that a banner follows, and the large one.
TEST_F(AdsTest, ListBannersFollowRowsOneTenthsAndTheLast)
{
    struct Case {
        int count;
        std::set<int> banners;
        int large; // -1: none
    };
    // Each case gives a row count, the rows followed by a standard banner and the row followed by
    // the large one. With 12 rows, standard banners follow rows 1 and 10 and the large banner
    // follows the last row, 11. Two rows get only the large one after row 1, and a single row gets
    // none. Lists of 3 or 4 rows have no large banner.
    const std::vector<Case> cases{
        {1, {}, -1},       {2, {}, 1},          {3, {1}, -1},         {4, {1}, -1},
        {5, {1}, 4},       {11, {1}, 10},       {12, {1, 10}, 11},    {21, {1, 10}, 20},
    };
    allowBanners();
    for (const Case& c : cases) {
        for (int i = 0; i < c.count; ++i) {
            // A row in neither set expects no banner, since the optional stays empty.
            std::optional<AdsBannerSize> expected;
            if (i == c.large)
                expected = AdsBannerSize::largeBanner;
            else if (c.banners.count(i))
                expected = AdsBannerSize::banner;
            EXPECT_EQ(AdBanner::listBanner(i, c.count), expected) << c.count << " rows, index " << i;
        }
    }

    // Banners off, or the application still starting: no row gets one.
    for (const auto& [visible, initDone] : {std::pair{false, true}, std::pair{true, false}}) {
        // Each pass turns off exactly one of the two flags, and every row of every case must then
        // get nothing.
        adsData::fireadmobVisible = visible;
        globalVar::initAppPerform = initDone;
        for (const Case& c : cases)
            for (int i = 0; i < c.count; ++i)
                EXPECT_EQ(AdBanner::listBanner(i, c.count), std::nullopt) << c.count << " rows, index " << i;
    }
}

TEST_F(AdsTest, InsertAdsInListWrapsOnlyTheRowsABannerFollows)
{
    auto* card = new QWidget;
    EXPECT_EQ(AdBanner::insertAdsInList(1, 3, card), card); // banners off
    delete card;

    allowBanners();
    auto* alone = new QWidget;
    // With banners on, row 2 of 4 is followed by no banner, so the same card comes back unwrapped.
    EXPECT_EQ(AdBanner::insertAdsInList(2, 4, alone), alone);
    delete alone;

    auto* last = new QWidget;
    // Row 4 of 5 takes the large banner. The card is reparented into a new column, and deleting
    // the column through the unique_ptr also deletes the card.
    std::unique_ptr<QWidget> column(AdBanner::insertAdsInList(4, 5, last));
    ASSERT_NE(column.get(), last);
    EXPECT_EQ(last->parentWidget(), column.get());
    auto* slot = column->findChild<BannerAdWidgetNAF*>();
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->bannerSize(), AdsBannerSize::largeBanner);
    // The slot placed in a list carries no padding.
    EXPECT_EQ(slot->padding(), QMarginsF());
    auto* layout = qobject_cast<QVBoxLayout*>(column->layout());
    ASSERT_NE(layout, nullptr);
    // The card comes first and the slot sits beneath it.
    EXPECT_EQ(layout->indexOf(last), 0);
    EXPECT_EQ(layout->indexOf(slot), 1);
}

TEST_F(AdsTest, SlotIsAnEmptyBoxWhileBannersAreOffOrTheApplicationStarts)
{
    // The network counts as started, so only the visibility and start-up flags change between the
    // three cases.
    FakeAdNetwork& fake = useFake();
    adsData::fireadmobInitialised = true;
    for (const auto& [visible, initDone] : {std::pair{false, true}, std::pair{true, false}, std::pair{false, false}}) {
        adsData::fireadmobVisible = visible;
        globalVar::initAppPerform = initDone;
        QWidget parent;
        auto* column = new QVBoxLayout(&parent);
        // With a spacing of 7, a visible slot would add a gap. The hidden check below shows that
        // none appears.
        column->setSpacing(7);
        auto* slot = AdBanner::ShowBanner(QMarginsF(0, 0, 0, 10), AdsBannerSize::banner, &parent);
        column->addWidget(slot);
        EXPECT_EQ(slot->content(), BannerAdWidgetNAF::Content::none);
        EXPECT_TRUE(slot->isHidden()); // takes no room and no spacing in a layout
        EXPECT_EQ(slot->sizeHint(), QSize(0, 0));
        // Neither timer runs, so a slot made while banners are off does not poll.
        EXPECT_FALSE(slot->retryTimer().isActive());
        EXPECT_FALSE(slot->stateTimer().isActive());
    }
    // Across all three cases the fake saw no load and built no banner.
    EXPECT_EQ(fake.log->loads, 0);
    EXPECT_EQ(fake.log->bannersMade, 0);
}

TEST_F(AdsTest, NetworkNotStartedShowsThePlaceholderInTheBannerSize)
{
    allowBanners(); // the null network: never started
    adsData::androidBannerId = "unit";
    for (const auto& [size, pixels] : {std::pair{AdsBannerSize::banner, QSize(320, 50)},
                                       std::pair{AdsBannerSize::largeBanner, QSize(320, 100)}}) {
        QWidget parent;
        auto* column = new QVBoxLayout(&parent);
        column->setContentsMargins(0, 0, 0, 0);
        auto* slot = AdBanner::ShowBanner(QMarginsF(0, 0, 0, 10), size, &parent);
        column->addWidget(slot);
        parent.resize(500, 300);
        parent.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(slot->content(), BannerAdWidgetNAF::Content::placeholder);
        EXPECT_FALSE(slot->isHidden());
        ASSERT_NE(qobject_cast<AdPlaceholder*>(slot->contentWidget()), nullptr);
        EXPECT_EQ(slot->contentWidget()->size(), pixels);
        EXPECT_EQ(slot->sizeHint(), pixels); // the padding belongs to the network's banner only
        EXPECT_FALSE(slot->shown());

        // The fill is black at alpha 10 over what lies under it.
        const QImage image = slot->contentWidget()->grab().toImage();
        // With a window red of 240, the expected red is 240 * 245 / 255, about 230.6. The
        // tolerance of 1 absorbs the rounding of the drawn pixel.
        const int under = parent.palette().window().color().red();
        EXPECT_NEAR(image.pixelColor(2, 2).red(), under * (255 - 10) / 255.0, 1.0);
    }
}

TEST_F(AdsTest, SlotNeverGrowsWiderThanItsRoomAndAdaptiveTakesItAll)
{
    allowBanners();
    // Leaderboard asks for 728 pixels of width and adaptive asks for the whole width. In a parent
    // 280 wide both end at 280, with leaderboard keeping its height of 90 and adaptive taking 50.
    for (const auto& [size, width] : {std::pair{AdsBannerSize::leaderboard, 280}, std::pair{AdsBannerSize::adaptive, 280}}) {
        QWidget parent;
        auto* column = new QVBoxLayout(&parent);
        column->setContentsMargins(0, 0, 0, 0);
        auto* slot = AdBanner::ShowBanner({}, size, &parent);
        column->addWidget(slot);
        parent.resize(width, 400);
        parent.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(slot->contentWidget()->width(), width) << toString(size).toStdString();
        EXPECT_EQ(slot->contentWidget()->height(), size == AdsBannerSize::adaptive ? 50 : 90);
    }
}

TEST_F(AdsTest, FirstBannerTheNetworkBuildsMarksTheStateChangeOnce)
{
    FakeAdNetwork& fake = useFake();
    allowBanners();
    adsData::fireadmobInitialised = true;
    adsData::androidBannerId = "banner-unit";
    adsData::androidAppId = "app-unit";

    // Made with a started network and banners allowed, the slot asks at once. It creates one
    // controller, sends one load at the banner's 320 x 50 and turns its padding into layout
    // margins.
    BannerAdWidgetNAF first(QMarginsF(0, 10, 0, 10), AdsBannerSize::banner);
    EXPECT_EQ(first.content(), BannerAdWidgetNAF::Content::banner);
    EXPECT_EQ(fake.log->bannerUnitId, "banner-unit");
    EXPECT_EQ(fake.log->appOpenUnitId, "app-unit");
    EXPECT_EQ(fake.log->lastRequestSize, QSize(320, 50));
    EXPECT_EQ(first.layout()->contentsMargins(), QMargins(0, 10, 0, 10));
    ASSERT_EQ(fake.controllers.size(), 1u);
    EXPECT_EQ(fake.controllers[0]->loads, 1);
    EXPECT_FALSE(first.shown()); // the placeholder while loading
    EXPECT_FALSE(adsData::fireadmobStateChange);

    // Delivering the first load shows the banner and raises both the builder flag and the
    // state-change flag.
    fake.controllers[0]->deliver();
    EXPECT_TRUE(first.shown());
    EXPECT_TRUE(adsData::asBuilder);
    EXPECT_TRUE(adsData::fireadmobStateChange);

    // The 500 ms tick clears the change and keeps the banner.
    first.stateTick();
    EXPECT_FALSE(adsData::fireadmobStateChange);
    EXPECT_TRUE(first.shown());
    EXPECT_EQ(fake.log->bannersMade, 1);

    // A second slot gets its own controller, which is the fake's second entry.
    BannerAdWidgetNAF second({}, AdsBannerSize::banner);
    fake.controllers[1]->deliver();
    EXPECT_TRUE(second.shown());
    EXPECT_FALSE(adsData::fireadmobStateChange); // only the run's first banner
}

TEST_F(AdsTest, StateTickWaitsForTheNetwork)
{
    useFake();
    allowBanners();
    BannerAdWidgetNAF slot({}, AdsBannerSize::banner);
    // The flag is raised by hand to see which tick clears it.
    adsData::fireadmobStateChange = true;
    slot.stateTick();
    EXPECT_TRUE(adsData::fireadmobStateChange); // not started: nobody clears it here
    // Marking the network started between ticks is enough: the next tick clears the flag and
    // builds the banner.
    adsData::fireadmobInitialised = true;
    slot.stateTick();
    EXPECT_FALSE(adsData::fireadmobStateChange);
    EXPECT_EQ(slot.content(), BannerAdWidgetNAF::Content::banner); // and the slot was rebuilt
}

TEST_F(AdsTest, RetryAsksAgainOnlyWhenNothingCameAndDataFlows)
{
    struct Case {
        const char* name;
        bool started;
        bool data;
        bool failFirst; // the first load failed (else it is still on its way)
        bool delivered;
        bool asks;
    };
    // Only the first row asks again. A retry needs a started network, a data connection and a
    // first load that failed. A load still pending or already delivered leaves nothing to retry.
    const std::vector<Case> cases{
        {"failed load, data, started", true, true, true, false, true},
        {"no data connection", true, false, true, false, false},
        {"network not started", false, true, true, false, false},
        {"first load still pending", true, true, false, false, false},
        {"banner already shown", true, true, false, true, false},
    };
    for (const Case& c : cases) {
        // The previous case left its fake and flags in place, so each case starts from reset().
        reset();
        FakeAdNetwork& fake = useFake();
        allowBanners();
        adsData::fireadmobInitialised = c.started;
        Internet::asDataConnection = c.data;
        BannerAdWidgetNAF slot({}, AdsBannerSize::banner);
        // at(0) throws if the slot made no controller, which fails the case instead of reading
        // past the end.
        auto* controller = fake.controllers.at(0);
        if (c.failFirst)
            controller->fail();
        if (c.delivered)
            controller->deliver();
        slot.retryTick();
        EXPECT_EQ(controller->loads, c.asks ? 2 : 1) << c.name;
    }
}

TEST_F(AdsTest, SlotMadeWhileBannersWereOffLoadsOnceTheyAreOn)
{
    FakeAdNetwork& fake = useFake();
    adsData::fireadmobInitialised = true;
    BannerAdWidgetNAF slot({}, AdsBannerSize::banner);
    EXPECT_EQ(fake.log->loads, 0);

    allowBanners();
    // refreshAll reaches a slot made earlier: the slot loads now and starts both of its timers.
    AdBanner::refreshAll();
    EXPECT_EQ(slot.content(), BannerAdWidgetNAF::Content::banner);
    EXPECT_EQ(fake.log->loads, 1);
    EXPECT_TRUE(slot.retryTimer().isActive());
    EXPECT_TRUE(slot.stateTimer().isActive());

    slot.refresh(); // once per slot
    EXPECT_EQ(fake.log->loads, 1);

    // With banners off again, a refresh takes the slot back to an empty, hidden box.
    adsData::fireadmobVisible = false;
    slot.refresh();
    EXPECT_EQ(slot.content(), BannerAdWidgetNAF::Content::none);
    EXPECT_TRUE(slot.isHidden());
}

TEST_F(AdsTest, AGoneSlotAsksForNothingMore)
{
    FakeAdNetwork& fake = useFake();
    allowBanners();
    adsData::fireadmobInitialised = true;
    Internet::asDataConnection = true;
    // Shortened intervals let the spin below see the retry fire more than once.
    BannerAdWidgetNAF::setIntervalsForTests(5, 5);
    auto* slot = new BannerAdWidgetNAF({}, AdsBannerSize::banner);
    fake.controllers.at(0)->fail();
    testsupport::spin(60);
    EXPECT_GT(fake.log->loads, 1); // the short retry runs while the slot lives

    // Deleting the slot stops its retries, so the count read now must hold through another spin.
    delete slot;
    const int loads = fake.log->loads;
    testsupport::spin(60);
    EXPECT_EQ(fake.log->loads, loads);
}

TEST_F(AdsTest, InitStartsTheNetworkOnPhonesOnly)
{
    FakeAdNetwork& fake = useFake();
    adsData::androidAppId = "app";
    adsData::androidBannerId = "banner";
    testsupport::runTask(adMobNAF::init()); // the desktop: returns at once
    EXPECT_EQ(fake.log->initCalls, 0);
    EXPECT_FALSE(adsData::fireadmobInitialised);

    // On an Android device, init starts the network once and passes both unit ids and the test
    // device list. It then marks the network as started.
    Device::setOverride(Device::Kind::android);
    testsupport::runTask(adMobNAF::init());
    EXPECT_EQ(fake.log->initCalls, 1);
    EXPECT_TRUE(adsData::fireadmobInitialised);
    EXPECT_EQ(fake.log->appOpenUnitId, "app");
    EXPECT_EQ(fake.log->bannerUnitId, "banner");
    EXPECT_EQ(fake.log->testDeviceIds, adMobNAF::testDeviceIds());
}

TEST_F(AdsTest, FailedStartLeavesEnabledSlotsOnThePlaceholder)
{
    Device::setOverride(Device::Kind::android);
    allowBanners();
    for (bool nullNetwork : {true, false}) {
        // reset() also sets the device back to the desktop kind, so the kind and the flags are set
        // again for each case.
        reset();
        Device::setOverride(Device::Kind::android);
        allowBanners();
        if (nullNetwork)
            adMobNAF::setNetwork(nullptr);
        else
            useFake(false);
        // Both the null network and a fake whose start fails make init throw AdNetworkError and
        // leave the network unstarted.
        EXPECT_THROW(testsupport::runTask(adMobNAF::init()), AdNetworkError);
        EXPECT_FALSE(adsData::fireadmobInitialised);
        // The slot has banners allowed but no started network, so it falls back to the
        // placeholder.
        BannerAdWidgetNAF slot({}, AdsBannerSize::largeBanner);
        EXPECT_EQ(slot.content(), BannerAdWidgetNAF::Content::placeholder);
    }
}

TEST_F(AdsTest, DiagnosticsControllerIsMadeOnceAtFirstUse)
{
    FakeAdNetwork& fake = useFake();
    EXPECT_TRUE(fake.controllers.empty());
    // The first call creates the controller through the installed network. The second call returns
    // the same object and asks for nothing new.
    AdBannerController& a = adMobNAF::bannerController();
    AdBannerController& b = adMobNAF::bannerController();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(fake.controllers.size(), 1u);
    EXPECT_FALSE(a.isLoaded());
}

} // namespace
