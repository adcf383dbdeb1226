// The start-up chain: its progress, where a failure leaves it, one chain only, the window
// set-up, the menu after start-up, the product version and the status-bar year.
#include "app_test_support.h"
#include "application/appinit.h"
#include "application/loadingpage.h"
#include "application/mainwindows.h"
#include "application/phone/legal.h"
#include "application/preferences.h"
#include "components/desktopstatebar.h"
#include "core/assetloader.h"
#include "core/copyright.h"
#include "core/globalstate.h"
#include "core/typedlists.h"
#include "core/product.h"
#include "core/storage/pathutils.h"
#include "core/translations.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>
#include <stdexcept>

using namespace brimvale;
using namespace std::chrono_literals;
using varnhold::globalVar;

namespace {

// Each test gets its own preferences file in a fresh temporary folder, so consent and other stored
// values never carry over from a previous test or from the user's real settings.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override { PreferencesStore::setFilePathForTests(testsupport::makeTempDir() + "/preferences.json"); }
    // Undoes what single tests change: the preferences path, the version reader set by the product
    // test and the consent flag set by the unreadable-preferences test, so they do not leak into
    // the next test.
    void TearDown() override
    {
        PreferencesStore::setFilePathForTests({});
        VersionReader::setReaderForTests({});
        legal::privacyConsent = false;
    }
    apptest::Fakes fakes;
};

// The co_return makes the lambda a coroutine, which is what lets it return QCoro::Task<>; the
// throw then happens inside the task's body, where the chain meets it as a failed step.
StartupSteps::Step failing(const char* what)
{
    return [what]() -> QCoro::Task<> {
        throw std::runtime_error(what);
        co_return;
    };
}

// One failing step: the member of StartupSteps to replace, its name as logged ("start-up:
// <stepName> failed"), its French label on the page's second line, and the progress value the
// chain must stop at.
struct FailureCase {
    const char* name;
    StartupSteps::Step StartupSteps::*step;
    const char* stepName;
    const char* label;
    double progress;
};

// Gives gtest a readable name for each case in its output, instead of a byte dump of the struct.
void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name << ": step " << c.stepName << ", progress " << c.progress;
}

class StartupFailure : public StartupTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StartupFailure, StopsWithTheLoadingPageItsLineAndTheProgressWhereItWas)
{
    StartupSteps steps = apptest::quietSteps();
    // Assigns through the member pointer, so one test body can break any of the steps in turn.
    steps.*(GetParam().step) = failing("broken on purpose");
    myApp root(fakes.options(steps));
    testing::internal::CaptureStderr();
    root.build();
    // The chain has stopped once the loading page shows the failure.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return globalVar::initApp && root.loading() && !root.loading()->failure().isEmpty(); }));
    const std::string err = testing::internal::GetCapturedStderr();

    // The three steps before the database leave progress at 0; database stops at 1 and schema at
    // 2, so a failed step does not count itself.
    EXPECT_EQ(globalVar::dataInitProgress().value, GetParam().progress);
    EXPECT_EQ(globalVar::dataInitProgress().max, 9);
    EXPECT_FALSE(globalVar::initAppPerform);
    ASSERT_NE(root.loading(), nullptr);
    EXPECT_EQ(root.homePage(), root.loading());
    // Three lines: heading, the step's label, then the thrown text, which appears on the page word
    // for word.
    EXPECT_EQ(root.loading()->failure(), QStringLiteral("Le démarrage a échoué\nÉtape : ") + QString::fromUtf8(GetParam().label) +
                                             QStringLiteral("\nErreur : broken on purpose"));
    EXPECT_NE(err.find(std::string("start-up: ") + GetParam().stepName + " failed: broken on purpose"), std::string::npos)
        << err;
    // No menu is sent while start-up has failed.
    EXPECT_TRUE(fakes.menu->sent.isEmpty());

    // Further builds neither restart the chain nor leave the loading page.
    root.build();
    root.build();
    // The value is still the same after the extra builds, so they did not start a second chain.
    EXPECT_EQ(globalVar::dataInitProgress().value, GetParam().progress);
    EXPECT_EQ(root.homePage(), root.loading());
}

