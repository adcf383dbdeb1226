/*
 * environmentFor points the program at a private home, so a first start creates its database
 * there. addCalculations then fills that database in one transaction before later starts, and stop
 * ends the process. median and figure turn collected timings into a one-line summary, and
 * loadAverage records how busy the machine was beside them.
 */
#pragma once
// What the benches that start the real program share: its environment on a data folder of
// their own, its stop, saved calculations added to its database, the load, and figures.
#include "core/storage/sqliteconnection.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <algorithm>
#include <csignal>
#include <vector>

namespace benchruns {

inline QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    // Gives the first three fields of /proc/loadavg (the 1, 5 and 15 minute averages), or "?" when
    // the file cannot be read.
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(u' ', 0, 2) : QStringLiteral("?");
}

// Sends SIGTERM first so the program can shut down on its own; after 15 s it is killed and given 5
// s more.
inline void stop(QProcess& program)
{
    ::kill(pid_t(program.processId()), SIGTERM);
    if (!program.waitForFinished(15000)) {
        program.kill();
        program.waitForFinished(5000);
    }
}

// The program's data and settings under `home`; it says when its main window is up.
inline QProcessEnvironment environmentFor(const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/share"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("BRIMVALE_STARTUP_TRACE"), QStringLiteral("1"));
    return env;
}

// Adds `count` saved calculations to the database a first start made.
inline bool addCalculations(const QString& home, int count)
{
    // A count of zero succeeds without touching or needing the database.
    if (count == 0)
        return true;
    const QString path = home + QStringLiteral("/share/Velqor/brimvale/appdatas/data/sqlite/brimvale.db");
    // False when no first start has made the database yet.
    if (!QFile::exists(path))
        return false;
    auto db = varnhold::SqliteConnection::open(path, varnhold::defaultSqliteLibraryName());
    // All inserts go into one transaction, committed together at the end.
    db->execute(QStringLiteral("BEGIN"));
    for (int i = 0; i < count; ++i) {
        // Minutes and seconds come from i: i = 125 gives 10:02:05. Past 3599 the minutes wrap, so
        // dates repeat.
        const QString date = QStringLiteral("2026-01-01 10:%1:%2.000")
                                 .arg(i / 60 % 60, 2, 10, QLatin1Char('0'))
                                 .arg(i % 60, 2, 10, QLatin1Char('0'));
        // The key's last 12 digits are i zero-padded, so keys stay distinct. Initial deposit is
        // 1000 + i, and duration cycles through 5 to 34.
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

// Takes the vector by value, so sorting leaves the caller's order alone.
inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    // An even count averages the two middle values: {1, 3, 5, 7} gives 4.
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// "median unit [min–max]".
inline QString figure(const std::vector<double>& v, const char* unit, int decimals = 1)
{
    if (v.empty())
        return QStringLiteral("no run");
    // The unit is %4 so it follows the median though passed last: {10, 12, 30} with "ms" gives
    // "12.0 ms [10.0–30.0]".
    return QStringLiteral("%1 %4 [%2–%3]")
        .arg(median(v), 0, 'f', decimals)
        .arg(*std::min_element(v.begin(), v.end()), 0, 'f', decimals)
        .arg(*std::max_element(v.begin(), v.end()), 0, 'f', decimals)
        .arg(QLatin1String(unit));
}

} // namespace benchruns
