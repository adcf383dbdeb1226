// The application's tables: made on a first start, left alone on the next, made whole
// or not at all.
#include "tests/application/app_fixture.h"
#include "tests/support/test_support.h"

#include "core/storage/appdatabase.h"

#include <QTest>

namespace apptest {
namespace {

// A fixture over AppTest that reads back the stored schema and waits for the bookkeeping row.
class SchemaTest : public AppTest {
protected:
    // name -> sql of every table and index of the application, as SQLite keeps the text.
    ColumnMap schema()
    {
        ColumnMap m;
        // In LIKE, an underscore matches any one character and ASCII case is ignored. The ESCAPE
        // makes the underscore in 'DATABASE\_%' literal, so only DATABASE_ names match, not names
        // like DATABASEX.
        for (const auto& r : inspect().rows("SELECT name, sql FROM sqlite_master WHERE name LIKE 'ITEMS%' OR name "
                                            "LIKE 'DATABASE' OR name LIKE 'DATABASE\\_%' ESCAPE '\\' ORDER BY name"))
            m.set(*r.value("name").ifText(), r.value("sql"));
        return m;
    }
    // Polls until DATABASE holds exactly one row, and returns false if the wait limit passes. The
    // row can arrive after makeSchema returns.
    bool bookkeepingRowArrives()
    {
        return testsupport::waitUntil([&] { return inspect().count("DATABASE") == 1; });
    }
};

// The exact text SQLite kept, spacing included: the tables end in " )", and ITEMS_IdFile has a
// space before ([IdFile]). Any change in the statements that create them breaks the match.
const ColumnMap kSchema{
    {"DATABASE", Value(u"CREATE TABLE [DATABASE]([Id] INTEGER PRIMARY KEY AUTOINCREMENT, [IdKey] TEXT, "
                       u"[AddDate] DATETIME, [ModDate] DATETIME )")},
    {"DATABASE_IdKey", Value(u"CREATE INDEX [DATABASE_IdKey] ON [DATABASE]([IdKey])")},
    {"ITEMS", Value(u"CREATE TABLE [ITEMS]([Id] INTEGER PRIMARY KEY AUTOINCREMENT, [IdKey] TEXT, [IdFile] INTEGER, "
                    u"[AddDate] DATETIME, [ModDate] DATETIME, [Deleted] BOOLEAN, [DeletedDate] DATETIME, "
                    u"[Tag] TEXT, [Title] TEXT, [ActionDate] DATETIME, [InitialDeposit] FLOAT, "
                    u"[RegularDeposit] FLOAT, [Duration] FLOAT, [InterestRate] FLOAT, [Comment] TEXT )")},
    {"ITEMS_ActionDate", Value(u"CREATE INDEX [ITEMS_ActionDate] ON [ITEMS]([ActionDate])")},
    {"ITEMS_IdFile", Value(u"CREATE INDEX [ITEMS_IdFile] ON [ITEMS] ([IdFile])")},
    {"ITEMS_IdKey", Value(u"CREATE INDEX [ITEMS_IdKey] ON [ITEMS]([IdKey])")},
    {"ITEMS_Title", Value(u"CREATE INDEX [ITEMS_Title] ON [ITEMS]([Title])")},
};

// The log holds exactly three lines: a release-mode banner stamped to the millisecond or
// microsecond, then the two tables in order, DATABASE before ITEMS.
TEST_F(SchemaTest, NewDatabaseGetsBothTablesTheirIndexesAndTheBookkeepingRow)
{
    makeSchema();
    EXPECT_EQ(schema(), kSchema);
    ASSERT_TRUE(bookkeepingRowArrives());
    const auto row = inspect().rows("SELECT * FROM DATABASE").at(0);
    EXPECT_TRUE(storagetest::isVersion1Guid(*row.value("IdKey").ifText()));
    EXPECT_EQ(row.value("AddDate"), row.value("ModDate"));
    const QStringList log = DevUtils::debugStrings();
    ASSERT_EQ(log.size(), 3) << log.join('\n').toStdString();
    EXPECT_TRUE(QRegularExpression("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}(\\d{3})?\\] "
                                   "-=-=-=-=- RELEASE MODE -=-=-=-=-$")
                    .match(log[0])
                    .hasMatch())
        << log[0].toStdString();
    EXPECT_EQ(log.mid(1), (QStringList{"ADD TABLE => DATABASE", "ADD TABLE => ITEMS"}));
}

TEST_F(SchemaTest, SecondStartCreatesNothing)
{
    makeSchema();
    ASSERT_TRUE(bookkeepingRowArrives());
    DevUtils::debugStrings().clear();
    // The spy starts after the log is cleared. The 50 ms spin lets queued work run, so late
    // statements are seen too.
    StatementSpy spy;
    makeSchema();
    testsupport::spin(50);
    EXPECT_EQ(spy.statements().filter(QRegularExpression("^(CREATE|INSERT|BEGIN)")), QStringList());
    EXPECT_EQ(debugLines("ADD TABLE"), QStringList());
    EXPECT_EQ(inspect().count("DATABASE"), 1);
}

// Only the missing table is made again; the existing ITEMS row stays, and the log names DATABASE
// alone.
TEST_F(SchemaTest, ItemsPresentAndDatabaseMissing)
{
    makeSchema();
    ASSERT_TRUE(bookkeepingRowArrives());
    runTask(itemDB::insertAsync(itemHelper::New()));
    inspect().exec("DROP TABLE DATABASE");
    DevUtils::debugStrings().clear();
    makeSchema();
    EXPECT_EQ(schema(), kSchema);
    ASSERT_TRUE(bookkeepingRowArrives());
    EXPECT_EQ(inspect().count("ITEMS"), 1);
    EXPECT_EQ(debugLines("ADD TABLE"), QStringList{"ADD TABLE => DATABASE"});
}

// A failure in the middle of a table's statements leaves no table without its indexes:
// the next start makes it whole.
TEST_F(SchemaTest, TableAndIndexesAreMadeTogether)
{
    // An index on another table takes the name that ITEMS' own index needs, so that statement
    // fails. No ITEMS table must remain, which shows the table and its indexes are made together
    // or not at all.
    inspect().exec("CREATE INDEX [ITEMS_Title] ON [OBJECT_CLASS]([Name])"); // takes the index's name
    EXPECT_THROW(makeSchema(), DbError);
    EXPECT_EQ(*inspect().one("SELECT COUNT(*) FROM sqlite_master WHERE name = 'ITEMS'").ifInt(), 0);
    inspect().exec("DROP INDEX [ITEMS_Title]");
    makeSchema();
    EXPECT_EQ(schema(), kSchema);
}

} // namespace
} // namespace apptest
