// The preferences store and the stored consent, the legal texts on the web page, the
// consent page.
#include "application/phone/consentpage.h"
#include "application/phone/legal.h"
#include "application/phone/menurow.h"
#include "application/phone/webpage.h"
#include "core/async.h"
#include "core/culture.h"
#include "components/velqtext.h"
#include "components/vqappbar.h"
#include "components/vqiconbutton.h"
#include "core/systembars.h"
#include "tests/application/phone_shell_support.h"
#include "tests/support/test_support.h"

#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace brimvale;
using namespace phonetest;
using testsupport::runTask;

namespace {

// --- the stored consent ------------------------------------------------------------------

struct ConsentCase {
    // This name becomes the instance suffix and opens the printed description of the case.
    const char* name;
    std::optional<QVariant> stored; // nothing: the key is absent
    // The value of legal::privacyConsent before the load.
    bool flagBefore;
    // The value loadPrivacyConsent should return.
    bool answer;
    // The value the flag must hold after the load.
    bool flagAfter;
    // Whether stderr must contain a line starting "preferences: ".
    bool logged;
};

// gtest finds this overload through the argument type, and uses it to print the case when a check
// fails.
void PrintTo(const ConsentCase& c, std::ostream* os)
{
    *os << c.name << ": stored " << ::testing::PrintToString(c.stored) << ", answer " << c.answer;
}

class LoadConsent : public ::testing::TestWithParam<ConsentCase> {};

TEST_P(LoadConsent, AnswersAndKeepsTheFlagAsStored)
{
    const ConsentCase& c = GetParam();
    fakes::FakePreferencesStore& store = fakes::useFakePreferences();
    // The key is written only when the case holds a value; otherwise the store stays without it.
    if (c.stored)
        store.values().insert(legal::consentKey, *c.stored);
    legal::privacyConsent = c.flagBefore;
    // Capturing covers only the load, so the log check sees just its output.
    testing::internal::CaptureStderr();
    EXPECT_EQ(runTask(legal::loadPrivacyConsent()), c.answer);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(legal::privacyConsent, c.flagAfter);
    EXPECT_EQ(err.find("preferences: ") != std::string::npos, c.logged) << err;
}

// An absent key answers false and leaves the flag as it was, true included. A stored bool sets the
// flag to that bool. The text "true" and the number 1 are not taken as bools: the answer is false,
// the flag is unchanged, and a line is logged.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadConsent,
    ::testing::Values(ConsentCase{"AbsentKeepsFalse", std::nullopt, false, false, false, false},
                      ConsentCase{"AbsentKeepsTrue", std::nullopt, true, false, true, false},
                      ConsentCase{"StoredTrue", QVariant(true), false, true, true, false},
                      ConsentCase{"StoredFalse", QVariant(false), false, false, false, false},
                      ConsentCase{"TextIsNotStored", QVariant(QStringLiteral("true")), true, false, true, true},
                      ConsentCase{"NumberIsNotStored", QVariant(1), false, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PreferencesFile, ACorruptFileReadsAsNothingStoredAndTheNextWriteReplacesIt)
{
    const QString path = testsupport::makeTempDir() + QStringLiteral("/sub/preferences.json");
    PhoneServices::setPreferences(std::make_unique<JsonFilePreferencesStore>(path));
    // A successful save sets the flag. It is then reset to false, so the true returned by the load
    // can only come from the file.
    ASSERT_TRUE(runTask(legal::savePrivacyConsent()));
    legal::privacyConsent = false;
    EXPECT_TRUE(runTask(legal::loadPrivacyConsent()));

    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The write happens inside this block, so the file is closed before the load reads it.
        file.write("{ not json");
    }
    legal::privacyConsent = false;
    testing::internal::CaptureStderr();
    // Unparsable content loads as nothing stored. The answer is false, a line is logged and the
    // flag stays false.
    EXPECT_FALSE(runTask(legal::loadPrivacyConsent()));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not a JSON object"), std::string::npos);
    EXPECT_FALSE(legal::privacyConsent);

    // A fresh store opened on the same path reads true, which shows the save replaced the broken
    // content.
    EXPECT_TRUE(runTask(legal::savePrivacyConsent()));
    EXPECT_EQ(JsonFilePreferencesStore(path).value(legal::consentKey), QVariant(true));
}

TEST(SaveConsent, TheFlagIsSetAtOnceEvenWhenTheWriteFails)
{
    fakes::FakePreferencesStore& store = fakes::useFakePreferences();
    // With writes failing, the save returns false, yet the flag is already true. Exactly one write
    // was tried, and nothing was stored.
    store.failWrites = true;
    EXPECT_FALSE(runTask(legal::savePrivacyConsent()));
    EXPECT_TRUE(legal::privacyConsent);
    EXPECT_EQ(store.writes, 1);
    EXPECT_FALSE(store.values().contains(legal::consentKey));
}

// --- the web page ------------------------------------------------------------------------

// Lengths 0, 1, 2 mod 3 exercise the padding; the accents the UTF-8 step.
TEST(HtmlDataUrl, EncodesTheUtf8BytesInPaddedBase64AndDecodesBack)
{
    // Three, four and five input bytes leave 0, 1 and 2 bytes past a multiple of three. The
    // encoded tails therefore end in no "=", then "==", then "=".
    const struct {
        QString html;
        const char* tail;
    } cases[] = {{QStringLiteral("abc"), "YWJj"}, {QStringLiteral("abcd"), "YWJjZA=="}, {QStringLiteral("abcde"), "YWJjZGU="}};
    for (const auto& c : cases) {
        const QUrl url = htmlDataUrl(c.html);
        EXPECT_EQ(url.toString(), QStringLiteral("data:text/html;base64,") + QLatin1String(c.tail));
        // decodeDataUrl returns the raw bytes, so they are compared with the UTF-8 bytes of the
        // input.
        EXPECT_EQ(decodeDataUrl(url), c.html.toUtf8());
    }
    const QString accents = QStringLiteral("<p>Données personnelles : à propos, été, €</p>");
    // A round trip through multi-byte characters. The decode is optional, hence value().
    EXPECT_EQ(QString::fromUtf8(decodeDataUrl(htmlDataUrl(accents)).value()), accents);
    // A URL that is not a data URL decodes to nullopt.
    EXPECT_EQ(decodeDataUrl(QUrl(QStringLiteral("https://example.org/"))), std::nullopt);
}

TEST(WebPage, ShowsTheTextWithItsAccentsAndRefusesOnlyTheVideoSite)
{
    setUpPhone();
    auto* page = new webviewpage(QStringLiteral("Politique"), QStringLiteral("<p>Sécurité et données</p>"));
    PhoneWindow phone(page);
    auto* view = qobject_cast<TextBrowserWebView*>(page->webView());
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(page->busy());
    EXPECT_TRUE(view->browser()->toPlainText().contains(QStringLiteral("Sécurité et données")));

    // Counts the page starts, so a refused link can be told apart from a followed one.
    QSignalSpy started(view, &WebView::pageStarted);
    const QUrl before = view->url();
    // A link under the refused prefix starts no page and leaves the URL unchanged.
    view->followLink(QUrl(refusedNavigationPrefix + QStringLiteral("watch?v=1")));
    EXPECT_EQ(started.count(), 0);
    EXPECT_EQ(view->url(), before);

    const QUrl other = htmlDataUrl(QStringLiteral("<p>Autre page</p>"));
    // Any other link is followed: one start signal, the new URL, its text shown, and the page not
    // busy afterwards.
    view->followLink(other);
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(view->url(), other);
    EXPECT_TRUE(view->browser()->toPlainText().contains(QStringLiteral("Autre page")));
    EXPECT_FALSE(page->busy());
}

// --- the legal texts ---------------------------------------------------------------------

TEST(LegalTexts, TheFileFollowsTheLanguageAndOpensOnAWebPageTitledFromTheTable)
{
    setUpPhone();
    // In the language setUpPhone leaves, both file names carry the -fr suffix.
    EXPECT_EQ(legal::privacyPolicyFileName(), QStringLiteral("privacypolicy-fr.htm"));
    EXPECT_EQ(legal::termsOfUseFileName(), QStringLiteral("termsofuse-fr.htm"));
    PhoneWindow phone;
    // Reads the file and pushes a web page whose app-bar title comes from the translation table.
    runTask(legal::showPrivacyPolicyPage(phone.navigator));
    auto* page = phone.top<webviewpage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->findChild<VqAppBar*>("appBar")->text(), QStringLiteral("Politique de confidentialité"));
    auto* view = qobject_cast<TextBrowserWebView*>(page->webView());
    EXPECT_TRUE(view->browser()->toPlainText().contains(QStringLiteral("données")));

