/*
 * Tests the translation singleton returned by lingua() together with the asset loader and the
 * locale provider it reads. Before each test the fixture resets the singleton, points AssetLoader
 * at the fixture bundle and fixes the locale to fr_FR. TearDown clears every hook, so no reader,
 * root, provider or error sink carries over into the next test. Some tests replace AssetLoader's
 * reader with one that delays or counts reads, which lets them control the order of background
 * loads against init and lookups. runTask drives a coroutine to its end, and testsupport::spin
 * lets queued work finish.
 */
#include "core/assetloader.h"
#include "core/async.h"
#include "core/culture.h"
#include "core/translations.h"
#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <qcoro/qcorotimer.h>

using namespace varnhold;
using testsupport::runTask;

namespace {

QString fixtures(const QString& name)
{
    // String literal concatenation joins the build-time fixture root with the slash, so name must
    // be relative to it; fixtures("bundle") gives that root plus "/bundle".
    return QStringLiteral(BRIMVALE_CORE_FIXTURES "/") + name;
}

// Reads the file after a delay chosen by path, counting the reads.
QCoro::Task<QByteArray> delayedRead(QString path, int delayMs, std::shared_ptr<QStringList> reads)
{
    // The path is recorded before the sleep, so a test sees a read as started while it is still
    // pending.
    reads->append(path);
    co_await QCoro::sleepFor(std::chrono::milliseconds(delayMs));
    // Reads only after the delay, so the bytes are whatever is on disk when the timer ends.
    co_return AssetLoader::readFile(path);
}

class Translations : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The singleton lives across tests, so resetting first gives each test empty tables and no
        // pending load.
        lingua().resetForTests();
        AssetLoader::setRoot(fixtures("bundle"));
        setLocale("fr_FR");
    }
    void TearDown() override
    {
        // An empty reader and an empty root restore the defaults; RefusesPathsOutsideTheBundle
        // shows that an empty root falls back to data/app_assets beside the executable.
        AssetLoader::setReader({});
        AssetLoader::setRoot(QString());
        Culture::setLocaleNameProvider({});
        setUncaughtErrorSink({});
        lingua().resetForTests();
    }
    static void setLocale(const QString& name)
    {
        // The lambda captures the name by value, so the provider keeps returning it after the
        // argument is gone.
        Culture::setLocaleNameProvider([name] { return name; });
    }
    // Every read goes through a reader that finishes later.
    std::shared_ptr<QStringList> slowReads(std::function<int(const QString&)> delayFor)
    {
        auto reads = std::make_shared<QStringList>();
        // delayFor is asked for each path, so one language's file can be made slower than
        // another's; the shared list outlives the reader and is returned for inspection.
        AssetLoader::setReader([reads, delayFor](const QString& path) { return delayedRead(path, delayFor(path), reads); });
        return reads;
    }
};

} // namespace

TEST(LanguageRule, LocaleTable)
{
    const QStringList supported{"fr", "en"};
    const struct {
        const char* locale;
        const char* language;
    } cases[] = {
        {"fr_FR", "fr"}, {"fr-FR", "fr"}, {"fr_CA.UTF-8", "fr"}, {"FR_fr", "fr"}, {"en_US", "en"},
        {"de-DE", "en"}, {"es", "en"},    {"fr", "en"},          {"C.UTF-8", "en"}, {"", "en"},
    };
    // In this table, only a locale with an underscore or hyphen after a supported code maps to
    // that code, and case is ignored (FR_fr gives fr); a bare "fr", C.UTF-8, an empty name or an
    // unsupported language gives the third argument.
    for (const auto& c : cases)
        EXPECT_EQ(GlobalTranslations::chooseLanguage(QString::fromLatin1(c.locale), supported, "en"), c.language)
            << c.locale;
    // Before init the default language is French.
    EXPECT_EQ(GlobalTranslations::chooseLanguage("de_DE", supported, "fr"), "fr");
}

TEST_F(Translations, InitChoosesTheLanguageAndLoadsBothTables)
{
    // With no table loaded, a lookup returns the "** key not found" marker, while locale() already
    // reflects the provider's fr_FR with its country.
    EXPECT_EQ(lingua().text("pages.calc.title"), "** pages.calc.title not found");
    EXPECT_EQ(lingua().locale(), (LocaleId{"fr", "FR"}));

    runTask(lingua().init({"fr", "en"}));
    EXPECT_EQ(lingua().defaultLanguage(), "en");
    // After init the locale keeps only the chosen language and drops the country.
    EXPECT_EQ(lingua().locale(), (LocaleId{"fr", ""}));
    EXPECT_EQ(lingua().text("pages.calc.title"), "Calculatrice");
    // commontext reads the shared table; the second argument is only a fallback and loses to a
    // present key.
    EXPECT_EQ(lingua().commontext("ok", "Ok"), "D'accord");
    EXPECT_EQ(lingua().commontext("words.select", "Sélectionner"), "Choisir");
    EXPECT_EQ(lingua().supportedLocales(), (QList<LocaleId>{{"fr", ""}, {"en", ""}}));
    EXPECT_EQ(lingua().locale().toQLocale().language(), QLocale::French);

    // A bare "fr" is not matched by chooseLanguage (see LocaleTable), so setNewLanguage falls back
    // to the default en and reloads both tables in English.
    setLocale("fr");
    runTask(lingua().setNewLanguage());
    EXPECT_EQ(lingua().locale(), (LocaleId{"en", ""}));
    EXPECT_EQ(lingua().text("pages.calc.title"), "Calculator");
    EXPECT_EQ(lingua().commontext("ok", "Ok"), "Okay");

    // The returned callable answers from the table now current, which is the English one.
    const auto text = lingua().textFunction();
    EXPECT_EQ(text("app.name"), "Calc");
}

