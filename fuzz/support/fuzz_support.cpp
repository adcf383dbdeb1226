/*
 * Prepares the process every harness runs in and stops it on a failed property.
 * LLVMFuzzerInitialize must run first: it fixes the display platform, time zone and locale,
 * creates one temporary folder holding the home and XDG folders, records it for tempRoot and
 * creates the QApplication. Before that, tempRoot gives the system temporary folder.
 */
#include "fuzz/support/fuzz_support.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace fuzzsupport {
namespace {

QTemporaryDir*& root()
{
    static QTemporaryDir* dir = nullptr;
    return dir;
}

} // namespace

void fail(const char* condition, const QString& what)
{
    std::fprintf(stderr, "fuzz property failed: %s\n  %s\n", condition, qPrintable(what));
    std::fflush(stderr);
    // stderr is flushed before abort, which runs no buffered-output cleanup, so the message
    // reaches the log.
    std::abort();
}

QString tempRoot() { return root() ? root()->path() : QDir::tempPath(); }

} // namespace fuzzsupport

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "Europe/Paris");
    // tzset makes the C library reread TZ now rather than keep the zone it read earlier.
    tzset();
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("LANG", "C.UTF-8");
    qunsetenv("LANGUAGE");

    // Made once and kept for the whole process: the harnesses run until it exits.
    auto* dir = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/brimvale-fuzz-XXXXXX"));
    if (!dir->isValid()) {
        std::fprintf(stderr, "fuzz: no temporary folder\n");
        std::exit(2);
    }
    fuzzsupport::root() = dir;
    std::atexit([] { delete fuzzsupport::root(); });
    const QString r = dir->path();
    for (const char* sub : {"home", "data", "config", "cache", "runtime"})
        QDir().mkpath(r + u'/' + QLatin1String(sub));
    qputenv("HOME", (r + QStringLiteral("/home")).toUtf8());
    qputenv("XDG_DATA_HOME", (r + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (r + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_CACHE_HOME", (r + QStringLiteral("/cache")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", (r + QStringLiteral("/runtime")).toUtf8());
    // XDG_RUNTIME_DIR must be owned by the user with mode 0700.
    QFile::setPermissions(r + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Qt keeps argc by reference; only the program name is passed (the rest are libFuzzer's).
    static int appArgc = 1;
    static char* appArgv[] = {argc && *argc > 0 ? (*argv)[0] : const_cast<char*>("fuzz"), nullptr};
    new QApplication(appArgc, appArgv);
    QStandardPaths::setTestModeEnabled(true);
    return 0;
}
