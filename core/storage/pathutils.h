#pragma once
// Where the system keeps its files: a folder tree named "appdatas" under the user's
// application-support folder, the database in its "sqlite" folder.
#include <QChar>
#include <QString>
#include <qcoro/qcorotask.h>

namespace varnhold {

class pathUtils {
public:
    pathUtils() = delete;

    // The maker and product names of the host's version resource: the application-support
    // folder ends with them.
    static inline const QString companyName = QStringLiteral("Velqor");
    static inline const QString productName = QStringLiteral("brimvale");

    // The application-support folder; empty until initDataPath.
    static inline QString _dataPath;

    // Computed on every call from _dataPath, joined with the native separator.
    static QString dataPath();
    static QString dbPath();
    static QString dbSqlitePath();
    static QString dbXmlPath();
    static QString dbPdfPath();
    static QString dbImagesPath();
    static QString dbFilesPath();
    static QString reportsPath();
    static QString backupPath(); // the only one that ends with the separator
    static QString updatePath();
    static QString appPath(); // the process's current folder

    // Looks up the application-support folder (or takes the root override) into _dataPath.
    static QCoro::Task<void> initDataPath();
    // The folder exists afterwards (parents included); its path. Throws DbError
    // FOLDER_CREATE_FAILED when it cannot be made (a file in the way, no right).
    static QCoro::Task<QString> checkAndCreate(QString path);

    // Test and benchmark seams. An empty root restores the platform's folder; a null
    // separator restores the native one.
    static void setRootOverride(const QString& root);
    static void setSeparatorForTests(QChar separator);
    static QChar separator();
    static void resetForTests(); // _dataPath empty, no override, native separator
};

} // namespace varnhold
