// Start-up of the real program under a display (bench/startup.sh runs it under Xvfb): from
// exec to the first frame that shows the loaded list and the drawn calculator (the program's
// "startup: main window" line, printed once that frame is flushed), and the resident memory
// then. Row counts, an older build of the program (--before) and a peer calculator (--peer,
// timed to its first painted window) are interleaved round by round in one run, so that the
// machine's load falls on all of them alike. The floor is bare Qt: a program that loads a
// library which shows a window of the same size with two cards and a few texts, timed to the
// same line after its first frame.
//
//   startup_bench [--rounds 7] [--rows 0,1000,10000,100000] [--before OLD/bin/brimvale]
//                 [--peer speedcrunch] [--no-floor]
#include "bench/bench_runs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

namespace {

using namespace benchruns;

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

struct Run {
    double ms = 0;
    double residentMb = 0;
};

// exec -> "startup: main window"; the resident memory at that moment.
std::optional<Run> startProgram(const QString& program, const QString& home)
{
    QProcess process;
    process.setProcessEnvironment(environmentFor(home));
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    if (!process.waitForStarted())
        return std::nullopt;
    QByteArray out;
    while (!out.contains("startup: main window")) {
        if (!process.waitForReadyRead(60000)) {
            stop(process);
            return std::nullopt;
        }
        out += process.readAllStandardOutput();
    }
    Run run{.ms = double(clock.nsecsElapsed()) / 1e6, .residentMb = residentMb(process.processId())};
    stop(process);
    return run;
}

// Pixels along a few rows of the screen; a window painted over the empty screen changes them.
QImage screenBand(QScreen* screen)
{
    const QRect g = screen->geometry();
    QImage band(g.width(), 4 * 3, QImage::Format_RGB32);
    int row = 0;
    for (int y : {g.height() / 8, g.height() / 4, g.height() / 2}) {
        const QImage part = screen->grabWindow(0, 0, y, g.width(), 4).toImage().convertToFormat(QImage::Format_RGB32);
        for (int i = 0; i < part.height(); ++i)
            std::copy_n(reinterpret_cast<const QRgb*>(part.constScanLine(i)), g.width(),
                        reinterpret_cast<QRgb*>(band.scanLine(row + i)));
        row += 4;
    }
    return band;
}

int changedPixels(const QImage& a, const QImage& b)
{
    int changed = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            changed += a.pixel(x, y) != b.pixel(x, y);
    return changed;
}

// exec -> the first frame in which the peer's window has painted a good part of the bands.
std::optional<Run> startPeer(const QString& program, const QString& home, QScreen* screen)
{
    const QImage empty = screenBand(screen);
    QProcess process;
    process.setProcessEnvironment(environmentFor(home));
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    if (!process.waitForStarted())
        return std::nullopt;
    while (clock.elapsed() < 60000) {
        if (changedPixels(empty, screenBand(screen)) > 600) {
            Run run{.ms = double(clock.nsecsElapsed()) / 1e6, .residentMb = residentMb(process.processId())};
            stop(process);
            QThread::msleep(200); // the window gone from the screen
            return run;
        }
        QThread::usleep(500);
    }
    stop(process);
    return std::nullopt;
}

struct Series {
    std::vector<double> ms;
    std::vector<double> mb;
};

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    auto option = [&](const char* name, const QString& fallback) {
        const int i = args.indexOf(QLatin1String(name));
        return i >= 0 && i + 1 < args.size() ? args[i + 1] : fallback;
    };
    const int rounds = option("--rounds", QStringLiteral("7")).toInt();
    std::vector<int> rowCounts;
    for (const QString& n : option("--rows", QStringLiteral("0,1000,10000,100000")).split(u','))
        rowCounts.push_back(n.toInt());
    std::vector<std::pair<QString, QString>> programs{{QStringLiteral("after"), QStringLiteral(BRIMVALE_HOST_PROGRAM)}};
    if (const QString before = option("--before", {}); !before.isEmpty())
        programs.insert(programs.begin(), {QStringLiteral("before"), before});
    const QString peer = QStandardPaths::findExecutable(option("--peer", QStringLiteral("speedcrunch")));

    // One data folder per row count, made by a first start as a user's second start finds it.
    std::map<int, std::unique_ptr<QTemporaryDir>> homes;
    for (int rows : rowCounts) {
        auto home = std::make_unique<QTemporaryDir>();
        if (!startProgram(programs.back().second, home->path()) || !addCalculations(home->path(), rows)) {
            std::fprintf(stderr, "the program did not reach its main window (%d rows)\n", rows);
            return 1;
        }
        homes[rows] = std::move(home);
    }
    QTemporaryDir peerHome;