    // The tables pick their language when they load, so init runs again after the locale changes.
    Culture::setLocaleNameProvider([] { return QStringLiteral("en_GB"); });
    runTask(lingua().init({QStringLiteral("fr"), QStringLiteral("en")}));
    EXPECT_EQ(legal::privacyPolicyFileName(), QStringLiteral("privacypolicy-en.htm"));
    runTask(legal::showTermsOfUsePage(phone.navigator));
    EXPECT_EQ(phone.top<webviewpage>()->findChild<VqAppBar*>("appBar")->text(), QStringLiteral("Terms of use"));
    // Three routes: the home plus the two pushed web pages.
    EXPECT_EQ(phone.routeCount(), 3);
}

// Deletion is a soft delete: the policy says so in both languages, rather than promising
// an erasure the program does not do.
TEST(LegalTexts, ThePrivacyPolicySaysADeletedCalculationStaysInTheFile)
{
    setUpPhone();
    struct Case {
        const char* locale;
        const char* hiddenAndKept;
        const char* until;
    };
    for (const Case& c : {Case{"fr_FR", "marqué comme supprimé", "données de l'application sont supprimées"},
                          Case{"en_GB", "marked as deleted", "application's data is removed"}}) {
        SCOPED_TRACE(c.locale);
        // The lambda captures the case by reference. That holds because the tables are loaded by
        // the very next line, within this loop pass.
        Culture::setLocaleNameProvider([&c] { return QString::fromLatin1(c.locale); });
        runTask(lingua().init({QStringLiteral("fr"), QStringLiteral("en")}));
        PhoneWindow phone;
        runTask(legal::showPrivacyPolicyPage(phone.navigator));
        auto* page = phone.top<webviewpage>();
        ASSERT_NE(page, nullptr);
        const QString shown = qobject_cast<TextBrowserWebView*>(page->webView())->browser()->toPlainText();
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.hiddenAndKept))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.until))) << shown.toStdString();
        // This French phrase must be absent in both languages.
        EXPECT_FALSE(shown.contains(QStringLiteral("effacer vos calculs"))) << shown.toStdString();
    }
}

