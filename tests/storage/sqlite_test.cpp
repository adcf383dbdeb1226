/*
 * Tests the SQLite layer against a real file: dbInitialise with its schema, information row and
 * failures, and the async helpers that run on the database worker. They also cover insert and
 * update of column maps, soft delete, request ordering, shutdown and quit, text and statement
 * checks, pending saves at exit, nested transactions, path length limits, and a data folder that
 * cannot be written. Each SqliteTest starts uninitialised under the fixture's root. init() opens
 * the database, inspect() reads the file through a separate connection, and runTask or errorOf
 * drive a task to its result or its DbError. The read-only folder cases run a child process so the
 * open can happen as another user.
 */
#include "tests/storage/storage_fixture.h"
#include "tests/support/test_support.h"

#include "core/async.h"
#include "core/storage/dbobject.h"
#include "core/storage/pendingsaves.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <coroutine>
#include <thread>
#include <numeric>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace storagetest {
namespace {

using SqliteTest = StorageTest;

// ITEMS with the bookkeeping columns that the generic helpers write (IdKey, the dates, Deleted),
// plus Title and an untyped Value column that getDataAsync reads.
const QString kItemsTable = QStringLiteral(
    "CREATE TABLE [ITEMS] ([Id] INTEGER PRIMARY KEY AUTOINCREMENT, [IdKey] TEXT, [AddDate] DATETIME, "
    "[ModDate] DATETIME, [Deleted] BOOLEAN, [DeletedDate] DATETIME, [Title] TEXT, [Value])");

TEST_F(SqliteTest, DbInitialiseOpensTheFileAndCreatesTheTables)
{
    // The spy records each statement run while it lives. Stdout is captured because init prints
    // the database path on a line of its own.
    StatementSpy spy;
    testing::internal::CaptureStdout();
    init();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, dbFile().toStdString() + "\n");
    EXPECT_EQ(sqlite::dbName, "brimvale.db");
    EXPECT_EQ(sqlite::dbPath, dbFile());

    Inspector db = inspect();
    QStringList tables;
    for (const auto& r : db.rows("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"))
        tables << textOf(r.value("name"));
    EXPECT_EQ(tables, (QStringList{"DATABASEINFO", "OBJECT_ATTRIBUTE", "OBJECT_CLASS", "OBJECT_VAL_BINARY",
                                   "OBJECT_VAL_BOOLEAN", "OBJECT_VAL_COLOR", "OBJECT_VAL_DATETIME", "OBJECT_VAL_FLOAT",
                                   "OBJECT_VAL_INTEGER", "OBJECT_VAL_MEMO", "OBJECT_VAL_STRING", "sqlite_sequence"}));

    // The statements as they were run (SQLite normalises the text it keeps).
    const QStringList created = spy.statements().filter(QRegularExpression("^CREATE TABLE"));
    // The list follows creation order: the two catalogue tables, then the eight value tables in
    // the order of valueTables, then DATABASEINFO.
    QStringList expected{
        "CREATE TABLE[OBJECT_ATTRIBUTE]([Id] INTEGER PRIMARY KEY AUTOINCREMENT, [IdKey] TEXT, [AddDate] DATETIME, "
        "[ModDate] DATETIME, [Deleted] BOOLEAN, [DeletedDate] DATETIME, [Name] TEXT, [TypeOfValue] INTEGER)",
        "CREATE TABLE[OBJECT_CLASS]([Id] INTEGER PRIMARY KEY AUTOINCREMENT, [IdKey] TEXT, [AddDate] DATETIME, "
        "[ModDate] DATETIME, [Deleted] BOOLEAN, [DeletedDate] DATETIME, [Name] TEXT)"};
    // The suffix of each value table and the type of its Value column. FLOAT and INTEGER default
    // to 0, and COLOR is stored as TEXT.
    const struct {
        const char* table;
        const char* valueType;
    } valueTables[] = {{"BINARY", "BINARY"},         {"BOOLEAN", "BOOLEAN"},
                       {"DATETIME", "DATETIME"},     {"FLOAT", "FLOAT DEFAULT 0"},
                       {"INTEGER", "INTEGER DEFAULT 0"}, {"MEMO", "MEMO"},
                       {"STRING", "TEXT"},           {"COLOR", "TEXT"}};
    for (const auto& v : valueTables)
        expected << QStringLiteral("CREATE TABLE[OBJECT_VAL_") + v.table +
                        "]([Id] INTEGER PRIMARY KEY AUTOINCREMENT, [IdKey] TEXT, [IdFile] INTEGER, [IdRef] INTEGER, "
                        "[IdClass] INTEGER, [IdAttribute] INTEGER, [AddDate] DATETIME, [ModDate] DATETIME, "
                        "[Deleted] BOOLEAN, [DeletedDate] DATETIME, [Value] " +
                        v.valueType + ")";
    expected << "CREATE TABLE [DATABASEINFO] ([Id] INTEGER PRIMARY KEY AUTOINCREMENT, [AddDate] DATETIME, "
                "[ModDate] DATETIME, [Version] FLOAT, [GUID] TEXT)";
    EXPECT_EQ(created, expected);

