// The input fields' pure parts: decoration presets, the frame's look per state, the
// number filter, the texts of amounts and rates, and the focus and item lists.
#include "components/inputdecoration.h"
#include "components/inputframe.h"
#include "components/inputlists.h"
#include "components/theme.h"
#include "components/vqinputdate.h"
#include "components/vqinputnumber.h"
#include "components/vqinputnumericcombobox.h"
#include "core/device.h"
#include "tests/support/test_support.h"
#include <QLabel>
#include <QPaintEvent>
#include <QVBoxLayout>

#include <gtest/gtest.h>
#include <map>

using namespace varnhold;
using T = InputDecorationTypes;

namespace {

// Shorthand for an underline border; the width defaults to 1.
InputBorder U(QRgb color, double width = 1)
{
    return InputBorder::underline(color, width);
}
// Shorthand for an outline border; the radius defaults to 10.
InputBorder O(QRgb color, double radius = 10)
{
    return InputBorder::outline(color, radius);
}
// An opaque gray built from one channel value for red, green and blue alike.
QRgb gray(int n)
{
    return qRgb(n, n, n);
}

// The default underline expected as border, and as enabledBorder, for the plain presets;
// purpleLine is their focused underline.
const InputBorder baseLine = U(0x8A000000);
const InputBorder purpleLine = U(0xFFE040FB);

// One row of expected fields for a decoration built from one preset. general, focused, enabled and
// error are compared with border, focusedBorder, enabledBorder and errorBorder.
struct PresetCase {
    T type;
    bool dense;
    bool filled;
    QRgb fill;
    QMarginsF padding;
    std::optional<QRgb> labelColor;
    InputBorder general;
    InputBorder focused;
    InputBorder enabled;
    std::optional<InputBorder> error;
    QRgb hint;
    QString label;
};

// Gives gtest a readable description of a failing row: its type, any dense or filled flag, and its
// label.
void PrintTo(const PresetCase& c, std::ostream* os)
{
    *os << ::testing::PrintToString(c.type) << (c.dense ? " dense" : "") << (c.filled ? " filled " : " ")
        << ::testing::PrintToString(c.label);
}

// Passed as the constructor's first argument and expected back as hintTextColor for every preset
// except the two search ones.
constexpr QRgb hint = 0x99000000;
const QMarginsF basePadding(10, 8, 10, 8);
const QMarginsF roundPadding(10, 18, 10, 8);
const QMarginsF dialogPadding(10, 5, 10, 5);

class Presets : public ::testing::TestWithParam<PresetCase> {};

// Each preset applied over the base values.
TEST_P(Presets, OverTheBaseValues)
{
    const PresetCase& c = GetParam();
    // Every row builds with the label "Titre"; only underlinenopadding1 expects it to come back
    // empty.
    const velqInputDecoration d(hint, c.type, QStringLiteral("Titre"));
    EXPECT_EQ(d.decorationType(), c.type);
    EXPECT_EQ(d.dense, c.dense);
    EXPECT_EQ(d.filled, c.filled);
    EXPECT_EQ(d.fillColor, c.fill);
    EXPECT_EQ(d.contentPadding, c.padding);
    EXPECT_EQ(d.labelColor, c.labelColor);
    EXPECT_EQ(d.border, c.general);
    EXPECT_EQ(d.focusedBorder, c.focused);
    EXPECT_EQ(d.enabledBorder, c.enabled);
    EXPECT_EQ(d.errorBorder, c.error);
    EXPECT_EQ(d.hintTextColor, c.hint);
    EXPECT_EQ(d.labelText, c.label);
    EXPECT_FALSE(d.errorText.has_value());
}

// Eighteen rows, one for each preset listed in the enum (the count is checked in
// EveryPresetHasItsTextForm), each test named after its preset.
INSTANTIATE_TEST_SUITE_P(
    Decoration, Presets,
    ::testing::Values(
        PresetCase{T::none, false, true, 0xFFFFFFFF, basePadding, {}, baseLine, purpleLine, baseLine, {}, hint, "Titre"},
        PresetCase{T::without, false, true, 0xFFFFFFFF, basePadding, {}, baseLine, purpleLine, baseLine, {}, hint, "Titre"},
        PresetCase{T::main, false, true, 0xFFFFFFFF, basePadding, {}, baseLine, purpleLine, baseLine, {}, hint, "Titre"},
        PresetCase{T::mainnoborder, false, true, 0xFFFFFFFF, basePadding, {}, U(0xFFFFFFFF, 0), U(0xFFFFFFFF, 0),
                   U(0xFFFFFFFF, 0), {}, hint, "Titre"},
        PresetCase{T::mainnopadding, true, true, 0xFFFFFFFF, {}, {}, baseLine, purpleLine, baseLine, {}, hint, "Titre"},
        PresetCase{T::roundborderwhite1, false, false, 0xFFFFFFFF, roundPadding, gray(250), baseLine, O(0xFFE040FB),
                   O(gray(250)), O(0xFFF44336), hint, "Titre"},
        PresetCase{T::roundborder1, false, true, gray(245), roundPadding, {}, baseLine, O(0xFFE040FB), O(gray(220)),
                   O(0xFFF44336), hint, "Titre"},
        PresetCase{T::roundnoborder1, false, true, gray(245), roundPadding, {}, baseLine, O(0xFFE040FB), O(gray(220)),
                   O(0xFFF44336), hint, "Titre"},
        PresetCase{T::roundborder2, false, true, gray(245), QMarginsF(10, 25, 10, 0), {}, baseLine, O(0xFFE040FB),
                   O(gray(220)), {}, hint, "Titre"},
        PresetCase{T::roundborder3, false, true, gray(255), QMarginsF(10, 25, 10, 0), {}, baseLine, O(0xFFE040FB),
                   O(gray(220)), O(0xFFF44336), hint, "Titre"},
        PresetCase{T::roundbordersearchdark, true, true, gray(245), QMarginsF(10, 2, 5, 2), {}, baseLine, O(gray(220)),
                   O(gray(220)), {}, 0x50000000, "Titre"},
        PresetCase{T::roundbordersearchlight, true, true, 0x28FFFFFF, QMarginsF(10, 2, 5, 2), {}, baseLine,
                   O(0x3CFFFFFF), O(0x3CFFFFFF), {}, 0xA0FFFFFF, "Titre"},
        PresetCase{T::underlinenopadding, true, true, 0xFFFFFFFF, {}, {}, baseLine, purpleLine, baseLine, {}, hint, "Titre"},
        PresetCase{T::underlinenopadding1, true, true, 0xFFFFFFFF, {}, {}, baseLine, purpleLine, baseLine, {}, hint, ""},
        PresetCase{T::dialogchecktextunvalid, true, true, 0xFFFF5722, dialogPadding, {}, baseLine, O(0xFFF44336),
                   O(0xFFF44336), {}, hint, "Titre"},
        PresetCase{T::dialogchecktextvalid, true, true, 0xFF8BC34A, dialogPadding, {}, baseLine, O(0xFF4CAF50),
                   O(0xFF4CAF50), {}, hint, "Titre"},
        PresetCase{T::dialogpassword, true, true, 0xFF448AFF, dialogPadding, {}, baseLine, O(0xFF448AFF), O(0xFF448AFF),
                   {}, hint, "Titre"},
        PresetCase{T::desktop, false, true, gray(250), roundPadding, 0xFF448AFF, baseLine, O(0xFF448AFF), O(gray(180), 3),
                   O(0xFFF44336, 3), hint, "Titre"}),
    [](const ::testing::TestParamInfo<PresetCase>& info) { return enumValueName(info.param.type).toStdString(); });

TEST(Decoration, EveryPresetHasItsTextForm)
{
    EXPECT_EQ(toString(T::roundborderwhite1), "InputDecorationTypes.roundborderwhite1");
    EXPECT_EQ(toString(T::desktop), "InputDecorationTypes.desktop");
    // The enum holds 18 values, matching the rows of Presets above.
    EXPECT_EQ(EnumInfo<T>::values.size(), 18u);
}

TEST(Decoration, PresetsApplyOverTheValuesHeld)
{
    // From the calculator's preset to main: still unfilled, still round.
    velqInputDecoration d(hint, T::roundborderwhite1);
    // main does not reset the fields it leaves alone: the fill flag and the round borders from
    // roundborderwhite1 stay, although a decoration built as main is filled with underlines.
    d.setDecorationType(T::main);
    EXPECT_EQ(d.decorationType(), T::main);
    EXPECT_FALSE(d.filled);
    EXPECT_EQ(d.enabledBorder, O(gray(250)));
    EXPECT_EQ(d.errorBorder, O(0xFFF44336));

    // The two confirmation-word presets swap fill and borders completely, both ways.
    velqInputDecoration check(hint, T::dialogchecktextunvalid);
    check.setDecorationType(T::dialogchecktextvalid);
    // Comparing the whole get() results checks that nothing from the earlier preset is left over.
    EXPECT_EQ(check.get(), velqInputDecoration(hint, T::dialogchecktextvalid).get());
    check.setDecorationType(T::dialogchecktextunvalid);
    EXPECT_EQ(check.get(), velqInputDecoration(hint, T::dialogchecktextunvalid).get());
}

TEST(Decoration, BareFrameForNoneAndWithout)
{
    for (T type : {T::none, T::without}) {
        velqInputDecoration d(hint, type, QStringLiteral("Titre"));
        d.errorText = QStringLiteral("Erreur");
        // For none and without, get() ignores both the padding argument and the error text and
        // returns without(): dense, no padding, no label, no borders, and the hint colour kept.
        const InputFrameDecoration frame = d.get(QMarginsF(3, 3, 3, 3));
        EXPECT_EQ(frame, d.without()) << toString(type).toStdString();
        EXPECT_TRUE(frame.dense);
        EXPECT_TRUE(frame.contentPadding.isNull());
        EXPECT_TRUE(frame.labelText.isEmpty());
        EXPECT_FALSE(frame.errorText.has_value());
        EXPECT_FALSE(frame.filled);
        EXPECT_EQ(frame.enabledBorder.kind, InputBorder::Kind::none);
        EXPECT_EQ(frame.focusedBorder.kind, InputBorder::Kind::none);
        EXPECT_FALSE(frame.errorBorder.has_value());
        EXPECT_EQ(frame.hintColor, hint);
    }
    // Any other preset draws the decoration, its padding replaced when one is given.
    velqInputDecoration d(hint, T::desktop, QStringLiteral("Titre"));
    // An error text that is present but empty stays an empty string in the frame; it does not
    // become nullopt.
    d.errorText = QString();
    const InputFrameDecoration frame = d.get(QMarginsF(10, 0, 10, 0));
    EXPECT_EQ(frame.contentPadding, QMarginsF(10, 0, 10, 0));
    EXPECT_EQ(frame.errorText, QString());
    EXPECT_EQ(frame.labelText, "Titre");
    EXPECT_EQ(frame.focusColor, 0xFFFFFFFFu);
    EXPECT_EQ(frame.hoverColor, 0xFFFFFFFFu);
    // Without a padding argument, get() keeps the preset's own padding, roundPadding for desktop.
    EXPECT_EQ(d.get().contentPadding, roundPadding);
}

TEST(Decoration, ThemeTextStyleAndDefaultPadding)
{
    const Theme saved = theme();
    Theme t = saved;
    // With subtitle1 removed, the style falls back to black at size 12 and weight 400; the saved
    // theme is then restored.
    t.subtitle1.reset();
    setTheme(t);
    EXPECT_EQ(velqInputUtils::getThemeTextStyle(), (TextLook{.color = 0xFF000000, .fontSize = 12, .fontWeight = 400}));
    setTheme(saved);
    EXPECT_EQ(velqInputUtils::getThemeTextStyle(), *saved.subtitle1);

    // Asked of the device at each call.
    Device::setOverride(Device::Kind::real);
    // A real device gets 15 below and Android 10; the override is cleared afterwards so no later
    // test depends on it.
    EXPECT_EQ(defaultInputPadding(), QMarginsF(0, 0, 0, 15));
    Device::setOverride(Device::Kind::android);
    EXPECT_EQ(defaultInputPadding(), QMarginsF(0, 0, 0, 10));
    Device::setOverride(std::nullopt);
}

// ---- The frame's look per state ----

struct FrameCase {
    // The inputs to resolve (preset, focus, emptiness, error) followed by the expected border,
    // label float and label colour.
    const char* name;
    T type;
    bool focused;
    bool empty;
    std::optional<QString> error;
    InputBorder border;
    bool floating;
    QRgb labelColor;
};

void PrintTo(const FrameCase& c, std::ostream* os)
{
    *os << c.name << ": " << ::testing::PrintToString(c.type) << (c.focused ? " focused" : "")
        << (c.empty ? " empty" : "") << " error " << ::testing::PrintToString(c.error);
}

class FrameLook : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameLook, BorderAndLabel)
{
    const FrameCase& c = GetParam();
    velqInputDecoration d(hint, c.type, QStringLiteral("Titre"));
    d.errorText = c.error;
    // The label is expected to show in every case, and the error line to mirror the error text
    // exactly.
    const InputFrame::Look look = InputFrame::resolve({.decoration = d.get(), .empty = c.empty, .focused = c.focused});
    EXPECT_EQ(look.border, c.border);
    EXPECT_TRUE(look.labelShown);
    EXPECT_EQ(look.labelFloating, c.floating);
    EXPECT_EQ(look.labelColor, c.labelColor);
    EXPECT_EQ(look.errorLine, c.error);
}

