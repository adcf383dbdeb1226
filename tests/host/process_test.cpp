// The real program in a copy of the build's run-time folder (the program and its libraries),
// with the test application as data/app.so.
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>

namespace {

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = testsupport::makeTempDir(QStringLiteral("layout"));
        const QFileInfo built(QStringLiteral(BRIMVALE_HOST_PROGRAM));
        program_ = dir_ + u'/' + built.fileName();
        const QDir bin = built.absoluteDir();
        for (const QString& name : bin.entryList({built.fileName(), QStringLiteral("*.so")}, QDir::Files)) {
            ASSERT_TRUE(QFile::copy(bin.filePath(name), dir_ + u'/' + name)) << name.toStdString();
            libraries_ += name;
        }
        libraries_.removeOne(built.fileName());
        QFile::setPermissions(program_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_TRUE(QDir().mkpath(dir_ + QStringLiteral("/data/app_assets")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(BRIMVALE_TESTAPP_LIBRARY), dir_ + QStringLiteral("/data/app.so")));
    }

    void Start(QProcess& process, const QStringList& arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        StartWith(process, arguments, env);
    }

    void StartWith(QProcess& process, const QStringList& arguments, const QProcessEnvironment& env)
    {
        process.setProcessEnvironment(env);
        process.start(program_, arguments);
        ASSERT_TRUE(process.waitForStarted(testsupport::kWaitLimitMs));
    }

    // Waits until the test application has written text to the standard output.
    static bool WaitForOutput(QProcess& process, const QByteArray& text)
    {
        QByteArray out;
        return testsupport::waitUntil([&] {
            out += process.readAllStandardOutput();
            return out.contains(text);
        });
    }

    QString dir_;
    QString program_;
    QStringList libraries_; // the project's libraries beside the program
};

TEST_F(ProgramTest, StopRequestClosesItWithZero)
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        QProcess process;
        Start(process, {QStringLiteral("a"), QStringLiteral("b")});
        ASSERT_TRUE(WaitForOutput(process, "testapp: arguments [\"a\",\"b\"]"));
        ::kill(static_cast<pid_t>(process.processId()), signal);
        ASSERT_TRUE(process.waitForFinished(testsupport::kWaitLimitMs));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << signal;
        EXPECT_EQ(process.exitCode(), 0) << signal;
    }
}

TEST_F(ProgramTest, WithoutTheApplicationLibraryItExitsWithOneAndSaysWhy)
{
    ASSERT_TRUE(QFile::remove(dir_ + QStringLiteral("/data/app.so")));
    QProcess process;
    Start(process, {});
    ASSERT_TRUE(process.waitForFinished(testsupport::kWaitLimitMs));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_TRUE(err.contains(QStringLiteral("brimvale: the application library ") + dir_ +
                             QStringLiteral("/data/app.so is missing\n")))
        << err.toStdString();
}

// The copy runs on its own: the program and its libraries find the project's libraries
// beside themselves, not in the build tree they were copied from.
TEST_F(ProgramTest, ACopiedRunTimeFolderUsesItsOwnLibraries)
{
    ASSERT_FALSE(libraries_.isEmpty());
    QProcess process;
    Start(process, {});
    ASSERT_TRUE(WaitForOutput(process, "testapp: arguments []"));
    QFile maps(QStringLiteral("/proc/%1/maps").arg(process.processId()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QString mapped = QString::fromUtf8(maps.readAll());
    for (const QString& library : libraries_) {
        SCOPED_TRACE(library.toStdString());
        const QString own = QFileInfo(dir_ + u'/' + library).canonicalFilePath();
        EXPECT_TRUE(mapped.contains(own + u'\n'));
        for (const QString& line : mapped.split(u'\n')) {
            if (line.endsWith(u'/' + library)) {
                EXPECT_TRUE(line.endsWith(own)) << line.toStdString();
            }
        }
    }
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(testsupport::kWaitLimitMs));
    EXPECT_EQ(process.exitCode(), 0);
}

// The program runs on Qt's own message loop (GLib's makes a system call at every posted
// event), unless the environment chose; what it starts inherits the environment it was given.
TEST_F(ProgramTest, RunsOnQtsOwnLoopUnlessTheEnvironmentChose)
{
    struct Case {
        const char* name;
        std::optional<QString> given; // QT_NO_GLIB, or unset
        QByteArray expected;
    };
    const Case cases[] = {
        {"unset", std::nullopt, "testapp: loop qt, QT_NO_GLIB unset\n"},
        {"empty: GLib's loop", QString(), "testapp: loop glib, QT_NO_GLIB \"\"\n"},
        {"set", QStringLiteral("1"), "testapp: loop qt, QT_NO_GLIB \"1\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("QT_NO_GLIB"));
        if (c.given)
            env.insert(QStringLiteral("QT_NO_GLIB"), *c.given);
        QProcess process;
        StartWith(process, {}, env);
        EXPECT_TRUE(WaitForOutput(process, c.expected)) << process.readAllStandardOutput().toStdString();
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        ASSERT_TRUE(process.waitForFinished(testsupport::kWaitLimitMs));
    }
}

// Started where there is no display at all, it cannot make its window: exit code 1 with a line
// that says why, as for any window that cannot be made (not Qt's abort).
TEST_F(ProgramTest, WithoutADisplayItExitsWithOneAndSaysWhy)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), testsupport::makeTempDir(QStringLiteral("runtime")));
    QProcess process;
    StartWith(process, {}, env);
    ASSERT_TRUE(process.waitForFinished(testsupport::kWaitLimitMs));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_TRUE(err.contains(QStringLiteral(
        "brimvale: the main window could not be created: there is no display to show it on (DISPLAY is not set)\n")))
        << err.toStdString();
}

} // namespace