    // Reads a table's index statements in creation order. Automatic indexes have null sql and are
    // left out.
    auto indexesOf = [&](const QString& table) {
        QStringList indexes;
        for (const auto& r : db.rows("SELECT sql FROM sqlite_master WHERE type='index' AND tbl_name='" + table +
                                     "' AND sql IS NOT NULL ORDER BY rowid"))
            indexes << textOf(r.value("sql"));
        return indexes;
    };
    // The expected form is one single-column index per column, named TABLE_Column, e.g.
    // [OBJECT_CLASS_Name] ON [OBJECT_CLASS]([Name]).
    auto indexStatements = [](const QString& table, const QStringList& columns) {
        QStringList s;
        for (const QString& c : columns)
            s << "CREATE INDEX [" + table + "_" + c + "] ON [" + table + "]([" + c + "])";
        return s;
    };
    EXPECT_EQ(indexesOf("OBJECT_ATTRIBUTE"),
              indexStatements("OBJECT_ATTRIBUTE", {"IdKey", "Deleted", "DeletedDate", "Name", "TypeOfValue"}));
    EXPECT_EQ(indexesOf("OBJECT_CLASS"), indexStatements("OBJECT_CLASS", {"IdKey", "Deleted", "DeletedDate", "Name"}));
    for (const auto& v : valueTables) {
        const QString table = QStringLiteral("OBJECT_VAL_") + v.table;
        EXPECT_EQ(indexesOf(table), indexStatements(table, {"IdKey", "Deleted", "DeletedDate", "IdFile", "IdRef",
                                                            "IdClass", "IdAttribute", "Value"}));
    }
    EXPECT_EQ(indexesOf("DATABASEINFO"), QStringList{"CREATE INDEX [DATABASEINFO_GUID] ON [DATABASEINFO] ([GUID])"});
    // The information row takes both dates from SQLite's local time in the same statement, with
    // Version 1 and a 36-character lower-case GUID written into the text.
    EXPECT_TRUE(spy.statements().contains(
        QRegularExpression("^INSERT INTO \\[DATABASEINFO\\] \\(\\[AddDate\\], \\[ModDate\\], \\[Version\\], \\[GUID\\]\\) "
                           "VALUES\\(datetime\\('now','localtime'\\), datetime\\('now','localtime'\\), 1, '[-0-9a-f]{36}'\\)$")));

    const auto info = db.rows("SELECT * FROM DATABASEINFO");
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0].value("Version"), Value(1.0));
    EXPECT_TRUE(isVersion1Guid(textOf(info[0].value("GUID"))));
    // AddDate equals ModDate because both come from the one insert.
    EXPECT_EQ(info[0].value("AddDate"), info[0].value("ModDate"));
    EXPECT_EQ(textOf(info[0].value("AddDate")).size(), 19); // SQLite's YYYY-MM-DD HH:MM:SS
}

TEST_F(SqliteTest, SecondInitialiseWritesNoSecondInformationRow)
{
    // Three initialisations, two with no shutdown between them and one after a shutdown, still
    // leave only the row written the first time.
    init();
    init(); // in the same run
    sqlite::shutdown();
    init(); // at a second start
    EXPECT_EQ(inspect().count("DATABASEINFO"), 1);
}

TEST_F(SqliteTest, GenericStatements)
{
    init();
    inspect().exec(kItemsTable);
    inspect().exec("CREATE TABLE [NOVALUE] ([Id] INTEGER PRIMARY KEY, [Name] TEXT)");
    inspect().exec("INSERT INTO NOVALUE (Name) VALUES ('x')");

    {
        StatementSpy spy;
        // An empty table name, and an Id of -1 for the delete, are answered without running any
        // statement: 0 rows, and true for the delete.
        EXPECT_EQ(runTask(sqlite::getRowsCountAsync("")), 0);
        EXPECT_TRUE(spy.statements().isEmpty());
        EXPECT_TRUE(runTask(sqlite::deleteByTagAsync("ITEMS", -1)));
        EXPECT_TRUE(spy.statements().isEmpty());
    }
    EXPECT_EQ(runTask(sqlite::getRowsCountAsync("ITEMS")), 0);
    // On an empty table there is no last Id, no Id for an empty condition and no data, given as
    // -1, -1 and the empty string.
    EXPECT_EQ(runTask(sqlite::getLastIdAsync("ITEMS")), -1);
    EXPECT_EQ(runTask(sqlite::getIdAsync("ITEMS", "")), -1);
    EXPECT_EQ(runTask(sqlite::getDataAsync("ITEMS", -1)), ""); // no row
    // The table name matches regardless of case. The list comes back sorted and includes SQLite's
    // own tables.
    EXPECT_TRUE(runTask(sqlite::tableExistAsync("items")));
    EXPECT_FALSE(runTask(sqlite::tableExistAsync("ITEM")));
    const QStringList tables = runTask(sqlite::tableListAsync());
    EXPECT_TRUE(tables.contains("ITEMS") && tables.contains("sqlite_sequence"));
    EXPECT_TRUE(std::is_sorted(tables.begin(), tables.end()));

    // A blank row with its bookkeeping columns.
    EXPECT_EQ(runTask(sqlite::insertRowAsync("ITEMS")), 1);
    EXPECT_EQ(runTask(sqlite::getLastIdAsync("ITEMS")), 1);
    {
        const auto row = inspect().rows("SELECT * FROM ITEMS").at(0);
        EXPECT_TRUE(isVersion1Guid(textOf(row.value("IdKey"))));
        EXPECT_EQ(textOf(row.value("AddDate")).size(), 19);
        EXPECT_EQ(row.value("Deleted"), Value(0));
        EXPECT_TRUE(row.value("DeletedDate").isNull());
        EXPECT_TRUE(row.value("Value").isNull());
    }

    // getDataAsync turns the Value column into text.
    const struct {
        const char* literal;
        const char* text;
    } values[] = {{"NULL", "null"}, {"42", "42"}, {"-7", "-7"}, {"3000.0", "3000.0"}, {"0.1", "0.1"},
                  {"'abc'", "abc"}, {"''", ""}};
    // Each literal is written into row 1 and read back both by Id and with -1. NULL reads as the
    // word null, numbers as SQLite shows them, and text as it is.
    for (const auto& v : values) {
        inspect().exec(QStringLiteral("UPDATE ITEMS SET Value=%1 WHERE Id=1").arg(QLatin1String(v.literal)));
        EXPECT_EQ(runTask(sqlite::getDataAsync("ITEMS", 1)), QString::fromLatin1(v.text)) << v.literal;
        EXPECT_EQ(runTask(sqlite::getDataAsync("ITEMS", -1)), QString::fromLatin1(v.text)) << v.literal;
    }
    // An Id with no row gives the empty string, as does a missing table. A table without a Value
    // column gives null.
    EXPECT_EQ(runTask(sqlite::getDataAsync("ITEMS", 99)), "");
    EXPECT_EQ(runTask(sqlite::getDataAsync("NOVALUE", -1)), "null");
    EXPECT_EQ(runTask(sqlite::getDataAsync("MISSING", -1)), "");

    EXPECT_EQ(runTask(sqlite::insertRowAsync("ITEMS")), 2);
    // An empty condition gives the first Id, 1 of 2. A condition that matches no row gives -1.
    EXPECT_EQ(runTask(sqlite::getIdAsync("ITEMS", "")), 1);
    EXPECT_EQ(runTask(sqlite::getIdAsync("ITEMS", "[Id]=2")), 2);
    EXPECT_EQ(runTask(sqlite::getIdAsync("ITEMS", "[Id]=5")), -1);
    EXPECT_EQ(runTask(sqlite::getRowsCountAsync("ITEMS")), 2);
}