// A tap that starts the read: the failure is logged, nothing is pushed, nothing escapes.
TEST(LegalTexts, AMissingFileOpensNothingAndTheErrorIsReported)
{
    setUpPhone();
    const QString empty = testsupport::makeTempDir();
    // An empty asset root makes the file read fail.
    AssetLoader::setRoot(empty);
    QStringList errors;
    setUncaughtErrorSink([&errors](const QString& what, const QString& error) { errors << what + ": " + error; });
    PhoneWindow phone;
    // The row is owned here and not placed in the window. Its tap still pushes onto the given
    // navigator.
    std::unique_ptr<QWidget> row(mainmenu::getPrivacyPolicy(phone.navigator));
    row->show();
    // The key goes to the row's tap area when it has one, and to the row itself otherwise.
    QTest::keyClick(row->findChild<QWidget*>("tapArea") ? row->findChild<QWidget*>("tapArea") : row.get(), Qt::Key_Space);
    ASSERT_TRUE(testsupport::waitUntil([&] { return errors.size() == 1; }));
    EXPECT_TRUE(errors[0].contains(QStringLiteral("privacypolicy-fr.htm"))) << errors[0].toStdString();
    // Only the home route remains: nothing was pushed.
    EXPECT_EQ(phone.routeCount(), 1);
}

