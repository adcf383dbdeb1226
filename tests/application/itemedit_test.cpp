/*
 * Tests ItemEdit, which loads one calculation by identifier (-1 for a new one), checks its fields
 * and stores it, over a schema made fresh in SetUp. Each test awaits load() through runTask before
 * touching row(), which stays null when the load fails. checkData returns whether the data pass,
 * but it sets the field flags in errors only once validation is on. save() returns the stored
 * identifier, or -1 and stores nothing when the data fail.
 */
#include "tests/application/app_fixture.h"

#include "application/itemedit.h"

namespace apptest {
namespace {

class ItemEditTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        makeSchema();
    }
};

// Collects the names whose flag is set, in the order errors.items holds them, so a test checks
// both which fields are marked and their order, e.g. {"title", "initialdeposit",
// "regulardeposit"}.
QStringList marked(const ItemEdit& e)
{
    QStringList names;
    for (const auto& f : e.errors.items)
        if (f.value)
            names << f.name;
    return names;
}

// One table row: change is applied after a valid title is set, and marked lists the fields
// expected flagged; an empty list means checkData must pass.
struct ValidationCase {
    const char* name;
    std::function<void(itemModel&)> change;
    QStringList marked;
};

// Lets gtest name a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const ValidationCase& c, std::ostream* os) { *os << c.name; }

class ValidationTest : public ItemEditTest, public ::testing::WithParamInterface<ValidationCase> {};

TEST_P(ValidationTest, MarksTheFields)
{
    ItemEdit edit(-1);
    ASSERT_TRUE(runTask(edit.load()));
    // A valid title first, so only the case's own change can make the row fail.
    edit.row()->Title = "a title";
    GetParam().change(*edit.row());
    // Before the first "Ok" nothing is marked, whatever the data.
    EXPECT_TRUE(edit.checkData());
    EXPECT_EQ(marked(edit), QStringList());
    // Setting validation stands for the first "Ok": from here on checkData both returns the
    // verdict and sets the flags.
    edit.validation = true;
    EXPECT_EQ(edit.checkData(), GetParam().marked.isEmpty());
    EXPECT_EQ(marked(edit), GetParam().marked);
}

// The cases show the rules: a title of blanks counts as filled; the deposits fail only when both
// are zero; the rate is compared exactly with zero, so 1e-9 passes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValidationTest,
    ::testing::Values(ValidationCase{"Valid", [](itemModel&) {}, {}},
                      ValidationCase{"EmptyTitle", [](itemModel& r) { r.Title = ""; }, {"title"}},
                      ValidationCase{"TitleOfBlanks", [](itemModel& r) { r.Title = "   "; }, {}},
                      ValidationCase{"BothDepositsZero",
                                     [](itemModel& r) {
                                         r.InitialDeposit = 0;
                                         r.RegularDeposit = 0;
                                     },
                                     {"initialdeposit", "regulardeposit"}},
                      ValidationCase{"OnlyTheInitialDepositZero",
                                     [](itemModel& r) {
                                         r.InitialDeposit = 0;
                                         r.RegularDeposit = 5;
                                     },
                                     {}},
                      ValidationCase{"RateZero", [](itemModel& r) { r.InterestRate = 0; }, {"interestrate"}},
                      ValidationCase{"DurationZero", [](itemModel& r) { r.Duration = 0; }, {"duration"}},
                      ValidationCase{"TinyRateIsNotZero", [](itemModel& r) { r.InterestRate = 1e-9; }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemEditTest, MarksClearOnceTheDataAreFixed)
{
    ItemEdit edit(-1);
    runTask(edit.load());
    edit.validation = true;
    // A new row starts with an empty title and a regular deposit of 0, so zeroing the initial
    // deposit marks three fields at once.
    edit.row()->InitialDeposit = 0;
    EXPECT_FALSE(edit.checkData());
    EXPECT_EQ(marked(edit), (QStringList{"title", "initialdeposit", "regulardeposit"}));
    // Fixing the title and one deposit clears all three marks in a single check.
    edit.row()->Title = "x";
    edit.row()->RegularDeposit = 5;
    EXPECT_TRUE(edit.checkData());
    EXPECT_EQ(marked(edit), QStringList());
}

TEST_F(ItemEditTest, NewCalculationIsInsertedOnceAndExistingOneUpdated)
{
    ItemEdit edit(-1);
    runTask(edit.load());
    // Defaults of a new calculation: 1000 initial, 0 regular, 10 years, 10 percent.
    EXPECT_EQ(std::tuple(edit.row()->InitialDeposit, edit.row()->RegularDeposit, edit.row()->Duration,
                         edit.row()->InterestRate),
              std::tuple(1000, 0, 10, 10));
    edit.validation = true;
    // Invalid: nothing stored, the identifier unchanged.
    EXPECT_EQ(runTask(edit.save()), -1);
    EXPECT_EQ(inspect().count("ITEMS"), 0);
    edit.row()->Title = "Retraite";
    // The first valid save inserts the row and returns its new identifier, which edit.id() then
    // holds.
    const int64_t id = runTask(edit.save());
    EXPECT_GT(id, 0);
    EXPECT_EQ(edit.id(), id);
    EXPECT_EQ(inspect().count("ITEMS"), 1);

    // Loading by that identifier and saving again updates the same row: the count stays 1 and the
    // title changes.
    ItemEdit again(id);
    ASSERT_TRUE(runTask(again.load()));
    EXPECT_EQ(again.row()->Title, "Retraite");
    again.row()->Title = "Retraite 2";
    again.validation = true;
    EXPECT_EQ(runTask(again.save()), id);
    EXPECT_EQ(inspect().count("ITEMS"), 1);
    EXPECT_EQ(inspect().one("SELECT Title FROM ITEMS"), Value(u"Retraite 2"));
}

TEST_F(ItemEditTest, RowThatCannotBeLoadedIsNotEdited)
{
    // A soft-deleted row and an identifier never used (424242) both fail to load, so a deleted row
    // counts as missing.
    const int64_t id = runTask(itemDB::insertAsync(itemHelper::New()));
    runTask(itemDB::deleteAsync(id));
    for (const int64_t missing : {id, int64_t(424242)}) {
        ItemEdit edit(missing);
        EXPECT_FALSE(runTask(edit.load())) << missing;
        EXPECT_EQ(edit.row(), nullptr);
    }
}

} // namespace
} // namespace apptest
