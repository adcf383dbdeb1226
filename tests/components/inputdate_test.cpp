// The date field and its picker.
#include "tests/components/inputs_fixture.h"

using namespace varnhold;
using namespace inputtest;

namespace {

// Holds a coroutine until the test answers.
struct Gate {
    // The one coroutine parked on this gate, or an empty handle when none is. A second await
    // before open() overwrites the stored handle, so each test answers one picker before the next
    // one opens.
    std::coroutine_handle<> waiting{};
    void open()
    {
        // The handle is cleared before it is resumed, so the resumed coroutine can park itself on
        // this same gate again without this call wiping its new handle. Calling open() on an empty
        // gate does nothing.
        auto h = std::exchange(waiting, {});
        if (h)
            h.resume();
    }
};
// Always suspends, because await_ready returns false, and stores the caller's handle in the gate.
// It hands back no value, so the picker reads its answer from its own fields once it is resumed.
struct GateAwaiter {
    Gate* gate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) noexcept { gate->waiting = h; }
    void await_resume() const noexcept {}
};

class FakePicker : public DatePicker {
public:
    // Records the request and then stays suspended until answerWith opens the gate. The test can
    // inspect requests and the field while the picker counts as open. The returned optional is
    // whatever `answer` holds at the moment of resumption.
    QCoro::Task<std::optional<QDate>> showDatePicker(QPointer<QWidget>, DatePickerRequest request) override
    {
        requests.push_back(request);
        co_await GateAwaiter{&gate};
        co_return std::optional<QDate>(answer);
    }
    // Records the starting moment and keeps the turn callback, so the test can play wheel turns
    // through onTurn. The sheet's result is okPressed as set when closeSheet resumes it.
    QCoro::Task<bool> showWheelSheet(QPointer<QWidget>, QDateTime initial,
                                     std::function<void(const QDateTime&)> turn) override
    {
        wheelStarts.push_back(initial);
        onTurn = std::move(turn);
        co_await GateAwaiter{&gate};
        co_return bool(okPressed);
    }
    // The answer is stored before the gate opens because the coroutine reads `answer` right after
    // it resumes. The resume runs synchronously inside open(), so the field's reaction is already
    // visible when this returns.
    void answerWith(std::optional<QDate> date)
    {
        answer = date;
        gate.open();
    }
    // okPressed is set before the gate opens for the same reason: the sheet coroutine returns it
    // straight after it resumes.
    void closeSheet(bool ok)
    {
        okPressed = ok;
        gate.open();
    }
    // True only while a picker or sheet coroutine is suspended on the gate.
    bool waiting() const { return bool(gate.waiting); }

    // One entry per showDatePicker call, in call order; the tests index it to check the date that
    // each opening started from.
    std::vector<DatePickerRequest> requests;
    // One entry per showWheelSheet call, holding the moment that sheet opened at.
    std::vector<QDateTime> wheelStarts;
    // The callback from the latest showWheelSheet call; it is empty until a sheet has opened.
    std::function<void(const QDateTime&)> onTurn;
    std::optional<QDate> answer;
    bool okPressed = false;
    Gate gate;
};

class DateTest : public InputTest {
protected:
    // Installs the fake as the current picker and keeps the one it replaced, so TearDown can put
    // it back.
    void SetUp() override
    {
        InputTest::SetUp();
        fake = std::make_shared<FakePicker>();
        previous = DatePicker::setCurrent(fake);
    }
    void TearDown() override
    {
        // A test may end with a picker still open. Answering it with no date lets the suspended
        // coroutine run to completion before the fixture is torn down.
        if (fake->waiting())
            fake->answerWith(std::nullopt);
        // Restores the picker and clears any device override so the next test starts from the
        // defaults.
        DatePicker::setCurrent(previous);
        Device::setOverride(std::nullopt);
        InputTest::TearDown();
    }
    // Builds a desktop-decorated field whose callbacks append "changed <date>" and "focus"/"blur"
    // to log, which the tests compare whole.
    VqInputDate::Props props(std::optional<LocalDateTime> date)
    {
        return {.decorationType = T::desktop,
                .date = date,
                .labelText = "Date",
                .onChanged = [this](const LocalDateTime& d) { log.push_back("changed " + str(d.toStandardString())); },
                .onFocusedChange = [this](bool v) { log.push_back(v ? "focus" : "blur"); }};
    }

