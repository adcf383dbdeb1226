// The year-count field: its list, its error colours and the keyboard.
#include "tests/components/inputs_fixture.h"

using namespace varnhold;
using namespace inputtest;

namespace {

class YearsTest : public InputTest {
protected:
    VqInputNumericComboBox::Props props(int value, bool error = false, const QString& label = {})
    {
        return {.error = error,
                .value = value,
                .labelText = label,
                .onChanged = [this](int v) { log.push_back("changed " + std::to_string(v)); },
                .onFocusedChange = [this](bool v) { log.push_back(v ? "focus" : "blur"); }};
    }
};

TEST_F(YearsTest, EntriesShownValueAndLabel)
{
    auto* years = add(new VqInputNumericComboBox(props(45)));
    show();
    NumericDropdown* list = years->dropdown();
    ASSERT_EQ(list->count(), 30);
    EXPECT_EQ(list->itemText(0), "1 an");
    EXPECT_EQ(list->itemText(1), "2 ans");
    EXPECT_EQ(list->itemText(29), "30 ans");
    EXPECT_EQ(list->itemData(11).toString(), "12");
    const DropdownMenuItemsList items = years->getDropdownMenuItemsList();
    ASSERT_EQ(items.length(), 30);
    EXPECT_EQ(items.items[0].value, "1");
    EXPECT_EQ(items.items[29].child->text, "30 ans");

    // 45 shows as 30 and stays 45 until the user chooses.
    EXPECT_EQ(years->shownText(), "30 ans");
    EXPECT_EQ(years->props().value, 45);
    EXPECT_EQ(years->decoration().labelText, "Ans");
    years->setProps(props(0, false, "Durée"));
    EXPECT_EQ(years->shownText(), "1 an");
    EXPECT_EQ(years->decoration().labelText, "Durée");
    EXPECT_TRUE(log.empty());
}

TEST_F(YearsTest, ErrorColoursWithoutAMessage)
{
    auto* years = add(new VqInputNumericComboBox(props(10, true)));
    show();
    EXPECT_EQ(years->frame()->look().errorLine, QString(""));
    EXPECT_EQ(years->frame()->look().border.color, theme().errorColor);
    EXPECT_EQ(years->frame()->props().decoration.contentPadding, QMarginsF(10, 0, 10, 0));
    years->setProps(props(10, false));
    EXPECT_FALSE(years->frame()->look().errorLine.has_value());
}

TEST_F(YearsTest, ChoosingAnEntryReportsItsNumber)
{
    auto* years = add(new VqInputNumericComboBox(props(45)));
    show();
    emit years->dropdown()->activated(6);
    EXPECT_EQ(log, (std::vector<std::string>{"changed 7"}));
    EXPECT_EQ(years->props().value, 7);
    EXPECT_EQ(years->shownText(), "7 ans");

    // The list takes the focus before it opens.
    log.clear();
    years->dropdown()->showPopup();
    EXPECT_EQ(log, (std::vector<std::string>{"focus"}));
    years->dropdown()->hidePopup();

    // The keyboard: Down picks the next entry.
    log.clear();
    years->dropdown()->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(years->dropdown(), Qt::Key_Down);
    EXPECT_EQ(log, (std::vector<std::string>{"changed 8"}));

    // The wheel does not turn a closed list.
    log.clear();
    QWheelEvent wheel(QPointF(5, 5), years->dropdown()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(years->dropdown(), &wheel);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(years->props().value, 8);
}

TEST_F(YearsTest, TabFocusesTheFieldAndReturnOpensTheList)
{
    auto* years = add(new VqInputNumericComboBox(props(3)));
    show();
    QTest::keyClick(elsewhere, Qt::Key_Tab);
    EXPECT_EQ(focused(), years->dropdown());
    EXPECT_EQ(log, (std::vector<std::string>{"focus"}));
    QTest::keyClick(years->dropdown(), Qt::Key_Return);
    EXPECT_TRUE(years->dropdown()->view()->isVisible());
    years->dropdown()->hidePopup();
}

// The year-count field keeps the form's flag when Tab leaves for a control outside the
// form, but shows the focused frame only while the keyboard is on it or in its list.
TEST_F(YearsTest, FocusedFrameOnlyWhileTheKeyboardIsThere)
{
    bool hasFocus = false;
    VqInputNumericComboBox* years = nullptr;
    std::function<VqInputNumericComboBox::Props()> build = [&] {
        VqInputNumericComboBox::Props p = props(20);
        p.hasFocus = hasFocus;
        p.onFocusedChange = [&](bool v) {
            hasFocus = v;
            years->setProps(build());
        };
        return p;
    };
    years = add(new VqInputNumericComboBox(build()));
    auto* after = add(new QPushButton("Enregistrer"));
    show();
    QTest::keyClick(focused(), Qt::Key_Tab);
    ASSERT_EQ(focused(), years->dropdown());
    EXPECT_TRUE(years->frame()->props().focused);
    QTest::keyClick(focused(), Qt::Key_Tab);
    ASSERT_EQ(focused(), after);
    EXPECT_TRUE(hasFocus) << "the form's flag stays";
    EXPECT_FALSE(years->frame()->props().focused);
    // A tap on the frame opens the list: the frame shows focused while it is open.
    years->frame()->setFocus(Qt::OtherFocusReason);
    years->dropdown()->showPopup();
    EXPECT_TRUE(years->frame()->props().focused);
    years->dropdown()->hidePopup();
    QCoreApplication::processEvents();
    EXPECT_EQ(years->frame()->props().focused, focused() == years->dropdown());
}

} // namespace
