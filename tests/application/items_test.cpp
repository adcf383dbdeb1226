#include "tests/application/app_fixture.h"
#include "tests/support/test_support.h"


#include "core/storage/appdatabase.h"

#include <QTest>

namespace apptest {
namespace {

const QString kSelect =
    "SELECT DISTINCT [ITEMS].[Id], [ITEMS].[IdKey], [ITEMS].[IdFile], [ITEMS].[AddDate], [ITEMS].[ModDate], "
    "[ITEMS].[Deleted], [ITEMS].[DeletedDate], [ITEMS].[Tag], [ITEMS].[Title], [ITEMS].[ActionDate], "
    "[ITEMS].[InitialDeposit], [ITEMS].[RegularDeposit], [ITEMS].[Duration], [ITEMS].[InterestRate], "
    "[ITEMS].[Comment] ";

// --- Schema --------------------------------------------------------------------------

class SchemaTest : public AppTest {
protected:
    // name -> sql of every table and index of the application, as SQLite keeps the text.
    ColumnMap schema()
    {
        ColumnMap m;
        for (const auto& r : inspect().rows("SELECT name, sql FROM sqlite_master WHERE name LIKE 'ITEMS%' OR name "
                                            "LIKE 'DATABASE' OR name LIKE 'DATABASE\\_%' ESCAPE '\\' ORDER BY name"))
            m.set(*r.value("name").ifText(), r.value("sql"));
        return m;
    }
    bool bookkeepingRowArrives()
    {
        return testsupport::waitUntil([&] { return inspect().count("DATABASE") == 1; });
    }
};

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
    StatementSpy spy;
    makeSchema();
    testsupport::spin(50);
    EXPECT_EQ(spy.statements().filter(QRegularExpression("^(CREATE|INSERT|BEGIN)")), QStringList());
    EXPECT_EQ(debugLines("ADD TABLE"), QStringList());
    EXPECT_EQ(inspect().count("DATABASE"), 1);
}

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
    inspect().exec("CREATE INDEX [ITEMS_Title] ON [OBJECT_CLASS]([Name])"); // takes the index's name
    EXPECT_THROW(makeSchema(), DbError);
    EXPECT_EQ(*inspect().one("SELECT COUNT(*) FROM sqlite_master WHERE name = 'ITEMS'").ifInt(), 0);
    inspect().exec("DROP INDEX [ITEMS_Title]");
    makeSchema();
    EXPECT_EQ(schema(), kSchema);
}

// --- Model and conversions ----------------------------------------------------------

TEST(ItemModel, NewEmptyAndIsNotEmpty)
{
    const LocalDateTime before = LocalDateTime::now();
    const itemModel n = itemHelper::New();
    const LocalDateTime after = LocalDateTime::now();
    EXPECT_EQ(n.Id, -1);
    EXPECT_TRUE(storagetest::isVersion1Guid(n.IdKey));
    EXPECT_NE(itemHelper::New().IdKey, n.IdKey);
    EXPECT_EQ(n.IdFile, -1);
    for (const auto& d : {n.AddDate, n.ModDate, n.DeletedDate, n.ActionDate}) {
        ASSERT_TRUE(d.has_value());
        EXPECT_TRUE(before <= *d && *d <= after);
    }
    EXPECT_FALSE(n.Deleted);
    EXPECT_EQ(n.Title, "");
    EXPECT_EQ(std::tuple(n.InitialDeposit, n.RegularDeposit, n.Duration, n.InterestRate), std::tuple(1000, 0, 10, 10));
    EXPECT_TRUE(n.isNotEmpty());

    const itemModel empty;
    EXPECT_FALSE(empty.isNotEmpty());
    EXPECT_EQ(itemHelper::toJsonString(empty), "");
    EXPECT_EQ(empty.toString(), "");
    // Any one of the four makes a model not empty.
    itemModel m;
    m.Id = 3;
    EXPECT_TRUE(m.isNotEmpty());
    m = {};
    m.ModDate = LocalDateTime{};
    EXPECT_TRUE(m.isNotEmpty());
}

