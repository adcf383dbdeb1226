/*
 * Checks how the data folder tree is named and built. The path getters derive every folder from
 * one root and one separator, initDataPath chooses that root, checkAndCreate makes a folder along
 * with its parents, and dbInitialise creates the whole tree before it opens the database file. The
 * parameterised suite sets the separator and the _dataPath field directly and resets the module
 * after each case, so both platforms' forms run on any host. The fixture tests work under a
 * temporary root and check that a failing folder stops the chain before any database is opened.
 */
#include "tests/storage/storage_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>

namespace storagetest {
namespace {

// One parameter set: the separator the getters must use, and a root written in that separator's
// style.
struct SeparatorCase {
    QChar sep;
    QString root;
};

// gtest finds this through argument-dependent lookup and uses it to name the parameter in failure
// output.
void PrintTo(const SeparatorCase& c, std::ostream* os)
{
    ::PrintTo(c.sep, os);
    *os << " under ";
    ::PrintTo(c.root, os);
}

class PathUtilsBySeparator : public ::testing::TestWithParam<SeparatorCase> {
protected:
    // Undoes the separator and root each case sets, so later tests see the module's defaults
    // again.
    void TearDown() override { pathUtils::resetForTests(); }
};

TEST_P(PathUtilsBySeparator, TreeUnderTheRoot)
{
    const auto [sep, rootText] = GetParam();
    pathUtils::resetForTests();
    pathUtils::setSeparatorForTests(sep);
    // At this point, right after the reset, _dataPath has not been set yet.
    EXPECT_EQ(pathUtils::dataPath(), QString(sep) + "appdatas"); // before initDataPath

    pathUtils::_dataPath = rootText;
    // Builds the expected path as root, separator, then the relative text with each '|' replaced
    // by the case's separator; for example, "appdatas|data" under C:\Root with '\' gives
    // C:\Root\appdatas\data.
    auto p = [&](const char* rel) {
        QString s = rootText + sep + QString::fromLatin1(rel);
        s.replace(u'|', sep);
        return s;
    };
    EXPECT_EQ(pathUtils::dataPath(), p("appdatas"));
    EXPECT_EQ(pathUtils::dbPath(), p("appdatas|data"));
    EXPECT_EQ(pathUtils::dbSqlitePath(), p("appdatas|data|sqlite"));
    EXPECT_EQ(pathUtils::dbXmlPath(), p("appdatas|data|xml"));
    EXPECT_EQ(pathUtils::dbPdfPath(), p("appdatas|data|pdf"));
    EXPECT_EQ(pathUtils::dbImagesPath(), p("appdatas|data|images"));
    EXPECT_EQ(pathUtils::dbFilesPath(), p("appdatas|data|files"));
    EXPECT_EQ(pathUtils::reportsPath(), p("appdatas|reports"));
    EXPECT_EQ(pathUtils::updatePath(), p("appdatas|update"));
    EXPECT_EQ(pathUtils::backupPath(), p("appdatas|backup|")); // keeps its closing separator
}

// The name generator gives the two instances the readable names posix and windows.
INSTANTIATE_TEST_SUITE_P(Separators, PathUtilsBySeparator,
                         ::testing::Values(SeparatorCase{u'\\', QStringLiteral("C:\\Root")},
                                           SeparatorCase{u'/', QStringLiteral("/home/u/.local/share/Velqor/brimvale")}),
                         [](const auto& info) { return info.param.sep == u'/' ? "posix" : "windows"; });

using PathUtilsTest = StorageTest;

TEST_F(PathUtilsTest, InitDataPathTakesTheApplicationSupportFolderOfMakerAndProduct)
{
    // An empty override makes initDataPath fall back to the platform's application-data location.
    pathUtils::setRootOverride(QString());
    runTask(pathUtils::initDataPath());
    // The platform location is returned with native separators.
    EXPECT_EQ(pathUtils::_dataPath,
              QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
    EXPECT_TRUE(pathUtils::_dataPath.endsWith(QDir::toNativeSeparators(QStringLiteral("/Velqor/brimvale"))))
        << pathUtils::_dataPath.toStdString();
    EXPECT_TRUE(pathUtils::_dataPath.startsWith(testsupport::tempRoot())); // never the user's real folder

    pathUtils::setRootOverride(root);
    runTask(pathUtils::initDataPath());
    // A non-empty override is used as the root unchanged.
    EXPECT_EQ(pathUtils::_dataPath, root);
    // appPath is the current working directory in native separators.
    EXPECT_EQ(pathUtils::appPath(), QDir::toNativeSeparators(QDir::currentPath()));
}

TEST_F(PathUtilsTest, CheckAndCreate)
{
    // Missing parents are made too.
    const QString nested = root + "/a/b/c";
    EXPECT_EQ(runTask(pathUtils::checkAndCreate(nested)), nested);
    EXPECT_TRUE(QFileInfo(nested).isDir());

    // An existing folder is given back untouched.
    QFile marker(nested + "/keep.txt");
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    EXPECT_EQ(runTask(pathUtils::checkAndCreate(nested)), nested);
    EXPECT_TRUE(marker.exists());

    // A file in the way is an error that names it.
    QFile blocker(root + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The requested path is root/file/sub, but the error's details name the blocking file
    // root/file, and the result code is NoResultCode because no SQLite call was involved.
    const DbError e = errorOf(pathUtils::checkAndCreate(root + "/file/sub"));
    EXPECT_EQ(e.code(), "FOLDER_CREATE_FAILED");
    EXPECT_FALSE(e.message().isEmpty());
    EXPECT_TRUE(e.details().contains(root + "/file")) << e.details().toStdString();
    EXPECT_EQ(e.resultCode(), DbError::NoResultCode);
}

QStringList folderTree(const QString& root)
{
    // Collects every subfolder under root as a relative path and sorts the list, so it compares
    // equal whatever order the iterator walks in.
    QStringList dirs;
    QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        dirs << QDir(root).relativeFilePath(it.next());
    dirs.sort();
    return dirs;
}

TEST_F(PathUtilsTest, DbInitialiseCreatesTheTreeOnceAndInOrder)
{
    init();
    const QStringList expected = {"appdatas",
                                  "appdatas/backup",
                                  "appdatas/data",
                                  "appdatas/data/files",
                                  "appdatas/data/images",
                                  "appdatas/data/pdf",
                                  "appdatas/data/sqlite",
                                  "appdatas/data/xml",
                                  "appdatas/reports",
                                  "appdatas/update"};
    EXPECT_EQ(folderTree(root), expected);
    // Closes the database so that the second init starts against a tree that already exists.
    sqlite::shutdown();
    init(); // a second start finds everything in place
    EXPECT_EQ(folderTree(root), expected);
    // The file, and while it is open its write-ahead log and the log's index.
    EXPECT_EQ(QDir(root + "/appdatas/data/sqlite").entryList(QDir::Files),
              (QStringList{"brimvale.db", "brimvale.db-shm", "brimvale.db-wal"}));

    // Order: a file where "backup" goes stops the chain after files, images, pdf, sqlite
    // and xml, before reports and update, and no database is opened.
    sqlite::shutdown();
    // A separate root keeps the failing start away from the tree checked above.
    const QString other = testsupport::makeTempDir("order");
    pathUtils::setRootOverride(other);
    QDir().mkpath(other + "/appdatas");
    // A plain file named backup makes creating that folder fail.
    QFile blocker(other + "/appdatas/backup");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const DbError e = errorOf(sqlite::dbInitialise());
    EXPECT_EQ(e.code(), "FOLDER_CREATE_FAILED");
    EXPECT_EQ(folderTree(other),
              (QStringList{"appdatas", "appdatas/data", "appdatas/data/files", "appdatas/data/images",
                           "appdatas/data/pdf", "appdatas/data/sqlite", "appdatas/data/xml"}));
    EXPECT_FALSE(QFile::exists(other + "/appdatas/data/sqlite/brimvale.db"));
    // There is no database file, and a later request fails with NOT_INITIALISED, so a failed
    // dbInitialise leaves the store unopened.
    EXPECT_EQ(errorOf(sqlite::getRowsCountAsync("OBJECT_CLASS")).code(), "NOT_INITIALISED");
}

} // namespace
} // namespace storagetest