TEST_F(SqliteTest, InsertAndUpdateOfAMap)
{
    init();
    inspect().exec(kItemsTable);
    // Text with both kinds of quote is stored unchanged, as the read-back shows.
    ColumnMap map{{"Title", Value(u"l'épargne \"x\"")}, {"Deleted", Value(true)}, {"Value", Value(2.5)}};
    // insert returns the new Id. The row read back from the table then equals the caller's map as
    // insert left it.
    EXPECT_EQ(runTask(sqlite::insert("ITEMS", map)), 1);
    // Booleans become 1/0 in the caller's map too, keys and order unchanged.
    EXPECT_EQ(map, (ColumnMap{{"Title", Value(u"l'épargne \"x\"")}, {"Deleted", Value(1)}, {"Value", Value(2.5)}}));
    auto row = inspect().rows("SELECT Title, Deleted, Value FROM ITEMS WHERE Id=1").at(0);
    EXPECT_EQ(row, map);

    ColumnMap change{{"Deleted", Value(false)}, {"Title", Value(u"b")}};
    // update takes the key values as a list and returns the number of rows changed: 1 for Id 1 and
    // 0 for Id 9.
    EXPECT_EQ(runTask(sqlite::update("ITEMS", change, {Value(1)})), 1);
    EXPECT_EQ(change.value("Deleted"), Value(0));
    EXPECT_EQ(runTask(sqlite::update("ITEMS", change, {Value(9)})), 0);
    row = inspect().rows("SELECT Title, Deleted FROM ITEMS WHERE Id=1").at(0);
    EXPECT_EQ(row, (ColumnMap{{"Title", Value(u"b")}, {"Deleted", Value(0)}}));

    // A failed insert writes nothing.
    ColumnMap bad{{"Title", Value(u"c")}, {"NoSuchColumn", Value(1)}};
    // The unknown column makes SQLite refuse the statement with SQLITE_ERROR.
    const DbError e = errorOf(sqlite::insert("ITEMS", bad));
    EXPECT_EQ(e.code(), "SQLITE_ERROR");
    EXPECT_EQ(inspect().count("ITEMS"), 1);
}

TEST_F(SqliteTest, SoftDelete)
{
    init();
    Inspector db = inspect();
    db.exec(kItemsTable);
    runTask(sqlite::insertRowAsync("ITEMS"));
    runTask(sqlite::insertRowAsync("ITEMS"));
    // An old ModDate makes the delete's change visible, and the snapshot shows what an untouched
    // row looks like.
    db.exec("UPDATE ITEMS SET ModDate='2000-01-01 00:00:00'");
    const auto before = db.rows("SELECT * FROM ITEMS ORDER BY Id");

    EXPECT_TRUE(runTask(sqlite::deleteByTagAsync("ITEMS", 77))); // no such row: nothing changes
    EXPECT_EQ(inspect().rows("SELECT * FROM ITEMS ORDER BY Id"), before);

    // Deleting row 2 sets Deleted to 1 and writes one timestamp to both DeletedDate and ModDate.
    // Row 1 stays as it was.
    EXPECT_TRUE(runTask(sqlite::deleteByTagAsync("ITEMS", 2)));
    const auto after = inspect().rows("SELECT * FROM ITEMS ORDER BY Id");
    ASSERT_EQ(before.size(), 2u);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1].value("Deleted"), Value(1));
    EXPECT_EQ(textOf(after[1].value("DeletedDate")).size(), 19);
    EXPECT_EQ(after[1].value("ModDate"), after[1].value("DeletedDate"));

    // A table without DeletedDate fails at the second statement: the first is undone.
    db.exec("CREATE TABLE [HALF] ([Id] INTEGER PRIMARY KEY, [Deleted] BOOLEAN, [ModDate] DATETIME)");
    db.exec("INSERT INTO HALF (Deleted) VALUES (0)");
    EXPECT_FALSE(runTask(sqlite::deleteByTagAsync("HALF", 1)));
    EXPECT_EQ(inspect().one("SELECT Deleted FROM HALF"), Value(0));
    // A missing table also gives false rather than a thrown error.
    EXPECT_FALSE(runTask(sqlite::deleteByTagAsync("MISSING", 1)));
}

