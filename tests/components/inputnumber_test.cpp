// The amount and rate fields: edits typed and pasted, focus reports, the maximum.
#include "tests/components/inputs_fixture.h"

using namespace varnhold;
using namespace inputtest;

namespace {

// A form of one number field: stores what it reports and rebuilds at once.
template <typename Field>
struct NumberForm {
    // Both recording callbacks write the reported value or focus flag here and pass a copy
    // straight back to the field, so the field always gets props that agree with its last report.
    typename Field::Props props;
    // Assigned only once the constructor returns; the callbacks dereference it, so a report made
    // from inside the field's constructor would find it null.
    Field* field = nullptr;
    // Every value passed to onChanged, oldest first; tests clear it after the focus gain so only
    // the edits under test remain.
    std::vector<double> reports;
    std::vector<bool> focusReports;

    // Keeps the caller's props but replaces both callbacks with recorders that rebuild the field
    // synchronously, inside the report itself; they capture this, so the form must keep its
    // address while the field can report.
    Field* make(typename Field::Props p)
    {
        props = p;
        // setProps runs here while the field is still inside its own report, the re-entrant path
        // every test below goes through.
        props.onChanged = [this](double v) {
            reports.push_back(v);
            props.value = v;
            field->setProps(current());
        };
        // The rebuild passes back the flag the field has just reported rather than the one it was
        // built with.
        props.onFocusedChange = [this](bool v) {
            focusReports.push_back(v);
            props.hasFocus = v;
            field->setProps(current());
        };
        field = new Field(props);
        return field;
    }
    // Returns a copy, so a value written into props reaches the field only with the next setProps.
    typename Field::Props current() const { return props; }
};

struct EditCase {
    const char* name;
    // True builds a VqInputDouble with no maxValue given, whose own limit refuses 99.5 but takes
    // 99; false builds a VqInputCurrency capped at 99999.
    bool rate;
    double value;   // the value the field holds when it gains the focus
    int cursor;     // -1: at the end; -2: everything selected
    QString typed;  // typed key by key
    QString pasted; // or pasted at once
    QString text;   // the text afterwards
    std::optional<double> lastReport; // after the focus gain's own report
    // What value() reads at the end; it can differ from the text, e.g. an empty field reads 0.
    double value_after;
};

// Found by gtest through argument-dependent lookup because it shares EditCase's namespace, so a
// failure names the row instead of dumping bytes.
void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.name << ": " << (c.rate ? "rate " : "amount ") << c.value << ", typed "
        << ::testing::PrintToString(c.typed) << ", pasted " << ::testing::PrintToString(c.pasted) << " -> "
        << ::testing::PrintToString(c.text);
}

class NumberEdits : public InputTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(NumberEdits, TypedAndPasted)
{
    const EditCase& c = GetParam();
    // Both forms live for the whole test though only one makes a field, so the chosen field's
    // callbacks always point at a live form.
    NumberForm<VqInputDouble> rateForm;
    NumberForm<VqInputCurrency> amountForm;
    // Held as the common base so the steps below run unchanged for both kinds; reports points into
    // whichever form made the field.
    VqInputNumber* field = nullptr;
    std::vector<double>* reports = nullptr;
    if (c.rate) {
        field = add(rateForm.make({.value = c.value, .labelText = "Taux"}));
        reports = &rateForm.reports;
    } else {
        field = add(amountForm.make({.value = c.value, .labelText = "Montant", .maxValue = 99999}));
        reports = &amountForm.reports;
    }
    // show() hands elsewhere the keyboard first, so the setFocus below is a real gain and the
    // field makes its read-back report.
    show();
    field->editor()->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(focused(), field->editor());
    // Drops the focus gain's own report; without this every row would see one extra report.
    reports->clear();
    // -2 makes the first key or paste replace the whole text: in cleared_reports_zero the text of
    // 3000 is selected and "\b" deletes all of it, leaving "" and a report of 0.
    if (c.cursor == -2)
        field->editor()->selectAll();
    else if (c.cursor >= 0)
        field->editor()->setCursorPosition(c.cursor);
    // One key event per character, so each passes the filter alone: in third_decimal_dropped
    // "12.34" is taken and the final "5", a third decimal, is refused.
    if (!c.typed.isEmpty())
        QTest::keyClicks(field->editor(), c.typed);
    // Ctrl+V inserts the clipboard as one edit, taken or refused whole: in
    // grouped_paste_at_end_refused "15001,234.56" is refused and "1500" stays.
    if (!c.pasted.isEmpty()) {
        QApplication::clipboard()->setText(c.pasted);
        QTest::keyClick(field->editor(), Qt::Key_V, Qt::ControlModifier);
    }
    EXPECT_EQ(str(field->text()), str(c.text));
    // Only the last report is compared; a row without lastReport demands that nothing at all was
    // reported after the focus gain.
    if (c.lastReport) {
        ASSERT_FALSE(reports->empty());
        EXPECT_DOUBLE_EQ(reports->back(), *c.lastReport);
    } else {
        EXPECT_TRUE(reports->empty());
    }
    EXPECT_DOUBLE_EQ(field->value(), c.value_after);
}

