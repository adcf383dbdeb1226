// Reading and writing ITEMS: soft deletes, the earliest row, texts and dates that come
// back exactly, and what inserts, updates and deletes report.
#include "tests/application/app_fixture.h"
#include "tests/support/test_support.h"

#include "core/storage/appdatabase.h"

#include <QTest>

namespace apptest {
namespace {

// Each test starts from the base fixture's setup and then builds the schema, so ITEMS starts
// empty: the first insert of a test gets Id 1. The helpers add one row from itemHelper::New's
// defaults and list the titles of fetched rows.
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
        // Returns the Id that the insert reports for the new row.
        return runTask(itemDB::insertAsync(m));
    }
    // Keeps the rows' order, so the comparisons below check the ordering as well as the content.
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
    // The delete is soft: the row stays in the table with Deleted = 1, and every read below must
    // skip it.
    EXPECT_EQ(*inspect().one(QStringLiteral("SELECT Deleted FROM ITEMS WHERE Id = %1").arg(b)).ifInt(), 1);

    itemDataSet set;
    EXPECT_EQ(runTask(set.fill()), 2);
    // Rows come back by ActionDate, earliest first: c (Jan 2) before a (Jan 3). b (Jan 1) would
    // lead, but it is deleted.
    EXPECT_EQ(titles(set.rows), (QStringList{"c", "a"}));
    // Filling by the Id of a deleted row finds nothing, while the live row c gives a count of 1.
    EXPECT_EQ(runTask(set.fill(b)), 0);
    EXPECT_EQ(runTask(set.fill(c)), 1);
    EXPECT_EQ(titles(runTask(itemDB::getListAsync())), (QStringList{"c", "a"}));
    EXPECT_FALSE(runTask(itemDB::getAsync(b)).isNotEmpty());
    EXPECT_EQ(runTask(itemDB::getAsync(a)).Title, "a");
    // Rows of another file are not ours either.
    inspect().exec(QStringLiteral("UPDATE ITEMS SET IdFile = 4 WHERE Id = %1").arg(a));
    // Only c is left: a is excluded by its IdFile and b by its Deleted flag.
    EXPECT_EQ(titles(runTask(itemDB::getListAsync())), (QStringList{"c"}));
}

TEST_F(ItemsTest, GetWithoutIdGivesTheEarliestRowOrTheEmptyModel)
{
    // With no rows at all, getAsync(-1) gives a model equal to a default-built itemModel.
    EXPECT_FALSE(runTask(itemDB::getAsync(-1)).isNotEmpty());
    EXPECT_TRUE(runTask(itemDB::getAsync(-1)) == itemModel());
    add("later", {2025, 6, 1});
    // A leap day at its last microsecond. It is inserted second, yet it is still chosen, because
    // the earliest ActionDate wins and not the first Id.
    add("earliest", {2020, 2, 29, 23, 59, 59, 999, 999});
    add("middle", {2022, 1, 1});
    EXPECT_EQ(runTask(itemDB::getAsync(-1)).Title, "earliest");

    itemDataSet empty;
    // Soft-deleting every row makes the table look empty to fill.
    inspect().exec("UPDATE ITEMS SET Deleted = 1");
    EXPECT_EQ(runTask(empty.fill()), 0);
    EXPECT_TRUE(empty.rows.empty());
    // row() on an empty set gives a fresh model: Id -1, a new version-1 GUID key, and the defaults
    // 1000, 0, 10 and 10 for the deposits, duration and rate.
    const itemModel fresh = empty.row();
    EXPECT_EQ(fresh.Id, -1);
    EXPECT_TRUE(storagetest::isVersion1Guid(fresh.IdKey));
    EXPECT_EQ(std::tuple(fresh.InitialDeposit, fresh.RegularDeposit, fresh.Duration, fresh.InterestRate),
              std::tuple(1000, 0, 10, 10));
}