    // A date field on a page of a navigator, with the navigator's own pickers, shown.
    void onNavigator(const LocalDateTime& date, Navigator*& navigator, VqInputDate*& field)
    {
        // With no picker installed, the fake is never called, so fake->waiting() stays false and
        // TearDown answers nothing.
        DatePicker::setCurrent(nullptr);
        // A zero duration makes route pushes and pops finish without animation; the navigator
        // tests set it back to 300 at their end.
        Navigator::setTransitionDuration(0);
        navigator = add(new Navigator);
        navigator->setMinimumHeight(420);
        auto* page = new QWidget;
        auto* pageColumn = new QVBoxLayout(page);
        field = new VqInputDate(props(date));
        pageColumn->addWidget(field);
        pageColumn->addStretch();
        // The page becomes the home route, so routes().size() is 1 until the picker pushes its
        // card.
        navigator->setHome(page);
        show();
    }

    std::shared_ptr<FakePicker> fake;
    std::shared_ptr<DatePicker> previous;
};

// Without a date, the picker opens at today within 1900-01-01..2100-01-01 in the app's language.
// Opening logs "focus" once, and cancelling logs nothing more and leaves the date empty.
TEST_F(DateTest, NoDateOpensAtTodayAndCancelChangesNothing)
{
    auto* field = add(new VqInputDate(props(std::nullopt)));
    show();
    EXPECT_EQ(field->text(), "");
    QTest::mouseClick(field->face(), Qt::LeftButton);
    ASSERT_EQ(fake->requests.size(), 1u);
    EXPECT_EQ(fake->requests[0].initialDate, QDate::currentDate());
    EXPECT_EQ(fake->requests[0].firstDate, QDate(1900, 1, 1));
    EXPECT_EQ(fake->requests[0].lastDate, QDate(2100, 1, 1));
    EXPECT_EQ(fake->requests[0].locale.language(), QLocale(lingua().locale().languageCode).language());
    EXPECT_EQ(log, (std::vector<std::string>{"focus"}));
    EXPECT_TRUE(field->props().hasFocus);
    EXPECT_TRUE(field->frame()->props().focused);

    // Cancelling is answered synchronously through the gate, so the log and props can be checked
    // straight after.
    fake->answerWith(std::nullopt);
    EXPECT_EQ(log, (std::vector<std::string>{"focus"}));
    EXPECT_FALSE(field->props().date.has_value());
}

TEST_F(DateTest, PickedDayIsStoredAtMidnight)
{
    // The 14:30 time never reaches the picker, which gets only the date; the picked day comes back
    // as midnight, "2025-01-31 00:00:00.000".
    auto* field = add(new VqInputDate(props(LocalDateTime{.year = 2024, .month = 3, .day = 5, .hour = 14, .minute = 30})));
    show();
    // Clicks the frame near its bottom-left corner, at (3, height-3), rather than the face, so a
    // click on the frame's edge must also open the picker.
    QTest::mouseClick(field->frame(), Qt::LeftButton, {}, QPoint(3, field->frame()->height() - 3));
    ASSERT_EQ(fake->requests.size(), 1u);
    EXPECT_EQ(fake->requests[0].initialDate, QDate(2024, 3, 5));
    fake->answerWith(QDate(2025, 1, 31));
    EXPECT_EQ(log.back(), "changed 2025-01-31 00:00:00.000");
    EXPECT_EQ(field->props().date, (LocalDateTime{.year = 2025, .month = 1, .day = 31}));
    EXPECT_EQ(field->text(), Date::getLocalString(LocalDateTime{.year = 2025, .month = 1, .day = 31}));
}

// 1856 opens at 1900-01-01 and 2300 opens at 2100-01-01, the two ends of the picker's range.
TEST_F(DateTest, OutOfRangeDatesOpenClamped)
{
    auto* field = add(new VqInputDate(props(LocalDateTime{.year = 1856, .month = 1, .day = 1})));
    show();
    field->face()->click();
    // The first picker is answered before the second click because the gate holds only one waiting
    // coroutine.
    fake->answerWith(std::nullopt);
    // The same field is given new props rather than being rebuilt, so the clamp is checked again
    // on a changed date.
    field->setProps(props(LocalDateTime{.year = 2300, .month = 7, .day = 14}));
    field->face()->click();
    ASSERT_EQ(fake->requests.size(), 2u);
    EXPECT_EQ(fake->requests[0].initialDate, QDate(1900, 1, 1));
    EXPECT_EQ(fake->requests[1].initialDate, QDate(2100, 1, 1));
}

