/*
 * Tests ItemListWidgetState without a window. SetUp replaces the confirm dialog, the edit form,
 * the snack bar and the scroll with lambdas that record each call and answer as answerYes and
 * editOutcome say. params() plays the page: it passes pageId as the id, takes back the id the list
 * selects, and records data changes, counts and busy reports. load() waits for a load's busy
 * true/false pair and then rebuilds as the page would. The last tests check the free functions for
 * reordering and duration texts.
 */
#include "tests/application/app_fixture.h"
#include "tests/support/test_support.h"

#include "application/itemlist.h"
#include "application/itemrowcontent.h"
#include "calculator/view/calculatortexts.h"

#include <QTest>
#include <limits>

namespace apptest {
namespace {

// The list as the page drives it: the page keeps the id the list selects and records
// what it is told; the dialogs answer as the test says.
class ItemListTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        makeSchema();
        list = std::make_unique<ItemListWidgetState>();
        // Title and message are joined as "title|message" so that one comparison checks both.
        list->confirmDelete = [this](QString message, QString title) -> QCoro::Task<bool> {
            confirms << title + u'|' + message;
            co_return answerYes;
        };
        // Records the id the form was opened on; editOutcome left at its default stands for a
        // cancelled form.
        list->showItemEdit = [this](int64_t id) -> QCoro::Task<ItemEditOutcome> {
            edits.push_back(id);
            co_return editOutcome;
        };
        list->showDeletionSnackBar = [this](QString text) { snacks << text; };
        // Finishes at once, so an awaited scroll never holds up a test.
        list->scrollToIndex = [this](int index) -> QCoro::Task<void> {
            scrolls.push_back(index);
            co_return;
        };
    }
    // The id is read from pageId at each call, and onSelect writes back into it, so the next build
    // carries the list's choice.
    ItemListParams params()
    {
        return {.id = pageId,
                .reload = false,
                .onSelect = [this](int64_t id) { pageId = id; },
                .onChangeData = [this](const itemListEntry& row) { changes.push_back(row); },
                .onCount = [this](int n) { counts.push_back(n); },
                .onLoad = [] {},
                .onBusy = [this](bool b) { busyReports.push_back(b); }};
    }
    // The page's build with reload set, then until the load has ended.
    void load()
    {
        ItemListParams p = params();
        p.reload = true;
        // Counting first makes the wait look for this load's pair: with 2 reports before, it waits
        // until there are 4.
        const size_t before = busyReports.size();
        list->build(std::move(p));
        ASSERT_TRUE(testsupport::waitUntil([&] { return busyReports.size() >= before + 2; }));
        // A rebuild without reload, passing the id the load may have selected.
        list->build(params());
    }
    int64_t add(const QString& title, int day)
    {
        // Rows are dated 2024-01-day, and the list orders by that date, not by insertion order.
        itemModel m = itemHelper::New();
        m.Title = title;
        m.ActionDate = LocalDateTime{2024, 1, day};
        return runTask(itemDB::insertAsync(m));
    }
    QStringList titles()
    {
        QStringList t;
        for (const auto& r : list->rows())
            t << r.Title;
        return t;
    }
    // Deletes by the id at that position; _delete asks confirmDelete first.
    void deleteAt(int index) { runTask(list->_delete(list->rows().at(size_t(index)).Id)); }

    std::unique_ptr<ItemListWidgetState> list;
    int64_t pageId = -1;
    bool answerYes = true;
    ItemEditOutcome editOutcome;
    std::vector<itemListEntry> changes;
    std::vector<int> counts;
    std::vector<bool> busyReports;
    std::vector<int64_t> edits;
    std::vector<int> scrolls;
    QStringList confirms, snacks;
};

TEST_F(ItemListTest, EmptyTableGivesThePageTheEmptyModel)
{
    load();
    EXPECT_TRUE(list->rows().empty());
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_FALSE(changes[0].isNotEmpty());
    // Even an empty table reports once to the page, with the empty entry and a count of 0.
    EXPECT_EQ(counts, std::vector<int>{0});
    EXPECT_EQ(busyReports, (std::vector<bool>{true, false}));
    EXPECT_FALSE(list->busy());
    // The bar acts on the current row: nothing to edit or delete.
    list->_actions("edit", list->current());
    // spin(20) lets any task these calls started run before the checks.
    list->_actions("delete", list->current());
    testsupport::spin(20);
    EXPECT_TRUE(edits.empty());
    EXPECT_TRUE(confirms.isEmpty());
}

