// The real program in a run-time layout of its own, with the test application as data/app.so.
#include "tests/support/test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

namespace {

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = testsupport::makeTempDir(QStringLiteral("layout"));
        program_ = dir_ + QStringLiteral("/brimvale");
        ASSERT_TRUE(QFile::copy(QStringLiteral(BRIMVALE_HOST_PROGRAM), program_));
        QFile::setPermissions(program_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_TRUE(QDir().mkpath(dir_ + QStringLiteral("/data/app_assets")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(BRIMVALE_TESTAPP_LIBRARY), dir_ + QStringLiteral("/data/app.so")));
    }

    void Start(QProcess& process, const QStringList& arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.start(program_, arguments);
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    QString dir_;
    QString program_;
};

TEST_F(ProgramTest, StopRequestClosesItWithZero)
{
    for (int signal : {SIGTERM, SIGINT}) {
        QProcess process;
        Start(process, {QStringLiteral("a"), QStringLiteral("b")});
        QByteArray out;
        QElapsedTimer t;
        t.start();
        while (!out.contains("testapp: arguments [\"a\",\"b\"]") && t.elapsed() < 15000) {
            process.waitForReadyRead(100);
            out += process.readAllStandardOutput();
        }
        ASSERT_TRUE(out.contains("testapp: arguments [\"a\",\"b\"]")) << out.constData();
        ::kill(static_cast<pid_t>(process.processId()), signal);
        ASSERT_TRUE(process.waitForFinished(15000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << signal;
        EXPECT_EQ(process.exitCode(), 0) << signal;
    }
}

TEST_F(ProgramTest, WithoutTheApplicationLibraryItExitsWithOneAndSaysWhy)
{
    ASSERT_TRUE(QFile::remove(dir_ + QStringLiteral("/data/app.so")));
    QProcess process;
    Start(process, {});
    ASSERT_TRUE(process.waitForFinished(15000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_TRUE(err.contains(QStringLiteral("brimvale: the application library ") + dir_ +
                             QStringLiteral("/data/app.so is missing\n")))
        << err.toStdString();
}

} // namespace
