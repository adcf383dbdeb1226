/*
 * Tests the generic SQL data set through a small subclass over an ITEMS table. fill loads rows
 * through the subclass's getCommand and fromListMap; addRow and setDatarow edit the in-memory rows
 * at currentIndex; sqlUpdateCurrent inserts a row whose Id is negative and updates one with a
 * stored Id. The subclass logs each getCommand and toMap call so the tests can check the flags the
 * base class passes. Each hook also checks g_liveSets, so a hook run after its set is destroyed
 * fails the test. The last tests cover whileAlive, which hands results and errors to a live owner
 * only, and the guid lookup of linkPrimaryKeyGuidList.
 */
#include "tests/storage/storage_fixture.h"

#include "core/async.h"
#include "core/datautils.h"
#include "core/storage/sqldataset.h"

#include <set>

namespace storagetest {
namespace {

// One row of ITEMS as the data set holds it. Id -1 marks a row not yet stored, which
// sqlUpdateCurrent inserts rather than updates.
struct TestRow {
    int64_t Id = -1;
    QString Title;
    bool Flag = false;
    LocalDateTime ModDate;
};

// The data sets that exist: a hook called on any other address runs on a freed object.
std::set<const void*> g_liveSets;

// A small data set over ITEMS that records how its hooks are called.
class TestDataSet : public sqlDataSet<TestRow> {
public:
    // Passes the lower-case name, which tableName() later reports as ITEMS. Registering here and
    // leaving in the destructor keeps g_liveSets exact for the hooks' checks.
    TestDataSet() : sqlDataSet<TestRow>(QStringLiteral("items")) { g_liveSets.insert(this); }
    ~TestDataSet() override { g_liveSets.erase(this); }

    // One getCommand call as the base class made it, compared whole with the defaulted ==. The
    // fill test lists the calls it expects, in order.
    struct Command {
        bool filter, order, selectAll;
        QString condition;
        bool operator==(const Command&) const = default;
    };
    std::vector<Command> commands;
    // Options of each toMap call, so a test can tell the addRow path (addId and calcColumns set)
    // from the insert path (both clear).
    std::vector<ToMapOptions> toMapCalls;
    QString brokenSql; // when set, getCommand answers it

