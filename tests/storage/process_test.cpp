// The storage layer as separate processes see it: two copies starting together on a
// fresh file, and the end of the program with requests still queued.
#include "tests/storage/storage_fixture.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <latch>
#include <thread>

namespace storagetest {
namespace {

struct ChildResult {
    int exitCode = -1;
    QStringList lines;
};

QProcess* startChild(const QStringList& args)
{
    // The caller owns the process until it hands it to finish, which deletes it. STORAGE_CHILD is
    // a string macro holding the child program's path. The child's standard error is forwarded,
    // and its standard output is kept for finish.
    auto* p = new QProcess;
    p->setProgram(QStringLiteral(STORAGE_CHILD));
    p->setArguments(args);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start();
    return p;
}

ChildResult finish(QProcess* p)
{
    std::unique_ptr<QProcess> owned(p);
    ChildResult r;
    // On a timeout or an abnormal exit, the result keeps exitCode -1 and no lines, so any check
    // against 0 fails.
    if (!p->waitForFinished(testsupport::kWaitLimitMs) || p->exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p->exitCode();
    // Each line the child printed becomes one entry; the empty piece after the final newline is
    // dropped.
    r.lines = QString::fromUtf8(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    return r;
}

ChildResult runChild(const QStringList& args) { return finish(startChild(args)); }

// The database file the child creates under its root.
QString dbFileUnder(const QString& root) { return root + QStringLiteral("/appdatas/data/sqlite/brimvale.db"); }

// --- The end of the program ---------------------------------------------------------

struct EndCase {
    const char* name;
    const char* end;
};

// Names each case after its name field in gtest output.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class ProgramEndTest : public ::testing::TestWithParam<EndCase> {};

// The host deletes its application object and returns without emitting aboutToQuit;
// std::exit deletes nothing. Either way every queued write reaches the file and the
// worker is not cut inside a transaction.
TEST_P(ProgramEndTest, QueuedWritesReachTheFile)
{
    // 300 inserts are queued and never awaited, and all 300 must be in the file afterwards.
    constexpr int kQueued = 300;
    const QString root = testsupport::makeTempDir(QStringLiteral("end"));
    const ChildResult r = runChild({"drain", root, QString::number(kQueued), GetParam().end});
    ASSERT_EQ(r.exitCode, 0);
    // The file is read through a new connection in the test process after the child has exited.
    EXPECT_EQ(Inspector(dbFileUnder(root)).count("QUEUED"), kQueued);
    EXPECT_FALSE(QFile::exists(dbFileUnder(root) + "-journal"));
}

// Each value selects one way drain ends: deleting the application and returning, std::exit, or
// exec followed by quit.
INSTANTIATE_TEST_SUITE_P(EndsOfTheProgram, ProgramEndTest,
                         ::testing::Values(EndCase{"DeleteTheApplicationAndReturn", "delete"},
                                           EndCase{"StdExit", "exit"}, EndCase{"ExecAndQuit", "quit"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Two copies on a first start -----------------------------------------------------

const QStringList kTables = {"DATABASEINFO",       "OBJECT_ATTRIBUTE",  "OBJECT_CLASS",       "OBJECT_VAL_BINARY",
                             "OBJECT_VAL_BOOLEAN", "OBJECT_VAL_COLOR",  "OBJECT_VAL_DATETIME", "OBJECT_VAL_FLOAT",
                             "OBJECT_VAL_INTEGER", "OBJECT_VAL_MEMO",   "OBJECT_VAL_STRING",  "sqlite_sequence"};

// Table names in name order, so the result compares directly with kTables.
QStringList tablesOf(Inspector& db)
{
    QStringList tables;
    for (const auto& r : db.rows("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"))
        tables << *r.value("name").ifText();
    return tables;
}

TEST(TwoProcesses, StartingTogetherOnAFreshFolderBothOpenAndLoseNothing)
{
    // Fifteen rounds, each in a fresh folder.
    constexpr int kRounds = 15;
    constexpr int kInserts = 10;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const QString root = testsupport::makeTempDir(QStringLiteral("race"));
        // Both children start before either is waited on, so their opens of the fresh folder
        // overlap.
        QProcess* a = startChild({"race", root, "a", QString::number(kInserts)});
        QProcess* b = startChild({"race", root, "b", QString::number(kInserts)});
        const ChildResult ra = finish(a);
        const ChildResult rb = finish(b);
        EXPECT_EQ(ra.exitCode, 0) << ra.lines.join('\n').toStdString();
        EXPECT_EQ(rb.exitCode, 0) << rb.lines.join('\n').toStdString();

        Inspector db(dbFileUnder(root));
        // Both opens must end with one schema: every table present and a single DATABASEINFO row.
        ASSERT_EQ(tablesOf(db), kTables);
        EXPECT_EQ(db.count("DATABASEINFO"), 1);
        // The keys the children printed as acknowledged, with the prefix stripped, must equal the
        // stored keys exactly, with none missing and none extra.
        QStringList acknowledged = ra.lines.filter(QRegularExpression("^ack ")) +
                                   rb.lines.filter(QRegularExpression("^ack "));
        acknowledged.replaceInStrings(QRegularExpression("^ack "), QString());
        QStringList stored;
        for (const auto& r : db.rows("SELECT IdKey FROM OBJECT_VAL_STRING ORDER BY IdKey"))
            stored << *r.value("IdKey").ifText();
        acknowledged.sort();
        EXPECT_EQ(stored, acknowledged);
        // Stops after the first failing round so the output stays short.
        if (HasFailure())
            break;
    }
}

// The main window's page-state reads at the same moment in two copies on a fresh file, and a
// set of a new key: one class, attribute and value row per key.
TEST(TwoProcesses, FirstPageStateReadsTogetherWriteOneRowPerKey)
{
    // Thirty rounds, each with its own fresh folder and go file.
    constexpr int kRounds = 30;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const QString root = testsupport::makeTempDir(QStringLiteral("reads"));
        const QString go = root + QStringLiteral("/go");
        QProcess* a = startChild({"firstreads", root, go});
        QProcess* b = startChild({"firstreads", root, go});
        for (QProcess* p : {a, b})
            ASSERT_TRUE(testsupport::waitUntil([p] { return p->canReadLine() || p->state() == QProcess::NotRunning; }));
        // Creating the go file releases both children at once; the temporary QFile is closed when
        // the statement ends.
        ASSERT_TRUE(QFile(go).open(QIODevice::WriteOnly));
        const ChildResult ra = finish(a);
        const ChildResult rb = finish(b);
        ASSERT_EQ(ra.exitCode, 0) << ra.lines.join('\n').toStdString();
        ASSERT_EQ(rb.exitCode, 0) << rb.lines.join('\n').toStdString();

        Inspector db(dbFileUnder(root));
        EXPECT_EQ(db.rows("SELECT Name, COUNT(*) AS n FROM OBJECT_CLASS GROUP BY Name ORDER BY Name"),
                  (SqliteConnection::Rows{{{"Name", Value(u"calcpagedatas")}, {"n", Value(1)}},
                                          {{"Name", Value(u"listpagedatas")}, {"n", Value(1)}}}));
        // Seven attribute rows in total: id, expanded, the four doubles and sort, with no name and
        // kind repeated.
        EXPECT_EQ(db.count("OBJECT_ATTRIBUTE"), 7);
        EXPECT_EQ(db.count("(SELECT DISTINCT Name, TypeOfValue FROM OBJECT_ATTRIBUTE)"), 7);
        for (const char* table : {"OBJECT_VAL_INTEGER", "OBJECT_VAL_BOOLEAN", "OBJECT_VAL_FLOAT"}) {
            const QString t = QString::fromLatin1(table);
            // A row count equal to the count of distinct (class, attribute, file) combinations
            // means no key got two value rows.
            EXPECT_EQ(db.count(t), db.count("(SELECT DISTINCT IdClass, IdAttribute, IdFile FROM " + t + ")")) << table;
        }
        // Seven value rows across the three tables, one for each key that was read or set.
        EXPECT_EQ(db.count("OBJECT_VAL_INTEGER") + db.count("OBJECT_VAL_BOOLEAN") + db.count("OBJECT_VAL_FLOAT"), 7);
        if (HasFailure())
            break;
    }
}

// Two connections of one process, each on its own thread, building the same tables on a
// fresh file while the other writes: no table and no committed row goes missing.
TEST(TwoConnections, BuildingTheSameTablesOnAFreshFileKeepEverything)
{
    // Fifty rounds, each on a new file shared by two threads that have their own connections.
    constexpr int kRounds = 50;
    const QStringList tables = {"T_A", "T_B", "T_C", "T_D"};
    // The two statements createTableIfMissing receives for each table: the table, then its index.
    auto statementsOf = [](const QString& t) {
        return QStringList{"CREATE TABLE [" + t + "] ([Id] INTEGER PRIMARY KEY AUTOINCREMENT, [Who] TEXT)",
                           "CREATE INDEX [" + t + "_Who] ON [" + t + "]([Who])"};
    };
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const QString file = testsupport::makeTempDir(QStringLiteral("conn")) + "/two.db";
        std::latch ready(2);
        auto builder = [&](const QString& who, QStringList* errors, QStringList* acknowledged) {
            auto c = SqliteConnection::open(file, defaultSqliteLibraryName());
            ready.arrive_and_wait(); // both have seen the file empty
            for (const QString& t : tables) {
                try {
                    // An error is recorded rather than rethrown, so the thread still goes on to
                    // the remaining tables.
                    sqlite::createTableIfMissing(*c, t, statementsOf(t));
                    // A row is acknowledged only after its insert has returned.
                    c->execute("INSERT INTO [" + t + "] ([Who]) VALUES (?)", {Value(who)});
                    *acknowledged << t + "/" + who;
                } catch (const DbError& e) {
                    *errors << QString::fromUtf8(e.what());
                }
            }
        };
        QStringList errorsA, errorsB, ackA, ackB;
        std::thread ta(builder, QStringLiteral("a"), &errorsA, &ackA);
        std::thread tb(builder, QStringLiteral("b"), &errorsB, &ackB);
        ta.join();
        tb.join();
        // An empty combined list means neither connection saw any create or insert fail.
        EXPECT_EQ(errorsA + errorsB, QStringList());

        Inspector db(file);
        QStringList present = tablesOf(db);
        // SQLite adds sqlite_sequence for AUTOINCREMENT tables, so it is removed before the
        // comparison.
        present.removeAll("sqlite_sequence");
        ASSERT_EQ(present, tables);
        QStringList stored;
        for (const QString& t : tables)
            for (const auto& r : db.rows("SELECT Who FROM [" + t + "]"))
                stored << t + "/" + *r.value("Who").ifText();
        QStringList acknowledged = ackA + ackB;
        acknowledged.sort();
        stored.sort();
        // Every acknowledged insert is stored and nothing else, compared as sorted table/who
        // pairs.
        EXPECT_EQ(stored, acknowledged);
        if (HasFailure())
            break;
    }
}

} // namespace
} // namespace storagetest
