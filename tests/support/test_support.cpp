/*
 * Gives the test binaries folders under one temporary root, bounded event-loop waits, an
 * unwritable-path switch and a whole-file read. The root is recorded once by setTempRoot, and
 * makeTempDir builds every path from it, so it must be set before any folder is made.
 */
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUuid>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace testsupport {

static QString g_root;

void setTempRoot(const QString& root) { g_root = root; }

QString tempRoot() { return g_root; }

QString makeTempDir(const QString& name)
{
    // Eight characters of a fresh UUID keep folders of one name apart, e.g. name "t" gives root/t-
    // followed by eight characters.
    const QString path = g_root + u'/' + name + u'-' + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
    QDir().mkpath(path);
    return path;
}

bool waitUntil(const std::function<bool()>& condition, int limitMs)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        // Past the limit the condition gets one last check, so a result that arrived during the
        // final wait still counts.
        if (t.elapsed() > limitMs)
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        // As QTest::qWaitFor does: objects deleted later go, so a QPointer condition can hold.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

bool makeImmutable(const QString& path, bool on)
{
    // Without root the immutable flag cannot be set, so the owner's write bit is taken away
    // instead; a folder keeps its execute bit so it can still be entered.
    if (geteuid() != 0) {
        const QFile::Permissions exe = QFileInfo(path).isDir() ? QFile::ExeOwner : QFile::Permissions();
        return QFile::setPermissions(path, on ? QFile::ReadOwner | exe : QFile::ReadOwner | QFile::WriteOwner | exe);
    }
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY);
    if (fd < 0)
        return false;
    int flags = 0;
    // The current flags are read first and only the immutable bit changes, so other attributes
    // survive; a failed read skips the write.
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void spin(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    // A loaded machine may take the time away just before the check above: the timers that
    // fell due meanwhile still fire before the caller looks.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents();
}

} // namespace testsupport
