#include "tests/storage/storage_fixture.h"

#include "core/storage/dbobject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <numeric>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace storagetest {
namespace {

using SqliteTest = StorageTest;

const QString kItemsTable = QStringLiteral(
    "CREATE TABLE [ITEMS] ([Id] INTEGER PRIMARY KEY AUTOINCREMENT, [IdKey] TEXT, [AddDate] DATETIME, "
    "[ModDate] DATETIME, [Deleted] BOOLEAN, [DeletedDate] DATETIME, [Title] TEXT, [Value])");

TEST_F(SqliteTest, DbInitialiseOpensTheFileAndCreatesTheTables)
{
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
    QStringList expected{
        "CREATE TABLE[OBJECT_ATTRIBUTE]([Id] INTEGER PRIMARY KEY AUTOINCREMENT, [IdKey] TEXT, [AddDate] DATETIME, "
        "[ModDate] DATETIME, [Deleted] BOOLEAN, [DeletedDate] DATETIME, [Name] TEXT, [TypeOfValue] INTEGER)",
        "CREATE TABLE[OBJECT_CLASS]([Id] INTEGER PRIMARY KEY AUTOINCREMENT, [IdKey] TEXT, [AddDate] DATETIME, "
        "[ModDate] DATETIME, [Deleted] BOOLEAN, [DeletedDate] DATETIME, [Name] TEXT)"};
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

    auto indexesOf = [&](const QString& table) {
        QStringList indexes;
        for (const auto& r : db.rows("SELECT sql FROM sqlite_master WHERE type='index' AND tbl_name='" + table +
                                     "' AND sql IS NOT NULL ORDER BY rowid"))
            indexes << textOf(r.value("sql"));
        return indexes;
    };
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
    EXPECT_TRUE(spy.statements().contains(
        QRegularExpression("^INSERT INTO \\[DATABASEINFO\\] \\(\\[AddDate\\], \\[ModDate\\], \\[Version\\], \\[GUID\\]\\) "
                           "VALUES\\(datetime\\('now','localtime'\\), datetime\\('now','localtime'\\), 1, '[-0-9a-f]{36}'\\)$")));

    const auto info = db.rows("SELECT * FROM DATABASEINFO");
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0].value("Version"), Value(1.0));
    EXPECT_TRUE(isVersion1Guid(textOf(info[0].value("GUID"))));
    EXPECT_EQ(info[0].value("AddDate"), info[0].value("ModDate"));
    EXPECT_EQ(textOf(info[0].value("AddDate")).size(), 19); // SQLite's YYYY-MM-DD HH:MM:SS
}

TEST_F(SqliteTest, SecondInitialiseWritesNoSecondInformationRow)
{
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
        EXPECT_EQ(runTask(sqlite::getRowsCountAsync("")), 0);
        EXPECT_TRUE(spy.statements().isEmpty());
        EXPECT_TRUE(runTask(sqlite::deleteByTagAsync("ITEMS", -1)));
        EXPECT_TRUE(spy.statements().isEmpty());
    }
    EXPECT_EQ(runTask(sqlite::getRowsCountAsync("ITEMS")), 0);
    EXPECT_EQ(runTask(sqlite::getLastIdAsync("ITEMS")), -1);
    EXPECT_EQ(runTask(sqlite::getIdAsync("ITEMS", "")), -1);
    EXPECT_EQ(runTask(sqlite::getDataAsync("ITEMS", -1)), ""); // no row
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
    for (const auto& v : values) {
        inspect().exec(QStringLiteral("UPDATE ITEMS SET Value=%1 WHERE Id=1").arg(QLatin1String(v.literal)));
        EXPECT_EQ(runTask(sqlite::getDataAsync("ITEMS", 1)), QString::fromLatin1(v.text)) << v.literal;
        EXPECT_EQ(runTask(sqlite::getDataAsync("ITEMS", -1)), QString::fromLatin1(v.text)) << v.literal;
    }
    EXPECT_EQ(runTask(sqlite::getDataAsync("ITEMS", 99)), "");
    EXPECT_EQ(runTask(sqlite::getDataAsync("NOVALUE", -1)), "null");
    EXPECT_EQ(runTask(sqlite::getDataAsync("MISSING", -1)), "");

    EXPECT_EQ(runTask(sqlite::insertRowAsync("ITEMS")), 2);
    EXPECT_EQ(runTask(sqlite::getIdAsync("ITEMS", "")), 1);
    EXPECT_EQ(runTask(sqlite::getIdAsync("ITEMS", "[Id]=2")), 2);
    EXPECT_EQ(runTask(sqlite::getIdAsync("ITEMS", "[Id]=5")), -1);
    EXPECT_EQ(runTask(sqlite::getRowsCountAsync("ITEMS")), 2);
}