TEST_F(SqliteTest, OverlappingInsertsGetTheirOwnIds)
{
    init();
    inspect().exec(kItemsTable);
    std::vector<int64_t> ids;
    std::vector<QCoro::Task<int64_t>> tasks;
    // All five inserts are created before any is run, so they queue together. Each still gets its
    // own Id, in the order the calls were made.
    for (int i = 0; i < 5; ++i)
        tasks.push_back(sqlite::insertRowAsync("ITEMS"));
    for (auto& t : tasks)
        ids.push_back(runTask(std::move(t)));
    EXPECT_EQ(ids, (std::vector<int64_t>{1, 2, 3, 4, 5}));
}

TEST_F(SqliteTest, RequestsRunInTheOrderTheyWereMade)
{
    init();
    inspect().exec("CREATE TABLE SEQ (v INTEGER)");
    std::shared_ptr<Database> db = sqlite::db;
    std::vector<int> resumed;
    std::vector<QCoro::Task<>> tasks;
    // The coroutine lambda has no captures and takes its arguments by value, so they live in the
    // coroutine frame while the task waits. Each task holds its own copy of the database pointer.
    for (int i = 0; i < 100; ++i)
        tasks.push_back([](std::shared_ptr<Database> db, int i, std::vector<int>* out) -> QCoro::Task<> {
            const QList<Value> args{Value(i)};
            co_await db->execute("INSERT INTO SEQ (v) VALUES (?)", args);
            out->push_back(i);
        }(db, i, &resumed));
    for (auto& t : tasks)
        runTask(std::move(t));
    std::vector<int> expected(100);
    std::iota(expected.begin(), expected.end(), 0);
    // Both the order of resumption and the rowid order of the stored values must run from 0 to 99.
    EXPECT_EQ(resumed, expected);
    std::vector<int> stored;
    for (const auto& r : inspect().rows("SELECT v FROM SEQ ORDER BY rowid"))
        stored.push_back(int(intOf(r.value("v"))));
    EXPECT_EQ(stored, expected);
}

TEST_F(SqliteTest, ShutdownDrainsTheQueueAndQuitStopsTheWorker)
{
    init();
    inspect().exec("CREATE TABLE SEQ (v INTEGER)");
    std::vector<QCoro::Task<>> tasks;
    // Twenty requests are queued and not yet awaited when shutdown is called.
    for (int i = 0; i < 20; ++i)
        tasks.push_back(sqlite::database()->execute("INSERT INTO SEQ (v) VALUES (?)", {Value(i)}));
    const std::weak_ptr<Database> handle = sqlite::db;
    sqlite::shutdown(); // returns once everything queued has run and the file is closed
    EXPECT_EQ(inspect().count("SEQ"), 20);
    EXPECT_TRUE(handle.expired()); // the requests' coroutines, still waiting, hold none
    // The waiting tasks then end without an error. Later calls find no database and fail with
    // NOT_INITIALISED.
    for (auto& t : tasks)
        EXPECT_NO_THROW(runTask(std::move(t)));
    EXPECT_FALSE(sqlite::db);
    EXPECT_EQ(errorOf(sqlite::getLastIdAsync("SEQ")).code(), "NOT_INITIALISED");

    // The application's quit closes the database the same way.
    init();
    std::shared_ptr<Database> db = sqlite::db;
    // Emits the application's aboutToQuit signal synchronously. The pointer kept in db still
    // reaches the closed object, whose requests fail with CLOSED.
    ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
    EXPECT_FALSE(sqlite::db);
    EXPECT_EQ(errorOf(db->execute("SELECT 1")).code(), "CLOSED");
}

