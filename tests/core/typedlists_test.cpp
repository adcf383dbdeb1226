/*
 * Tests the small list types: BoolStrucList's named flags, ProgressStruc's counter, numList's
 * optional deduplication and listCoupleDynamic's ordered pairs. Each type exposes its items vector
 * directly, and callers read it and sort it in place.
 */
#include "core/typedlists.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace varnhold;

TEST(BoolStrucList, NamesCompareWithoutCaseFirstMatchWins)
{
    BoolStrucList flags;
    EXPECT_FALSE(flags.containTrue());
    EXPECT_TRUE(flags.allIsFalse());

    flags.add(QStringLiteral("Title"), false);
    flags.add(QStringLiteral("title"), false); // a repeated name is kept but never reached
    // set changes only the first entry whose name matches without case, so items[0] becomes true
    // and the repeated "title" stays false.
    flags.set(QStringLiteral("TITLE"), true);
    EXPECT_TRUE(flags.get(QStringLiteral("title")));
    ASSERT_EQ(flags.items.size(), 2u);
    EXPECT_TRUE(flags.items[0].value);
    EXPECT_FALSE(flags.items[1].value);
    EXPECT_TRUE(flags.containTrue());
    EXPECT_FALSE(flags.allIsFalse());

    // set on an unknown name adds nothing, and get on that name then answers false.
    flags.set(QStringLiteral("unknown"), true);
    EXPECT_FALSE(flags.get(QStringLiteral("unknown")));
    EXPECT_EQ(flags.items.size(), 2u);

    flags.set(QStringLiteral("tItLe"), false);
    EXPECT_TRUE(flags.allIsFalse());
}

TEST(ProgressStruc, StartsAtZeroOfHundredAndSteps)
{
    ProgressStruc p;
    EXPECT_EQ(p.max, 100);
    EXPECT_EQ(p.value, 0);
    p.inc();
    p.inc();
    p.inc();
    EXPECT_EQ(p.value, 3);
    p.setMax(9);
    p.setValue(0);
    EXPECT_EQ(p.max, 9);
    EXPECT_EQ(p.value, 0);
}

TEST(NumList, NumericEqualityAndNoDuplicate)
{
    numList l;
    l.add(3, true);
    // With the flag true, add skips a value that compares equal, so 3.0 after 3 is dropped.
    l.add(3.0, true);
    EXPECT_EQ(l.items, (std::vector<double>{3}));
    // Without the flag, add appends even a repeat.
    l.add(3);
    EXPECT_EQ(l.items.size(), 2u);
    EXPECT_TRUE(l.exist(3.0));
    EXPECT_FALSE(l.exist(3.5));

    // NaN is unequal to itself, so exist never finds it and the flag cannot stop a second NaN.
    l.add(NAN, true);
    l.add(NAN, true);
    EXPECT_EQ(l.items.size(), 4u) << "NaN never exists, so it is never deduplicated";
    EXPECT_FALSE(l.exist(NAN));

    // Callers sort the items in place.
    numList years;
    for (double y : {3.0, 1.0, 2.0})
        years.add(y);
    std::sort(years.items.begin(), years.items.end());
    EXPECT_EQ(years.items, (std::vector<double>{1, 2, 3}));
}

TEST(ListCoupleDynamic, KeepsOrderAndRepeats)
{
    // The default second type holds unsigned values; items keep insertion order, and both entries
    // for a repeated label are kept.
    listCoupleDynamic<> legend;
    legend.add(QStringLiteral("Versements"), 0xFFFFC107);
    legend.add(QStringLiteral("Versements"), 0xFF8BC34A);
    ASSERT_EQ(legend.items.size(), 2u);
    EXPECT_EQ(legend.items[0].value1, "Versements");
    EXPECT_EQ(legend.items[0].value2, 0xFFFFC107u);
    EXPECT_EQ(legend.items[1].value2, 0xFF8BC34Au);

    listCoupleDynamic<QString> texts;
    texts.add(QStringLiteral("a"), QStringLiteral("b"));
    ASSERT_EQ(texts.items.size(), 1u);
    EXPECT_EQ(texts.items.front().value2, "b");
}