TEST_F(SqliteTest, InsertAndUpdateOfAMap)
{
    init();
    inspect().exec(kItemsTable);
    ColumnMap map{{"Title", Value(u"l'épargne \"x\"")}, {"Deleted", Value(true)}, {"Value", Value(2.5)}};
    EXPECT_EQ(runTask(sqlite::insert("ITEMS", map)), 1);
    // Booleans become 1/0 in the caller's map too, keys and order unchanged.
    EXPECT_EQ(map, (ColumnMap{{"Title", Value(u"l'épargne \"x\"")}, {"Deleted", Value(1)}, {"Value", Value(2.5)}}));
    auto row = inspect().rows("SELECT Title, Deleted, Value FROM ITEMS WHERE Id=1").at(0);
    EXPECT_EQ(row, map);

    ColumnMap change{{"Deleted", Value(false)}, {"Title", Value(u"b")}};
    EXPECT_EQ(runTask(sqlite::update("ITEMS", change, {Value(1)})), 1);
    EXPECT_EQ(change.value("Deleted"), Value(0));
    EXPECT_EQ(runTask(sqlite::update("ITEMS", change, {Value(9)})), 0);
    row = inspect().rows("SELECT Title, Deleted FROM ITEMS WHERE Id=1").at(0);
    EXPECT_EQ(row, (ColumnMap{{"Title", Value(u"b")}, {"Deleted", Value(0)}}));

    // A failed insert writes nothing.
    ColumnMap bad{{"Title", Value(u"c")}, {"NoSuchColumn", Value(1)}};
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
    db.exec("UPDATE ITEMS SET ModDate='2000-01-01 00:00:00'");
    const auto before = db.rows("SELECT * FROM ITEMS ORDER BY Id");

    EXPECT_TRUE(runTask(sqlite::deleteByTagAsync("ITEMS", 77))); // no such row: nothing changes
    EXPECT_EQ(inspect().rows("SELECT * FROM ITEMS ORDER BY Id"), before);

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
    EXPECT_FALSE(runTask(sqlite::deleteByTagAsync("MISSING", 1)));
}

TEST_F(SqliteTest, OverlappingInsertsGetTheirOwnIds)
{
    init();
    inspect().exec(kItemsTable);
    std::vector<int64_t> ids;
    std::vector<QCoro::Task<int64_t>> tasks;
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
    auto db = sqlite::database();
    std::vector<int> resumed;
    std::vector<QCoro::Task<>> tasks;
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
    for (int i = 0; i < 20; ++i)
        tasks.push_back(sqlite::database()->execute("INSERT INTO SEQ (v) VALUES (?)", {Value(i)}));
    sqlite::shutdown(); // returns once everything queued has run and the file is closed
    EXPECT_EQ(inspect().count("SEQ"), 20);
    for (auto& t : tasks)
        EXPECT_NO_THROW(runTask(std::move(t)));
    EXPECT_FALSE(sqlite::db);
    EXPECT_EQ(errorOf(sqlite::getLastIdAsync("SEQ")).code(), "NOT_INITIALISED");

    // The application's quit closes the database the same way.
    init();
    auto db = sqlite::database();
    ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
    EXPECT_FALSE(sqlite::db);
    EXPECT_EQ(errorOf(db->execute("SELECT 1")).code(), "CLOSED");
}

// Makes the file unwritable even for root (immutable flag); false when it cannot be done.
bool makeReadOnly(const QString& path, bool on)
{
    if (geteuid() != 0)
        return QFile::setPermissions(path, on ? QFile::ReadOwner : QFile::ReadOwner | QFile::WriteOwner);
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(SqliteTest, BadInputGivesAClearErrorAndChangesNothing)
{
    // A call before dbInitialise.
    {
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
        f.write(QByteArray("this is a text file, not a database; ").repeated(40));
        f.close();
        const QByteArray bytes = fileBytes(dbFile());
        const DbError e = errorOf(sqlite::dbInitialise());
        EXPECT_EQ(e.code(), "SQLITE_NOTADB");
        EXPECT_EQ(e.resultCode(), 26);
        EXPECT_EQ(e.message(), "file is not a database");
        EXPECT_EQ(e.details(), dbFile());
        EXPECT_FALSE(sqlite::db);
        EXPECT_EQ(fileBytes(dbFile()), bytes);
        QFile::remove(dbFile());
    }

    // A statement error crosses the worker with its four fields.
    {
        init();
        const DbError e = errorOf(sqlite::getIdAsync("NO_SUCH_TABLE", ""));
        EXPECT_EQ(e.code(), "SQLITE_ERROR");
        EXPECT_EQ(e.message(), "no such table: NO_SUCH_TABLE");
        EXPECT_EQ(e.details(), "SELECT [Id] FROM NO_SUCH_TABLE");
        EXPECT_EQ(e.resultCode(), 1);
        EXPECT_STREQ(e.what(), "SQLITE_ERROR: no such table: NO_SUCH_TABLE (SELECT [Id] FROM NO_SUCH_TABLE)");
        sqlite::shutdown();
    }

    // A read-only file.
    {
        ASSERT_TRUE(QFile::exists(dbFile()));
        if (!makeReadOnly(dbFile(), true))
            GTEST_SKIP() << "cannot make a read-only file here";
        const QByteArray bytes = fileBytes(dbFile());
        const DbError e = errorOf(sqlite::dbInitialise());
        makeReadOnly(dbFile(), false);
        EXPECT_EQ(e.code(), "SQLITE_READONLY");
        EXPECT_EQ(e.resultCode(), 8);
        EXPECT_FALSE(e.message().isEmpty());
        EXPECT_EQ(e.details(), dbFile());
        EXPECT_FALSE(sqlite::db);
        EXPECT_EQ(fileBytes(dbFile()), bytes);
    }
}

} // namespace
} // namespace storagetest
