/*
 * Tests appDatabaseDB against a real SQLite table: check adds the single row with a version-1 GUID
 * key, the getters give fallbacks until that row exists, a missing table turns into SQLITE_ERROR,
 * and the helper converts between the model, maps and JSON. Requests run in order on a worker, so
 * settle waits on a count query queued behind them. Errors from tasks nobody awaits go to an
 * uncaught-error sink, which the fixture swaps in SetUp and restores in TearDown.
 */
#include "tests/storage/storage_fixture.h"

#include "core/async.h"
#include "core/dateformat.h"
#include "core/storage/appdatabase.h"

namespace storagetest {
namespace {

class AppDatabaseTest : public StorageTest {
protected:
    void SetUp() override
    {
        StorageTest::SetUp();
        init();
        // The previous sink is kept so TearDown can put it back.
        previousSink = setUncaughtErrorSink([this](const QString& what, const QString& error) {
            uncaught << what + ": " + error;
        });
    }
    void TearDown() override
    {
        setUncaughtErrorSink(previousSink);
        StorageTest::TearDown();
    }
    void createTable()
    {
        // Only the table is created here. Tests that skip this call see the missing-table
        // behaviour.
        inspect().exec("CREATE TABLE [DATABASE] ([Id] INTEGER PRIMARY KEY AUTOINCREMENT, [IdKey] TEXT, "
                       "[AddDate] DATETIME, [ModDate] DATETIME)");
    }
    // Waits for what the un-awaited starts queued: the worker runs requests in order.
    void settle() { runTask(sqlite::getRowsCountAsync("sqlite_master")); }

    UncaughtErrorSink previousSink;
    QStringList uncaught;
};

TEST_F(AppDatabaseTest, CheckAddsOneRow)
{
    createTable();
    // The spy records each statement run while it exists. The INSERT is the second of them.
    StatementSpy spy;
    runTask(appDatabaseDB::check());
    settle();
    const auto rows = inspect().rows("SELECT * FROM [DATABASE]");
    ASSERT_EQ(rows.size(), 1u);
    const QString key = textOf(rows[0].value("IdKey"));
    EXPECT_TRUE(isVersion1Guid(key)) << key.toStdString();
    EXPECT_EQ(rows[0].value("AddDate"), rows[0].value("ModDate"));
    EXPECT_EQ(spy.statements().at(1), "INSERT INTO [DATABASE] ([AddDate], [ModDate], [IdKey]) "
                                      "VALUES(datetime('now','localtime'), datetime('now','localtime'), '" +
                                          key + "' )");
    // A second check finds the row and adds none.
    runTask(appDatabaseDB::check());
    settle();
    EXPECT_EQ(inspect().count("[DATABASE]"), 1);
    EXPECT_TRUE(uncaught.isEmpty());
}

TEST_F(AppDatabaseTest, GettersGiveTheFallbackUntilTheRowIsThere)
{
    createTable();
    // On an empty table the model is empty, with Id -1, and the list is empty.
    const appDatabaseModel empty = runTask(appDatabaseDB::getAsync());
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.Id, -1);
    EXPECT_EQ(runTask(appDatabaseDB::getListAsync()).size(), 0u);