TEST_F(ItemListTest, FirstLoadMakesTheEarliestRowCurrent)
{
    // Inserted out of date order, so the expected a, b, c shows the sort by date.
    add("c", 3);
    const int64_t a = add("a", 1);
    add("b", 2);
    load();
    EXPECT_EQ(titles(), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(list->current().Id, a);
    EXPECT_EQ(changes.back().Title, "a");
    EXPECT_EQ(counts.back(), 3);
    // Nothing is drawn as selected until the page shows a stored row.
    for (const auto& r : list->rows())
        EXPECT_FALSE(list->isSelected(r));
}

struct DeleteCase {
    const char* name;
    int rows;
    int deleted;
    // An index into the original ids, not into the list after the delete.
    int selectedAfter; // -1: nothing
};

void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }

class DeleteTest : public ItemListTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteTest, SelectsTheRowNowAtThatPlace)
{
    const DeleteCase& c = GetParam();
    std::vector<int64_t> ids;
    for (int i = 0; i < c.rows; ++i)
        ids.push_back(add(QString(QChar(u'a' + i)), i + 1));
    // The row to delete is made current before the load, as the page shows it.
    pageId = ids[size_t(c.deleted)];
    load();
    ASSERT_EQ(list->current().Id, pageId);
    changes.clear();
    deleteAt(c.deleted);

    EXPECT_EQ(int(list->rows().size()), c.rows - 1);
    // The list's params keep the deleted id: only the page's next build brings a new one, and this
    // test does not rebuild.
    EXPECT_EQ(list->params().id, ids[size_t(c.deleted)]); // the page's id changes with its build
    EXPECT_EQ(confirms, QStringList{"none|** pages.list.messages.delete not found"});
    EXPECT_EQ(snacks, QStringList{"** pages.list.informations.delete not found"});
    // The row stays in the table with Deleted = 1.
    EXPECT_EQ(*inspect().one(QStringLiteral("SELECT Deleted FROM ITEMS WHERE Id = %1").arg(ids[size_t(c.deleted)])).ifInt(),
              1);
    if (c.selectedAfter == -1) {
        EXPECT_TRUE(changes.empty()); // nothing is reported to the page
        EXPECT_FALSE(list->current().isNotEmpty());
        // The bar does nothing on what is gone.
        list->_actions("delete", list->current());
        list->_actions("edit", list->current());
        testsupport::spin(20);
        EXPECT_EQ(confirms.size(), 1);
        EXPECT_TRUE(edits.empty());
    } else {
        const int64_t expected = ids[size_t(c.selectedAfter)];
        EXPECT_EQ(pageId, expected);
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].Id, expected);
        EXPECT_EQ(list->current().Id, expected);
    }
}