TEST_F(Translations, LookupPaths)
{
    runTask(lingua().init({"fr", "en"}));
    // Only a dotted path that ends on a string gives text. Ending on an object, running through a
    // string, reaching a number or missing a part all give the marker; an empty key leaves two
    // spaces between the stars and "not found".
    const struct {
        const char* key;
        const char* expected;
    } cases[] = {
        {"app.name", "Calcul"},
        {"pages.calc", "** pages.calc not found"},                 // ends on an object
        {"app.name.short", "** app.name.short not found"},         // runs through a text
        {"pages.calc.count", "** pages.calc.count not found"},     // a number
        {"pages.list.title", "** pages.list.title not found"},     // missing part
        {"", "**  not found"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lingua().text(QString::fromUtf8(c.key)), QString::fromUtf8(c.expected)) << c.key;
        // Each key is looked up twice, so a cached answer, including a cached miss, must equal the
        // first one.
        EXPECT_EQ(lingua().text(QString::fromUtf8(c.key)), QString::fromUtf8(c.expected)) << "again " << c.key;
    }
    // Without a fallback, commontext answers "none" both for a key whose value is not text (words
    // holds words.select) and for a missing key.
    EXPECT_EQ(lingua().commontext("words"), "none");
    EXPECT_EQ(lingua().commontext("missing"), "none");
    EXPECT_EQ(lingua().commontext("missing", "Valeur"), "Valeur");
}

TEST_F(Translations, ReloadEmptiesTheCache)
{
    // The reader serves whatever the shared buffer holds when it is called, so changing the buffer
    // between loads stands for a changed file.
    auto content = std::make_shared<QByteArray>(R"({"app":{"name":"Premier"}})");
    AssetLoader::setReader([content](const QString&) -> QCoro::Task<QByteArray> {
        // The bytes are passed by value into the coroutine before it starts.
        return [](QByteArray bytes) -> QCoro::Task<QByteArray> { co_return bytes; }(*content);
    });
    runTask(lingua().loadFile());
    EXPECT_EQ(lingua().text("app.name"), "Premier");
    EXPECT_EQ(lingua().text("app.name"), "Premier");
    *content = R"({"app":{"name":"Second"}})";
    // This second load must empty the cached lookups, or app.name would still answer Premier.
    runTask(lingua().loadFile());
    EXPECT_EQ(lingua().text("app.name"), "Second");
}

TEST_F(Translations, CommontextOnAnEmptyTableStartsOneLoad)
{
    auto reads = slowReads([](const QString&) { return 30; });
    // With nothing loaded, commontext answers at once from its fallback or "none" and starts a
    // background load of the shared file; the two calls that follow during the 30 ms delay must
    // not start another.
    EXPECT_EQ(lingua().commontext("ok", "Ok"), "Ok");
    EXPECT_EQ(lingua().commontext("ok"), "none");
    EXPECT_EQ(lingua().commontext("cancel", "Annuler"), "Annuler");
    // The shared file name comes from the fr_FR locale set in SetUp.
    EXPECT_EQ(*reads, QStringList{"packages/varnhold/assets/i18n/fr_lng.json"});
    testsupport::spin(150);
    EXPECT_EQ(lingua().commontext("ok", "Ok"), "D'accord");
    // The loaded French shared table has no cancel, so the fallback still answers, and the count
    // below shows that a miss in a loaded table starts no new read.
    EXPECT_EQ(lingua().commontext("cancel", "Annuler"), "Annuler");
    EXPECT_EQ(reads->size(), 1);
}

TEST_F(Translations, SharedTableLoadedEmptyIsNotReadAgain)
{
    auto reads = std::make_shared<int>(0);
    AssetLoader::setReader([reads](const QString&) -> QCoro::Task<QByteArray> {
        ++*reads;
        // "{}" leaves the shared table loaded but empty; the counter shows that emptiness alone
        // does not trigger a reload.
        return []() -> QCoro::Task<QByteArray> { co_return QByteArray("{}"); }();
    });
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(lingua().commontext("ok", "Ok"), "Ok");
        testsupport::spin(10); // each call after the previous load has finished
    }
    EXPECT_EQ(*reads, 1);
}