TEST_F(SqliteTest, BadInputGivesAClearErrorAndChangesNothing)
{
    // A call before dbInitialise.
    {
        // Before initialisation a counting call throws NOT_INITIALISED with a message, details and
        // no SQLite result code. getDataAsync, deleteByTagAsync and setIntValue answer with empty
        // or false instead, and getIntValue throws the same error.
        const DbError e = errorOf(sqlite::getRowsCountAsync("ITEMS"));
        EXPECT_EQ(e.code(), "NOT_INITIALISED");
        EXPECT_FALSE(e.message().isEmpty());
        EXPECT_FALSE(e.details().isEmpty());
        EXPECT_EQ(e.resultCode(), DbError::NoResultCode);
        EXPECT_EQ(runTask(sqlite::getDataAsync("ITEMS", -1)), "");
        EXPECT_FALSE(runTask(sqlite::deleteByTagAsync("ITEMS", 1)));
        EXPECT_FALSE(runTask(dbObject::setIntValue("calcpagedatas", "id", 1, -1)));
        EXPECT_EQ(errorOf(dbObject::getIntValue("calcpagedatas", "id", -1, -1)).code(), "NOT_INITIALISED");
    }

    // The library is missing.
    {
        // Points the loader at a library that does not exist. The error names it, no database is
        // set and no file is made. The name is cleared again afterwards.
        sqlite::setLibraryName("libsqlite3-does-not-exist.so.0");
        const DbError e = errorOf(sqlite::dbInitialise());
        EXPECT_EQ(e.code(), "LIBRARY_MISSING");
        EXPECT_TRUE(e.message().contains("libsqlite3-does-not-exist.so.0"));
        EXPECT_FALSE(e.details().isEmpty());
        EXPECT_EQ(e.resultCode(), DbError::NoResultCode);
        EXPECT_FALSE(sqlite::db);
        EXPECT_FALSE(QFile::exists(dbFile()));
        sqlite::setLibraryName(QString());
    }

    // A file that is not a database stays as it was.
    {
        QDir().mkpath(QFileInfo(dbFile()).path());
        QFile f(dbFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Forty copies of a text line make a file that SQLite does not accept as a database. Its
        // bytes are compared after the failed open to show nothing was written.
        f.write(QByteArray("this is a text file, not a database; ").repeated(40));
        f.close();
        const QByteArray bytes = testsupport::fileBytes(dbFile());
        const DbError e = errorOf(sqlite::dbInitialise());
        EXPECT_EQ(e.code(), "SQLITE_NOTADB");
        EXPECT_EQ(e.resultCode(), 26);
        EXPECT_EQ(e.message(), "file is not a database");
        EXPECT_EQ(e.details(), dbFile());
        EXPECT_FALSE(sqlite::db);
        EXPECT_EQ(testsupport::fileBytes(dbFile()), bytes);
        QFile::remove(dbFile());
    }

    // A statement error crosses the worker with its four fields.
    {
        // The error fields as the caller sees them after the worker: the code, SQLite's message,
        // the statement as details, the result code, and what() joining them as code: message
        // (details).
        init();
        const DbError e = errorOf(sqlite::getIdAsync("NO_SUCH_TABLE", ""));
        EXPECT_EQ(e.code(), "SQLITE_ERROR");
        EXPECT_EQ(e.message(), "no such table: NO_SUCH_TABLE");
        EXPECT_EQ(e.details(), "SELECT [Id] FROM NO_SUCH_TABLE");
        EXPECT_EQ(e.resultCode(), 1);
        EXPECT_STREQ(e.what(), "SQLITE_ERROR: no such table: NO_SUCH_TABLE (SELECT [Id] FROM NO_SUCH_TABLE)");
        // The shutdown leaves the file in place for the read-only case that follows.
        sqlite::shutdown();
    }

    // A read-only file.
    {
        ASSERT_TRUE(QFile::exists(dbFile()));
        // Marks the file immutable, and skips where that is not possible. The flag is removed
        // right after the failed open, before the checks.
        if (!testsupport::makeImmutable(dbFile(), true))
            GTEST_SKIP() << "cannot make a read-only file here";
        const QByteArray bytes = testsupport::fileBytes(dbFile());
        const DbError e = errorOf(sqlite::dbInitialise());
        testsupport::makeImmutable(dbFile(), false);
        EXPECT_EQ(e.code(), "SQLITE_READONLY");
        EXPECT_EQ(e.resultCode(), 8);
        EXPECT_FALSE(e.message().isEmpty());
        EXPECT_EQ(e.details(), dbFile());
        EXPECT_FALSE(sqlite::db);
        EXPECT_EQ(testsupport::fileBytes(dbFile()), bytes);
    }
}

TEST_F(SqliteTest, TextThatIsNotValidUtf16IsRefusedNotChanged)
{
    init();
    inspect().exec(kItemsTable);
    // UTF-16 text with a surrogate that has no partner: a high one alone, a low one alone, and a
    // low one before a high one.
    const struct {
        const char* name;
        QString title;
    } broken[] = {
        {"lone high surrogate", QString(QChar(0xD83D)) + "x"},
        {"lone low surrogate", QString(QChar(0xDE00))},
        {"reversed pair", QString(QChar(0xDE00)) + QChar(0xD83D)},
    };
    for (const auto& c : broken) {
        ColumnMap map{{"Title", Value(c.title)}};
        // Each is refused with INVALID_TEXT before anything is stored. The details name the
        // argument and the start of the statement.
        const DbError e = errorOf(sqlite::insert("ITEMS", map));
        EXPECT_EQ(e.code(), "INVALID_TEXT") << c.name;
        EXPECT_TRUE(e.message().contains("lone surrogate")) << c.name;
        EXPECT_TRUE(e.details().startsWith("argument 1 of INSERT INTO")) << e.details().toStdString();
    }
    EXPECT_EQ(inspect().count("ITEMS"), 0);
    // A whole pair is stored as it is.
    ColumnMap emoji{{"Title", Value(QString::fromUtf8("épargne 😀"))}};
    // A well-formed surrogate pair, here in an emoji, is stored and read back unchanged.
    runTask(sqlite::insert("ITEMS", emoji));
    EXPECT_EQ(inspect().one("SELECT Title FROM ITEMS"), Value(QString::fromUtf8("épargne 😀")));
    // The same holds for the text of a statement.
    EXPECT_EQ(errorOf(sqlite::getIdAsync("ITEMS", "[Title]='" + QString(QChar(0xD800)) + "'")).code(), "INVALID_TEXT");
}

// What a caller hands the layer runs as written or not at all: a second statement after
// the first, or arguments that do not match the placeholders, are refused before anything
// runs (SQLite would run the first statement alone, or bind null for what is missing).
TEST_F(SqliteTest, OneStatementWithItsArgumentsOrNothingRuns)
{
    init();
    inspect().exec(kItemsTable);
    inspect().exec("INSERT INTO ITEMS (Title) VALUES ('kept')");
    const struct {
        const char* name;
        QString sql;
        QList<Value> args;
        const char* code;
        const char* message;
    } refused[] = {
        {"stacked statement", "UPDATE ITEMS SET Title = 'changed'; DROP TABLE ITEMS", {}, "SQLITE_MISUSE",
         "Only one statement is allowed"},
        {"stacked after bound text", "UPDATE ITEMS SET Title = ?; DELETE FROM ITEMS", {Value(u"changed")},
         "SQLITE_MISUSE", "Only one statement is allowed"},
        {"an argument missing", "UPDATE ITEMS SET Title = ? WHERE Id = ?", {Value(u"changed")}, "SQLITE_RANGE",
         "The statement takes 2 arguments, 1 given"},
        {"no argument for a placeholder", "UPDATE ITEMS SET Title = ?", {}, "SQLITE_RANGE",
         "The statement takes 1 arguments, 0 given"},
        {"one argument too many", "UPDATE ITEMS SET Title = 'changed' WHERE Id = ?", {Value(1), Value(2)},
         "SQLITE_RANGE", "The statement takes 1 arguments, 2 given"},
    };
    // Each refusal reports its code, its message and the statement text as details. The one stored
    // row must be unchanged afterwards, so neither the UPDATE nor the stacked DROP or DELETE ran.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const DbError e = errorOf(sqlite::database()->execute(c.sql, c.args));
        EXPECT_EQ(e.code(), c.code);
        EXPECT_EQ(e.message(), c.message);
        EXPECT_EQ(e.details(), c.sql);
        EXPECT_EQ(inspect().rows("SELECT Id, Title FROM ITEMS"),
                  (SqliteConnection::Rows{{{"Id", Value(1)}, {"Title", Value(u"kept")}}}));
    }
    // A closing semicolon and blanks after the one statement are not a second one.
    runTask(sqlite::database()->execute("UPDATE ITEMS SET Title = ? WHERE Id = ? ;\n ", {Value(u"new"), Value(1)}));
    EXPECT_EQ(inspect().one("SELECT Title FROM ITEMS"), Value(u"new"));
}

