// The start-up failure page on real files: for each cause the database step fails for, the
// page says that start-up failed, the step, the reason in the interface language and the
// file; a locked file is tried again and the start goes on once the lock is gone.
#include "app_test_support.h"
#include "application/loadingpage.h"
#include "application/mainwindows.h"
#include "application/preferences.h"
#include "application/schema.h"
#include "core/assetloader.h"
#include "core/culture.h"
#include "core/globalstate.h"
#include "core/storage/pathutils.h"
#include "core/storage/sqlite.h"
#include "core/storage/sqliteconnection.h"
#include "core/translations.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace brimvale;
using varnhold::globalVar;

namespace {

// Generous: returns as soon as the condition holds (a locked file waits out the busy time).
bool waitLong(const std::function<bool()>& condition) { return testsupport::waitUntil(condition, 2 * testsupport::kWaitLimitMs); }


struct Cause {
    const char* name;
    const char* language;
    // Prepares the data root; the path the page must name, or "" to skip the case here.
    QString (*prepare)(const QString& root);
    const char* reason; // the page's third line
    QString (*undo)(const QString& root) = nullptr;
};

void PrintTo(const Cause& c, std::ostream* os) { *os << c.name << "_" << c.language; }

QString folderOf(const QString& root) { return root + "/appdatas/data/sqlite"; }
QString fileOf(const QString& root) { return folderOf(root) + "/brimvale.db"; }

// A database as an earlier start left it, with some saved calculations.
void earlierStart(const QString& root)
{
    QDir().mkpath(folderOf(root));
    auto db = varnhold::SqliteConnection::open(fileOf(root), varnhold::defaultSqliteLibraryName());
    db->execute("CREATE TABLE [ITEMS] ([Id] INTEGER PRIMARY KEY AUTOINCREMENT, [Title] TEXT)");
    for (int i = 0; i < 200; ++i)
        db->execute("INSERT INTO [ITEMS] ([Title]) VALUES(?)", {varnhold::Value(QString(300, u'x'))});
}

QString readOnlyFile(const QString& root)
{
    earlierStart(root);
    return testsupport::makeImmutable(fileOf(root), true) ? fileOf(root) : QString();
}
QString readOnlyFileUndo(const QString& root)
{
    testsupport::makeImmutable(fileOf(root), false);
    return {};
}
QString readOnlyFolder(const QString& root)
{
    earlierStart(root);
    return testsupport::makeImmutable(folderOf(root), true) ? folderOf(root) : QString();
}
QString readOnlyFolderUndo(const QString& root)
{
    testsupport::makeImmutable(folderOf(root), false);
    return {};
}
QString notADatabase(const QString& root)
{
    QDir().mkpath(folderOf(root));
    QFile f(fileOf(root));
    f.open(QIODevice::WriteOnly);
    f.write(QByteArray("These are my notes, not a database.\n").repeated(200));
    return fileOf(root);
}
QString truncated(const QString& root)
{
    earlierStart(root);
    QFile f(fileOf(root));
    f.resize(f.size() / 3);
    return fileOf(root);
}
QString folderNamedLikeTheFile(const QString& root)
{
    QDir().mkpath(fileOf(root));
    return fileOf(root);
}
QString fileInTheWay(const QString& root)
{
    QDir().mkpath(root + "/appdatas");
    QFile f(root + "/appdatas/data");
    f.open(QIODevice::WriteOnly);
    return root + "/appdatas/data";
}

class StartupCauses : public ::testing::TestWithParam<Cause> {
protected:
    void SetUp() override
    {
        PreferencesStore::setFilePathForTests(testsupport::makeTempDir() + "/preferences.json");
        varnhold::sqlite::shutdown();
        varnhold::pathUtils::resetForTests();
        root = testsupport::makeTempDir(QStringLiteral("causes"));
        varnhold::pathUtils::setRootOverride(root);
        varnhold::AssetLoader::setRoot(QStringLiteral(BRIMVALE_TEST_ASSETS));
        const QString language = QString::fromLatin1(GetParam().language);
        varnhold::Culture::setLocaleNameProvider([language] { return language == u"en" ? "en_US" : "fr_FR"; });
    }
    void TearDown() override
    {
        if (GetParam().undo)
            GetParam().undo(root);
        varnhold::sqlite::shutdown();
        varnhold::pathUtils::resetForTests();
        varnhold::Culture::setLocaleNameProvider({});
        varnhold::lingua().resetForTests();
        PreferencesStore::setFilePathForTests({});
    }
    // The real translations, database and schema steps.
    StartupSteps realSteps()
    {
        StartupSteps steps = apptest::quietSteps();
        steps.translations = {};
        steps.dbInitialise = {};
        steps.checkTable = {};
        steps.updateTable = {};
        return steps;
    }
    QString root;
    apptest::Fakes fakes;
};

TEST_P(StartupCauses, ThePageSaysTheStepTheReasonAndTheFile)
{
    const Cause& c = GetParam();
    const QString path = c.prepare(root);
    if (path.isEmpty())
        GTEST_SKIP() << "this cause cannot be made here (needs root on a file system with the immutable flag)";
    const QByteArray before = testsupport::fileBytes(fileOf(root));
    myApp::Options options = fakes.options(realSteps());
    options.lockedRetries = 0;
    myApp app(std::move(options));
    testing::internal::CaptureStderr();
    app.build();
    ASSERT_TRUE(waitLong([&] { return app.loading() && !app.loading()->failure().isEmpty(); }));
    testing::internal::GetCapturedStderr();

    const bool english = QByteArray(c.language) == "en";
    const QStringList lines = app.loading()->failure().split(u'\n');
    ASSERT_EQ(lines.size(), 4) << app.loading()->failure().toStdString();
    EXPECT_EQ(lines[0], english ? QString("Start-up failed") : QString("Le démarrage a échoué"));
    EXPECT_EQ(lines[1], english ? QString("Step: database") : QString("Étape : base de données"));
    EXPECT_EQ(lines[2], QString::fromUtf8(c.reason));
    EXPECT_EQ(lines[3], (english ? QString("File: ") : QString("Fichier : ")) + QDir::toNativeSeparators(path));
    EXPECT_TRUE(app.loading()->revealed());
    EXPECT_FALSE(globalVar::initAppPerform);
    EXPECT_EQ(testsupport::fileBytes(fileOf(root)), before); // nothing was written into it
}

INSTANTIATE_TEST_SUITE_P(
    RealFiles, StartupCauses,
    ::testing::Values(
        Cause{"readonlyfile", "fr", readOnlyFile, "Le fichier de la base de données est en lecture seule.", readOnlyFileUndo},
        Cause{"readonlyfile", "en", readOnlyFile, "The database file is read-only.", readOnlyFileUndo},
        Cause{"readonlyfolder", "fr", readOnlyFolder, "Le dossier de la base de données est en lecture seule.",
              readOnlyFolderUndo},
        Cause{"readonlyfolder", "en", readOnlyFolder, "The database's folder is read-only.", readOnlyFolderUndo},
        Cause{"notadatabase", "fr", notADatabase, "Ce fichier n'est pas une base de données."},
        Cause{"notadatabase", "en", notADatabase, "This file is not a database."},
        Cause{"truncated", "fr", truncated, "La base de données est endommagée ou tronquée."},
        Cause{"truncated", "en", truncated, "The database is damaged or truncated."},
        Cause{"folderasfile", "fr", folderNamedLikeTheFile, "Un dossier porte le nom du fichier de la base de données."},
        Cause{"folderasfile", "en", folderNamedLikeTheFile, "A folder has the name of the database file."},
        Cause{"fileintheway", "fr", fileInTheWay, "Un fichier empêche de créer le dossier des données :"},
        Cause{"fileintheway", "en", fileInTheWay, "A file is in the way of the data folder:"}),
    [](const auto& info) { return std::string(info.param.name) + "_" + info.param.language; });

class StartupLocked : public StartupCauses {};

// Another program holds the file locked: the page says so and tries again; once the lock is
// gone the next try opens it and the start goes on to the main window.
TEST_P(StartupLocked, IsTriedAgainThenStaysSayingItIsLockedOrGoesOnOnceFree)
{
    const bool english = QByteArray(GetParam().language) == "en";
    earlierStart(root);
    auto holder = varnhold::SqliteConnection::open(fileOf(root), varnhold::defaultSqliteLibraryName());
    // The file is kept in a write-ahead log, whose readers a writer does not stop: the holder
    // takes the whole file, as a program with its own exclusive locking does.
    holder->execute("PRAGMA locking_mode = EXCLUSIVE");
    holder->execute("BEGIN EXCLUSIVE");
    const QString locked =
        english ? QString("The database is locked by another program.") : QString("La base de données est verrouillée par un autre programme.");
    const QString file = (english ? QString("File: ") : QString("Fichier : ")) + QDir::toNativeSeparators(fileOf(root));
    {
        myApp::Options options = fakes.options(realSteps());
        options.lockedRetries = 1;
        options.lockedRetryDelay = std::chrono::milliseconds(0);
        myApp app(std::move(options));
        testing::internal::CaptureStderr();
        app.build();
        // While it tries again, and after the last try.
        ASSERT_TRUE(waitLong([&] { return app.loading() && app.loading()->failure().contains(locked); }));
        EXPECT_EQ(app.loading()->failure().split(u'\n').value(4),
                  english ? QString("Trying again, 1 of 1…") : QString("Nouvel essai 1 sur 1…"));
        ASSERT_TRUE(waitLong([&] { return app.loading()->failure().split(u'\n').size() == 4; }));
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(app.loading()->failure().split(u'\n'),
                  QStringList({english ? "Start-up failed" : "Le démarrage a échoué",
                               english ? "Step: database" : "Étape : base de données", locked, file}));
        EXPECT_FALSE(globalVar::initAppPerform);
    }

    // The lock goes away during the wait before the next try.
    varnhold::sqlite::shutdown();
    globalVar::initApp = false;
    globalVar::initAppPerform = false;
    myApp::Options options = fakes.options(realSteps());
    options.lockedRetries = 3;
    options.lockedRetryDelay = std::chrono::milliseconds(100);
    options.makeMainPage = [] { return new QWidget; };
    myApp app(std::move(options));
    testing::internal::CaptureStderr();
    app.build();
    ASSERT_TRUE(waitLong([&] { return app.loading() && app.loading()->failure().contains(locked); }));
    holder->execute("COMMIT");
    holder.reset();
    ASSERT_TRUE(waitLong([] { return globalVar::initAppPerform; }));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(app.loading(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(RealFiles, StartupLocked,
                         ::testing::Values(Cause{"locked", "fr", nullptr, ""}, Cause{"locked", "en", nullptr, ""}),
                         [](const auto& info) { return std::string(info.param.name) + "_" + info.param.language; });

} // namespace