TEST(ItemModel, ToMapKeyOrderDatesAndOptions)
{
    itemModel m;
    m.Id = 9;
    m.IdKey = "k";
    m.AddDate = LocalDateTime{2024, 3, 5, 14, 7, 9, 120, 0};
    m.ModDate = LocalDateTime{2024, 3, 5, 14, 7, 9, 120, 456};
    m.Deleted = true;
    m.Title = "t";
    m.InitialDeposit = 1000;
    m.Total = 42.5;
    const ColumnMap map = m.toMap();
    EXPECT_EQ(map.keys(), (QStringList{"IdKey", "IdFile", "AddDate", "ModDate", "Deleted", "DeletedDate", "Tag",
                                       "Title", "ActionDate", "InitialDeposit", "RegularDeposit", "Duration",
                                       "InterestRate", "Comment"}));
    EXPECT_EQ(map.value("AddDate"), Value(u"2024-03-05 14:07:09.120"));
    EXPECT_EQ(map.value("ModDate"), Value(u"2024-03-05 14:07:09.120456"));
    EXPECT_EQ(map.value("DeletedDate"), Value(u"null"));
    EXPECT_EQ(map.value("Deleted"), Value(true));
    EXPECT_EQ(map.value("IdFile"), Value(-1));
    EXPECT_EQ(map.value("InitialDeposit"), Value(1000.0));

    const ColumnMap full = itemHelper::toMap(m, {.addId = true, .calcColumns = true, .idFile = "file-7"});
    EXPECT_EQ(full.keys().first(), "Id");
    EXPECT_EQ(full.keys().last(), "Total");
    EXPECT_EQ(full.value("Id"), Value(9));
    EXPECT_EQ(full.value("IdFile"), Value(u"file-7"));
    EXPECT_EQ(full.value("Total"), Value(42.5));
    EXPECT_TRUE(m.toString().startsWith(R"({"Id":9,"IdKey":"k","IdFile":-1,"AddDate":"2024-03-05 14:07:09.120",)"))
        << m.toString().toStdString();
    EXPECT_TRUE(m.toString().endsWith(R"("Comment":"","Total":42.5})")) << m.toString().toStdString();
}

struct FromMapCase {
    const char* name;
    ColumnMap map;
    std::function<void(const itemModel&)> check;
};

void PrintTo(const FromMapCase& c, std::ostream* os) { *os << c.name; }

class FromMapTest : public ::testing::TestWithParam<FromMapCase> {};

TEST_P(FromMapTest, Converts)
{
    GetParam().check(itemHelper::fromMap(GetParam().map));
}

bool isNow(const std::optional<LocalDateTime>& d)
{
    const int64_t now = LocalDateTime::now().toEpochMicroseconds();
    return d && d->toEpochMicroseconds() <= now && now - d->toEpochMicroseconds() < 5'000'000;
}