// --- the consent page --------------------------------------------------------------------

TEST(ConsentPage, HidesTheStatusBarAcceptReplacesTheStackAndStoresTrue)
{
    setUpPhone();
    fakes::FakePreferencesStore& store = fakes::useFakePreferences();
    // The fresh fake store has no key, so the load answers false.
    ASSERT_FALSE(runTask(legal::loadPrivacyConsent()));
    QPointer<QWidget> next;
    // The factory stores the page it builds, so the test can check that exactly this page ends up
    // on top.
    auto* consent = new privacyconsentpage([&next] { return next = new QWidget; });
    // Building the page alone already requests the bottom bar only, before any window exists.
    EXPECT_EQ(SystemBars::requests(), QList{SystemBars::Request::showBottomOnly});
    PhoneWindow phone(consent);
    EXPECT_EQ(consent->findChild<velqText*>("title")->text(), QStringLiteral("CONFIDENTIALITÉ"));

    QTest::keyClick(consent->findChild<VqIconButton*>("accept"), Qt::Key_Space);
    // Accepting builds the next page and replaces the whole stack with it.
    ASSERT_TRUE(next);
    EXPECT_EQ(phone.routeCount(), 1);
    EXPECT_EQ(phone.topContent(), next.data());
    EXPECT_TRUE(legal::privacyConsent);
    EXPECT_EQ(store.values().value(legal::consentKey), QVariant(true));
    QPointer<QWidget> gone(consent);
    // The consent page is deleted some time after the accept, so the test waits until the guarded
    // pointer clears. Only then is the request to show both bars checked.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !gone; }));
    EXPECT_EQ(SystemBars::requests().last(), SystemBars::Request::showBoth);

    // The next start skips it.
    legal::privacyConsent = false;
    EXPECT_TRUE(runTask(legal::loadPrivacyConsent()));
}

TEST(ConsentPage, ItsTwoButtonsOpenTheLegalTexts)
{
    setUpPhone();
    auto* consent = new privacyconsentpage([] { return new QWidget; });
    PhoneWindow phone(consent);
    // Each button pushes its page asynchronously, hence the wait. systemBack pops it before the
    // second button is tried.
    QTest::keyClick(consent->findChild<VqIconButton*>("termsOfUse"), Qt::Key_Return);
    ASSERT_TRUE(testsupport::waitUntil([&] { return phone.top<webviewpage>() != nullptr; }));
    EXPECT_EQ(phone.top<webviewpage>()->findChild<VqAppBar*>("appBar")->text(), QStringLiteral("Conditions d'utilisation"));
    phone.navigator->systemBack();
    QTest::keyClick(consent->findChild<VqIconButton*>("privacyPolicy"), Qt::Key_Return);
    ASSERT_TRUE(testsupport::waitUntil([&] { return phone.top<webviewpage>() != nullptr; }));
    EXPECT_EQ(phone.top<webviewpage>()->findChild<VqAppBar*>("appBar")->text(), QStringLiteral("Politique de confidentialité"));
}

TEST(ConsentPage, ThePictureIsTheScreenLess140NeverBelowZero)
{
    // The picture width is the screen width minus 140, clamped at zero: 360 gives 220, 140 gives
    // 0, and 90 would be -50 but gives 0.
    EXPECT_EQ(privacyconsentpage::pictureWidth(360), 220);
    EXPECT_EQ(privacyconsentpage::pictureWidth(140), 0);
    EXPECT_EQ(privacyconsentpage::pictureWidth(90), 0);

    setUpPhone();
    auto* consent = new privacyconsentpage([] { return new QWidget; });
    // A 100-wide window gives the picture label a width of zero.
    PhoneWindow phone(consent, {100, 640});
    EXPECT_EQ(consent->findChild<QLabel*>("picture")->width(), 0);
}

} // namespace