// Outside text goes in only as bound values and comes back byte for byte.
TEST_F(ItemsTest, TitlesCommentsAndTagsRoundTripExactly)
{
    // Quote-breaking and injection-shaped text, non-ASCII text including a character outside the
    // BMP, and text made only of spaces.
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
        // sqlUpdateCurrent saves the row just added and returns its new Id.
        const int64_t id = runTask(set.sqlUpdateCurrent());
        ASSERT_GT(id, 0);
        Inspector db = inspect();
        // typeof(Title) shows the value was stored as TEXT, not as a blob or a number.
        const auto row = db.rows(QStringLiteral("SELECT Title, Comment, Tag, typeof(Title) AS k FROM ITEMS WHERE "
                                                "Id = %1")
                                     .arg(id))
                             .at(0);
        EXPECT_EQ(row.value("Title"), Value(t));
        EXPECT_EQ(row.value("Comment"), Value(t + "\nsecond line"));
        EXPECT_EQ(row.value("Tag"), Value(t));
        EXPECT_EQ(row.value("k"), Value(u"text"));
        // Comparing UTF-8 bytes catches any change of normalisation or encoding that a looser
        // compare might hide.
        EXPECT_EQ(runTask(itemDB::getAsync(id)).Title.toUtf8(), t.toUtf8());
    }
    // One row per title: none of the texts added rows or dropped the table.
    EXPECT_EQ(inspect().count("ITEMS"), 4);
}

// The stored road writes every column back: a date keeps its microseconds through a fill
// and an update, and no time zone moves it.
TEST_F(ItemsTest, DatesKeepTheirMicrosecondsThroughWritesAndReads)
{
    itemModel m = itemHelper::New();
    // 250 ms and 7 µs make six fractional digits: ".250007".
    m.ActionDate = LocalDateTime{2023, 3, 26, 2, 30, 15, 250, 7}; // in the spring-forward gap
    m.AddDate = LocalDateTime{2023, 10, 29, 2, 30, 0, 0, 0};      // in the repeated hour
    const int64_t id = runTask(itemDB::insertAsync(m));
    EXPECT_EQ(inspect().one(QStringLiteral("SELECT ActionDate FROM ITEMS WHERE Id = %1").arg(id)),
              Value(u"2023-03-26 02:30:15.250007"));
    itemDataSet set;
    ASSERT_EQ(runTask(set.fill(id)), 1);
    EXPECT_EQ(set.datarow()->ActionDate, m.ActionDate);
    set.datarow()->Title = "changed";
    // Updating a row that already exists returns that row's Id.
    EXPECT_EQ(runTask(set.sqlUpdateCurrent()), id);
    const auto row = inspect().rows(QStringLiteral("SELECT * FROM ITEMS WHERE Id = %1").arg(id)).at(0);
    EXPECT_EQ(row.value("ActionDate"), Value(u"2023-03-26 02:30:15.250007"));
    // A date with no sub-second part is stored with three fractional digits, while ActionDate
    // keeps six.
    EXPECT_EQ(row.value("AddDate"), Value(u"2023-10-29 02:30:00.000"));
    EXPECT_EQ(row.value("Title"), Value(u"changed"));
    EXPECT_EQ(row.value("Deleted"), Value(0));
    // Columns that the update did not touch are written back with their earlier values.
    EXPECT_EQ(row.value("InitialDeposit"), Value(1000.0));
}

TEST_F(ItemsTest, InsertUpdateAndDeleteResults)
{
    itemModel m = itemHelper::New();
    m.Title = "x";
    m.Id = runTask(itemDB::insertAsync(m));
    EXPECT_EQ(m.Id, 1);
    m.Title = "y";
    // updateAsync reports the number of rows changed: 1 here, and 0 below for the unknown Id 77.
    EXPECT_EQ(runTask(itemDB::updateAsync(m)), 1);
    const itemModel back = runTask(itemDB::getAsync(m.Id));
    EXPECT_EQ(back.Title, "y");
    // The update moves ModDate forward from the value New gave it.
    EXPECT_GT(*back.ModDate, *m.ModDate);
    m.Id = 77;
    EXPECT_EQ(runTask(itemDB::updateAsync(m)), 0);
    // Deleting Id -1 reports success but marks no row.
    EXPECT_TRUE(runTask(itemDB::deleteAsync(-1)));
    EXPECT_EQ(inspect().count("ITEMS WHERE Deleted = 1"), 0);
    EXPECT_TRUE(runTask(itemDB::deleteAsync(1)));
    EXPECT_EQ(inspect().count("ITEMS WHERE Deleted = 1 AND DeletedDate IS NOT NULL"), 1);
    inspect().exec("DROP TABLE ITEMS");
    // Once the table is gone, the delete fails and reports false.
    EXPECT_FALSE(runTask(itemDB::deleteAsync(1)));
}

} // namespace
} // namespace apptest
