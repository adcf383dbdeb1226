#include "tests/application/app_fixture.h"

#include "application/pagestate.h"

namespace apptest {
namespace {

class PageStateTest : public AppTest {
protected:
    // The stored values of a class, attribute name to value, through the second connection.
    ColumnMap stored(const QString& className)
    {
        ColumnMap m;
        for (const char* table : {"OBJECT_VAL_INTEGER", "OBJECT_VAL_BOOLEAN", "OBJECT_VAL_FLOAT"})
            for (const auto& r : inspect().rows(
                     QStringLiteral("SELECT a.Name, v.Value FROM %1 v JOIN OBJECT_ATTRIBUTE a ON a.Id = v.IdAttribute "
                                    "JOIN OBJECT_CLASS c ON c.Id = v.IdClass WHERE c.Name = '%2' AND v.IdFile = -1 "
                                    "ORDER BY v.Id")
                         .arg(QLatin1String(table), className)))
                m.set(*r.value("Name").ifText(), r.value("Value"));
        return m;
    }
    int64_t classRows(const QString& name)
    {
        return *inspect().one("SELECT COUNT(*) FROM OBJECT_CLASS WHERE Name = '" + name + "'").ifInt();
    }
};

const ColumnMap kDefaults{{"id", Value(-1)},
                          {"expanded", Value(1)},
                          {"initialdeposit", Value(3000.0)},
                          {"regulardeposit", Value(1500.0)},
                          {"duration", Value(20.0)},
                          {"interestrate", Value(8.0)}};

ColumnMap keyed(const ColumnMap& m)
{
    // The order of the rows differs between kinds; compare by name.
    ColumnMap sorted;
    for (const QString& k : kDefaults.keys())
        if (const Value* v = m.find(k))
            sorted.set(k, *v);
    return sorted;
}

TEST_F(PageStateTest, FreshLoadGivesTheDefaultsAndStoresThem)
{
    calcpagePersistentData page;
    EXPECT_FALSE(page.loaded());
    EXPECT_TRUE(runTask(page.load()));
    EXPECT_TRUE(page.loaded());
    EXPECT_EQ((CalcPageValues{page.id(), page.expanded(), page.initialdeposit(), page.regulardeposit(),
                              page.duration(), page.interestrate()}),
              CalcPageValues{});
    EXPECT_EQ(keyed(stored("calcpagedatas")), kDefaults);
    EXPECT_EQ(classRows("calcpagedatas"), 1);

    // A second record reads what is stored, not its own defaults.
    inspect().exec("UPDATE OBJECT_VAL_FLOAT SET Value = 4321.5 WHERE Value = 3000");
    calcpagePersistentData again;
    again.setInitialdeposit(1);
    runTask(again.load());
    EXPECT_EQ(again.initialdeposit(), 4321.5);
    EXPECT_EQ(again.interestrate(), 8.0);

    listpagePersistentData list;
    EXPECT_TRUE(runTask(list.load()));
    EXPECT_EQ(list.sort(), -1);
    EXPECT_EQ(stored("listpagedatas"), (ColumnMap{{"sort", Value(-1)}}));
}

TEST_F(PageStateTest, SaveOnAFreshDatabasePrintsAndStoresOneClassRow)
{
    calcpagePersistentData page;
    page.setId(12);
    page.setExpanded(false);
    page.setInitialdeposit(2500.25);
    page.setRegulardeposit(0);
    page.setDuration(7);
    page.setInterestrate(3.5);
    CoutCapture out;
    runTask(page.save());
    EXPECT_EQ(out.lines(), QStringList{"PERSISTENTDATAS.SAVE => expanded=false"});
    EXPECT_EQ(keyed(stored("calcpagedatas")), (ColumnMap{{"id", Value(12)},
                                                         {"expanded", Value(0)},
                                                         {"initialdeposit", Value(2500.25)},
                                                         {"regulardeposit", Value(0.0)},
                                                         {"duration", Value(7.0)},
                                                         {"interestrate", Value(3.5)}}));
    EXPECT_EQ(classRows("calcpagedatas"), 1);
    EXPECT_EQ(inspect().count("OBJECT_ATTRIBUTE"), 6);

    listpagePersistentData list;
    list.setSort(int64_t(itemSortColumns::actiondate));
    runTask(list.save());
    listpagePersistentData read;
    runTask(read.load());
    EXPECT_EQ(read.sort(), 1);
}

// Six values are one transaction: one write of the file, not six.
TEST_F(PageStateTest, SaveWritesItsValuesInOneTransaction)
{
    calcpagePersistentData page;
    runTask(page.load());
    StatementSpy spy;
    CoutCapture quiet;
    runTask(page.save());
    const QStringList s = spy.statements();
    ASSERT_FALSE(s.isEmpty());
    EXPECT_EQ(s.first(), "BEGIN IMMEDIATE");
    EXPECT_EQ(s.last(), "COMMIT");
    EXPECT_EQ(s.filter("BEGIN").size(), 1);
    EXPECT_EQ(s.filter(QRegularExpression("^UPDATE \\[OBJECT_VAL_(INTEGER|BOOLEAN|FLOAT)\\] SET \\[ModDate\\]=\\?, "
                                          "\\[Value\\]=\\? WHERE \\[Id\\]=\\d+$"))
                  .size(),
              6);
}

// Saves started without waiting for each other, on a fresh database: one class row, the
// newest values win, and saves called while one waits become one.
TEST_F(PageStateTest, OverlappingSavesCollapseAndKeepTheNewestValues)
{
    calcpagePersistentData page;
    CoutCapture out;
    std::vector<QCoro::Task<void>> saves;
    for (int i = 1; i <= 5; ++i) {
        page.setId(i);
        page.setExpanded(i % 2 == 0);
        page.setDuration(i);
        saves.push_back(page.save());
    }
    // A load queued behind them sees what they stored.
    calcpagePersistentData* same = &page;
    auto load = same->load();
    for (auto& t : saves)
        runTask(std::move(t));
    runTask(std::move(load));
    EXPECT_EQ(page.id(), 5);
    EXPECT_EQ(page.duration(), 5.0);
    // The first save ran at once; the four after it became one that stored the fifth.
    EXPECT_EQ(out.lines(), (QStringList{"PERSISTENTDATAS.SAVE => expanded=false",
                                        "PERSISTENTDATAS.SAVE => expanded=false"}));
    EXPECT_EQ(classRows("calcpagedatas"), 1);
    EXPECT_EQ(inspect().count("OBJECT_VAL_INTEGER"), 1);
    EXPECT_EQ(inspect().count("OBJECT_VAL_FLOAT"), 4);
    EXPECT_EQ(stored("calcpagedatas").value("id"), Value(5));
}

// A save stores the values of the moment it was called, even when it waits for a load
// and the fields change meanwhile.
TEST_F(PageStateTest, SaveTakesItsValuesWhenCalled)
{
    calcpagePersistentData page;
    auto load = page.load();
    page.setId(41);
    CoutCapture quiet;
    auto save = page.save();
    page.setId(99); // not saved
    runTask(std::move(load));
    runTask(std::move(save));
    EXPECT_EQ(stored("calcpagedatas").value("id"), Value(41));
}

// The page may close while its save waits on the database: the save still completes.
TEST_F(PageStateTest, SaveOutlivesItsRecord)
{
    CoutCapture quiet;
    QCoro::Task<void> save = [] {
        calcpagePersistentData page;
        page.setId(7);
        return page.save();
    }();
    runTask(std::move(save));
    EXPECT_EQ(stored("calcpagedatas").value("id"), Value(7));
}

// A failing set is logged; none of the six values is written, and the save completes.
TEST_F(PageStateTest, FailedSaveIsLoggedAndWritesNothing)
{
    calcpagePersistentData page;
    runTask(page.load());
    inspect().exec("DROP TABLE OBJECT_VAL_FLOAT");
    page.setId(3);
    CoutCapture quiet;
    EXPECT_NO_THROW(runTask(page.save()));
    EXPECT_EQ(debugLines("page state").size(), 1) << DevUtils::debugStrings().join('\n').toStdString();
    EXPECT_EQ(inspect().one("SELECT Value FROM OBJECT_VAL_INTEGER"), Value(-1));

    // Without the store's tables at all, a load fails with the database's error.
    inspect().exec("DROP TABLE OBJECT_CLASS");
    const DbError e = errorOf(page.load());
    EXPECT_EQ(e.code(), "SQLITE_ERROR");
}

} // namespace
} // namespace apptest