    struct Config {
        QString name;
        QString program;
        int rows = -1; // -1: the peer, -2: the floor
    };
    std::vector<Config> configs;
    for (const auto& [label, program] : programs)
        for (int rows : rowCounts)
            configs.push_back({label + QStringLiteral(" %1 rows").arg(rows), program, rows});
    const bool floor = !args.contains(QStringLiteral("--no-floor")) && QFileInfo::exists(QStringLiteral(BRIMVALE_FLOOR_PROGRAM));
    if (floor)
        configs.push_back({QStringLiteral("floor (bare Qt window)"), QStringLiteral(BRIMVALE_FLOOR_PROGRAM), -2});
    if (!peer.isEmpty())
        configs.push_back({QStringLiteral("peer ") + QFileInfo(peer).fileName(), peer, -1});

    const QString loadBefore = loadAverage();
    std::map<QString, Series> series;
    std::vector<double> ratios;      // after, 1 000 rows (or the first count) / peer, per round
    std::vector<double> floorRatios; // the same / the floor, per round
    std::map<int, std::vector<double>> beforeRatios; // after / before, per row count and round
    // Each row count against the first one, for each program, per round.
    std::map<std::pair<QString, int>, std::vector<double>> rowRatios;
    for (int round = 0; round < rounds; ++round) {
        std::vector<Config> order = configs;
        std::shuffle(order.begin(), order.end(), *QRandomGenerator::global());
        std::map<QString, double> thisRound;
        for (const Config& c : order) {
            const std::optional<Run> run = c.rows == -1 ? startPeer(c.program, peerHome.path(), app.primaryScreen())
                                           : startProgram(c.program, c.rows == -2 ? peerHome.path() : homes[c.rows]->path());
            if (!run) {
                std::fprintf(stderr, "%s: no window\n", qPrintable(c.name));
                continue;
            }
            series[c.name].ms.push_back(run->ms);
            series[c.name].mb.push_back(run->residentMb);
            thisRound[c.name] = run->ms;
        }
        const QString mine = QStringLiteral("after %1 rows")
                                 .arg(std::count(rowCounts.begin(), rowCounts.end(), 1000) ? 1000 : rowCounts.front());
        if (!peer.isEmpty() && thisRound.count(mine) && thisRound.count(configs.back().name))
            ratios.push_back(thisRound[mine] / thisRound[configs.back().name]);
        if (const QString f = QStringLiteral("floor (bare Qt window)"); floor && thisRound.count(mine) && thisRound.count(f))
            floorRatios.push_back(thisRound[mine] / thisRound[f]);
        for (int rows : rowCounts) {
            const QString after = QStringLiteral("after %1 rows").arg(rows);
            const QString before = QStringLiteral("before %1 rows").arg(rows);
            if (thisRound.count(after) && thisRound.count(before))
                beforeRatios[rows].push_back(thisRound[after] / thisRound[before]);
        }
        for (const auto& [label, program] : programs) {
            const QString first = label + QStringLiteral(" %1 rows").arg(rowCounts.front());
            for (std::size_t i = 1; i < rowCounts.size(); ++i)
                if (const QString n = label + QStringLiteral(" %1 rows").arg(rowCounts[i]);
                    thisRound.count(first) && thisRound.count(n))
                    rowRatios[{label, rowCounts[i]}].push_back(thisRound[n] / thisRound[first]);
        }
        std::fprintf(stderr, "round %d of %d done (load %s)\n", round + 1, rounds, qPrintable(loadAverage()));
    }

    std::printf("start-up under Xvfb, %d interleaved rounds; load average %s at the start, %s at the end\n", rounds,
                qPrintable(loadBefore), qPrintable(loadAverage()));
    std::printf("%-28s %-34s %s\n", "what", "exec -> usable window, median [min-max]", "resident memory");
    for (const Config& c : configs) {
        const Series& s = series[c.name];
        std::printf("%-28s %-34s %s\n", qPrintable(c.name), qPrintable(figure(s.ms, "ms")), qPrintable(figure(s.mb, "MB")));
    }
    // The memory goal: at most 60 MB resident with 10 000 saved calculations.
    if (const auto it = series.find(QStringLiteral("after 10000 rows")); it != series.end() && !it->second.mb.empty())
        std::printf("resident memory with 10000 rows: %s (goal <= 60 MB: %s)\n", qPrintable(figure(it->second.mb, "MB")),
                    median(it->second.mb) <= 60 ? "met" : "missed");
    if (!ratios.empty())
        std::printf("paired ratio, after (1000 rows) / %s first painted window: %s\n",
                    qPrintable(QFileInfo(peer).fileName()), qPrintable(figure(ratios, "x", 2)));
    else
        std::printf("no peer: %s not found\n", qPrintable(option("--peer", QStringLiteral("speedcrunch"))));
    if (!floorRatios.empty())
        std::printf("paired ratio, after (1000 rows) / the floor: %s\n", qPrintable(figure(floorRatios, "x", 2)));
    for (const auto& [rows, v] : beforeRatios)
        std::printf("paired ratio, after / before, %d rows: %s\n", rows, qPrintable(figure(v, "x", 2)));
    for (const auto& [key, v] : rowRatios)
        std::printf("paired ratio, %s, %d / %d rows: %s\n", qPrintable(key.first), key.second, rowCounts.front(),
                    qPrintable(figure(v, "x", 2)));
    return 0;
}
