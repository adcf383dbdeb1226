// The process's Qt application object. The layer makes it on first use (the message queue and
// the windows need it before any engine exists) and everything else in the process uses it.
#include "internal.h"
#include "platform/win32/machine.h"
#include "platform/win32/qtbridge.h"

#include <windows.h>

#include <QApplication>
#include <QFile>
#include <QPointer>

namespace {

QApplication* owned = nullptr;
QPointer<QCoreApplication> prepared;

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

} // namespace

namespace brimvale::win32 {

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
    owned = new QApplication(argc, argv);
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

void ShutdownQtApplication()
{
    if (!QCoreApplication::instance())
        return;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const auto& w : detail::AllWindows())
        DestroyWindow(w->handle);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete owned;
    owned = nullptr;
}

} // namespace brimvale::win32