TEST_F(DateTest, LateAnswerAfterTheFieldIsGoneIsDropped)
{
    // The counter lives in a shared_ptr copied into the lambda, so it outlives the field and can
    // be read after the delete.
    auto reported = std::make_shared<int>(0);
    auto* field = add(new VqInputDate({.date = std::nullopt,
                                       .onChanged = [reported](const LocalDateTime&) { ++*reported; },
                                       .onFocusedChange = [](bool) {}}));
    show();
    field->face()->click();
    ASSERT_TRUE(fake->waiting());
    // The field is destroyed while its picker coroutine is still suspended; the later answer must
    // not reach onChanged.
    delete field;
    fake->answerWith(QDate(2024, 1, 1));
    EXPECT_EQ(*reported, 0);
}

TEST_F(DateTest, KeyboardReachesAndOpensTheField)
{
    auto* field = add(new VqInputDate(props(std::nullopt)));
    show();
    // Tab from the fixture's `elsewhere` widget lands on the face and raises the focus callback
    // once.
    QTest::keyClick(elsewhere, Qt::Key_Tab);
    EXPECT_EQ(focused(), field->face());
    EXPECT_EQ(log, (std::vector<std::string>{"focus"}));
    QTest::keyClick(field->face(), Qt::Key_Return);
    EXPECT_EQ(fake->requests.size(), 1u);
    // A key event with autorepeat set, as a held Return sends, must not open a second picker while
    // one is open.
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(field->face(), &held);
    EXPECT_EQ(fake->requests.size(), 1u);
    fake->answerWith(std::nullopt);
    // After the first picker closes, Space opens another; TearDown answers this one.
    QTest::keyClick(field->face(), Qt::Key_Space);
    EXPECT_EQ(fake->requests.size(), 2u);
    // The form takes the focus away.
    field->setProps(props(std::nullopt));
    EXPECT_NE(focused(), field->face());
}

TEST_F(DateTest, WheelKeepsTheMomentTurnedToUntilOk)
{
    // With the iOS override the field opens the wheel sheet, seen here as an entry in wheelStarts.
    Device::setOverride(Device::Kind::ios);
    auto* field = add(new VqInputDate(props(LocalDateTime{.year = 2024, .month = 3, .day = 5, .hour = 9})));
    show();
    field->face()->click();
    ASSERT_EQ(fake->wheelStarts.size(), 1u);
    // The sheet starts at the field's full moment, 2024-03-05 09:00, with the time included.
    EXPECT_EQ(fake->wheelStarts[0], QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    const QDateTime turned(QDate(2023, 12, 24), QTime(18, 45));
    // A turn followed by a dismissal logs nothing and keeps the year 2024, yet the next opening
    // starts at the turned moment, so the turn is held as pending.
    fake->onTurn(turned);
    fake->closeSheet(false); // dismissed
    EXPECT_EQ(log, (std::vector<std::string>{"focus"}));
    EXPECT_EQ(field->props().date->year, 2024);

    field->face()->click();
    ASSERT_EQ(fake->wheelStarts.size(), 2u);
    EXPECT_EQ(fake->wheelStarts[1], turned);
    fake->onTurn(QDateTime(QDate(2022, 2, 2), QTime(7, 5)));
    // OK commits the last turn with its time, 07:05, unlike the calendar path, which stores
    // midnight; the pending moment is then cleared.
    fake->closeSheet(true);
    EXPECT_EQ(log.back(), "changed 2022-02-02 07:05:00.000");
    EXPECT_FALSE(field->pendingDate().has_value());
}

TEST_F(DateTest, NavigatorPickerShowsTheCalendarAndItsButtons)
{
    Navigator* navigator = nullptr;
    VqInputDate* field = nullptr;
    // 1850 lies below the range, so the calendar must open selected on 1900-01-01.
    onNavigator(LocalDateTime{.year = 1850, .month = 6, .day = 1}, navigator, field);

    field->face()->click();
    // Letting events run lets the navigator push the picker card; the two routes are the home page
    // and the card.
    QCoreApplication::processEvents();
    ASSERT_EQ(navigator->routes().size(), 2);
    QWidget* card = navigator->topRoute().content();
    auto* calendar = card->findChild<QCalendarWidget*>();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->selectedDate(), QDate(1900, 1, 1));
    EXPECT_EQ(calendar->minimumDate(), QDate(1900, 1, 1));
    EXPECT_EQ(calendar->maximumDate(), QDate(2100, 1, 1));
    // Keyboard focus goes to the calendar, or to its focus proxy when it has one.
    EXPECT_EQ(focused(), calendar->focusProxy() ? calendar->focusProxy() : calendar);

    // Escape cancels.
    QTest::keyClick(focused(), Qt::Key_Escape);
    // Gives the pop of the card time to finish before the routes are counted.
    testsupport::spin(50);
    EXPECT_EQ(navigator->routes().size(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"focus"}));

    field->face()->click();
    QCoreApplication::processEvents();
    card = navigator->topRoute().content();
    // 2024-02-29 exists only in a leap year; the OK button is then found by its text.
    card->findChild<QCalendarWidget*>()->setSelectedDate(QDate(2024, 2, 29));
    QPushButton* ok = nullptr;
    for (QPushButton* b : card->findChildren<QPushButton*>())
        if (b->text() == "OK")
            ok = b;
    ASSERT_NE(ok, nullptr);
    ok->click();
    testsupport::spin(50);
    EXPECT_EQ(log.back(), "changed 2024-02-29 00:00:00.000");
    EXPECT_EQ(navigator->routes().size(), 1);
    // Puts back the duration that onNavigator set to 0.
    Navigator::setTransitionDuration(300);
}