TEST_F(Translations, LoadStartedForAnotherLanguageIsDropped)
{
    // The French load started by commontext before init ends after init's English loads.
    auto reads = slowReads([](const QString& path) { return path.contains("fr_lng") ? 200 : 10; });
    setLocale("en_GB");
    // Before init the default language is French, so this starts a French shared load that takes
    // 200 ms.
    EXPECT_EQ(lingua().commontext("ok", "Ok"), "Ok");
    runTask(lingua().init({"fr", "en"}));
    // init's English reads take 10 ms each, so English answers before the French read ends.
    EXPECT_EQ(lingua().commontext("ok", "Ok"), "Okay");
    // Once the late French read finishes, its result is dropped because the language changed after
    // it began, and the answer stays English.
    testsupport::spin(300);
    EXPECT_EQ(lingua().commontext("ok", "Ok"), "Okay");
    EXPECT_EQ(lingua().text("app.name"), "Calc");
    EXPECT_TRUE(reads->contains("packages/varnhold/assets/i18n/fr_lng.json"));
}

TEST_F(Translations, UnusableTableFailsInitAndStaysEmpty)
{
    const QString missing = testsupport::makeTempDir("no-assets");
    // For an empty temporary directory and each of two fixture directories, init must throw and
    // leave the table empty, so lookups still give the marker.
    for (const QString& root : {missing, fixtures("broken"), fixtures("notobject")}) {
        // Reset for each root so that a table left by an earlier pass cannot hide the failure.
        lingua().resetForTests();
        AssetLoader::setRoot(root);
        setLocale("en_US");
        EXPECT_THROW(runTask(lingua().init({"fr", "en"})), std::exception) << root.toStdString();
        EXPECT_EQ(lingua().text("app.name"), "** app.name not found") << root.toStdString();
    }
}

TEST_F(Translations, FailedBackgroundLoadIsReportedOnce)
{
    AssetLoader::setRoot(testsupport::makeTempDir("no-shared"));
    QStringList errors;
    // The sink receives errors from background loads that no caller awaits.
    setUncaughtErrorSink([&](const QString& what, const QString& error) { errors.append(what + ": " + error); });
    // With no file, only the first lookup starts a load; its failure is reported once, and later
    // lookups do not retry it.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(lingua().commontext("ok", "Ok"), "Ok");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("fr_lng.json")) << errors[0].toStdString();
    // An explicit load still tries again.
    EXPECT_THROW(runTask(lingua().loadCommonFile()), std::exception);
}

TEST(AssetLoader, RefusesPathsOutsideTheBundle)
{
    AssetLoader::setRoot("/srv/bundle");
    // A relative path is joined under the root.
    EXPECT_EQ(AssetLoader::resolve("assets/i18n/fr.json"), "/srv/bundle/assets/i18n/fr.json");
    // Empty paths, absolute paths, paths that climb out with either slash, and Qt resource paths
    // all throw AssetError.
    for (const char* bad : {"", "/etc/passwd", "../secret", "assets/../../x", "assets\\..\\..\\x", ":/res"})
        EXPECT_THROW(AssetLoader::resolve(QString::fromLatin1(bad)), AssetError) << bad;
    AssetLoader::setRoot(QString());
    // An empty root falls back to data/app_assets beside the executable.
    EXPECT_EQ(AssetLoader::root(), QCoreApplication::applicationDirPath() + "/data/app_assets");
}

// The tables the build copies into the program's bundle.
TEST(ShippedTables, LoadInBothLanguages)
{
    // The bundle is found relative to the test binary's directory; if it is absent, the ASSERT
    // stops with a message naming the path.
    const QString data = QCoreApplication::applicationDirPath() + "/../../bin/data/app_assets";
    ASSERT_TRUE(QFileInfo::exists(data + "/assets/i18n/fr.json")) << "no asset bundle at " << data.toStdString();
    AssetLoader::setRoot(data);
    for (const char* locale : {"fr_FR", "en_US"}) {
        // Reset for each locale so that init really loads both tables for it.
        lingua().resetForTests();
        Culture::setLocaleNameProvider([locale] { return QString::fromLatin1(locale); });
        runTask(lingua().init({"fr", "en"}));
        for (const char* key : {"app.name", "app.splashname", "app.mainmenuname", "app.aboutname"})
            EXPECT_FALSE(lingua().text(QString::fromLatin1(key)).startsWith("** ")) << locale << " " << key;
        for (const char* key : {"ok", "cancel", "yes", "no", "add", "close", "validate", "confirm", "renew", "back",
                                "words.select"})
            EXPECT_NE(lingua().commontext(QString::fromLatin1(key), "?"), "?") << locale << " " << key;
    }
    // en_US was the last locale in the loop, so the shared table is English here.
    EXPECT_EQ(lingua().commontext("cancel"), "Cancel");
    // This plain TEST has no fixture TearDown, so it restores the global hooks itself.
    Culture::setLocaleNameProvider({});
    AssetLoader::setRoot(QString());
    lingua().resetForTests();
}