// Taken from a default Theme, so these expectations follow the theme's defaults rather than fixed
// colours.
const QRgb errorRed = Theme{}.errorColor;
const QRgb primary = Theme{}.primaryColor;

// The label floats when the field is filled or focused, and stays down only for main_empty and
// desktop_enabled. An error that is present but empty, as in main_focused_error, still counts as
// an error.
INSTANTIATE_TEST_SUITE_P(
    Frame, FrameLook,
    ::testing::Values(
        FrameCase{"main_empty", T::main, false, true, {}, baseLine, false, hint},
        FrameCase{"main_filled", T::main, false, false, {}, baseLine, true, hint},
        FrameCase{"main_focused", T::main, true, true, {}, purpleLine, true, primary},
        // No error border of its own: the general border's shape in the error colour.
        FrameCase{"main_error", T::main, false, false, QString("Requis"), U(errorRed), true, errorRed},
        FrameCase{"main_focused_error", T::main, true, false, QString(), U(errorRed), true, errorRed},
        FrameCase{"roundborder2_error", T::roundborder2, true, false, QString("Requis"), U(errorRed), true, errorRed},
        FrameCase{"roundborder1_focused", T::roundborder1, true, false, {}, O(0xFFE040FB), true, primary},
        FrameCase{"roundborder1_focused_error", T::roundborder1, true, false, QString(), O(0xFFF44336), true, errorRed},
        // A label colour of its own holds in every state.
        FrameCase{"desktop_enabled", T::desktop, false, true, {}, O(gray(180), 3), false, 0xFF448AFF},
        FrameCase{"desktop_error", T::desktop, false, false, QString("Requis"), O(0xFFF44336, 3), true, 0xFF448AFF},
        FrameCase{"roundborderwhite1_focused", T::roundborderwhite1, true, false, {}, O(0xFFE040FB), true, gray(250)}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

TEST(Frame, FillAndHoverFill)
{
    // roundborder1 fills with gray(245), while the unfilled roundborderwhite1 gives 0 for both its
    // fill and its hover fill.
    const InputFrame::Look round = InputFrame::resolve({.decoration = velqInputDecoration(hint, T::roundborder1).get()});
    EXPECT_EQ(round.fill, gray(245));
    EXPECT_EQ(round.hoverFill, 0xFFFFFFFFu); // the hover colour is opaque white
    const InputFrame::Look white1 = InputFrame::resolve({.decoration = velqInputDecoration(hint, T::roundborderwhite1).get()});
    EXPECT_EQ(white1.fill, 0u);
    EXPECT_EQ(white1.hoverFill, 0u);
}

// ---- Number filter and texts ----

struct FilterCase {
    // kept is exactly what filterNumberEdit returns for the edit from previous to edited: a string
    // or nullopt.
    const char* name;
    QString previous;
    QString edited;
    std::optional<QString> kept;
};

void PrintTo(const FilterCase& c, std::ostream* os)
{
    *os << c.name << ": " << ::testing::PrintToString(c.previous) << " -> " << ::testing::PrintToString(c.edited)
        << " keeps " << ::testing::PrintToString(c.kept);
}

class NumberFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(NumberFilter, KeepsWhatItMay)
{
    const FilterCase& c = GetParam();
    EXPECT_EQ(filterNumberEdit(c.previous, c.edited), c.kept);
}

// Rows contrast typed and pasted edits. A third decimal typed onto "12.34" keeps "12.34", while
// "12.345" pasted onto "12" gives nullopt. A letter into an empty field gives "", while a letter
// inside a number gives nullopt.
INSTANTIATE_TEST_SUITE_P(
    Edits, NumberFilter,
    ::testing::Values(FilterCase{"whole_number", "150", "1500", QString("1500")},
                      FilterCase{"two_decimals", "12.3", "12.34", QString("12.34")},
                      FilterCase{"third_decimal_typed", "12.34", "12.345", QString("12.34")},
                      FilterCase{"third_decimal_pasted", "12", "12.345", std::nullopt},
                      FilterCase{"letter_into_empty", "", "a", QString("")},
                      FilterCase{"minus_into_empty", "", "-", QString("")},
                      FilterCase{"second_point_at_end", "1.2", "1.2.", QString("1.2")},
                      FilterCase{"lone_point", "", ".", QString(".")},
                      FilterCase{"deleted_digit", "1500.00", "150.00", QString("150.00")},
                      FilterCase{"cleared", "3000.00", "", QString("")},
                      FilterCase{"letter_inside", "1500.00", "15x00.00", std::nullopt},
                      FilterCase{"grouped_paste_over_all", "1500", "1,234.56", std::nullopt},
                      FilterCase{"grouped_paste_into_empty", "", "1,234.56", std::nullopt},
                      FilterCase{"grouped_paste_at_end", "1500", "15001,234.56", std::nullopt},
                      FilterCase{"number_pasted_at_end", "15", "1500.25", QString("1500.25")},
                      FilterCase{"space_inside", "1500", "15 00", std::nullopt},
                      FilterCase{"arabic_digit", "1", "1\u0663", QString("1")},
                      FilterCase{"third_decimal_inside", "1.25", "1.215", std::nullopt}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

TEST(NumberTexts, RateAndAmount)
{
    // The rate text has two decimals and a " %" suffix. With the flag true the suffix is dropped
    // and zero gives "". With the flag false zero shows as "0.00 %".
    EXPECT_EQ(VqInputDouble::textFor(8, false), "8.00 %");
    EXPECT_EQ(VqInputDouble::textFor(8, true), "8.00");
    EXPECT_EQ(VqInputDouble::textFor(0, true), "");
    EXPECT_EQ(VqInputDouble::textFor(0, false), "0.00 %");
    // The amount has no suffix and no grouping either way, and 1234567.891 rounds to two decimals,
    // "1234567.89".
    EXPECT_EQ(VqInputCurrency::textFor(3000, false), "3000.00");
    EXPECT_EQ(VqInputCurrency::textFor(3000, true), "3000.00");
    EXPECT_EQ(VqInputCurrency::textFor(1234567.891, false), "1234567.89");
    EXPECT_EQ(VqInputCurrency::textFor(0, true), "");
}

// ---- Year count and date helpers ----

TEST(YearCount, CheckValueHoldsToOneToThirty)
{
    // Pairs of input and expected value: anything below 1 gives 1, anything above 30 gives 30, and
    // values in between pass unchanged.
    const std::pair<int, int> cases[] = {{-5, 1}, {0, 1}, {1, 1}, {15, 15}, {30, 30}, {31, 30}, {45, 30}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(VqInputNumericComboBox::checkValue(in), out) << in;
    EXPECT_EQ(toString(VqInputNumericComboBoxStyles::year), "VqInputNumericComboBoxStyles.year");
}

TEST(DateField, PickerOpensInsideItsRange)
{
    // The hour is dropped, and dates outside 1900..2100 are clamped to those bounds, as the field
    // tests expect.
    EXPECT_EQ(VqInputDate::initialPickerDate(LocalDateTime{.year = 2024, .month = 3, .day = 5, .hour = 14}),
              QDate(2024, 3, 5));
    EXPECT_EQ(VqInputDate::initialPickerDate(LocalDateTime{.year = 1856, .month = 1, .day = 1}), QDate(1900, 1, 1));
    EXPECT_EQ(VqInputDate::initialPickerDate(LocalDateTime{.year = 2150, .month = 6, .day = 1}), QDate(2100, 1, 1));
    EXPECT_EQ(VqInputDate::initialPickerDate(std::nullopt), QDate::currentDate());
    EXPECT_EQ(VqInputDate::firstDate(), QDate(1900, 1, 1));
    EXPECT_EQ(VqInputDate::lastDate(), QDate(2100, 1, 1));
}

// ---- Focus and item lists ----

TEST(FocusDataList, OneFieldFocusedAtATime)
{
    // Names match case-insensitively, so "TITLE" sets "title". Setting one name true clears the
    // other flags, while setting one false clears only that entry.
    FocusDataList list;
    list.add("title", false);
    list.add("comment", false);
    list.set("TITLE", true);
    EXPECT_TRUE(list.get("title"));
    EXPECT_FALSE(list.get("comment"));
    list.set("comment", true);
    EXPECT_FALSE(list.get("title"));
    EXPECT_TRUE(list.get("Comment"));
    // False clears only that entry.
    list.set("comment", false);
    EXPECT_FALSE(list.get("comment"));
    list.add("rate", true);
    list.set("title", true);
    list.add("amount", true); // add clears nothing
    list.set("title", false);
    EXPECT_FALSE(list.get("title"));
    EXPECT_TRUE(list.get("amount"));
    EXPECT_FALSE(list.get("never added"));
    // True for an unknown name leaves every flag cleared.
    list.set("unknown", true);
    for (const FocusData& item : list.items())
        EXPECT_FALSE(item.value) << item.name.toStdString();
}

TEST(FocusDataList, FirstOfTwoEqualNamesIsFound)
{
    FocusDataList list;
    // With two names equal apart from case, get and set both act on the first entry: "rate" reads
    // false despite "RATE" being true, and setting "Rate" clears the second.
    list.add("rate", false);
    list.add("RATE", true);
    EXPECT_FALSE(list.get("rate"));
    list.set("Rate", true);
    EXPECT_TRUE(list.items()[0].value);
    EXPECT_FALSE(list.items()[1].value);
    list.allUnFocus();
    EXPECT_FALSE(list.items()[0].value);
}

TEST(FocusDataList, PrintsOneLinePerEntry)
{
    FocusDataList list;
    list.add("title", true);
    list.add("comment");
    ::testing::internal::CaptureStdout();
    // Printed in insertion order; add without a value stores false.
    list.toPrint();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "{name=title;value=true}\n{name=comment;value=false}\n");
}

TEST(ItemLists, DropdownValuesAndLengths)
{
    DropdownMenuItemsList list;
    EXPECT_EQ(list.length(), 0);
    // add() with no arguments gives an empty value and no child, 12 gives "12", and -1 gives an
    // empty value.
    list.add();
    list.add(12, DropdownMenuItemChild{.text = "12 ans"});
    list.add(-1, DropdownMenuItemChild{.text = "aucun"});
    ASSERT_EQ(list.length(), 3);
    EXPECT_EQ(list.items[0].value, "");
    EXPECT_FALSE(list.items[0].child.has_value());
    EXPECT_EQ(list.items[1].value, "12");
    EXPECT_EQ(list.items[1].child->text, "12 ans");
    EXPECT_EQ(list.items[2].value, "");

    // The popup list's length counts its items vector directly.
    PopupMenuItemsList popup;
    EXPECT_EQ(popup.length(), 0);
    popup.items.push_back({"edit"});
    EXPECT_EQ(popup.length(), 1);
}

// Counts the paints of the widgets it watches.
class PaintCount : public QObject {
public:
    // Paint counts per watched object; operator[] creates a zero entry for any object not seen
    // yet.
    std::map<QObject*, int> paints;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints[watched];
        // Returning false only counts the paint and lets it proceed normally.
        return false;
    }
};

TEST(InputFrameRebuild, TheSamePropsRepaintNothingOthersRepaintTheFrame)
{
    // A field's rebuild at each keystroke hands its frame the same props again.
    const velqInputDecoration decoration(0xFF9E9E9E, InputDecorationTypes::roundborder1, "Montant");
    // Built once and handed to the frame again below, so "the same props" compares equal values.
    const InputFrame::Props props{.decoration = decoration.get(), .empty = false};
    QWidget window;
    auto* frame = new InputFrame(new QLabel("3000.00"), props);
    auto* other = new QLabel("other");
    auto* column = new QVBoxLayout(&window);
    column->addWidget(frame);
    column->addWidget(other);
    window.show();
    PaintCount count;
    frame->installEventFilter(&count);
    other->installEventFilter(&count);
    // Waits until both widgets have painted once, so the later counts show only repaints caused by
    // setProps.
    ASSERT_TRUE(testsupport::waitUntil([&] { return count.paints[frame] > 0 && count.paints[other] > 0; }));

    struct Case {
        const char* what;
        InputFrame::Props props;
        bool repaints;
    };
    InputFrame::Props focused = props;
    focused.focused = true;
    // Unchanged props must cause no repaint of the frame, while the focused props must repaint it.
    for (const Case& c : {Case{"the same props", props, false}, Case{"focused", focused, true}}) {
        count.paints.clear();
        frame->setProps(c.props);
        other->update(); // painted in the same frame as the field's frame, if that is repainted
        // Once `other` has painted, any repaint the frame had requested would have been counted
        // with it, so a zero count for the frame means none was requested.
        ASSERT_TRUE(testsupport::waitUntil([&] { return count.paints[other] > 0; })) << c.what;
        EXPECT_EQ(count.paints[frame] > 0, c.repaints) << c.what;
    }
}

} // namespace
