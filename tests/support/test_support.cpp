#include "tests/support/test_support.h"

#include <QDir>
#include <QThread>
#include <QUuid>

namespace testsupport {

static QString g_root;

void setTempRoot(const QString& root) { g_root = root; }

QString tempRoot() { return g_root; }

QString makeTempDir(const QString& name)
{
    const QString path = g_root + u'/' + name + u'-' + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
    QDir().mkpath(path);
    return path;
}

bool waitUntil(const std::function<bool()>& condition, int limitMs)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > limitMs)
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        // As QTest::qWaitFor does: objects deleted later go, so a QPointer condition can hold.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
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