// The row that takes the deleted place is selected (index 2 of 5 selects the old index 3);
// deleting the last row selects the one before it, and deleting the only row selects nothing.
INSTANTIATE_TEST_SUITE_P(Cases, DeleteTest,
                         ::testing::Values(DeleteCase{"ThirdOfFive", 5, 2, 3}, DeleteCase{"SecondOfFive", 5, 1, 2},
                                           DeleteCase{"LastOfSeveral", 4, 3, 2}, DeleteCase{"TheOnlyRow", 1, 0, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemListTest, RefusedOrFailedDeleteKeepsTheRow)
{
    add("a", 1);
    add("b", 2);
    load();
    answerYes = false;
    deleteAt(0);
    EXPECT_EQ(titles(), (QStringList{"a", "b"}));

    // The storage refuses the soft delete: the row stays, no deletion is announced.
    answerYes = true;
    // The trigger aborts every UPDATE on ITEMS, so the soft delete fails in storage.
    inspect().exec("CREATE TRIGGER refuse BEFORE UPDATE ON ITEMS BEGIN SELECT RAISE(ABORT, 'read-only'); END");
    deleteAt(0);
    EXPECT_EQ(titles(), (QStringList{"a", "b"}));
    EXPECT_TRUE(snacks.isEmpty());
    EXPECT_EQ(debugLines("Deleting the saved calculation").size(), 1);
    EXPECT_EQ(inspect().count("ITEMS WHERE Deleted = 1"), 0);
}

TEST_F(ItemListTest, FillErrorClearsBusyKeepsTheRowsAndALaterReloadWorks)
{
    add("a", 1);
    load();
    // With the table renamed, the next load's query fails.
    inspect().exec("ALTER TABLE ITEMS RENAME TO ITEMS_AWAY");
    counts.clear();
    load();
    EXPECT_FALSE(list->busy());
    EXPECT_EQ(busyReports, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(titles(), QStringList{"a"});
    EXPECT_TRUE(counts.empty());
    EXPECT_EQ(debugLines("Loading the saved calculations").size(), 1);

    inspect().exec("ALTER TABLE ITEMS_AWAY RENAME TO ITEMS");
    add("b", 2);
    load();
    EXPECT_EQ(titles(), (QStringList{"a", "b"}));
    EXPECT_EQ(counts, std::vector<int>{2});
}

TEST_F(ItemListTest, EditThenReloadAndSelectTheSavedRow)
{
    add("a", 1);
    load();
    // A cancelled form changes nothing.
    runTask(list->_edit());
    // With no row, _edit opens the form on -1, a new calculation; the cancel triggers no reload,
    // so there is still one count.
    EXPECT_EQ(edits, std::vector<int64_t>{-1});
    EXPECT_EQ(counts.size(), 1u);

    const int64_t saved = add("new", 9);
    // An accepted form with a saved id reloads, selects that row and scrolls to its place: index
    // 1, since day 9 sorts after a.
    editOutcome = {.ok = true, .id = saved};
    runTask(list->_edit(list->rows().at(0)));
    EXPECT_EQ(edits.back(), list->rows().at(0).Id);
    EXPECT_EQ(titles(), (QStringList{"a", "new"}));
    EXPECT_EQ(pageId, saved);
    EXPECT_EQ(list->current().Id, saved);
    EXPECT_EQ(scrolls.back(), 1);
}

TEST_F(ItemListTest, DraggedOrderLastsUntilTheNextReload)
{
    add("a", 1);
    add("b", 2);
    add("c", 3);
    load();
    // The target counts slots before the row is taken out: moving 0 to 3 puts a last, at index 2.
    list->moveRow(0, 3);
    EXPECT_EQ(titles(), (QStringList{"b", "c", "a"}));
    list->moveRow(2, 0);
    EXPECT_EQ(titles(), (QStringList{"a", "b", "c"}));
    list->moveRow(2, 1);
    EXPECT_EQ(titles(), (QStringList{"a", "c", "b"}));
    load();
    EXPECT_EQ(titles(), (QStringList{"a", "b", "c"}));
}

// A list closed while its load waits on the database: nothing touches it afterwards.
TEST_F(ItemListTest, ListGoneDuringItsLoad)
{
    add("a", 1);
    ItemListParams p = params();
    p.reload = true;
    list->build(std::move(p));
    // The list is destroyed while its load still awaits the database: only the opening true is
    // reported, never the closing false.
    list.reset();
    testsupport::spin(100);
    EXPECT_EQ(busyReports, std::vector<bool>{true});
}

TEST(ItemListRules, ReorderTable)
{
    const struct {
        int from, to, lands;
    } cases[] = {{0, 3, 2}, {2, 0, 0}, {3, 1, 1}, {1, 3, 2}, {1, 2, 1}, {1, 1, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(reorderedIndex(c.from, c.to), c.lands) << c.from << " -> " << c.to;
}

TEST(ItemListRules, DurationUnitTable)
{
    const struct {
        double duration;
        const char* years;
        const char* key;
        const char* fallback;
    } cases[] = {{1, "1", "datetime.year", "an"},
                 {1.5, "1", "datetime.years", "ans"},
                 {2, "2", "datetime.years", "ans"},
                 {0.5, "0", "datetime.year", "an"},
                 {30, "30", "datetime.years", "ans"},
                 // Only a file changed outside the program holds these.
                 {std::numeric_limits<double>::infinity(), "0", "datetime.years", "ans"},
                 {-std::numeric_limits<double>::infinity(), "0", "datetime.year", "an"},
                 {std::numeric_limits<double>::quiet_NaN(), "0", "datetime.year", "an"},
                 {1e9, "1000000000", "datetime.years", "ans"},
                 {1e300, "2147483647", "datetime.years", "ans"},
                 {-1e300, "-2147483648", "datetime.year", "an"}};
    // The years text truncates toward zero and saturates to the int range, and NaN and infinities
    // give "0". The plural unit applies to durations above 1 only, so 1, 0.5, NaN and -infinity
    // take the singular.
    for (const auto& c : cases) {
        EXPECT_EQ(durationYearsText(c.duration), c.years) << c.duration;
        EXPECT_EQ(durationUnitKey(c.duration), c.key) << c.duration;
        EXPECT_EQ(durationUnitDefault(c.duration), c.fallback) << c.duration;
    }
}

} // namespace
} // namespace apptest
