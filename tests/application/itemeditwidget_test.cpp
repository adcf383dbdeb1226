/*
 * Tests ItemEditWidget, the form drawn over one itemModel, with no database. The form receives a
 * pointer to a shared list of error flags and a callback that receives a whole copy of the row
 * after every change. Tests reach the fields by object name through part(). Setting a flag changes
 * nothing on screen until refreshFields() rereads the list.
 */
#include "tests/application/app_fixture.h"

#include "application/itemeditwidget.h"
#include "components/inputframe.h"
#include "components/vqcirclechar.h"
#include "components/vqinputnumber.h"
#include "components/vqinputnumericcombobox.h"
#include "components/vqinputtext.h"

#include <QLineEdit>
#include <QTest>
#include <limits>

namespace apptest {
namespace {

class ItemEditWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The five flags exist before the form is made and all start unset, so no field shows a
        // mark at first.
        for (const char* n : {"title", "initialdeposit", "regulardeposit", "interestrate", "duration"})
            errors.add(n);
        row = itemHelper::New();
        row.Title = "Retraite";
        row.InitialDeposit = 3000;
        row.RegularDeposit = 1500;
        // 20.7 years is shown by the duration box as 20: the box takes whole years.
        row.Duration = 20.7;
        row.InterestRate = 8;
        // Each change appends the full row to changes, so a test reads the latest state from
        // changes.back().
        form = std::make_unique<ItemEditWidget>(row, &errors, [this](const itemModel& r) { changes.push_back(r); });
        form->resize(400, 600);
        form->show();
    }
    // Finds a child by object name and type; it yields null when none matches.
    template <typename T>
    T* part(const char* name)
    {
        return form->findChild<T*>(name);
    }

    varnhold::BoolStrucList errors;
    itemModel row;
    std::vector<itemModel> changes;
    std::unique_ptr<ItemEditWidget> form;
};

TEST_F(ItemEditWidgetTest, ShowsTheRowWithTheTitleFocusedAndNoMark)
{
    EXPECT_EQ(part<varnhold::VqInputText>("title")->text(), "Retraite");
    EXPECT_EQ(part<varnhold::VqInputCurrency>("initialdeposit")->value(), 3000);
    EXPECT_EQ(part<varnhold::VqInputCurrency>("regulardeposit")->value(), 1500);
    EXPECT_EQ(part<varnhold::VqInputCurrency>("initialdeposit")->maxValue(), 9999999);
    EXPECT_EQ(part<varnhold::VqInputCurrency>("regulardeposit")->maxValue(), 99999);
    EXPECT_EQ(part<varnhold::VqInputDouble>("interestrate")->value(), 8);
    EXPECT_EQ(part<varnhold::VqInputNumericComboBox>("duration")->props().value, 20);
    // From the title "Retraite" the picto shows "RE".
    EXPECT_EQ(part<varnhold::VqCircleChar>("picto")->look().initials, "RE");
    EXPECT_TRUE(form->focusList().get("title"));
    EXPECT_TRUE(part<varnhold::VqInputText>("comment")->props().multiline);
    EXPECT_EQ(part<varnhold::VqInputText>("comment")->props().maxLines, 5);
    for (const char* name : {"title", "initialdeposit", "regulardeposit", "interestrate", "duration"})
        EXPECT_FALSE(part<varnhold::VqInputField>(name)->decoration().errorText.has_value()) << name;
}

TEST_F(ItemEditWidgetTest, ChangesReachTheCallbackAsAbsoluteValues)
{
    // Calls the field's onChanged directly, as if typed: a negative -250.5 reaches the row as
    // 250.5.
    part<varnhold::VqInputCurrency>("initialdeposit")->props().onChanged(-250.5);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes.back().InitialDeposit, 250.5);
    // -0.0 compares equal to 0.0, so signbit is what shows that the stored value is +0.0.
    part<varnhold::VqInputDouble>("interestrate")->props().onChanged(-0.0);
    EXPECT_EQ(changes.back().InterestRate, 0.0);
    EXPECT_FALSE(std::signbit(changes.back().InterestRate));
    part<varnhold::VqInputNumericComboBox>("duration")->props().onChanged(7);
    EXPECT_EQ(changes.back().Duration, 7.0);
    EXPECT_EQ(changes.back().InitialDeposit, 250.5); // the copy keeps the earlier change

    // Typing the title.
    QLineEdit* title = part<varnhold::VqInputText>("title")->lineEdit();
    // Focusing and selecting all makes the typed text replace "Retraite", so the last copy's title
    // is exactly "Maison".
    title->setFocus();
    title->selectAll();
    QTest::keyClicks(title, "Maison");
    EXPECT_EQ(changes.back().Title, "Maison");
}

// A duration changed outside the program takes the whole years the list and the header
// show (the box then clamps them to its 1..30 entries).
TEST_F(ItemEditWidgetTest, DurationBoxTakesTheSafeWholeYears)
{
    // Positive and negative infinity both give 0 rather than a limit. 1e300 saturates at
    // 2147483647, and 1e9 fits an int and is kept as it is.
    for (const auto& [duration, years] : {std::pair(std::numeric_limits<double>::infinity(), 0),
                                          std::pair(-std::numeric_limits<double>::infinity(), 0),
                                          std::pair(1e300, 2147483647), std::pair(1e9, 1000000000)}) {
        row.Duration = duration;
        // Each case builds its own widget on the stack from the changed row, so the fixture's form
        // stays as it was.
        ItemEditWidget edit(row, &errors, [](const itemModel&) {});
        EXPECT_EQ(edit.findChild<varnhold::VqInputNumericComboBox*>("duration")->props().value, years) << duration;
    }
}

TEST_F(ItemEditWidgetTest, RefreshShowsTheErrorFlags)
{
    errors.set("title", true);
    errors.set("initialdeposit", true);
    errors.set("regulardeposit", true);
    errors.set("duration", true);
    // Only here are the flags set above drawn; the unflagged rate keeps no text, and the duration
    // box shows its mark as a bool, not a text.
    form->refreshFields();
    // The title's message comes from the key pages.edit.errors.title, which these tests' texts
    // lack, hence the "not found" form; the deposit messages give their ranges.
    EXPECT_EQ(part<varnhold::VqInputField>("title")->decoration().errorText, "** pages.edit.errors.title not found");
    EXPECT_EQ(part<varnhold::VqInputField>("initialdeposit")->decoration().errorText, "1K < valeur < 10M");
    EXPECT_EQ(part<varnhold::VqInputField>("regulardeposit")->decoration().errorText, "0 < valeur < 100K");
    EXPECT_FALSE(part<varnhold::VqInputField>("interestrate")->decoration().errorText.has_value());
    EXPECT_TRUE(part<varnhold::VqInputNumericComboBox>("duration")->props().error);
}

} // namespace
} // namespace apptest
