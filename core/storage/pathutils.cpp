/*
 * Builds the application's folder paths by joining fixed folder names onto a root that
 * initDataPath stores in _dataPath, and creates folders on demand. Every path getter reads
 * _dataPath and the separator afresh on each call, so initDataPath must run first or the paths
 * start from an empty root. Two file-level globals hold the test seams, and resetForTests clears
 * them together with _dataPath. When checkAndCreate cannot make a folder, it explains why through
 * a length test and a walk up the path.
 */
#include "core/storage/pathutils.h"

#include "core/storage/dberror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <climits>

namespace varnhold {

namespace {
// Empty means no override, and initDataPath asks the platform instead.
QString g_rootOverride;
// Left null, separator() falls back to the native one.
QChar g_separator;

// Whether the system refuses the path for its length alone: the whole path, or one name in it.
bool tooLongForTheSystem(const QString& path)
{
#ifdef _WIN32
    constexpr qsizetype maxPath = 260 - 1; // MAX_PATH with its terminating NUL, in UTF-16 units
    constexpr qsizetype maxName = 255;
    auto length = [](const QString& s) { return s.size(); };
#else
    constexpr qsizetype maxPath = PATH_MAX - 1;
    constexpr qsizetype maxName = NAME_MAX;
    // Here the limits count bytes of the name in the file-name encoding, so 200 characters of two
    // bytes each measure 400 and can exceed NAME_MAX while the QString size is 200.
    auto length = [](const QString& s) { return QFile::encodeName(s).size(); };
#endif
    const QString clean = QDir::fromNativeSeparators(path);
    if (length(clean) > maxPath)
        return true;
    // Empty segments from a leading or doubled separator are skipped; each remaining name is
    // checked on its own.
    for (const QString& name : clean.split(u'/', Qt::SkipEmptyParts))
        if (length(name) > maxName)
            return true;
    return false;
}
} // namespace

QChar pathUtils::separator() { return g_separator.isNull() ? QDir::separator() : g_separator; }

void pathUtils::setRootOverride(const QString& root) { g_rootOverride = root; }

void pathUtils::setSeparatorForTests(QChar separator) { g_separator = separator; }

void pathUtils::resetForTests()
{
    _dataPath.clear();
    g_rootOverride.clear();
    g_separator = QChar();
}

// Example: with root R and a '/' separator, dbSqlitePath() gives R/appdatas/data/sqlite; a later
// override or separator change alters every getter's next result.
QString pathUtils::dataPath() { return _dataPath + separator() + QStringLiteral("appdatas"); }
QString pathUtils::dbPath() { return dataPath() + separator() + QStringLiteral("data"); }
QString pathUtils::dbSqlitePath() { return dbPath() + separator() + QStringLiteral("sqlite"); }
QString pathUtils::dbXmlPath() { return dbPath() + separator() + QStringLiteral("xml"); }
QString pathUtils::dbPdfPath() { return dbPath() + separator() + QStringLiteral("pdf"); }
QString pathUtils::dbImagesPath() { return dbPath() + separator() + QStringLiteral("images"); }
QString pathUtils::dbFilesPath() { return dbPath() + separator() + QStringLiteral("files"); }
QString pathUtils::reportsPath() { return dataPath() + separator() + QStringLiteral("reports"); }
QString pathUtils::backupPath() { return dataPath() + separator() + QStringLiteral("backup") + separator(); }
QString pathUtils::updatePath() { return dataPath() + separator() + QStringLiteral("update"); }
QString pathUtils::appPath() { return QDir::toNativeSeparators(QDir::currentPath()); }

QCoro::Task<void> pathUtils::initDataPath()
{
    QString root = g_rootOverride;
    if (root.isEmpty()) {
        // On Windows Qt takes these two names from the version resource; set them so
        // every platform ends the folder with the same maker and product.
        QCoreApplication::setOrganizationName(companyName);
        QCoreApplication::setApplicationName(productName);
        // Only an empty result is refused; the names set just above decide the last folders of
        // this location.
        root = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        if (root.isEmpty())
            throw DbError(QStringLiteral("NO_DATA_FOLDER"),
                          QStringLiteral("The platform gives no application-support folder"));
    }
    _dataPath = QDir::toNativeSeparators(root);
    co_return;
}

QCoro::Task<QString> pathUtils::checkAndCreate(QString path)
{
    if (QFileInfo(path).isDir())
        co_return path;
    // The length test runs only after mkpath failed, so a long path the system accepts is never
    // refused.
    if (!QDir().mkpath(path)) {
        if (tooLongForTheSystem(path))
            throw DbError(QStringLiteral("FOLDER_CREATE_FAILED"), QStringLiteral("The folder cannot be created"),
                          path + QStringLiteral(": the path is too long for the system"));
        // Name the part of the path that blocks it when it is a file.
        QString blocker;
        // Walks from the full path toward its root until a part exists: a file there is named as
        // the blocker, while an existing folder leaves the cause unnamed (a missing right, for
        // example). Example: for /a/b/c with /a/b a file, /a/b/c is missing and /a/b is reported.
        // A root is its own parent, which ends the walk.
        for (QString p = QDir::cleanPath(QDir::fromNativeSeparators(path)); !p.isEmpty();) {
            const QFileInfo fi(p);
            if (fi.exists()) {
                if (!fi.isDir())
                    blocker = QDir::toNativeSeparators(p);
                break;
            }
            const QString parent = fi.path();
            if (parent == p)
                break;
            p = parent;
        }
        throw DbError(QStringLiteral("FOLDER_CREATE_FAILED"), QStringLiteral("The folder cannot be created"),
                      blocker.isEmpty() ? path : path + QStringLiteral(": a file is in the way at ") + blocker);
    }
    co_return path;
}

} // namespace varnhold
