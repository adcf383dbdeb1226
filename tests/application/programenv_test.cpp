// The real program under environments a user's shell may hand it: the data folder stays where
// the platform's rules put it, and nothing the program starts outlives it.
#include "tests/application/app_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUuid>
#include <csignal>

namespace apptest {
namespace {

const char* const kDataTail = "/Velqor/brimvale/appdatas/data/sqlite/brimvale.db";

// Starts the program, waits for its main window, ends it with SIGTERM; its exit code, -1 when
// it did not come up or end.
int runOnce(const QProcessEnvironment& env, const QString& folder, QByteArray* out = nullptr)
{
    QProcess program;
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(folder);
    program.start(QStringLiteral(BRIMVALE_HOST_PROGRAM), {});
    if (!program.waitForStarted(testsupport::kWaitLimitMs))
        return -1;
    QByteArray seen;
    const bool up = testsupport::waitUntil([&] {
        seen += program.readAllStandardOutput();
        return seen.contains("startup: main window") || program.state() == QProcess::NotRunning;
    });
    if (up && program.state() == QProcess::Running)
        ::kill(pid_t(program.processId()), SIGTERM);
    const bool ended = program.waitForFinished(testsupport::kWaitLimitMs);
    seen += program.readAllStandardOutput();
    if (out)
        *out = seen;
    if (!ended) {
        program.kill();
        program.waitForFinished(10000);
        return -1;
    }
    return up && program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
}

QProcessEnvironment baseEnvironment(const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("BRIMVALE_STARTUP_TRACE", "1");
    return env;
}

struct DataHome {
    const char* name;
    const char* value;
};

void PrintTo(const DataHome& d, std::ostream* os) { *os << d.name; }

class RelativeDataHome : public ::testing::TestWithParam<DataHome> {};

// A relative XDG_DATA_HOME is ignored, so the database is the default folder's whatever folder
// the program starts from; one that reads as an SQLite URI opens no in-memory database.
TEST_P(RelativeDataHome, IsIgnoredForTheDefaultFolder)
{
    const QString home = testsupport::makeTempDir(QStringLiteral("home"));
    const QString start = testsupport::makeTempDir(QStringLiteral("start"));
    QProcessEnvironment env = baseEnvironment(home);
    env.insert("XDG_DATA_HOME", QString::fromUtf8(GetParam().value));
    QByteArray out;
    ASSERT_EQ(runOnce(env, start, &out), 0) << out.constData();
    const QString expected = home + "/.local/share" + kDataTail;
    EXPECT_TRUE(out.contains(expected.toUtf8())) << out.constData();
    EXPECT_TRUE(QFile::exists(expected));
    // Nothing under the folder it was started from.
    EXPECT_TRUE(QDir(start).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
        << QDir(start).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Values, RelativeDataHome,
                         ::testing::Values(DataHome{"Plain", "reldata"},
                                           DataHome{"SqliteUri", "file:mem?mode=memory&x="}),
                         [](const auto& info) { return std::string(info.param.name); });

// The processes whose environment holds `mark`.
QList<qint64> processesMarked(const QByteArray& mark)
{
    QList<qint64> found;
    for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = name.toLongLong(&number);
        if (!number)
            continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        if (environ.open(QIODevice::ReadOnly) && environ.readAll().contains(mark))
            found += pid;
    }
    return found;
}

// On an X display with no session bus, the start does not autolaunch one: no bus launcher or
// daemon is left running after the program has ended.
TEST(ProgramWithoutSessionBus, LeavesNothingRunning)
{
    const QString home = testsupport::makeTempDir(QStringLiteral("home"));
    const QString runtime = testsupport::makeTempDir(QStringLiteral("runtime"));
    QProcess xvfb;
    xvfb.setProcessChannelMode(QProcess::SeparateChannels);
    // Xvfb writes the display it took to the descriptor given: 1, its standard output.
    xvfb.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "800x600x24", "-nolisten", "tcp"});
    if (!xvfb.waitForStarted(testsupport::kWaitLimitMs))
        GTEST_SKIP() << "Xvfb is not installed";
    QByteArray display;
    ASSERT_TRUE(testsupport::waitUntil([&] {
        display += xvfb.readAllStandardOutput();
        return display.contains('\n') || xvfb.state() == QProcess::NotRunning;
    }));
    ASSERT_TRUE(display.contains('\n')) << xvfb.readAllStandardError().constData();
    const QByteArray mark = "BRIMVALE_TEST_MARK=" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    QProcessEnvironment env = baseEnvironment(home);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", u':' + QString::fromLatin1(display.trimmed()));
    env.insert("XDG_DATA_HOME", home + "/share");
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    env.insert("BRIMVALE_TEST_MARK", QString::fromLatin1(mark.mid(mark.indexOf('=') + 1)));
    QByteArray out;
    const int code = runOnce(env, home, &out);
    const QList<qint64> left = processesMarked(mark);
    for (const qint64 pid : left)
        ::kill(pid_t(pid), SIGKILL);
    xvfb.terminate();
    xvfb.waitForFinished(testsupport::kWaitLimitMs);
    EXPECT_EQ(code, 0) << out.constData();
    EXPECT_TRUE(left.isEmpty()) << left.size() << " process(es) left running";
}

} // namespace
} // namespace apptest
