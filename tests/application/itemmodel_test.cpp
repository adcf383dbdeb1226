// The item model: a new calculation, its row map both ways and the statement texts.
#include "tests/application/app_fixture.h"
#include "tests/support/test_support.h"

#include "core/storage/appdatabase.h"

#include <QTest>

namespace apptest {
namespace {

// Expected column list from getSelect, each column qualified with [ITEMS] and ending in a space;
// Total is not among them. The command tests prefix it so whole statements are compared character
// for character.
const QString kSelect =
    "SELECT DISTINCT [ITEMS].[Id], [ITEMS].[IdKey], [ITEMS].[IdFile], [ITEMS].[AddDate], [ITEMS].[ModDate], "
    "[ITEMS].[Deleted], [ITEMS].[DeletedDate], [ITEMS].[Tag], [ITEMS].[Title], [ITEMS].[ActionDate], "
    "[ITEMS].[InitialDeposit], [ITEMS].[RegularDeposit], [ITEMS].[Duration], [ITEMS].[InterestRate], "
    "[ITEMS].[Comment] ";

TEST(ItemModel, NewEmptyAndIsNotEmpty)
{
    // The two now() readings on either side of New give a window that each date New stamps must
    // fall inside, so no fixed clock is needed.
    const LocalDateTime before = LocalDateTime::now();
    const itemModel n = itemHelper::New();
    const LocalDateTime after = LocalDateTime::now();
    EXPECT_EQ(n.Id, -1);
    EXPECT_TRUE(storagetest::isVersion1Guid(n.IdKey));
    // A second call must give a different key, so New makes a fresh IdKey on each call.
    EXPECT_NE(itemHelper::New().IdKey, n.IdKey);
    EXPECT_EQ(n.IdFile, -1);
    for (const auto& d : {n.AddDate, n.ModDate, n.DeletedDate, n.ActionDate}) {
        ASSERT_TRUE(d.has_value());
        EXPECT_TRUE(before <= *d && *d <= after);
    }
    EXPECT_FALSE(n.Deleted);
    EXPECT_EQ(n.Title, "");
    // New's defaults: an initial deposit of 1000, no regular deposit, 10 years and a rate of 10.
    EXPECT_EQ(std::tuple(n.InitialDeposit, n.RegularDeposit, n.Duration, n.InterestRate), std::tuple(1000, 0, 10, 10));
    EXPECT_TRUE(n.isNotEmpty());

    // A default-built model is empty, and an empty model turns into an empty string through both
    // toJsonString and toString rather than into a JSON object.
    const itemModel empty;
    EXPECT_FALSE(empty.isNotEmpty());
    EXPECT_EQ(itemHelper::toJsonString(empty), "");
    EXPECT_EQ(empty.toString(), "");
    // Any one of the four makes a model not empty.
    itemModel m;
    m.Id = 3;
    EXPECT_TRUE(m.isNotEmpty());
    // Resetting m leaves only ModDate set; a default LocalDateTime is enough, because only the
    // presence of the optional value counts.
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
    // By default toMap leaves out Id and the calculated Total, and it writes IdFile as -1 when no
    // file is given.
    EXPECT_EQ(map.keys(), (QStringList{"IdKey", "IdFile", "AddDate", "ModDate", "Deleted", "DeletedDate", "Tag",
                                       "Title", "ActionDate", "InitialDeposit", "RegularDeposit", "Duration",
                                       "InterestRate", "Comment"}));
    // Dates are written to the millisecond, and microseconds are added only when they are not
    // zero: 120 ms with 0 µs gives ".120", and 120 ms with 456 µs gives ".120456". An unset date
    // becomes the text "null", and amounts become doubles.
    EXPECT_EQ(map.value("AddDate"), Value(u"2024-03-05 14:07:09.120"));
    EXPECT_EQ(map.value("ModDate"), Value(u"2024-03-05 14:07:09.120456"));
    EXPECT_EQ(map.value("DeletedDate"), Value(u"null"));
    EXPECT_EQ(map.value("Deleted"), Value(true));
    EXPECT_EQ(map.value("IdFile"), Value(-1));
    EXPECT_EQ(map.value("InitialDeposit"), Value(1000.0));

    // addId puts Id first, calcColumns puts Total last, and idFile replaces the -1 with the given
    // text.
    const ColumnMap full = itemHelper::toMap(m, {.addId = true, .calcColumns = true, .idFile = "file-7"});
    EXPECT_EQ(full.keys().first(), "Id");
    EXPECT_EQ(full.keys().last(), "Total");
    EXPECT_EQ(full.value("Id"), Value(9));
    EXPECT_EQ(full.value("IdFile"), Value(u"file-7"));
    EXPECT_EQ(full.value("Total"), Value(42.5));
    // Unlike the default map, toString includes Id and Total, as compact JSON in the same column
    // order.
    EXPECT_TRUE(m.toString().startsWith(R"({"Id":9,"IdKey":"k","IdFile":-1,"AddDate":"2024-03-05 14:07:09.120",)"))
        << m.toString().toStdString();
    EXPECT_TRUE(m.toString().endsWith(R"("Comment":"","Total":42.5})")) << m.toString().toStdString();
}

// One named input map and the check to run on the model that fromMap builds from it. The name is
// printed by PrintTo and becomes the test's suffix, so each name must be unique and usable as an
// identifier.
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

// True only when d is set, is not later than now, and is less than 5,000,000 µs (5 s) older, which
// leaves room for the time between fromMap and the check.
bool isNow(const std::optional<LocalDateTime>& d)
{
    const int64_t now = LocalDateTime::now().toEpochMicroseconds();
    return d && d->toEpochMicroseconds() <= now && now - d->toEpochMicroseconds() < 5'000'000;
}

// The cases cover amounts, ids, dates and Deleted. For Deleted, the integer 1 and the texts "true"
// and "OUI" give true, while 0 and the text "1" give false.
INSTANTIATE_TEST_SUITE_P(
    Values, FromMapTest,
    ::testing::Values(
        FromMapCase{"NullAmounts",
                    {{"InitialDeposit", Value()}, {"Duration", Value()}},
                    [](const itemModel& m) {
                        // A null amount reads as 0, not as New's defaults of 1000 and 10.
                        EXPECT_EQ(m.InitialDeposit, 0);
                        EXPECT_EQ(m.Duration, 0);
                    }},
        FromMapCase{"TextAmounts",
                    {{"InitialDeposit", Value(u"1000")}, {"InterestRate", Value(u"abc")}},
                    [](const itemModel& m) {
                        // Text is not parsed into an amount, even "1000", so both amounts read as
                        // 0.
                        EXPECT_EQ(m.InitialDeposit, 0);
                        EXPECT_EQ(m.InterestRate, 0);
                    }},
        // The core's reading keeps an integer amount (an INTEGER stored in the column).
        FromMapCase{"IntegerAmountKept", {{"RegularDeposit", Value(250)}},
                    [](const itemModel& m) { EXPECT_EQ(m.RegularDeposit, 250.0); }},
        FromMapCase{"MissingIdsAreMinusOne", {},
                    [](const itemModel& m) {
                        // An empty map gives the same ids, title and flag as a default model.
                        EXPECT_EQ(m.Id, -1);
                        EXPECT_EQ(m.IdFile, -1);
                        EXPECT_EQ(m.Title, "");
                        EXPECT_FALSE(m.Deleted);
                    }},
        FromMapCase{"UnreadableDatesAreNow",
                    {{"AddDate", Value(u"garbage")}, {"ModDate", Value(u"null")}, {"ActionDate", Value(5)}},
                    [](const itemModel& m) {
                        // Unparsable text, the "null" text that toMap writes, a non-text integer
                        // and a missing column all fall back to the current time.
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
                        // A date with no fraction reads as 0 ms and 0 µs.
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

// Each fragment ends in a space so the fragments can be joined directly. enumText qualifies the
// value with its enum name, and actiondate has the value 1.
TEST(ItemSql, Texts)
{
    EXPECT_EQ(itemSql::getSelect(), kSelect);
    EXPECT_EQ(itemSql::getFrom(), "FROM [ITEMS] ");
    EXPECT_EQ(itemSql::getOrderby(), "ORDER BY [ITEMS].[ActionDate] ");
    EXPECT_EQ(enumText(itemSortColumns::title), "itemSortColumns.title");
    EXPECT_EQ(int(itemSortColumns::actiondate), 1);
}

// getCommand returns a task that runTask waits on. filter adds Deleted=0 and the set's IdFile (-1
// for a new set), condition is joined with AND, order adds ORDER BY, and selectAll uses * in place
// of the column list. The expected strings fix the spacing exactly, including the double space
// before GROUP BY and ORDER BY directly after [Id].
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
    // With neither a filter nor a condition there is no WHERE at all, and with order false no
    // ORDER BY follows.
    EXPECT_EQ(command(false, "", false, true), "SELECT * FROM [ITEMS]  GROUP BY [ITEMS].[Id]");
    EXPECT_EQ(command(false, "[ITEMS].[Id] = 2", false, false),
              kSelect + "FROM [ITEMS] WHERE [ITEMS].[Id] = 2  GROUP BY [ITEMS].[Id]");
}

} // namespace
} // namespace apptest