// Tab from the calendar reaches "Annuler" and then "OK": each shows that it has the focus,
// and Return presses the focused one.
TEST_F(DateTest, PickerButtonsShowTheFocusAndTakeReturn)
{
    Navigator* navigator = nullptr;
    VqInputDate* field = nullptr;
    onNavigator(LocalDateTime{.year = 2024, .month = 2, .day = 1}, navigator, field);
    field->face()->click();
    QCoreApplication::processEvents();
    QWidget* card = navigator->topRoute().content();
    card->findChild<QCalendarWidget*>()->setSelectedDate(QDate(2024, 2, 29));
    // Keyed by text, so a size of 2 means two buttons with distinct texts.
    std::map<QString, QPushButton*> buttons;
    for (QPushButton* b : card->findChildren<QPushButton*>())
        buttons[b->text()] = b;
    ASSERT_EQ(buttons.size(), 2u);
    for (const char* name : {"Annuler", "OK"}) {
        SCOPED_TRACE(name);
        QPushButton* button = buttons[QString::fromUtf8(name)];
        ASSERT_NE(button, nullptr);
        // The look before the button has focus, compared below with its look while focused.
        const QImage rest = button->grab().toImage();
        // Tabs at most 20 times toward the button, so a focus order that never reaches it ends in
        // the assert below instead of a loop.
        for (int i = 0; i < 20 && focused() != button; ++i)
            QTest::keyClick(focused(), Qt::Key_Tab);
        ASSERT_EQ(focused(), button);
        EXPECT_NE(button->grab().toImage(), rest) << "the focus shows";
    }
    // After the loop "OK" holds the focus, so Return accepts; the close goes through events, hence
    // the waits.
    QTest::keyClick(focused(), Qt::Key_Return);
    ASSERT_TRUE(testsupport::waitUntil([&] { return navigator->routes().size() == 1; }));
    EXPECT_TRUE(testsupport::waitUntil([&] { return log.back() == "changed 2024-02-29 00:00:00.000"; })) << log.back();
    Navigator::setTransitionDuration(300);
}