// A coroutine parked until the test resumes it: a save that cannot end meanwhile.
struct Park {
    // Where await_suspend leaves the suspended handle; the test resumes the coroutine through it.
    std::coroutine_handle<>* at;
    // Always suspends, and only the test resumes it.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const noexcept { *at = h; }
    void await_resume() const noexcept {}
};

// A save made of two requests, which the wait must keep following across the gap between them.
QCoro::Task<void> twoInserts()
{
    ColumnMap first{{"Title", Value(u"first")}};
    co_await sqlite::insert("ITEMS", first);
    ColumnMap second{{"Title", Value(u"second")}}; // posted only once the first has come back
    co_await sqlite::insert("ITEMS", second);
}

QCoro::Task<void> parked(std::coroutine_handle<>* at) { co_await Park{at}; }

// Keeps the worker busy for slow by running a sleep on it through run(), then inserts a row.
QCoro::Task<void> slowThenInsert(std::chrono::milliseconds slow)
{
    auto sleep = [slow](SqliteConnection&) { std::this_thread::sleep_for(slow); };
    co_await sqlite::database()->run(std::move(sleep));
    ColumnMap row{{"Title", Value(u"after the slow one")}};
    co_await sqlite::insert("ITEMS", row);
}

// The table name is taken by value so that it stays in the coroutine frame across the await.
QCoro::Task<void> insertInto(QString table)
{
    ColumnMap row{{"Title", Value(u"refused")}};
    co_await sqlite::insert(table, row);
}