INSTANTIATE_TEST_SUITE_P(
    Values, FromMapTest,
    ::testing::Values(
        FromMapCase{"NullAmounts",
                    {{"InitialDeposit", Value()}, {"Duration", Value()}},
                    [](const itemModel& m) {
                        EXPECT_EQ(m.InitialDeposit, 0);
                        EXPECT_EQ(m.Duration, 0);
                    }},
        FromMapCase{"TextAmounts",
                    {{"InitialDeposit", Value(u"1000")}, {"InterestRate", Value(u"abc")}},
                    [](const itemModel& m) {
                        EXPECT_EQ(m.InitialDeposit, 0);
                        EXPECT_EQ(m.InterestRate, 0);
                    }},
        // The core's reading keeps an integer amount (an INTEGER stored in the column).
        FromMapCase{"IntegerAmountKept", {{"RegularDeposit", Value(250)}},
                    [](const itemModel& m) { EXPECT_EQ(m.RegularDeposit, 250.0); }},
        FromMapCase{"MissingIdsAreMinusOne", {},
                    [](const itemModel& m) {
                        EXPECT_EQ(m.Id, -1);
                        EXPECT_EQ(m.IdFile, -1);
                        EXPECT_EQ(m.Title, "");
                        EXPECT_FALSE(m.Deleted);
                    }},
        FromMapCase{"UnreadableDatesAreNow",
                    {{"AddDate", Value(u"garbage")}, {"ModDate", Value(u"null")}, {"ActionDate", Value(5)}},
                    [](const itemModel& m) {
                        EXPECT_TRUE(isNow(m.AddDate));
                        EXPECT_TRUE(isNow(m.ModDate));
                        EXPECT_TRUE(isNow(m.ActionDate));
                        EXPECT_TRUE(isNow(m.DeletedDate)); // missing
                    }},
        FromMapCase{"DatesKeepTheirMicroseconds",
                    {{"ActionDate", Value(u"2023-10-29 02:30:00.000007")}, {"AddDate", Value(u"2024-03-31 02:15:00")}},
                    [](const itemModel& m) {
                        // Both are wall-clock times that a time zone would shift (a DST change).
                        EXPECT_EQ(m.ActionDate, (LocalDateTime{2023, 10, 29, 2, 30, 0, 0, 7}));
                        EXPECT_EQ(m.AddDate, (LocalDateTime{2024, 3, 31, 2, 15, 0, 0, 0}));
                    }},
        FromMapCase{"DeletedAsOne", {{"Deleted", Value(1)}}, [](const itemModel& m) { EXPECT_TRUE(m.Deleted); }},
        // Unlike the integer, the text "1" is not one of the words.
        FromMapCase{"DeletedAsTextOneIsFalse", {{"Deleted", Value(u"1")}},
                    [](const itemModel& m) { EXPECT_FALSE(m.Deleted); }},
        FromMapCase{"DeletedAsTrue", {{"Deleted", Value(u"true")}},
                    [](const itemModel& m) { EXPECT_TRUE(m.Deleted); }},
        FromMapCase{"DeletedAsOui", {{"Deleted", Value(u"OUI")}}, [](const itemModel& m) { EXPECT_TRUE(m.Deleted); }},
        FromMapCase{"DeletedAsZero", {{"Deleted", Value(0)}}, [](const itemModel& m) { EXPECT_FALSE(m.Deleted); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ItemSql, Texts)
{
    EXPECT_EQ(itemSql::getSelect(), kSelect);
    EXPECT_EQ(itemSql::getFrom(), "FROM [ITEMS] ");
    EXPECT_EQ(itemSql::getOrderby(), "ORDER BY [ITEMS].[ActionDate] ");
    EXPECT_EQ(enumText(itemSortColumns::title), "itemSortColumns.title");
    EXPECT_EQ(int(itemSortColumns::actiondate), 1);
}

TEST(ItemDataSetCommand, ExactTexts)
{
    itemDataSet set;
    auto command = [&](bool filter, QString condition, bool order, bool selectAll) {
        return runTask(set.getCommand(filter, std::move(condition), order, selectAll));
    };
    EXPECT_EQ(command(true, "[ITEMS].[Id] = 7", true, false),
              kSelect + "FROM [ITEMS] WHERE [ITEMS].[Deleted]=0 AND [ITEMS].[IdFile]=-1 AND [ITEMS].[Id] = 7  "
                        "GROUP BY [ITEMS].[Id]ORDER BY [ITEMS].[ActionDate] ");
    EXPECT_EQ(command(true, "", true, false), kSelect + "FROM [ITEMS] WHERE [ITEMS].[Deleted]=0 AND "
                                                        "[ITEMS].[IdFile]=-1  GROUP BY [ITEMS].[Id]ORDER BY "
                                                        "[ITEMS].[ActionDate] ");
    EXPECT_EQ(command(false, "", false, true), "SELECT * FROM [ITEMS]  GROUP BY [ITEMS].[Id]");
    EXPECT_EQ(command(false, "[ITEMS].[Id] = 2", false, false),
              kSelect + "FROM [ITEMS] WHERE [ITEMS].[Id] = 2  GROUP BY [ITEMS].[Id]");
}

// --- Reading and writing ITEMS -------------------------------------------------------

class ItemsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        makeSchema();
    }
    int64_t add(const QString& title, LocalDateTime actionDate)
    {
        itemModel m = itemHelper::New();
        m.Title = title;
        m.ActionDate = actionDate;
        return runTask(itemDB::insertAsync(m));
    }
    QStringList titles(const std::vector<itemModel>& rows)
    {
        QStringList t;
        for (const auto& r : rows)
            t << r.Title;
        return t;
    }
};

TEST_F(ItemsTest, SoftDeletedRowsNeverComeBack)
{
    const int64_t a = add("a", {2024, 1, 3});
    const int64_t b = add("b", {2024, 1, 1});
    const int64_t c = add("c", {2024, 1, 2});
    EXPECT_TRUE(runTask(itemDB::deleteAsync(b)));
    EXPECT_EQ(*inspect().one(QStringLiteral("SELECT Deleted FROM ITEMS WHERE Id = %1").arg(b)).ifInt(), 1);

    itemDataSet set;
    EXPECT_EQ(runTask(set.fill()), 2);
    EXPECT_EQ(titles(set.rows), (QStringList{"c", "a"}));
    EXPECT_EQ(runTask(set.fill(b)), 0);
    EXPECT_EQ(runTask(set.fill(c)), 1);
    EXPECT_EQ(titles(runTask(itemDB::getListAsync())), (QStringList{"c", "a"}));
    EXPECT_FALSE(runTask(itemDB::getAsync(b)).isNotEmpty());
    EXPECT_EQ(runTask(itemDB::getAsync(a)).Title, "a");
    // Rows of another file are not ours either.
    inspect().exec(QStringLiteral("UPDATE ITEMS SET IdFile = 4 WHERE Id = %1").arg(a));
    EXPECT_EQ(titles(runTask(itemDB::getListAsync())), (QStringList{"c"}));
}

TEST_F(ItemsTest, GetWithoutIdGivesTheEarliestRowOrTheEmptyModel)
{
    EXPECT_FALSE(runTask(itemDB::getAsync(-1)).isNotEmpty());
    EXPECT_TRUE(runTask(itemDB::getAsync(-1)) == itemModel());
    add("later", {2025, 6, 1});
    add("earliest", {2020, 2, 29, 23, 59, 59, 999, 999});
    add("middle", {2022, 1, 1});
    EXPECT_EQ(runTask(itemDB::getAsync(-1)).Title, "earliest");

    itemDataSet empty;
    inspect().exec("UPDATE ITEMS SET Deleted = 1");
    EXPECT_EQ(runTask(empty.fill()), 0);
    EXPECT_TRUE(empty.rows.empty());
    const itemModel fresh = empty.row();
    EXPECT_EQ(fresh.Id, -1);
    EXPECT_TRUE(storagetest::isVersion1Guid(fresh.IdKey));
    EXPECT_EQ(std::tuple(fresh.InitialDeposit, fresh.RegularDeposit, fresh.Duration, fresh.InterestRate),
              std::tuple(1000, 0, 10, 10));
}

// Outside text goes in only as bound values and comes back byte for byte.
TEST_F(ItemsTest, TitlesCommentsAndTagsRoundTripExactly)
{
    const QString titles[] = {
        "O'Brien'); DROP TABLE ITEMS;--",
        QString::fromUtf8("Épargne « retraite » — 年金 😀"),
        "\"quoted\" [ITEMS].[Id] = 1 OR 1=1",
        "  ",
    };
    itemDataSet set;
    for (const QString& t : titles) {
        itemModel m = itemHelper::New();
        m.Title = t;
        m.Comment = t + "\nsecond line";
        m.Tag = t;
        set.addRow(m);
        const int64_t id = runTask(set.sqlUpdateCurrent());
        ASSERT_GT(id, 0);
        Inspector db = inspect();
        const auto row = db.rows(QStringLiteral("SELECT Title, Comment, Tag, typeof(Title) AS k FROM ITEMS WHERE "
                                                "Id = %1")
                                     .arg(id))
                             .at(0);
        EXPECT_EQ(row.value("Title"), Value(t));
        EXPECT_EQ(row.value("Comment"), Value(t + "\nsecond line"));
        EXPECT_EQ(row.value("Tag"), Value(t));
        EXPECT_EQ(row.value("k"), Value(u"text"));
        EXPECT_EQ(runTask(itemDB::getAsync(id)).Title.toUtf8(), t.toUtf8());
    }
    EXPECT_EQ(inspect().count("ITEMS"), 4);
}

// The stored road writes every column back: a date keeps its microseconds through a fill
// and an update, and no time zone moves it.
TEST_F(ItemsTest, DatesKeepTheirMicrosecondsThroughWritesAndReads)
{
    itemModel m = itemHelper::New();
    m.ActionDate = LocalDateTime{2023, 3, 26, 2, 30, 15, 250, 7}; // in the spring-forward gap
    m.AddDate = LocalDateTime{2023, 10, 29, 2, 30, 0, 0, 0};      // in the repeated hour
    const int64_t id = runTask(itemDB::insertAsync(m));
    EXPECT_EQ(inspect().one(QStringLiteral("SELECT ActionDate FROM ITEMS WHERE Id = %1").arg(id)),
              Value(u"2023-03-26 02:30:15.250007"));
    itemDataSet set;
    ASSERT_EQ(runTask(set.fill(id)), 1);
    EXPECT_EQ(set.datarow()->ActionDate, m.ActionDate);
    set.datarow()->Title = "changed";
    EXPECT_EQ(runTask(set.sqlUpdateCurrent()), id);
    const auto row = inspect().rows(QStringLiteral("SELECT * FROM ITEMS WHERE Id = %1").arg(id)).at(0);
    EXPECT_EQ(row.value("ActionDate"), Value(u"2023-03-26 02:30:15.250007"));
    EXPECT_EQ(row.value("AddDate"), Value(u"2023-10-29 02:30:00.000"));
    EXPECT_EQ(row.value("Title"), Value(u"changed"));
    EXPECT_EQ(row.value("Deleted"), Value(0));
    EXPECT_EQ(row.value("InitialDeposit"), Value(1000.0));
}

TEST_F(ItemsTest, InsertUpdateAndDeleteResults)
{
    itemModel m = itemHelper::New();
    m.Title = "x";
    m.Id = runTask(itemDB::insertAsync(m));
    EXPECT_EQ(m.Id, 1);
    m.Title = "y";
    EXPECT_EQ(runTask(itemDB::updateAsync(m)), 1);
    const itemModel back = runTask(itemDB::getAsync(m.Id));
    EXPECT_EQ(back.Title, "y");
    EXPECT_GT(*back.ModDate, *m.ModDate);
    m.Id = 77;
    EXPECT_EQ(runTask(itemDB::updateAsync(m)), 0);
    EXPECT_TRUE(runTask(itemDB::deleteAsync(-1)));
    EXPECT_EQ(inspect().count("ITEMS WHERE Deleted = 1"), 0);
    EXPECT_TRUE(runTask(itemDB::deleteAsync(1)));
    EXPECT_EQ(inspect().count("ITEMS WHERE Deleted = 1 AND DeletedDate IS NOT NULL"), 1);
    inspect().exec("DROP TABLE ITEMS");
    EXPECT_FALSE(runTask(itemDB::deleteAsync(1)));
}

} // namespace
} // namespace apptest
