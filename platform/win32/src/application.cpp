// The process's Qt application object. The layer makes it on first use (the message queue and
// the windows need it before any engine exists) and everything else in the process uses it.
#include "internal.h"
#include "platform/win32/machine.h"
#include "platform/win32/qtbridge.h"

#include <windows.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

namespace {

QApplication* owned = nullptr;
QPointer<QCoreApplication> prepared;
std::vector<std::function<void()>> shutdownRoutines;

// Qt events that are messages to every top-level window.
void Prepare(QApplication* app)
{
    if (prepared == app)
        return;
    prepared = app;
    QObject::connect(app, &QGuiApplication::fontDatabaseChanged, app, [] {
        brimvale::win32::detail::BroadcastToTopLevels(WM_FONTCHANGE, 0, 0, false);
    });
    brimvale::win32::detail::AttachStopSignalNotifier();
}

// Qt ends the process with abort() when no platform can be started (no display to connect
// to). Here that is a window that cannot be made: the program says so and ends with exit code
// 1, as it does when the main window cannot be created. Other messages go their usual way.
QtMessageHandler previousHandler = nullptr;

void NoDisplayHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        if (previousHandler)
            previousHandler(type, context, message);
        return;
    }
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray display = qgetenv("DISPLAY");
    QByteArray why;
    if (!platform.isEmpty())
        why = "the platform \"" + platform + "\" could not be started";
    else if (display.isEmpty())
        why = "DISPLAY is not set";
    else
        why = "the display \"" + display + "\" could not be opened";
    std::fprintf(stderr, "brimvale: the main window could not be created: there is no display to show it on (%s)\n",
                 why.constData());
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

namespace brimvale::win32 {

bool SessionBusCanOnlyFail(const SessionBusEnvironment& environment)
{
    if (!environment.address.empty())
        return false;
    if (!environment.runtimeDirectory.empty() &&
        QFileInfo::exists(QString::fromStdString(environment.runtimeDirectory) + QStringLiteral("/bus")))
        return false;
    return !QFileInfo::exists(QString::fromStdString(environment.launcher));
}

QApplication* EnsureQtApplication()
{
    if (QCoreApplication* existing = QCoreApplication::instance()) {
        auto* app = qobject_cast<QApplication*>(existing);
        if (app)
            Prepare(app);
        return app;
    }
    // Qt sees the program name only: the arguments belong to the application.
    static QByteArray name = QFile::symLinkTarget(QStringLiteral("/proc/self/exe")).toLocal8Bit();
    static char* argv[] = {name.data(), nullptr};
    static int argc = 1;
    // The attempt would fork the process (with every library mapped) only to fail to start the
    // launcher; the bus library then skips it, and so do the programs started from here.
    if (SessionBusCanOnlyFail({.address = qgetenv("DBUS_SESSION_BUS_ADDRESS").toStdString(),
                               .runtimeDirectory = qgetenv("XDG_RUNTIME_DIR").toStdString()}))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    // Qt's own message loop, not GLib's: GLib's wakes the loop with a system call at every
    // event posted from this thread (thousands while the first frame is built), Qt's once per
    // turn. Set for the application's making only, so the programs started from here do not
    // inherit it; a choice made in the environment stands.
    const bool chooseLoop = !qEnvironmentVariableIsSet("QT_NO_GLIB");
    if (chooseLoop)
        qputenv("QT_NO_GLIB", "1");
    previousHandler = qInstallMessageHandler(NoDisplayHandler);
    owned = new QApplication(argc, argv);
    qInstallMessageHandler(previousHandler);
    if (chooseLoop)
        qunsetenv("QT_NO_GLIB");
    QApplication::setQuitOnLastWindowClosed(false);
    // The application-support folder is named from the version resource's company and product.
    if (const auto info = ReadProgramVersionInfo()) {
        QCoreApplication::setOrganizationName(detail::ToQString(info->companyName.c_str()));
        QCoreApplication::setApplicationName(detail::ToQString(info->productName.c_str()));
        QCoreApplication::setApplicationVersion(detail::ToQString(info->productVersion.c_str()));
    }
    Prepare(owned);
    return owned;
}

void AddShutdownRoutine(std::function<void()> routine)
{
    if (routine)
        shutdownRoutines.push_back(std::move(routine));
}

void ShutdownQtApplication()
{
    if (!QCoreApplication::instance())
        return;
    for (const auto& routine : std::exchange(shutdownRoutines, {}))
        routine();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const auto& w : detail::AllWindows())
        DestroyWindow(w->handle);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete owned;
    owned = nullptr;
}

} // namespace brimvale::win32
