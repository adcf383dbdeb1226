// A separate program for the storage tests that need a real process: it opens the database
// under a given root and ends the way the host ends, or races another copy of itself.
//
//   storage_child drain ROOT COUNT delete|exit|quit   queue COUNT inserts, then end
//   storage_child race ROOT TAG COUNT                 open, then COUNT acknowledged inserts
//   storage_child open ROOT [UID]                     open (as UID when given), report
//   storage_child firstreads ROOT GOFILE              open, say "ready", wait for GOFILE, then
//                                                     the main window's six page-state gets
//                                                     and a set of a new key
#include "core/async.h"
#include "core/storage/dberror.h"
#include "core/storage/dbobject.h"
#include "core/storage/pathutils.h"
#include "core/storage/sqlite.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using namespace varnhold;

namespace {

const QString kQueuedTable = QStringLiteral("QUEUED");

void print(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

QString describe(const DbError& e)
{
    return e.code() + u'|' + e.message() + u'|' + e.details() + u'|' + QString::number(e.resultCode());
}

int drain(QApplication* app, int count, const QString& end)
{
    testsupport::runTask(sqlite::database()->execute(QStringLiteral("CREATE TABLE ") + kQueuedTable +
                                                     QStringLiteral(" (n INTEGER)")));
    // Not awaited: they are still queued on the worker when the program ends.
    for (int i = 0; i < count; ++i) {
        ColumnMap row{{QStringLiteral("n"), Value(int64_t(i))}};
        startDetached(sqlite::insert(kQueuedTable, row), QStringLiteral("queued insert"));
    }
    if (end == u"exit")
        std::exit(0); // the application object is never deleted
    if (end == u"quit") {
        QTimer::singleShot(0, app, &QCoreApplication::quit);
        app->exec();
    }
    // What the host does after its entry returns: pending deletions, then the object goes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete app;
    return 0;
}

int race(const QString& tag, int count)
{
    for (int i = 0; i < count; ++i) {
        const QString key = tag + u'-' + QString::number(i);
        ColumnMap row{{QStringLiteral("IdKey"), Value(key)}, {QStringLiteral("Value"), Value(tag)}};
        try {
            testsupport::runTask(sqlite::insert(QStringLiteral("OBJECT_VAL_STRING"), row));
        } catch (const DbError& e) {
            print(QStringLiteral("error ") + describe(e));
            return 4;
        }
        print(QStringLiteral("ack ") + key);
    }
    return 0;
}

// Both copies start their reads when the test creates the file: as close together as
// two processes can be made to start.
int firstReads(const QString& goFile)
{
    print(QStringLiteral("ready"));
    while (!QFile::exists(goFile))
        QThread::usleep(200);
    const QString c = QStringLiteral("calcpagedatas");
    try {
        testsupport::runTask(dbObject::getIntValue(c, QStringLiteral("id"), -1, -1));
        testsupport::runTask(dbObject::getBoolValue(c, QStringLiteral("expanded"), true, -1));
        for (const char* name : {"initialdeposit", "regulardeposit", "duration", "interestrate"})
            testsupport::runTask(dbObject::getDoubleValue(c, QString::fromLatin1(name), 1, -1));
    } catch (const DbError& e) {
        print(QStringLiteral("error ") + describe(e));
        return 4;
    }
    if (!testsupport::runTask(dbObject::setIntValue(QStringLiteral("listpagedatas"), QStringLiteral("sort"), 1, -1))) {
        print(QStringLiteral("error set"));
        return 4;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    if (mode == u"open" && argc > 3) {
        const auto uid = uid_t(std::atoi(argv[3]));
        if (setgid(uid) != 0 || setuid(uid) != 0) {
            std::perror("setuid");
            return 2;
        }
    }
    auto* app = new QApplication(argc, argv);
    pathUtils::setRootOverride(QString::fromLocal8Bit(argv[2]));
    try {
        testsupport::runTask(sqlite::dbInitialise());
    } catch (const DbError& e) {
        print(QStringLiteral("error ") + describe(e));
        return 3;
    }
    if (mode == u"open") {
        print(QStringLiteral("ok"));
        return 0;
    }
    if (mode == u"drain" && argc == 5)
        return drain(app, std::atoi(argv[3]), QString::fromLocal8Bit(argv[4]));
    if (mode == u"firstreads" && argc == 4)
        return firstReads(QString::fromLocal8Bit(argv[3]));
    if (mode == u"race" && argc == 5)
        return race(QString::fromLocal8Bit(argv[3]), std::atoi(argv[4]));
    return 2;
}
