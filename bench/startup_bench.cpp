// Start-up of the real program under a display (bench/startup.sh runs it under Xvfb): from
// exec to the first frame, from exec to the main window, and the resident memory then.
// Each run starts on a database that an earlier run has made, as a user's second start does,
// holding 0 or 1 000 saved calculations.
#include "core/storage/sqliteconnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <csignal>
#include <cstdlib>
#include <optional>

namespace {

struct Times {
    double firstFrameMs = 0;
    double mainWindowMs = 0;
    double residentMb = 0;
};

double residentMb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

std::optional<Times> startOnce(const QString& home)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/share"));
    env.insert(QStringLiteral("BRIMVALE_STARTUP_TRACE"), QStringLiteral("1"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::SeparateChannels);
    Times times;
    QElapsedTimer clock;
    clock.start();
    program.start(QStringLiteral(BRIMVALE_HOST_PROGRAM), {});
    if (!program.waitForStarted())
        return std::nullopt;
    QByteArray out;
    while (!out.contains("startup: main window")) {
        if (!program.waitForReadyRead(20000))
            return std::nullopt;
        out += program.readAllStandardOutput();
        if (times.firstFrameMs == 0 && out.contains("startup: first frame"))
            times.firstFrameMs = double(clock.nsecsElapsed()) / 1e6;
    }
    times.mainWindowMs = double(clock.nsecsElapsed()) / 1e6;
    times.residentMb = residentMb(program.processId());
    ::kill(pid_t(program.processId()), SIGTERM);
    program.waitForFinished(10000);
    return times;
}

// Adds `count` saved calculations to the database the first start made.
bool addCalculations(const QString& home, int count)
{
    if (count == 0)
        return true;
    const QString path = home + QStringLiteral("/share/Velqor/brimvale/appdatas/data/sqlite/brimvale.db");
    if (!QFile::exists(path))
        return false;
    auto db = varnhold::SqliteConnection::open(path, varnhold::defaultSqliteLibraryName());
    db->execute(QStringLiteral("BEGIN"));
    for (int i = 0; i < count; ++i) {
        const QString date = QStringLiteral("2026-01-01 10:%1:%2.000").arg(i / 60 % 60, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0'));
        db->execute(QStringLiteral("INSERT INTO [ITEMS]([IdKey], [IdFile], [AddDate], [ModDate], [Deleted], [DeletedDate], "
                                   "[Tag], [Title], [ActionDate], [InitialDeposit], [RegularDeposit], [Duration], "
                                   "[InterestRate], [Comment]) VALUES(?, -1, ?, ?, 0, NULL, '', ?, ?, ?, 1200, ?, 4.5, '')"),
                    {varnhold::Value(QStringLiteral("00000000-0000-1000-8000-%1").arg(i, 12, 10, QLatin1Char('0'))),
                     varnhold::Value(date), varnhold::Value(date), varnhold::Value(QStringLiteral("Plan %1").arg(i)),
                     varnhold::Value(date), varnhold::Value(1000.0 + i), varnhold::Value(double(5 + i % 30))});
    }
    db->execute(QStringLiteral("COMMIT"));
    return true;
}

void BM_StartUp(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "startup_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        state.SkipWithError("no display: run bench/startup.sh");
        return;
    }
    QTemporaryDir home;
    if (!startOnce(home.path()) || !addCalculations(home.path(), int(state.range(0)))) { // makes the database
        state.SkipWithError("the program did not reach its main window");
        return;
    }
    double firstFrame = 0, resident = 0;
    for (auto _ : state) {
        const std::optional<Times> t = startOnce(home.path());
        if (!t) {
            state.SkipWithError("the program did not reach its main window");
            return;
        }
        state.SetIterationTime(t->mainWindowMs / 1000.0);
        firstFrame += t->firstFrameMs;
        resident = std::max(resident, t->residentMb);
    }
    state.counters["first_frame_ms"] = benchmark::Counter(firstFrame / double(state.iterations()));
    state.counters["resident_MB"] = benchmark::Counter(resident);
}
// The time of each iteration is exec -> usable main window (the list loaded, the
// calculator drawn).
BENCHMARK(BM_StartUp)->ArgName("saved")->Arg(0)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Iterations(3)->Repetitions(7)->ReportAggregatesOnly(true);

} // namespace