    // The first read runs before the row its check starts is added.
    EXPECT_EQ(runTask(appDatabaseDB::getIdKey()), "");
    // This read sees the row added by the check the read before it started.
    const QString key = runTask(appDatabaseDB::getIdKey());
    EXPECT_TRUE(isVersion1Guid(key));
    const appDatabaseModel m = runTask(appDatabaseDB::getAsync());
    EXPECT_EQ(m.Id, 1);
    EXPECT_EQ(m.IdKey, key);
    ASSERT_TRUE(m.AddDate && m.ModDate);
    EXPECT_EQ(runTask(appDatabaseDB::getAddDate()), *m.AddDate);
    EXPECT_EQ(runTask(appDatabaseDB::getModDate()), *m.ModDate);
    // datetime('now','localtime') keeps whole seconds, so the milliseconds are 0.
    EXPECT_EQ(m.AddDate->millisecond, 0);
    EXPECT_EQ(inspect().count("[DATABASE]"), 1);
}

TEST_F(AppDatabaseTest, MissingTableGivesTheFallbacks)
{
    // Without the table, the date getters give Date::minValue and the key getter gives "", while
    // getAsync and check fail with SQLITE_ERROR.
    EXPECT_EQ(runTask(appDatabaseDB::getModDate()), Date::minValue());
    EXPECT_EQ(runTask(appDatabaseDB::getAddDate()), Date::minValue());
    EXPECT_EQ(runTask(appDatabaseDB::getIdKey()), "");
    EXPECT_EQ(errorOf(appDatabaseDB::getAsync()).code(), "SQLITE_ERROR");
    EXPECT_EQ(errorOf(appDatabaseDB::check()).code(), "SQLITE_ERROR");
    settle();
    // The checks the getters started report their count error to the sink.
    ASSERT_EQ(uncaught.size(), 3);
    EXPECT_TRUE(uncaught[0].startsWith("appDatabaseDB.check: ")) << uncaught[0].toStdString();
    EXPECT_TRUE(uncaught[0].contains("no such table: DATABASE"));
}

TEST_F(AppDatabaseTest, HelperConversions)
{
    const appDatabaseModel fresh;
    EXPECT_TRUE(fresh.isEmpty());
    EXPECT_FALSE(fresh.isNotEmpty());
    EXPECT_EQ(appDatabaseHelper::toJsonString(fresh), "");
    EXPECT_EQ(fresh.toString(), "");

    const ColumnMap row{{"Id", Value(1)},
                        {"IdKey", Value(u"k\"1")},
                        {"ModDate", Value(u"2024-03-05 09:07:02")},
                        {"AddDate", Value(u"2024-03-05 09:07:01")}};
    const appDatabaseModel m = appDatabaseHelper::fromMap(row);
    EXPECT_EQ(m.Id, 1);
    // toMap always writes the keys in this order: Id, IdKey, AddDate, ModDate.
    EXPECT_EQ(appDatabaseHelper::toMap(m).keys(), (QStringList{"Id", "IdKey", "AddDate", "ModDate"}));
    // Every value is written as a JSON string, the quote inside the key is escaped, and dates gain
    // .000 milliseconds.
    EXPECT_EQ(m.toString(), "{\"Id\":\"1\",\"IdKey\":\"k\\\"1\",\"AddDate\":\"2024-03-05 09:07:01.000\","
                            "\"ModDate\":\"2024-03-05 09:07:02.000\"}");

    appDatabaseModel partial;
    partial.IdKey = "x";
    // An unset Id is written as "-1", and a missing date as the text "null".
    EXPECT_EQ(appDatabaseHelper::toMap(partial),
              (ColumnMap{{"Id", Value(u"-1")}, {"IdKey", Value(u"x")}, {"AddDate", Value(u"null")},
                         {"ModDate", Value(u"null")}}));

    // Missing or unreadable entries: Id -1, IdKey "", dates now.
    const LocalDateTime before = LocalDateTime::now();
    // An Id given as text and an IdKey given as a number are both unreadable, so they fall back to
    // -1 and "". The missing dates become now.
    const appDatabaseModel odd = fresh.fromMap(ColumnMap{{"Id", Value(u"1")}, {"IdKey", Value(3)}});
    EXPECT_EQ(odd.Id, -1);
    EXPECT_EQ(odd.IdKey, "");
    ASSERT_TRUE(odd.AddDate && odd.ModDate);
    EXPECT_GE(*odd.AddDate, before);
    EXPECT_GE(*odd.ModDate, before);
    EXPECT_TRUE(fresh.isEmpty()); // the receiving model is left as it was
}

} // namespace
} // namespace storagetest