// What the end of the program runs before the worker drains: the counted saves go on through
// the event loop until they have ended, as long as the storage is at work on them (a slow
// disk), and no longer than the idle limit while it is not.
TEST_F(SqliteTest, PendingSavesFinishWhileTheStorageWorks)
{
    init();
    inspect().exec(kItemsTable);
    // The storage counts as working only while a database exists and its worker reports work.
    const auto working = [] { return sqlite::db && sqlite::db->isWorking(); };
    startDetached(PendingSaves::track(twoInserts()), "two inserts");
    EXPECT_EQ(PendingSaves::count(), 1);
    // finish drives the event loop until the tracked saves end or the storage has been idle for
    // the limit. Saves still running are reported as unfinished, and saves that ended with an
    // error as lost.
    auto outcome = PendingSaves::finish(std::chrono::milliseconds(testsupport::kWaitLimitMs), working);
    EXPECT_EQ(outcome.unfinished, 0);
    EXPECT_EQ(outcome.lost, 0);
    EXPECT_EQ(inspect().count("ITEMS"), 2);

    // A request that keeps the worker far past the idle limit: the save behind it is kept.
    startDetached(PendingSaves::track(slowThenInsert(std::chrono::milliseconds(600))), "slow");
    // The 100 ms idle limit is far below the 600 ms sleep, yet the wait goes on because the worker
    // is busy. The insert behind it lands as the third row.
    outcome = PendingSaves::finish(std::chrono::milliseconds(100), working);
    EXPECT_EQ(outcome.unfinished, 0);
    EXPECT_EQ(inspect().count("ITEMS"), 3);

    // A save the storage refuses is reported lost.
    startDetached(PendingSaves::track(insertInto("NOSUCHTABLE")), "refused");
    outcome = PendingSaves::finish(std::chrono::milliseconds(testsupport::kWaitLimitMs), working);
    EXPECT_EQ(outcome.unfinished, 0);
    EXPECT_EQ(outcome.lost, 1);

    // One held up outside the storage ends the wait once the storage has been idle that long.
    std::coroutine_handle<> at;
    startDetached(PendingSaves::track(parked(&at)), "parked");
    // parked never reaches the storage, so after 50 ms of an idle worker the wait ends with it
    // unfinished. Resuming it by hand ends the tracked save, and the count drops to 0.
    outcome = PendingSaves::finish(std::chrono::milliseconds(50), working);
    EXPECT_EQ(outcome.unfinished, 1);
    at.resume();
    EXPECT_EQ(PendingSaves::count(), 0);
}

TEST_F(SqliteTest, TransactionsEndWhole)
{
    init();
    Inspector db = inspect();
    db.exec("CREATE TABLE T (v INTEGER)");
    // A second connection on the same file, so the transactions run outside the worker. values()
    // reads through yet another connection and so sees only committed rows.
    auto conn = SqliteConnection::open(dbFile(), defaultSqliteLibraryName());
    auto insert = [&](int v) { conn->execute("INSERT INTO T (v) VALUES (?)", {Value(v)}); };
    auto values = [&] {
        std::vector<int64_t> out;
        for (const auto& r : inspect().rows("SELECT v FROM T ORDER BY v"))
            out.push_back(*r.value("v").ifInt());
        return out;
    };
    // Outermost: all or nothing, and the connection is out of the transaction afterwards.
    EXPECT_THROW(conn->inTransaction([&] {
        insert(1);
        conn->execute("INSERT INTO MISSING VALUES (1)");
    }),
                 DbError);
    // After the failed outermost transaction the connection is back in autocommit mode, and the 1
    // was undone with it.
    EXPECT_TRUE(conn->isAutocommit());
    EXPECT_EQ(values(), std::vector<int64_t>{});
    // Nested: a failed inner part is undone, the outer one commits the rest.
    conn->inWriteTransaction([&] {
        insert(2);
        EXPECT_THROW(conn->inTransaction([&] {
            insert(3);
            throw DbError("X", "inner");
        }),
                     DbError);
        EXPECT_FALSE(conn->isAutocommit());
        insert(4);
    });
    EXPECT_TRUE(conn->isAutocommit());
    EXPECT_EQ(values(), (std::vector<int64_t>{2, 4}));
}

// The database file's path at exactly `length` bytes, under the test's root.
QString rootForFileLength(const QString& base, int length)
{
    const QString tail = QStringLiteral("/appdatas/data/sqlite/brimvale.db");
    QString root = base;
    // Counts the bytes still to add; each pass appends a slash and up to 200 letters. With 450
    // missing: 201 added leaves 249, 201 more leaves 48, then n is 47 and the final 48 leave 0.
    int missing = length - int(root.size() + tail.size());
    while (missing > 0) {
        const int n = std::min(missing - 1, 200);
        root += u'/' + QString(std::max(n, 1), u'p');
        missing -= std::max(n, 1) + 1;
    }
    return root;
}

TEST_F(SqliteTest, PathsTooLongForTheSystemSaySo)
{
    // A folder name longer than the system allows.
    pathUtils::setRootOverride(root + u'/' + QString(300, u'n'));
    // A 300-character folder name makes creating the folders fail, and the details end with the
    // reason.
    DbError e = errorOf(sqlite::dbInitialise());
    EXPECT_EQ(e.code(), "FOLDER_CREATE_FAILED");
    EXPECT_TRUE(e.details().endsWith(": the path is too long for the system")) << e.details().toStdString();

    // The folders can be made, but the file's path is too long for SQLite: the longest
    // path it takes opens, one byte more is refused with the reason.
    const int longest = 512 - 8; // SQLite's path limit here, less the "-journal" it appends
    // The root is padded so that the database path comes to exactly 504 bytes. That path opens and
    // gets its information row.
    pathUtils::setRootOverride(rootForFileLength(root + "/ok", longest));
    init();
    EXPECT_EQ(sqlite::dbPath.toUtf8().size(), longest);
    EXPECT_EQ(runTask(sqlite::getRowsCountAsync("DATABASEINFO")), 1);
    sqlite::shutdown();

    // One byte more is refused at open with SQLITE_CANTOPEN. The message gives both lengths, the
    // details give the whole path, and no database is set.
    pathUtils::setRootOverride(rootForFileLength(root + "/long", longest + 1));
    e = errorOf(sqlite::dbInitialise());
    EXPECT_EQ(e.code(), "SQLITE_CANTOPEN");
    EXPECT_EQ(e.message(), "The path of the database is too long for the system (505 bytes, at most 504)");
    EXPECT_EQ(e.details().toUtf8().size(), longest + 1);
    EXPECT_EQ(e.resultCode(), 14 | (3 << 8));
    EXPECT_FALSE(sqlite::db);
}