    // Builds the SELECT the base class runs. With the condition "[ITEMS].[Id] = 7" and order set,
    // it yields SELECT * FROM [ITEMS] WHERE [ITEMS].[Id] = 7 ORDER BY [Id]. The filter and
    // selectAll flags are only recorded.
    QCoro::Task<QString> getCommand(bool filter, QString condition, bool order, bool selectAll) override
    {
        EXPECT_TRUE(g_liveSets.count(this));
        commands.push_back({filter, order, selectAll, condition});
        if (!brokenSql.isEmpty())
            co_return brokenSql;
        co_return QStringLiteral("SELECT * FROM [ITEMS]") +
            (condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition) +
            (order ? QStringLiteral(" ORDER BY [Id]") : QString());
    }
    std::vector<TestRow> fromListMap(const std::vector<ColumnMap>& list) override
    {
        EXPECT_TRUE(g_liveSets.count(this)) << "fromListMap on a destroyed data set";
        std::vector<TestRow> out;
        for (const auto& m : list)
            out.push_back(fromMap(m));
        return out;
    }
    // Id is written only when addId is set, so a map built for an insert leaves the column to
    // AUTOINCREMENT. ModDate goes out in its standard string form.
    ColumnMap toMap(const TestRow& row, ToMapOptions options = {}) override
    {
        toMapCalls.push_back(options);
        ColumnMap m;
        if (options.addId)
            m.set("Id", Value(row.Id));
        m.set("Title", Value(row.Title));
        m.set("Flag", Value(row.Flag));
        m.set("ModDate", Value(row.ModDate.toStandardString()));
        return m;
    }
    // A missing column falls back to its checker's default, Id -1 included, so a map without Id
    // yields an unstored row.
    TestRow fromMap(const ColumnMap& m) override
    {
        return TestRow{DataUtils::checkInt(m, "Id", -1), DataUtils::checkString(m, "Title"),
                       DataUtils::checkBool(m, "Flag"), DataUtils::checkDate(m, "ModDate")};
    }
};

// A row with only a title, its Id left at -1 so it counts as unstored.
TestRow titled(const QString& title)
{
    TestRow r;
    r.Title = title;
    return r;
}

class SqlDataSetTest : public StorageTest {
protected:
    // Each test starts from an initialised database with ITEMS created fresh. Its AUTOINCREMENT Id
    // gives the first stored row Id 1, which several checks rely on.
    void SetUp() override
    {
        StorageTest::SetUp();
        init();
        inspect().exec("CREATE TABLE [ITEMS] ([Id] INTEGER PRIMARY KEY AUTOINCREMENT, [Title] TEXT, [Flag] BOOLEAN, "
                       "[ModDate] DATETIME)");
    }
    // Stores a row without going through the data set, with a fixed Flag and ModDate, to give fill
    // something to load.
    void addStored(const QString& title)
    {
        inspect().exec("INSERT INTO ITEMS (Title, Flag, ModDate) VALUES (?, 0, '2024-01-01 00:00:00')",
                       {Value(title)});
    }
};

TEST_F(SqlDataSetTest, FillPassesTheConditionAndKeepsTheIndex)
{
    TestDataSet set;
    EXPECT_EQ(set.tableName(), "ITEMS");
    // On an empty table fill returns 0. The current row, the last Id and the Id at index 0 are all
    // absent, given as null or -1.
    EXPECT_EQ(runTask(set.fill()), 0);
    EXPECT_EQ(set.datarow(), nullptr);
    EXPECT_EQ(set.getLastId(), -1);
    EXPECT_EQ(set.idOfIndex(0), -1);

    for (int i = 1; i <= 8; ++i)
        addStored(QStringLiteral("t%1").arg(i));
    EXPECT_EQ(runTask(set.fill()), 8);
    // fill(id) loads the single row with that Id and makes it current. An Id with no row returns
    // 0.
    EXPECT_EQ(runTask(set.fill(7)), 1);
    ASSERT_NE(set.datarow(), nullptr);
    EXPECT_EQ(set.datarow()->Title, "t7");
    EXPECT_EQ(runTask(set.fill(99)), 0);
    // Every fill passes filter and order set and selectAll clear. Only fill(id) adds a condition,
    // on the qualified Id column.
    EXPECT_EQ(set.commands, (std::vector<TestDataSet::Command>{{true, true, false, ""},
                                                               {true, true, false, ""},
                                                               {true, true, false, "[ITEMS].[Id] = 7"},
                                                               {true, true, false, "[ITEMS].[Id] = 99"}}));

    runTask(set.fill());
    // Ids run from 1 to 8, so Id 3 sits at index 2. Any index outside 0..7 gives -1.
    EXPECT_EQ(set.length(), 8);
    EXPECT_EQ(set.getLastId(), 8);
    EXPECT_EQ(set.indexOfId(3), 2);
    EXPECT_EQ(set.indexOfId(30), -1);
    EXPECT_EQ(set.idOfIndex(7), 8);
    EXPECT_EQ(set.idOfIndex(8), -1);
    EXPECT_EQ(set.idOfIndex(-1), -1);

    // The index is kept: after an addRow, a fill of one row leaves no current row.
    set.addRow(TestRow{});
    // addRow appends and points currentIndex at the new row: with 8 rows loaded it becomes 8.
    // fill(2) then holds one row, so index 8 is past the end.
    EXPECT_EQ(set.currentIndex, 8);
    runTask(set.fill(2));
    EXPECT_EQ(set.datarow(), nullptr);

    // A failed fill keeps what was there.
    runTask(set.fill());
    set.brokenSql = "SELECT * FROM [NOPE]";
    // The broken command fails inside SQLite, and fill throws a DbError with code SQLITE_ERROR.
    EXPECT_EQ(errorOf(set.fill()).code(), "SQLITE_ERROR");
    EXPECT_EQ(set.length(), 8);
}

TEST_F(SqlDataSetTest, AddRowKeepsACopy)
{
    TestDataSet set;
    TestRow row = titled("first");
    // addRow makes one toMap call, with addId and calcColumns set, and keeps its own copy of the
    // row. Changing the caller's row afterwards leaves the stored title as "first".
    set.addRow(row);
    EXPECT_EQ(set.length(), 1);
    EXPECT_EQ(set.currentIndex, 0);
    ASSERT_EQ(set.toMapCalls.size(), 1u);
    EXPECT_TRUE(set.toMapCalls[0].addId && set.toMapCalls[0].calcColumns);
    row.Title = "changed later";
    ASSERT_NE(set.datarow(), nullptr);
    EXPECT_EQ(set.datarow()->Title, "first");
    set.addRow(titled("second"));
    EXPECT_EQ(set.currentIndex, 1);
    ASSERT_NE(set.datarow(), nullptr);
    EXPECT_EQ(set.datarow()->Title, "second");

    // setDatarow overwrites the row at currentIndex, which is index 1 after the second addRow.
    set.setDatarow(titled("replaced"));
    EXPECT_EQ(set.rows[1].Title, "replaced");
    set.currentIndex = 5; // outside: writing does nothing
    set.setDatarow(titled("lost"));
    EXPECT_EQ(set.rows[0].Title, "first");
    EXPECT_EQ(set.rows[1].Title, "replaced");
}

TEST_F(SqlDataSetTest, UpdateCurrentInsertsThenUpdates)
{
    TestDataSet set;
    // Id -1 makes sqlUpdateCurrent insert. The log is cleared so that its first entry is the
    // insert's toMap call.
    set.addRow(TestRow{.Id = -1, .Title = "saved", .Flag = true, .ModDate = LocalDateTime::fromFields(2020, 1, 1)});
    set.toMapCalls.clear();
    // The insert returns the new Id, 1 in the fresh table, and writes it back into the current
    // row. Its toMap call has addId and calcColumns clear, so the Id comes from AUTOINCREMENT.
    EXPECT_EQ(runTask(set.sqlUpdateCurrent()), 1);
    ASSERT_NE(set.datarow(), nullptr);
    EXPECT_EQ(set.datarow()->Id, 1);
    EXPECT_FALSE(set.toMapCalls.at(0).addId || set.toMapCalls.at(0).calcColumns);
    EXPECT_EQ(inspect().rows("SELECT * FROM ITEMS"),
              (SqliteConnection::Rows{{{"Id", Value(1)},
                                       {"Title", Value(u"saved")},
                                       {"Flag", Value(1)},
                                       {"ModDate", Value(u"2020-01-01 00:00:00.000")}}}));

    // With a stored Id the same call updates instead. It sets ModDate to the current time, at or
    // after before, and the table holds that same text. The row count stays 1.
    const LocalDateTime before = LocalDateTime::now();
    set.datarow()->Title = "renamed";
    EXPECT_EQ(runTask(set.sqlUpdateCurrent()), 1);
    EXPECT_GE(set.datarow()->ModDate, before);
    const auto row = inspect().rows("SELECT * FROM ITEMS").at(0);
    EXPECT_EQ(row.value("Title"), Value(u"renamed"));
    EXPECT_EQ(row.value("ModDate"), Value(set.datarow()->ModDate.toStandardString()));
    EXPECT_EQ(inspect().count("ITEMS"), 1);
}

// What the owner changed since the fill is written; a column it left keeps its stored type
// and bytes, even where the model could hold it only with a loss.
TEST_F(SqlDataSetTest, AnUpdateWritesWhatChangedAndKeepsTheRestAsStored)
{
    // Stores a title and a flag that the model reads only with a loss, as the title check below
    // shows.
    inspect().exec("INSERT INTO ITEMS (Title, Flag, ModDate) VALUES (CAST(X'FF41' AS TEXT), 'oui', 'soon')");
    // Reads each column's storage type and the hex() of its value, so the checks compare what is
    // stored byte for byte instead of going through the model.
    const QString bytes = "SELECT typeof(Title) || ':' || hex(Title) AS t, typeof(Flag) || ':' || hex(Flag) AS f, "
                          "ModDate FROM ITEMS";
    TestDataSet set;
    ASSERT_EQ(runTask(set.fill(1)), 1);
    EXPECT_EQ(set.datarow()->Title, QString::fromUtf8("\xEF\xBF\xBD" "A")); // what the model can hold

    // Toggling the flag makes it differ from what the fill read. The update then stores Flag as an
    // integer and a new ModDate, and leaves the stored Title as it was.
    set.datarow()->Flag = !set.datarow()->Flag;
    const bool flag = set.datarow()->Flag;
    EXPECT_EQ(runTask(set.sqlUpdateCurrent()), 1);
    auto row = inspect().rows(bytes).at(0);
    EXPECT_EQ(row.value("t"), Value(u"text:FF41"));
    EXPECT_EQ(row.value("f"), Value(flag ? u"integer:31" : u"integer:30"));
    EXPECT_EQ(row.value("ModDate"), Value(set.datarow()->ModDate.toStandardString()));

    // Changed afterwards, the title is written, the flag kept as the last update wrote it.
    set.datarow()->Title = "renamed";
    EXPECT_EQ(runTask(set.sqlUpdateCurrent()), 1);
    row = inspect().rows(bytes).at(0);
    EXPECT_EQ(row.value("t"), Value(u"text:72656E616D6564"));
    EXPECT_EQ(row.value("f"), Value(flag ? u"integer:31" : u"integer:30"));
}

TEST_F(SqlDataSetTest, UpdateCurrentFailures)
{
    TestDataSet set;
    // With no rows there is no current row, so the call fails with NO_CURRENT_ROW.
    EXPECT_EQ(errorOf(set.sqlUpdateCurrent()).code(), "NO_CURRENT_ROW");

    // A failed insert keeps the negative Id.
    inspect().exec("DROP TABLE ITEMS");
    // With ITEMS dropped the insert fails inside SQLite. The row keeps Id -1, so a later call
    // takes the insert path again.
    set.addRow(titled("x"));
    EXPECT_EQ(errorOf(set.sqlUpdateCurrent()).code(), "SQLITE_ERROR");
    ASSERT_NE(set.datarow(), nullptr);
    EXPECT_EQ(set.datarow()->Id, -1);

    // An update that reaches no row is not reported as saved.
    inspect().exec("CREATE TABLE [ITEMS] ([Id] INTEGER PRIMARY KEY, [Title] TEXT, [Flag] BOOLEAN, [ModDate] DATETIME)");
    // The recreated table is empty. A positive Id sends the call down the update path, which
    // reaches no row. The count of 0 shows that no insert was made in its place.
    set.datarow()->Id = 12;
    EXPECT_EQ(errorOf(set.sqlUpdateCurrent()).code(), "ROW_NOT_FOUND");
    EXPECT_EQ(inspect().count("ITEMS"), 0);
}

// The page that owns the data set closes while its load or save waits on the worker.
TEST_F(SqlDataSetTest, DestroyedWhileItsWorkWaitsOnTheWorker)
{
    addStored("stored");
    {
        // Each block starts the work, destroys the set before the task runs, and only then runs
        // it. The hooks' liveness checks fail the test if the set is used after that.
        auto set = std::make_unique<TestDataSet>();
        auto fill = set->fill();
        set.reset();
        // Returns 0 although one row is stored, so the loaded rows are not handed to the destroyed
        // set.
        EXPECT_EQ(runTask(std::move(fill)), 0);
    }
    {
        auto set = std::make_unique<TestDataSet>();
        set->addRow(titled("new"));
        auto insert = set->sqlUpdateCurrent();
        set.reset();
        // The insert still runs and returns the new Id: 2, after the stored row's 1.
        EXPECT_EQ(runTask(std::move(insert)), 2); // stored all the same
    }
    {
        auto set = std::make_unique<TestDataSet>();
        runTask(set->fill(1));
        set->datarow()->Title = "renamed";
        auto update = set->sqlUpdateCurrent();
        set.reset();
        EXPECT_EQ(runTask(std::move(update)), 1);
    }
    // Row 1 carries the update made after its set was gone, and row 2 is the insert.
    EXPECT_EQ(inspect().rows("SELECT Title FROM ITEMS ORDER BY Id"),
              (SqliteConnection::Rows{{{"Title", Value(u"renamed")}}, {{"Title", Value(u"new")}}}));
}

TEST_F(SqlDataSetTest, WhileAliveGivesResultsOnlyToAnOwnerThatLives)
{
    QStringList uncaught;
    // Collects the errors that reach the uncaught-error sink. The previous sink is put back at the
    // end.
    auto previous = setUncaughtErrorSink([&](const QString&, const QString& error) { uncaught << error; });
    const struct {
        const char* name;
        bool ownerGone;
        bool fails;
    } cases[] = {{"alive", false, false}, {"alive, failing", false, true}, {"gone", true, false},
                 {"gone, failing", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        uncaught.clear();
        auto owner = std::make_unique<QObject>();
        // whileAlive ties each task to the owner. count yields an optional row count, and done
        // yields a bool that is true only while the owner lives.
        auto count = whileAlive(owner.get(), sqlite::getRowsCountAsync(c.fails ? "NO_SUCH_TABLE" : "ITEMS"));
        auto done = whileAlive(owner.get(), sqlite::database()->execute(c.fails ? "SELECT * FROM NO_SUCH" : "SELECT 1"));
        if (c.ownerGone)
            owner.reset();
        if (c.fails && !c.ownerGone) {
            EXPECT_THROW(runTask(std::move(count)), DbError);
            EXPECT_THROW(runTask(std::move(done)), DbError);
            continue;
        }
        const std::optional<int64_t> n = runTask(std::move(count));
        const bool ran = runTask(std::move(done));
        // With the owner gone both results are dropped, as nullopt and false, and each failure
        // goes to the sink instead: two entries for the two failing tasks. Alive and succeeding,
        // the empty ITEMS counts 0.
        EXPECT_EQ(n, c.ownerGone ? std::nullopt : std::optional<int64_t>(0));
        EXPECT_EQ(ran, !c.ownerGone);
        EXPECT_EQ(uncaught.size(), c.fails ? 2 : 0);
        if (c.fails) {
            EXPECT_TRUE(uncaught.value(0).contains("no such table: NO_SUCH_TABLE")) << uncaught.join('\n').toStdString();
        }
    }
    setUncaughtErrorSink(previous);
}

TEST(LinkPrimaryKeyGuidList, GetGuidFromId)
{
    linkPrimaryKeyGuidList list;
    // An empty list gives the empty string.
    EXPECT_EQ(list.getGuidFromId(Value(3)), "");
    list.items = {{3, "g3"}, {4, ""}, {3, "other"}};
    // Id 3 appears twice, and the first entry's guid is returned. A match with an empty guid, an
    // absent Id, -1, and the text "3" (which does not match the integer 3) all give the empty
    // string.
    EXPECT_EQ(list.getGuidFromId(Value(3)), "g3");
    EXPECT_EQ(list.getGuidFromId(Value(4)), "");
    EXPECT_EQ(list.getGuidFromId(Value(5)), "");
    EXPECT_EQ(list.getGuidFromId(Value(-1)), "");
    EXPECT_EQ(list.getGuidFromId(Value(u"3")), "");
}

} // namespace
} // namespace storagetest