// The iOS sheet: a white box 500 high holding a wheel 400 high (day, hour, minute) and "OK"
// under it. The keyboard turns the wheels; each turn is heard; Return on "OK" closes it.
TEST_F(DateTest, WheelSheetTurnsFromTheKeyboardAndOkClosesIt)
{
    // Drives the navigator's picker directly, with no field, to check the sheet itself.
    Navigator::setTransitionDuration(0);
    auto* navigator = add(new Navigator);
    navigator->setMinimumHeight(640);
    auto* page = new QWidget;
    navigator->setHome(page);
    show();
    std::vector<QDateTime> turns;
    NavigatorDatePicker picker;
    // The task is kept and not awaited; runTask later drives it to its bool result.
    auto sheet = picker.showWheelSheet(page, QDateTime(QDate(2024, 2, 28), QTime(9, 30)),
                                       [&](const QDateTime& t) { turns.push_back(t); });
    QCoreApplication::processEvents();
    QWidget* top = navigator->topRoute().content();
    QWidget* wheel = top->findChild<QWidget*>(QStringLiteral("wheel"));
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->height(), NavigatorDatePicker::wheelHeight);
    EXPECT_EQ(wheel->parentWidget()->height(), NavigatorDatePicker::sheetHeight);
    // Focus starts on the day wheel. Down moves one day, so 2024-02-28 turns to 02-29.
    EXPECT_EQ(focused(), top->findChild<QWidget*>(QStringLiteral("wheel_day")));
    QTest::keyClick(focused(), Qt::Key_Down);
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_EQ(turns.back(), QDateTime(QDate(2024, 2, 29), QTime(9, 30)));
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(focused(), top->findChild<QWidget*>(QStringLiteral("wheel_hour")));
    // Up on the hour wheel moves 9:30 back to 8:30; PageDown on the minute wheel then moves 30 to
    // 35.
    QTest::keyClick(focused(), Qt::Key_Up);
    EXPECT_EQ(turns.back(), QDateTime(QDate(2024, 2, 29), QTime(8, 30)));
    QTest::keyClick(focused(), Qt::Key_Tab);
    QTest::keyClick(focused(), Qt::Key_PageDown);
    EXPECT_EQ(turns.back(), QDateTime(QDate(2024, 2, 29), QTime(8, 35)));
    QTest::keyClick(focused(), Qt::Key_Tab);
    auto* ok = qobject_cast<QPushButton*>(focused());
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "OK");
    QTest::keyClick(focused(), Qt::Key_Return);
    // The sheet's result is true because it was closed through "OK".
    EXPECT_TRUE(testsupport::runTask(std::move(sheet)));
    EXPECT_EQ(navigator->routes().size(), 1);
    Navigator::setTransitionDuration(300);
}

// The date and year-count fields keep the form's flag when Tab leaves for a control
// outside the form (the form clears it only for another field), but show the focused
// frame only while the keyboard is on them or in their picker or list: two controls
// never look focused at once.
TEST_F(DateTest, FocusedFrameOnlyWhileTheKeyboardIsThere)
{
    // The test keeps the form's flag itself: onFocusedChange stores the flag and rebuilds the
    // field's props through `build`, which refers to itself through the captured std::function.
    bool hasFocus = false;
    VqInputDate* field = nullptr;
    std::function<VqInputDate::Props()> build = [&] {
        VqInputDate::Props p = props(std::nullopt);
        p.hasFocus = hasFocus;
        p.onFocusedChange = [&](bool v) {
            hasFocus = v;
            field->setProps(build());
        };
        return p;
    };
    field = add(new VqInputDate(build()));
    auto* after = add(new QPushButton("Enregistrer"));
    show();
    QTest::keyClick(focused(), Qt::Key_Tab);
    ASSERT_EQ(focused(), field->face());
    EXPECT_TRUE(hasFocus);
    EXPECT_TRUE(field->frame()->props().focused);
    QTest::keyClick(focused(), Qt::Key_Return); // the picker holds the keyboard
    ASSERT_TRUE(fake->waiting());
    // Focus moves elsewhere while the picker is still suspended, yet the frame must keep looking
    // focused.
    after->setFocus(Qt::OtherFocusReason);      // as a picker's own window would take it
    EXPECT_TRUE(field->frame()->props().focused) << "its picker is open";
    fake->answerWith(std::nullopt);
    QCoreApplication::processEvents();
    // With the picker closed, focus returns to the face so the following Tab leaves from the
    // field.
    field->face()->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(focused(), Qt::Key_Tab);
    ASSERT_EQ(focused(), after);
    EXPECT_TRUE(hasFocus) << "the form's flag stays";
    EXPECT_FALSE(field->frame()->props().focused);
    // Backtab brings the keyboard back, and the frame looks focused again.
    QTest::keyClick(focused(), Qt::Key_Backtab);
    ASSERT_EQ(focused(), field->face());
    EXPECT_TRUE(field->frame()->props().focused);
}

} // namespace