// A path is a file name, whatever SQLite's URI setting: one that reads as an in-memory URI
// makes a file of that name in the current folder, and what was written is there afterwards.
TEST_F(SqliteTest, APathThatReadsAsAUriIsAFileName)
{
    // Runs in a folder of its own, made current for the open, so the relative name lands there.
    // The previous folder is restored before the checks.
    const QString folder = root + "/current";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder));
    {
        // The connection is scoped so that it is closed before Inspector reads the file.
        auto conn = SqliteConnection::open("file:mem?mode=memory&x=", defaultSqliteLibraryName());
        conn->execute("CREATE TABLE T (a)", {});
        conn->execute("INSERT INTO T VALUES (1)", {});
    }
    QDir::setCurrent(before);
    const QString file = folder + "/file:mem?mode=memory&x=";
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(Inspector(file).count("T"), 1);
}

// --- A data folder that cannot be written --------------------------------------------

struct ReadOnlyFolderCase {
    const char* name;
    bool withFile;     // the database is there already
    bool anotherUser;  // else the folder is made immutable (root passes permission bits)
};

// Lets GoogleTest print each case by its name.
void PrintTo(const ReadOnlyFolderCase& c, std::ostream* os) { *os << c.name; }

class ReadOnlyDataFolderTest : public ::testing::TestWithParam<ReadOnlyFolderCase> {};

// A separate process opens the database, as another user where the folder's bits are
// what stops it: the open fails and names the folder, and the file is left as it was.
TEST_P(ReadOnlyDataFolderTest, OpenFailsAndNamesTheFolder)
{
    const ReadOnlyFolderCase& c = GetParam();
    // Only root can hand the files to another user. Otherwise the child runs as the same user, and
    // the missing write bit alone stops it.
    const bool asRoot = geteuid() == 0;
    // Reachable by another user: the run's own temporary root is private.
    QTemporaryDir base(QDir::tempPath() + "/brimvale-ro-XXXXXX");
    ASSERT_TRUE(base.isValid());
    // The owner has all rights and others can read and traverse, so another user can reach the
    // folders below.
    QFile::setPermissions(base.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                           QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
    const QString root = base.path();
    const QString folder = root + "/appdatas/data/sqlite";
    const QString file = folder + "/brimvale.db";
    const QString runtime = root + "/runtime"; // Qt wants one the user owns
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Runs the storage child with "open" and the root, plus a user id where one is given. Returns
    // the child's last output line: "ok", or the error fields joined by |.
    auto open = [&](const QStringList& extra) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", runtime);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(STORAGE_CHILD), QStringList{"open", root} + extra);
        EXPECT_TRUE(p.waitForFinished(testsupport::kWaitLimitMs));
        const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        return lines.isEmpty() ? QString() : lines.last(); // after the line with the path
    };
    // The first open, as the test's own user, creates the folders and the database.
    ASSERT_EQ(open({}), "ok");
    if (!c.withFile) {
        ASSERT_TRUE(QFile::remove(file));
    }

    QStringList asUser;
    if (c.anotherUser) {
        // Hands the appdatas tree and the runtime folder to the other user, whose id is then
        // passed to the child.
        if (asRoot) {
            const uid_t nobody = 65534;
            QDirIterator it(root + "/appdatas", QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            ASSERT_EQ(::chown((root + "/appdatas").toLocal8Bit().constData(), nobody, nobody), 0);
            while (it.hasNext())
                ASSERT_EQ(::chown(it.next().toLocal8Bit().constData(), nobody, nobody), 0);
            ASSERT_EQ(::chown(runtime.toLocal8Bit().constData(), nobody, nobody), 0);
            asUser << QString::number(nobody);
        }
        // The folder loses its write bits for everyone, so even its new owner cannot write in it.
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                      QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    } else if (!testsupport::makeImmutable(folder, true)) {
        GTEST_SKIP() << "the immutable flag cannot be set here (needs root on a file system that has it)";
    }
    const QByteArray bytes = testsupport::fileBytes(file);
    const QString answer = open(asUser);
    // The flag and the write bit are put back at once, before the checks.
    if (!c.anotherUser)
        testsupport::makeImmutable(folder, false);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The child reports SQLITE_READONLY with a message naming the folder, the folder as details,
    // and the extended result code. The file keeps its bytes and is neither created nor removed.
    EXPECT_EQ(answer, "error SQLITE_READONLY|The folder of the database cannot be written|" + folder + "|" +
                          QString::number(8 | (6 << 8)));
    EXPECT_EQ(testsupport::fileBytes(file), bytes);
    EXPECT_EQ(QFile::exists(file), c.withFile);
}

// Three cases: another user's folder with the file and without it, and an immutable folder with
// the file. Each test is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(
    Folders, ReadOnlyDataFolderTest,
    ::testing::Values(ReadOnlyFolderCase{"AnotherUsersFolderWithTheFile", true, true},
                      ReadOnlyFolderCase{"AnotherUsersFolderWithoutTheFile", false, true},
                      ReadOnlyFolderCase{"ImmutableFolderWithTheFile", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace storagetest