INSTANTIATE_TEST_SUITE_P(
    EachStep, StartupFailure,
    ::testing::Values(FailureCase{"translations", &StartupSteps::translations, "translations", "traductions", 0},
                      FailureCase{"consent", &StartupSteps::consent, "privacy consent", "consentement", 0},
                      FailureCase{"product", &StartupSteps::appInit, "product", "produit", 0},
                      FailureCase{"database", &StartupSteps::dbInitialise, "database", "base de données", 1},
                      FailureCase{"schema", &StartupSteps::checkTable, "schema", "tables", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain file named "appdatas" sits where the folder tree must go. The real database step then
// fails at 1 of 9, and the page's last line names that blocking file, not the database file.
TEST_F(StartupTest, ADatabaseFolderThatCannotBeMadeStopsAtOneOfNine)
{
    const QString root = testsupport::makeTempDir();
    QFile blocker(root + "/appdatas");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder tree goes
    blocker.close();
    varnhold::pathUtils::setRootOverride(root);
    StartupSteps steps = apptest::quietSteps();
    steps.dbInitialise = {}; // the real one
    myApp app(fakes.options(steps));
    testing::internal::CaptureStderr();
    app.build();
    ASSERT_TRUE(testsupport::waitUntil([&] { return app.loading() && !app.loading()->failure().isEmpty(); }));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(globalVar::dataInitProgress().value, 1);
    EXPECT_EQ(app.loading()->failure(), QStringLiteral("Le démarrage a échoué\nÉtape : base de données\n"
                                                       "Un fichier empêche de créer le dossier des données :\n"
                                                       "Fichier : ") + QDir::toNativeSeparators(root + "/appdatas"));
    EXPECT_NE(err.find("start-up: database failed"), std::string::npos) << err;
}

// All nine steps run; the home page becomes the main window and the loading page is gone.
TEST_F(StartupTest, SuccessEndsAtNineOfNineOnTheMainWindowWithTheWindowSetUpTwiceAndTheMenuAfter)
{
    myApp root(fakes.options(apptest::quietSteps()));
    root.build();
    ASSERT_TRUE(testsupport::waitUntil([] { return globalVar::initAppPerform; }));
    EXPECT_EQ(globalVar::dataInitProgress().value, 9);
    EXPECT_EQ(globalVar::dataInitProgress().max, 9);
    EXPECT_NE(qobject_cast<mainwindows*>(root.homePage()), nullptr);
    EXPECT_EQ(root.loading(), nullptr);

    // Registered at the start and again after step 11; each runs when the shell is ready.
    ASSERT_EQ(fakes.shell->pending.size(), 2u);
    // Both window set-ups are only registered; nothing runs until the fake shell is told it is
    // ready.
    EXPECT_TRUE(fakes.shell->calls.isEmpty());
    fakes.shell->runPending();
    const QStringList once{"min 1024x768", "size 1024x768", "centre", "title Brimvale", "show"};
    // Each registration makes the same five calls, so running both gives the list twice.
    EXPECT_EQ(fakes.shell->calls, once + once);

    // The chain's last rebuild sends the menu, and so does every root build after it.
    EXPECT_EQ(fakes.menu->sent.size(), 1);
    // The chain's own rebuild sent one menu and each of these two builds sends one more: 1 + 2 =
    // 3.
    root.build();
    root.build();
    EXPECT_EQ(fakes.menu->sent.size(), 3);
}

// appInit sleeps 30 ms, so the next two builds come while the chain is still running. Progress is
// still 0 right after them, and once start-up has ended appInit has run once in all.
TEST_F(StartupTest, BuildsDuringTheChainStartNoSecondOne)
{
    int appInits = 0;
    StartupSteps steps = apptest::quietSteps();
    steps.appInit = [&appInits]() -> QCoro::Task<> {
        ++appInits;
        co_await QCoro::sleepFor(30ms);
    };
    myApp root(fakes.options(steps));
    root.build();
    root.build();
    root.build();
    EXPECT_NE(root.loading(), nullptr);
    EXPECT_EQ(globalVar::dataInitProgress().value, 0);
    ASSERT_TRUE(testsupport::waitUntil([] { return globalVar::initAppPerform; }));
    root.build();
    EXPECT_EQ(appInits, 1);
    EXPECT_EQ(globalVar::dataInitProgress().value, 9);
}

// Nothing stored: the flag keeps what it had.
TEST_F(StartupTest, AnUnreadablePreferencesFileCountsAsNothingStoredAndStartUpGoesOn)
{
    // Writes text that is not JSON where the real consent step reads its preferences. The step
    // logs a "preferences: " line and treats the file as empty, so the flag keeps the true set
    // just before.
    QFile file(PreferencesStore::filePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{ not json");
    file.close();
    legal::privacyConsent = true;
    StartupSteps steps = apptest::quietSteps();
    steps.consent = {}; // the real one
    myApp root(fakes.options(steps));
    testing::internal::CaptureStderr();
    root.build();
    ASSERT_TRUE(testsupport::waitUntil([] { return globalVar::initAppPerform; }));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(legal::privacyConsent);
    EXPECT_NE(err.find("preferences: "), std::string::npos) << err;

    // Writing a value overwrites the broken file, and reading it back gives the stored value.
    PreferencesStore::setValue("privacyconsent", true); // replaces the broken file
    EXPECT_EQ(PreferencesStore::value("privacyconsent"), QVariant(true));
}

TEST_F(StartupTest, ProductRecordFromTheTranslationsWithTheLinuxVersion)
{
    // Real translations from the test assets. Without a version reader the record holds
    // "0.00.000", version 0.0 and an empty version string; with a reader returning "1.02.003",
    // version reads as 1.02.
    varnhold::AssetLoader::setRoot(QStringLiteral(BRIMVALE_TEST_ASSETS));
    QCoro::waitFor(varnhold::lingua().init({"fr", "en"}));
    QCoro::waitFor(app::init());
    EXPECT_EQ(varnhold::product::packageVersion, "0.00.000");
    EXPECT_EQ(varnhold::product::version, 0.0);
    EXPECT_EQ(varnhold::product::versionString(), "");
    EXPECT_EQ(varnhold::product::name, varnhold::lingua().text("app.name"));
    // A name starting with "**" would be the missing-key text the translations return, as in "**
    // pages.edit.errors.title not found".
    EXPECT_FALSE(varnhold::product::name.startsWith("**"));
    EXPECT_FALSE(varnhold::product::aboutname.isEmpty());

    VersionReader::setReaderForTests([]() -> QCoro::Task<QString> { co_return QStringLiteral("1.02.003"); });
    QCoro::waitFor(app::init());
    EXPECT_EQ(varnhold::product::packageVersion, "1.02.003");
    EXPECT_DOUBLE_EQ(varnhold::product::version, 1.02);
}

// The fakes' clock starts in 2031, and each build reads the year again, so setting 2032 changes
// the notice at the next build.
TEST_F(StartupTest, StatusBarYearFollowsTheClockAtEachBuild)
{
    myApp root(fakes.options(apptest::quietSteps()));
    root.build();
    EXPECT_EQ(root.statusText(), varnhold::copyright::noticeWithYear(2031));
    fakes.year = 2032;
    root.build();
    EXPECT_TRUE(root.statusText().endsWith(" 2032")) << root.statusText().toStdString();
}

// The bar under the page is the kit's: 20 high, across the window, its line centred.
TEST_F(StartupTest, StatusBarIsTheKitsBarWithItsTextCentred)
{
    myApp::Options options = fakes.options(apptest::quietSteps());
    // A plain widget as the main page keeps the layout down to the status bar alone.
    options.makeMainPage = [] { return new QWidget; };
    myApp root(options);
    root.resize(1024, 768);
    root.show();
    root.build();
    auto* bar = root.findChild<varnhold::DesktopStateBar*>(QStringLiteral("statusbar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar, root.statusBar());
    EXPECT_EQ(bar->text(), varnhold::copyright::noticeWithYear(2031));
    // The bar takes the window's width only after layout has run, so the test waits for it.
    ASSERT_TRUE(testsupport::waitUntil([&] { return bar->width() == root.width(); }));
    EXPECT_EQ(bar->height(), 20);
    // The bar's lower edge, mapped into the window, is the window's bottom: the bar sits at the
    // very bottom.
    EXPECT_EQ(bar->mapTo(&root, QPoint(0, bar->height())).y(), root.height());
    // Where the text's ink lies on the grey strip.
    const QImage shot = bar->grab().toImage();
    // The pixel at (1,1) is taken as the strip's grey; any other colour counts as text ink, and
    // left and right end up as the ink's outer columns.
    const QRgb grey = shot.pixel(1, 1);
    int left = shot.width(), right = -1;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixel(x, y) != grey) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GT(right, left);
    // The middle of the ink must lie within 3 device pixels of the strip's centre; for example,
    // ink from 400 to 624 on a 1024-wide shot has its middle at 512.
    EXPECT_NEAR((left + right) / 2.0, shot.width() / 2.0, 3 * shot.devicePixelRatio());
}

} // namespace
