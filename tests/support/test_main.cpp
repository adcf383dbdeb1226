// Every test binary: no display, a fixed time zone and locale, and throw-away user folders.
#include "tests/support/test_support.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <ctime>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace testsupport {
void setTempRoot(const QString& root);
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "Europe/Paris");
    tzset();
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("LANG", "C.UTF-8");
    qunsetenv("LANGUAGE");

    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/brimvale-tests-XXXXXX"));
    if (!root.isValid())
        return 2;
    const QString r = root.path();
    for (const char* sub : {"home", "data", "config", "cache", "runtime"})
        QDir().mkpath(r + u'/' + QLatin1String(sub));
    qputenv("HOME", (r + QStringLiteral("/home")).toUtf8());
    qputenv("XDG_DATA_HOME", (r + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (r + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_CACHE_HOME", (r + QStringLiteral("/cache")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", (r + QStringLiteral("/runtime")).toUtf8());
    QFile::setPermissions(r + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    testsupport::setTempRoot(r);

    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