// Each row's name becomes its test name, so names must stay unique and use only letters, digits
// and underscores. digit_inside_taken: focus shows "1500.00", the cursor at 4 sits after "1500",
// "9" gives "15009.00", under 99999, so 15009 is reported.
INSTANTIATE_TEST_SUITE_P(
    Inputs, NumberEdits,
    ::testing::Values(
        EditCase{"third_decimal_dropped", true, 0, -1, "12.345", "", "12.34", 12.34, 12.34},
        EditCase{"rate_above_99_refused", true, 0, -1, "99.5", "", "99.00", 99, 99},
        EditCase{"rate_99_accepted", true, 0, -1, "99", "", "99", 99, 99},
        EditCase{"letter_into_empty", false, 0, -1, "a", "", "", std::nullopt, 0},
        EditCase{"minus_then_digit", false, 0, -1, "-5", "", "5", 5, 5},
        EditCase{"cleared_reports_zero", false, 3000, -2, "\b", "", "", 0, 0},
        EditCase{"max_accepted", false, 0, -1, "99999", "", "99999", 99999, 99999},
        EditCase{"just_above_max_refused", false, 0, -1, "99999.01", "", "99999.00", 99999, 99999},
        EditCase{"letter_inside_refused", false, 1500, 2, "x", "", "1500.00", std::nullopt, 1500},
        EditCase{"digit_inside_taken", false, 1500, 4, "9", "", "15009.00", 15009, 15009},
        EditCase{"grouped_paste_over_all_refused", false, 1500, -2, "", "1,234.56", "1500.00", std::nullopt, 1500},
        EditCase{"grouped_paste_into_empty_refused", false, 0, -1, "", "1,234.56", "", std::nullopt, 0},
        EditCase{"grouped_paste_at_end_refused", false, 0, -1, "1500", "1,234.56", "1500", 1500, 1500},
        EditCase{"decimals_pasted_at_end_refused", false, 0, -1, "12", ".345", "12", 12, 12},
        EditCase{"number_pasted_over_all", false, 1500, -2, "", "2500.5", "2500.5", 2500.5, 2500.5},
        EditCase{"second_number_pasted_at_end", false, 12, -1, "", ".345", "12.00", std::nullopt, 12}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// A refused edit says why: the field's range error shows until an edit is taken, and
// leaves with the focus.
TEST_F(InputTest, RefusedEditShowsTheRangeErrorUntilAnEditIsTaken)
{
    NumberForm<VqInputCurrency> form;
    // The message is set from the start, yet nothing shows until an edit is refused.
    VqInputCurrency* amount =
        add(form.make({.errorText = "0 < valeur < 100K", .value = 1500, .labelText = "Montant", .maxValue = 99999}));
    show();
    amount->editor()->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(focused(), amount->editor());
    EXPECT_FALSE(amount->decoration().errorText.has_value());
    QApplication::clipboard()->setText("1,234.56");
    // The grouped number is refused, the text keeps "1500.00" and the range message appears.
    QTest::keyClick(amount->editor(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(amount->text(), "1500.00");
    EXPECT_EQ(amount->decoration().errorText, "0 < valeur < 100K");
    // Removing the last "0" gives "1500.0", which is taken, and a taken edit clears the message.
    QTest::keyClick(amount->editor(), Qt::Key_Backspace);
    EXPECT_EQ(amount->text(), "1500.0");
    EXPECT_FALSE(amount->decoration().errorText.has_value());
    // Above the maximum, the same.
    amount->editor()->selectAll();
    // The fifth "9" makes 99999, still allowed; the sixth would make 999999, so it is refused and
    // the message is back.
    QTest::keyClicks(amount->editor(), "999999");
    EXPECT_EQ(amount->text(), "99999.00");
    EXPECT_EQ(amount->decoration().errorText, "0 < valeur < 100K");
    // Moving the keyboard away removes the message without any edit.
    elsewhere->setFocus(Qt::OtherFocusReason);
    EXPECT_FALSE(amount->decoration().errorText.has_value());
}

TEST_F(InputTest, FocusGainReportsTheReadBackValueOnceAndLossNothing)
{
    NumberForm<VqInputDouble> form;
    VqInputDouble* rate = add(form.make({.value = 8.125, .labelText = "Taux"}));
    show();
    // Unfocused, the value shows rounded to two decimals with a " %" suffix: 8.125 shows as "8.13
    // %".
    EXPECT_EQ(rate->text(), "8.13 %");
    rate->editor()->setFocus(Qt::OtherFocusReason);
    const QString focusedText = QStringLiteral("8.13");
    EXPECT_EQ(rate->text(), focusedText);
    // Focusing re-reads the rounded text: the value becomes 8.13.
    EXPECT_EQ(form.reports, (std::vector<double>{8.13}));
    EXPECT_EQ(form.focusReports, (std::vector<bool>{true}));

    // A loss only reports false: no value is sent and the suffix returns.
    elsewhere->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(form.reports.size(), 1u);
    EXPECT_EQ(form.focusReports, (std::vector<bool>{true, false}));
    EXPECT_EQ(rate->text(), focusedText + " %");

    // Zero empties the focused field.
    form.props.value = 0;
    rate->setProps(form.current());
    EXPECT_EQ(rate->text(), "0.00 %");
    // Focused, zero shows as an empty text, and reading back that empty text reports 0.
    rate->editor()->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(rate->text(), "");
    EXPECT_DOUBLE_EQ(form.reports.back(), 0);
}

TEST_F(InputTest, ValueAboveTheMaximumIsKeptAndARefusalReportsOnce)
{
    NumberForm<VqInputDouble> form;
    VqInputDouble* rate = add(form.make({.value = 150, .labelText = "Taux"}));
    show();
    // 150 lies above the limit seen in rate_above_99_refused, yet it is shown and kept as given.
    EXPECT_EQ(rate->text(), "150.00 %");
    rate->editor()->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(rate->text(), "150.00");
    EXPECT_EQ(form.reports, (std::vector<double>{150}));
    form.reports.clear();
    // The edit is refused: the text stays "150.00", and the refusal sends one report carrying the
    // kept 150.
    QTest::keyClick(rate->editor(), Qt::Key_Backspace);
    EXPECT_EQ(rate->text(), "150.00");
    EXPECT_EQ(form.reports, (std::vector<double>{150}));
    EXPECT_DOUBLE_EQ(rate->value(), 150);
    // The user can still bring it under the maximum.
    rate->editor()->selectAll();
    QTest::keyClicks(rate->editor(), "7");
    EXPECT_DOUBLE_EQ(rate->value(), 7);
}

TEST_F(InputTest, FormsValueShowsOnlyWhileNotFocused)
{
    NumberForm<VqInputCurrency> form;
    VqInputCurrency* amount = add(form.make({.value = 3000, .labelText = "Montant", .maxValue = 9999999}));
    show();
    form.props.value = 1500;
    amount->setProps(form.current());
    EXPECT_EQ(amount->text(), "1500.00");
    amount->editor()->setFocus(Qt::OtherFocusReason);
    amount->editor()->selectAll();
    // Each key reports and rebuilds, so the form's value goes 2 then 25 and the text stays in
    // step.
    QTest::keyClicks(amount->editor(), "25");
    EXPECT_EQ(amount->text(), "25");
    // A value the form sets on its own while the field has the keyboard is not shown; the typed
    // "25" stays.
    form.props.value = 42;
    amount->setProps(form.current());
    EXPECT_EQ(amount->text(), "25");
}

TEST_F(InputTest, FrameTapFocusesANumberField)
{
    NumberForm<VqInputCurrency> form;
    VqInputCurrency* amount = add(form.make({.value = 3000, .labelText = "Montant", .maxValue = 9999999}));
    show();
    // The point sits 3 pixels in from the frame's lower left corner, inside the frame but outside
    // the editor, so the focus has to come from the frame's own tap handling.
    QTest::mouseClick(amount->frame(), Qt::LeftButton, {}, QPoint(3, amount->frame()->height() - 3));
    EXPECT_EQ(focused(), amount->editor());
    EXPECT_TRUE(amount->hasFocusFlag());
    ASSERT_FALSE(form.focusReports.empty());
    EXPECT_TRUE(form.focusReports.back());
}

} // namespace
