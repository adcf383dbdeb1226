// Every test binary: no display, a fixed time zone and locale, throw-away user folders, and
// the process-wide settings put back after each test.
#include "tests/support/test_globals.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <ctime>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace testsupport {
void setTempRoot(const QString& root);

namespace {
// The one place that resets the settings: whatever a fixture forgets, the next test starts
// from the values the run started with (the list is in test_globals.cpp).
class ResetGlobals : public ::testing::EmptyTestEventListener {
public:
    ResetGlobals(int argc, char** argv) : m_arguments(argv, argv + argc) {}

    void OnEnvironmentsSetUpEnd(const ::testing::UnitTest&) override
    {
        std::vector<const char*> argv;
        for (const std::string& a : m_arguments)
            argv.push_back(a.c_str());
        captureGlobals(int(argv.size()), argv.data());
    }
    void OnTestEnd(const ::testing::TestInfo&) override { resetGlobals(); }

private:
    std::vector<std::string> m_arguments; // as given, before GoogleTest takes its flags out
};
} // namespace
} // namespace testsupport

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
    auto* resets = new testsupport::ResetGlobals(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(resets); // owned by GoogleTest
    return RUN_ALL_TESTS();
}
