// The input fields as widgets: the focus protocol with a form that rebuilds at once,
// typing into the real editors, the filter and the maximum, the error line, the date
// field with a fake picker and with the navigator's, the year-count drop-down.
#include "components/datepicker.h"
#include "components/inputeditors.h"
#include "components/inputlists.h"
#include "components/theme.h"
#include "components/vqinputdate.h"
#include "components/vqinputnumber.h"
#include "components/vqinputnumericcombobox.h"
#include "components/vqinputtext.h"
#include "core/device.h"
#include "core/debuglog.h"
#include "core/dateformat.h"
#include "core/ui/navigator.h"
#include "core/translations.h"
#include "tests/components/kit_test_support.h"
#include "tests/support/test_support.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QCursor>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <coroutine>
#include <gtest/gtest.h>
#include <map>
#include <memory>

using namespace varnhold;
using T = InputDecorationTypes;

namespace {

// Lets EXPECT_EQ print a QString as readable text when a comparison fails.
std::string str(const QString& s)
{
    return s.toStdString();
}

// An active white window: a plain line edit first (it has the keyboard when the window
// opens), then the fields in a column.
class InputTest : public ::testing::Test {
protected:
    // Each test starts with a fresh window; elsewhere goes into the column first so it is also
    // first in the Tab order.
    void SetUp() override
    {
        QCursor::setPos(-1000, -1000); // no field under the pointer
        host = std::make_unique<QWidget>();
        column = new QVBoxLayout(host.get());
        elsewhere = new QLineEdit;
        elsewhere->setObjectName("elsewhere");
        column->addWidget(elsewhere);
    }
    // Destroying host also destroys every widget the layout reparented to it, fields included.
    void TearDown() override { host.reset(); }

    // Adding to the layout reparents the widget to host, which then owns it; the pointer comes
    // back typed as passed so tests can keep using it.
    template <typename W>
    W* add(W* widget)
    {
        column->addWidget(widget);
        return widget;
    }
    // The stretch goes in last so the fields keep their natural heights at the top. Focus is given
    // to elsewhere before showing, and the wait for activation is needed because focus changes
    // only reach widgets of the active window. An ASSERT failing here returns from show() only,
    // not from the test.
    void show()
    {
        column->addStretch();
        host->setGeometry(100, 100, 360, std::max(200, host->sizeHint().height()));
        elsewhere->setFocus();
        host->show();
        host->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
        QCoreApplication::processEvents();
    }
    // The application-wide focus widget, null while no window of the application is active.
    static QWidget* focused() { return QApplication::focusWidget(); }

    std::unique_ptr<QWidget> host;
    QVBoxLayout* column = nullptr;
    QLineEdit* elsewhere = nullptr;
    // Lines pushed by the callbacks of fields built directly in a test, compared whole.
    std::vector<std::string> log;
    kittest::ShortGestureIntervals intervals;
};

// A form as the calculator and the edit forms run theirs: one FocusDataList entry per
// field, each report stored and every field rebuilt at once (inside the report).
class TextForm {
public:
    // Registers the name unfocused, builds the field with callbacks closed over that name, and
    // records it; since fields is a map keyed by name, rebuild visits fields in name order, not in
    // the order they were added.
    VqInputText* add(QVBoxLayout* column, const QString& name)
    {
        focus.add(name, false);
        auto* field = new VqInputText(T::desktop, onChanged(name), props(name));
        fields[name] = field;
        column->addWidget(field);
        return field;
    }
    // Pushes fresh props to every field, even unchanged ones; it runs inside a field's report, so
    // that field re-enters setProps before its own callback returns.
    void rebuild()
    {
        for (const auto& [name, field] : fields)
            field->setProps(T::desktop, onChanged(name), props(name));
    }
    // hasFocus comes from the focus list and inputValue from values, where operator[] yields an
    // empty text for a name never typed into; globalFocus lets a true flag move the keyboard, as
    // GlobalFocusFollowsTheFormsFlag shows.
    VqInputText::Props props(const QString& name)
    {
        return {.globalFocus = true,
                .hasFocus = focus.get(name),
                .inputValue = values[name],
                .labelText = name,
                .onFocusedChange = [this, name](bool v) {
                    log.push_back(str(name) + (v ? " focus" : " blur"));
                    // The flag is set before the rebuild because the rebuild reads it back through
                    // props().
                    focus.set(name, v);
                    rebuild();
                }};
    }
    std::function<void(const QString&)> onChanged(const QString& name)
    {
        return [this, name](const QString& text) {
            log.push_back(str(name) + "=" + str(text));
            // Stored before the rebuild, so the rebuild hands the field the very text it just
            // reported.
            values[name] = text;
            rebuild();
        };
    }

    // One flag per field name; toPrint lists them in the order they were added.
    FocusDataList focus;
    std::map<QString, QString> values;
    // Not owned: the host window destroys these fields.
    std::map<QString, VqInputText*> fields;
    std::vector<std::string> log;
};

// ---- VqInputText ----

TEST_F(InputTest, OwnFocusIgnoresHasFocusAndAFrameTapGivesTheKeyboard)
{
    // hasFocus is true but globalFocus is not set, so the field ignores the flag: after show()
    // elsewhere keeps the keyboard and nothing is reported.
    auto* field = add(new VqInputText(
        T::main, [this](const QString& t) { log.push_back("changed " + str(t)); },
        {.hasFocus = true, .labelText = "Nom", .onFocusedChange = [this](bool v) { log.push_back(v ? "focus" : "blur"); }}));
    show();
    EXPECT_EQ(focused(), elsewhere);
    EXPECT_FALSE(field->focusFlag());
    EXPECT_TRUE(log.empty());

    // A long press on the frame does nothing.
    const QPoint padding(3, field->frame()->height() - 3);
    // Held for longer than the hold interval before release, which makes a long press rather than
    // a tap.
    QTest::mousePress(field->frame(), Qt::LeftButton, {}, padding);
    testsupport::spin(kittest::ShortGestureIntervals::holdMs + 100);
    QTest::mouseRelease(field->frame(), Qt::LeftButton, {}, padding);
    EXPECT_TRUE(log.empty());

    // A tap on the frame, outside the editor: the flag, and the keyboard too.
    QTest::mouseClick(field->frame(), Qt::LeftButton, {}, padding);
    EXPECT_TRUE(field->focusFlag());
    EXPECT_EQ(focused(), field->editor());
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "focus");
    log.clear();
    // Each key sends its own report carrying the whole text so far.
    QTest::keyClicks(focused(), "ab");
    EXPECT_EQ(log, (std::vector<std::string>{"changed a", "changed ab"}));
    EXPECT_EQ(field->props().inputValue, "ab");

    // Tab leaves the field: it reports the loss, and an edit made now is not counted.
    log.clear();
    // Shift+Backtab moves the keyboard back to elsewhere, and the field reports the loss once.
    QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), elsewhere);
    EXPECT_EQ(log, (std::vector<std::string>{"blur"}));
    EXPECT_FALSE(field->focusFlag());
}

TEST_F(InputTest, GlobalFocusFollowsTheFormsFlag)
{
    TextForm form;
    VqInputText* title = form.add(column, "title");
    show();
    EXPECT_EQ(focused(), elsewhere);
    // The form sets the flag without any report; the rebuild passes hasFocus true, the field takes
    // the keyboard and reports the gain, which sets the same flag again and rebuilds.
    form.focus.set("title", true);
    form.rebuild();
    EXPECT_EQ(focused(), title->editor());
    form.focus.allUnFocus();
    // The loss is reported even though the form asked for it, so the log holds both a focus and a
    // blur.
    form.rebuild();
    EXPECT_NE(focused(), title->editor());
    EXPECT_FALSE(title->focusFlag());
    EXPECT_EQ(form.log, (std::vector<std::string>{"title focus", "title blur"}));
}

TEST_F(InputTest, TypingIsReportedAndTheFormsValueShowsOnlyWhileNotFocused)
{
    TextForm form;
    VqInputText* title = form.add(column, "title");
    show();
    // Not focused: each rebuild shows the form's newest value, without a report.
    form.values["title"] = "Plan";
    form.rebuild();
    EXPECT_EQ(title->text(), "Plan");
    EXPECT_TRUE(form.log.empty());

    // A click on the editor focuses it; End then puts the cursor after "Plan" so " A" is appended.
    QTest::mouseClick(title->editor(), Qt::LeftButton);
    ASSERT_EQ(focused(), title->editor());
    QTest::keyClick(title->editor(), Qt::Key_End);
    QTest::keyClicks(title->editor(), " A");
    EXPECT_EQ(form.values["title"], "Plan A");
    EXPECT_EQ(form.log.back(), "title=Plan A");
    // A rebuild with another value while focused leaves the text being typed alone.
    form.values["title"] = "Autre";
    form.rebuild();
    EXPECT_EQ(title->text(), "Plan A");
    QTest::keyClicks(title->editor(), "B");
    EXPECT_EQ(title->text(), "Plan AB");
    EXPECT_EQ(form.values["title"], "Plan AB");
}

TEST_F(InputTest, FormKeepsOneFieldFocusedWhateverMovesTheKeyboard)
{
    TextForm form;
    VqInputText* title = form.add(column, "title");
    VqInputText* comment = form.add(column, "comment");
    show();

    QTest::mouseClick(title->editor(), Qt::LeftButton);
    EXPECT_EQ(focused(), title->editor());
    EXPECT_TRUE(form.focus.get("title"));

    // Tab order: title, then comment.
    QTest::keyClick(focused(), Qt::Key_Tab);
    // The form's flags follow the keyboard: comment turns true and title false.
    EXPECT_EQ(focused(), comment->editor());
    EXPECT_TRUE(form.focus.get("comment"));
    EXPECT_FALSE(form.focus.get("title"));

    // A click on another field while one is focused: the form rebuilds while the old one
    // lets go and before the new one hears of its focus; the new one keeps the keyboard.
    QTest::mouseClick(title->editor(), Qt::LeftButton);
    EXPECT_EQ(focused(), title->editor());
    EXPECT_TRUE(form.focus.get("title"));
    EXPECT_FALSE(form.focus.get("comment"));
    EXPECT_TRUE(title->frame()->props().focused);
    EXPECT_FALSE(comment->frame()->props().focused);

    ::testing::internal::CaptureStdout();
    form.focus.toPrint();
    // toPrint writes one braced name and value per line to stdout, in the order the fields were
    // added.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "{name=title;value=true}\n{name=comment;value=false}\n");

    // allUnFocus takes it from every field.
    form.focus.allUnFocus();
    form.rebuild();
    EXPECT_NE(focused(), title->editor());
    EXPECT_NE(focused(), comment->editor());
}

TEST_F(InputTest, WindowSwitchKeepsTheFieldFocused)
{
    TextForm form;
    VqInputText* title = form.add(column, "title");
    show();
    QTest::mouseClick(title->editor(), Qt::LeftButton);
    ASSERT_TRUE(form.focus.get("title"));
    // A second top-level window; activating it takes the keyboard from host without the field
    // reporting a loss.
    QWidget other;
    other.setGeometry(500, 100, 100, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_TRUE(form.focus.get("title"));
    host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    // On return Qt gives the keyboard back to the window's last focus widget, and the log still
    // holds the single gain.
    EXPECT_EQ(focused(), title->editor());
    EXPECT_TRUE(form.focus.get("title"));
    EXPECT_EQ(form.log, (std::vector<std::string>{"title focus"}));
}

TEST_F(InputTest, ErrorLineShowsTheCurrentMessage)
{
    auto props = [](bool error, const QString& text) {
        return VqInputText::Props{.error = error, .errorText = text, .labelText = "Titre"};
    };
    auto* field = add(new VqInputText(T::main, [](const QString&) {}, props(false, "Requis")));
    show();
    // The height without an error line, the reference for the checks below.
    const int plainHeight = field->frame()->height();
    EXPECT_FALSE(field->frame()->look().errorLine.has_value());

    field->setProps(T::main, [](const QString&) {}, props(true, "Requis"));
    EXPECT_EQ(field->frame()->look().errorLine, QString("Requis"));
    // Another message while the error stays on replaces the one shown.
    field->setProps(T::main, [](const QString&) {}, props(true, "Trop long"));
    EXPECT_EQ(field->frame()->look().errorLine, QString("Trop long"));
    // The message also becomes the editor's accessible description.
    EXPECT_EQ(field->editor()->accessibleDescription(), "Trop long");
    // An empty message still reserves its line.
    field->setProps(T::main, [](const QString&) {}, props(true, ""));
    // Lets pending events run so the new height is laid out before it is measured.
    testsupport::spin(20);
    EXPECT_EQ(field->frame()->look().errorLine, QString(""));
    EXPECT_GT(field->frame()->height(), plainHeight);
    field->setProps(T::main, [](const QString&) {}, props(false, ""));
    testsupport::spin(20);
    EXPECT_FALSE(field->frame()->look().errorLine.has_value());
    EXPECT_EQ(field->frame()->height(), plainHeight);

    // The bare presets show neither label nor error.
    for (T bare : {T::none, T::without}) {
        field->setProps(bare, [](const QString&) {}, props(true, "Requis"));
        EXPECT_FALSE(field->frame()->look().labelShown);
        EXPECT_FALSE(field->frame()->look().errorLine.has_value());
    }
}

TEST_F(InputTest, BorderPixelsPerState)
{
    auto props = [](bool error, bool focus) {
        return VqInputText::Props{.error = error, .globalFocus = true, .hasFocus = focus, .labelText = "Titre"};
    };
    auto* field = add(new VqInputText(T::roundborder1, [](const QString&) {}, props(false, false)));
    show();
    // Processes pending events, renders the frame alone and samples the pixel at x 0 on the box's
    // vertical centre, which lies on the left border.
    auto leftEdge = [&] {
        QCoreApplication::processEvents();
        const QImage image = kittest::renderAlone(field->frame());
        return image.pixel(0, int(field->frame()->boxRect().center().y()));
    };
    EXPECT_EQ(leftEdge(), 0xFFDCDCDCu); // grey 220
    field->setProps(T::roundborder1, [](const QString&) {}, props(false, true));
    // The focused border colour.
    EXPECT_EQ(leftEdge(), 0xFFE040FBu);
    field->setProps(T::roundborder1, [](const QString&) {}, props(true, true));
    // With both error and focus set, the error colour wins.
    EXPECT_EQ(leftEdge(), 0xFFF44336u);
    // The outline leaves a gap where the floating label sits.
    const QImage image = kittest::renderAlone(field->frame());
    const QRectF label = field->frame()->labelRect();
    const int top = int(field->frame()->boxRect().top());
    // The pixel 2 left of the label on the box's top line is not the error colour, while the one
    // 12 right of it is.
    EXPECT_NE(image.pixel(int(label.left()) - 2, top), 0xFFF44336u);
    EXPECT_EQ(image.pixel(int(label.right()) + 12, top), 0xFFF44336u);
}

TEST_F(InputTest, DiagnosticLineOnlyWhileCollecting)
{
    DevUtils::debugStrings().clear();
    DevUtils::addToDebugStrings = false;
    // Neither construction nor this setProps adds a line while collection is off.
    auto* field = add(new VqInputText(T::none, [](const QString&) {}, {.inputValue = "secret"}));
    field->setProps(T::none, [](const QString&) {}, {.inputValue = "secret"});
    EXPECT_TRUE(DevUtils::debugStrings().isEmpty());
    DevUtils::addToDebugStrings = true;
    field->setProps(T::none, [](const QString&) {}, {.inputValue = "secret"});
    // Turned off before the ASSERT below, so a failure there does not leave collection on for
    // later tests.
    DevUtils::addToDebugStrings = false;
    ASSERT_EQ(DevUtils::debugStrings().size(), 1);
    EXPECT_EQ(str(DevUtils::debugStrings().first()),
              "VqInputText: _getFocus()=false; widget.updateOnUnFocused=false; _onInputChange=false; "
              "_textController.text=secret; widget.inputValue=secret;");
    // Cleared so later tests start with no collected lines.
    DevUtils::debugStrings().clear();
}

TEST_F(InputTest, SeveralLinesAndRealEditing)
{
    auto* note = add(new VqInputText(
        T::desktop, [this](const QString& t) { log.push_back(str(t)); },
        {.labelText = "Commentaire", .maxLines = 5, .multiline = true}));
    auto* plain = add(new VqInputText(T::desktop, [](const QString&) {}, {.maxLines = 3}));
    auto* next = add(new QLineEdit);
    show();
    // multiline gives a plain text editor and no line edit.
    ASSERT_NE(note->plainTextEdit(), nullptr);
    EXPECT_EQ(note->lineEdit(), nullptr);
    const QFontMetricsF metrics(note->plainTextEdit()->font());
    // maxLines 5 makes the editor at least five line spacings tall.
    EXPECT_GE(note->plainTextEdit()->height(), 5 * metrics.lineSpacing());

    note->plainTextEdit()->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(focused(), "ab");
    // In the multiline editor Return breaks the line, so the text becomes "ab\nc".
    QTest::keyClick(focused(), Qt::Key_Return);
    QTest::keyClicks(focused(), "c");
    EXPECT_EQ(note->text(), "ab\nc");
    EXPECT_EQ(log.back(), "ab\nc");
    // Select all, copy, paste at the end, then undo: the editor's own operations.
    QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(focused(), Qt::Key_C, Qt::ControlModifier);
    // Ctrl+End moves to the end of the document, so the copied "ab\nc" lands after "c", giving
    // "ab\ncab\nc".
    QTest::keyClick(focused(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(focused(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(note->text(), "ab\ncab\nc");
    EXPECT_EQ(log.back(), "ab\ncab\nc");
    // Ctrl+Z undoes the whole paste as one step.
    QTest::keyClick(focused(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(note->text(), "ab\nc");

    // Tab moves on rather than typing a tab; without `multiline` Return breaks no line.
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(focused(), plain->editor());
    QTest::keyClicks(focused(), "x");
    // plain has maxLines 3 but no multiline, so Return adds nothing and the text stays "x".
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(plain->text(), "x");
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(focused(), next);
}

TEST_F(InputTest, SeveralLinesFollowTheFormWhileNotFocused)
{
    auto props = [](const QString& value, TextAlign align) {
        return VqInputText::Props{.inputValue = value, .maxLines = 3, .textAlign = align,
                                  .textStyle = TextStyle{.fontSize = align == TextAlign::center ? 18.0 : 16.0}};
    };
    auto* note = add(new VqInputText(T::main, [](const QString&) {}, props("a", TextAlign::start)));
    show();
    // Alignment and font size change along with the value, so each rebuild checks that the text
    // still follows the form while the style changes in the same setProps.
    const std::pair<const char*, TextAlign> rebuilds[] = {
        {"b", TextAlign::center}, {"c", TextAlign::center}, {"d", TextAlign::start}, {"e", TextAlign::start}};
    for (const auto& [value, align] : rebuilds) {
        note->setProps(T::main, [](const QString&) {}, props(value, align));
        EXPECT_EQ(str(note->text()), value);
    }
}

TEST_F(InputTest, OwnCursorInTheFieldsColour)
{
    auto* field = add(new VqInputText(T::main, [](const QString&) {}, {.cursorColor = 0xFF00FF00, .inputValue = "abc"}));
    show();
    auto* line = qobject_cast<InputLineEdit*>(field->lineEdit());
    ASSERT_NE(line, nullptr);
    // No bar exists while the editor lacks the focus.
    EXPECT_TRUE(line->cursorBar().isEmpty()); // no cursor without the focus
    line->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    const QRect bar = line->cursorBar();
    ASSERT_FALSE(bar.isEmpty());
    // The bar is 2 pixels wide and painted in cursorColor.
    EXPECT_EQ(bar.width(), 2);
    const QImage image = kittest::grabImage(line);
    EXPECT_EQ(image.pixel(bar.left(), bar.center().y()), 0xFF00FF00u);
    // Just after the last character.
    const int textEnd = QFontMetrics(line->font()).horizontalAdvance("abc");
    // Its left edge lies within 3 pixels of the width of "abc" plus the left text margin plus 2.
    EXPECT_NEAR(bar.left(), textEnd + line->textMargins().left() + 2, 3);
}

TEST_F(InputTest, FocusedFieldScrollsIntoView)
{
    auto* area = add(new QScrollArea);
    area->setFixedHeight(120);
    auto* content = new QWidget;
    auto* inner = new QVBoxLayout(content);
    auto* spacer = new QWidget;
    // The 600-pixel spacer pushes the field far below the 120-pixel viewport.
    spacer->setFixedHeight(600);
    inner->addWidget(spacer);
    auto* field = new VqInputText(T::main, [](const QString&) {}, {.globalFocus = true});
    inner->addWidget(field);
    area->setWidget(content);
    area->setWidgetResizable(true);
    show();
    // With globalFocus on, hasFocus true moves the keyboard to the field, and its editor must then
    // lie wholly inside the viewport.
    field->setProps(T::main, [](const QString&) {}, {.globalFocus = true, .hasFocus = true});
    QCoreApplication::processEvents();
    const QPoint at = field->editor()->mapTo(area->viewport(), QPoint(0, 0));
    EXPECT_GE(at.y(), 0);
    EXPECT_LE(at.y() + field->editor()->height(), area->viewport()->height());
}

TEST_F(InputTest, ScreenReadersHearTheLabels)
{
    auto* text = add(new VqInputText(T::main, [](const QString&) {}, {.labelText = "Titre"}));
    auto* rate = add(new VqInputDouble({.labelText = "Taux", .onChanged = [](double) {}, .onFocusedChange = [](bool) {}}));
    auto* date = add(new VqInputDate({.labelText = "Date", .onChanged = [](const LocalDateTime&) {},
                                      .onFocusedChange = [](bool) {}}));
    // No labelText is given here; the drop-down is expected to carry the name "Ans", which
    // EntriesShownValueAndLabel also sees as its default label.
    auto* years = add(new VqInputNumericComboBox({.value = 10, .onChanged = [](int) {}, .onFocusedChange = [](bool) {}}));
    show();
    const std::tuple<QWidget*, QAccessible::Role, const char*> cases[] = {
        {text->editor(), QAccessible::EditableText, "Titre"},
        {rate->editor(), QAccessible::EditableText, "Taux"},
        {date->face(), QAccessible::Button, "Date"},
        {years->dropdown(), QAccessible::ComboBox, "Ans"},
    };
    for (const auto& [widget, role, name] : cases) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_EQ(a->role(), role) << name;
        EXPECT_EQ(str(widget->accessibleName()), name);
        // Qt's drop-down on Linux gives its value as its name (the label goes by relations).
        if (role != QAccessible::ComboBox) {
            EXPECT_EQ(str(a->text(QAccessible::Name)), name);
        }
    }
    // Every field is on the Tab path.
    QWidget* w = elsewhere;
    std::vector<QWidget*> order;
    // Walks the focus chain from elsewhere, skipping widgets that take no Tab focus, and keeps the
    // first four Tab stops.
    for (int i = 0; i < 4; ++i) {
        w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus))
            w = w->nextInFocusChain();
        order.push_back(w);
    }
    EXPECT_EQ(order, (std::vector<QWidget*>{text->editor(), rate->editor(), date->face(), years->dropdown()}));
}

TEST_F(InputTest, DeletingAFocusedFieldTellsNobody)
{
    auto focusLog = [this](const char* name) {
        return [this, name](bool v) { log.push_back(std::string(name) + (v ? " focus" : " blur")); };
    };
    // Each field paired with the part that holds its keyboard.
    std::vector<std::pair<VqInputField*, QWidget*>> fields;
    auto* text = add(new VqInputText(T::main, [](const QString&) {}, {.onFocusedChange = focusLog("text")}));
    fields.push_back({text, text->editor()});
    auto* rate = add(new VqInputDouble({.onChanged = [](double) {}, .onFocusedChange = focusLog("rate")}));
    fields.push_back({rate, rate->editor()});
    auto* date = add(new VqInputDate({.onChanged = [](const LocalDateTime&) {}, .onFocusedChange = focusLog("date")}));
    fields.push_back({date, date->face()});
    auto* years = add(new VqInputNumericComboBox({.onChanged = [](int) {}, .onFocusedChange = focusLog("years")}));
    fields.push_back({years, years->dropdown()});
    show();
    for (const auto& [field, part] : fields) {
        // Each part in turn takes the keyboard, and the log is cleared before its field is
        // deleted.
        part->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(focused(), part);
        log.clear();
        // The part gives up the keyboard while the field is being destroyed.
        delete field;
        // gtest evaluates the streamed message only when the expectation fails, so log.front() is
        // never read from an empty log.
        EXPECT_TRUE(log.empty()) << log.front();
    }
}

TEST_F(InputTest, RequiredCallbacks)
{
    // Each construction lacks a callback the field requires, and each must throw
    // std::invalid_argument; for amount, rate, date and year count, one without onChanged or
    // without onFocusedChange is refused.
    EXPECT_THROW(VqInputText(T::main, {}), std::invalid_argument);
    EXPECT_THROW(VqInputDouble({.onFocusedChange = [](bool) {}}), std::invalid_argument);
    EXPECT_THROW(VqInputCurrency({.onChanged = [](double) {}}), std::invalid_argument);
    EXPECT_THROW(VqInputDate({.onChanged = [](const LocalDateTime&) {}}), std::invalid_argument);
    EXPECT_THROW(VqInputNumericComboBox({.onFocusedChange = [](bool) {}}), std::invalid_argument);
}

// ---- Amount and rate ----

// A form of one number field: stores what it reports and rebuilds at once.
template <typename Field>
struct NumberForm {
    // Both recorders write here and pass a copy straight back to the field.
    typename Field::Props props;
    // Set only after the constructor returns, yet dereferenced by the callbacks.
    Field* field = nullptr;
    std::vector<double> reports;
    std::vector<bool> focusReports;

    // Replaces both callbacks with recorders that rebuild synchronously inside the report; they
    // capture this, so the form must keep its address.
    Field* make(typename Field::Props p)
    {
        props = p;
        props.onChanged = [this](double v) {
            reports.push_back(v);
            props.value = v;
            field->setProps(current());
        };
        props.onFocusedChange = [this](bool v) {
            focusReports.push_back(v);
            props.hasFocus = v;
            field->setProps(current());
        };
        field = new Field(props);
        return field;
    }
    typename Field::Props current() const { return props; }
};

struct EditCase {
    const char* name;
    bool rate;
    double value;   // the value the field holds when it gains the focus
    int cursor;     // -1: at the end; -2: everything selected
    QString typed;  // typed key by key
    QString pasted; // or pasted at once
    QString text;   // the text afterwards
    std::optional<double> lastReport; // after the focus gain's own report
    double value_after;
};

void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.name << ": " << (c.rate ? "rate " : "amount ") << c.value << ", typed "
        << ::testing::PrintToString(c.typed) << ", pasted " << ::testing::PrintToString(c.pasted) << " -> "
        << ::testing::PrintToString(c.text);
}

class NumberEdits : public InputTest, public ::testing::WithParamInterface<EditCase> {};

// Runs one EditCase: focus, drop the gain's report, place the cursor, type, paste, then check
// text, last report and value.
TEST_P(NumberEdits, TypedAndPasted)
{
    const EditCase& c = GetParam();
    NumberForm<VqInputDouble> rateForm;
    NumberForm<VqInputCurrency> amountForm;
    VqInputNumber* field = nullptr;
    std::vector<double>* reports = nullptr;
    if (c.rate) {
        field = add(rateForm.make({.value = c.value, .labelText = "Taux"}));
        reports = &rateForm.reports;
    } else {
        field = add(amountForm.make({.value = c.value, .labelText = "Montant", .maxValue = 99999}));
        reports = &amountForm.reports;
    }
    show();
    field->editor()->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(focused(), field->editor());
    // Removes the focus gain's report so only the edits are compared.
    reports->clear();
    // -2 selects all so the first key or paste replaces the whole text.
    if (c.cursor == -2)
        field->editor()->selectAll();
    else if (c.cursor >= 0)
        field->editor()->setCursorPosition(c.cursor);
    // One key event per character, each filtered alone.
    if (!c.typed.isEmpty())
        QTest::keyClicks(field->editor(), c.typed);
    // Ctrl+V inserts the clipboard as a single edit, taken or refused whole.
    if (!c.pasted.isEmpty()) {
        QApplication::clipboard()->setText(c.pasted);
        QTest::keyClick(field->editor(), Qt::Key_V, Qt::ControlModifier);
    }
    EXPECT_EQ(str(field->text()), str(c.text));
    if (c.lastReport) {
        ASSERT_FALSE(reports->empty());
        EXPECT_DOUBLE_EQ(reports->back(), *c.lastReport);
    } else {
        EXPECT_TRUE(reports->empty());
    }
    EXPECT_DOUBLE_EQ(field->value(), c.value_after);
}

// Row names become test names, so they must stay unique identifiers.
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
    VqInputCurrency* amount =
        add(form.make({.errorText = "0 < valeur < 100K", .value = 1500, .labelText = "Montant", .maxValue = 99999}));
    show();
    amount->editor()->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(focused(), amount->editor());
    EXPECT_FALSE(amount->decoration().errorText.has_value());
    QApplication::clipboard()->setText("1,234.56");
    // The grouped paste is refused, the text keeps "1500.00" and the message shows.
    QTest::keyClick(amount->editor(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(amount->text(), "1500.00");
    EXPECT_EQ(amount->decoration().errorText, "0 < valeur < 100K");
    // The backspace gives "1500.0", which is taken and clears the message.
    QTest::keyClick(amount->editor(), Qt::Key_Backspace);
    EXPECT_EQ(amount->text(), "1500.0");
    EXPECT_FALSE(amount->decoration().errorText.has_value());
    // Above the maximum, the same.
    amount->editor()->selectAll();
    // The sixth "9" would exceed 99999 and is refused, which brings the message back.
    QTest::keyClicks(amount->editor(), "999999");
    EXPECT_EQ(amount->text(), "99999.00");
    EXPECT_EQ(amount->decoration().errorText, "0 < valeur < 100K");
    elsewhere->setFocus(Qt::OtherFocusReason);
    EXPECT_FALSE(amount->decoration().errorText.has_value());
}

TEST_F(InputTest, FocusGainReportsTheReadBackValueOnceAndLossNothing)
{
    NumberForm<VqInputDouble> form;
    VqInputDouble* rate = add(form.make({.value = 8.125, .labelText = "Taux"}));
    show();
    EXPECT_EQ(rate->text(), "8.13 %");
    // Focus drops the suffix and reads back "8.13", so the form's value moves from 8.125 to 8.13
    // with one report.
    rate->editor()->setFocus(Qt::OtherFocusReason);
    const QString focusedText = QStringLiteral("8.13");
    EXPECT_EQ(rate->text(), focusedText);
    // Focusing re-reads the rounded text: the value becomes 8.13.
    EXPECT_EQ(form.reports, (std::vector<double>{8.13}));
    EXPECT_EQ(form.focusReports, (std::vector<bool>{true}));

    elsewhere->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(form.reports.size(), 1u);
    EXPECT_EQ(form.focusReports, (std::vector<bool>{true, false}));
    EXPECT_EQ(rate->text(), focusedText + " %");

    // Zero empties the focused field.
    form.props.value = 0;
    rate->setProps(form.current());
    EXPECT_EQ(rate->text(), "0.00 %");
    rate->editor()->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(rate->text(), "");
    EXPECT_DOUBLE_EQ(form.reports.back(), 0);
}

TEST_F(InputTest, ValueAboveTheMaximumIsKeptAndARefusalReportsOnce)
{
    NumberForm<VqInputDouble> form;
    VqInputDouble* rate = add(form.make({.value = 150, .labelText = "Taux"}));
    show();
    EXPECT_EQ(rate->text(), "150.00 %");
    rate->editor()->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(rate->text(), "150.00");
    EXPECT_EQ(form.reports, (std::vector<double>{150}));
    form.reports.clear();
    // Refused: the text stays "150.00" and one report carries the kept 150.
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
    // Typing over the selection reports 2 then 25.
    QTest::keyClicks(amount->editor(), "25");
    EXPECT_EQ(amount->text(), "25");
    form.props.value = 42;
    // While focused, the form's own value of 42 is not shown.
    amount->setProps(form.current());
    EXPECT_EQ(amount->text(), "25");
}

TEST_F(InputTest, FrameTapFocusesANumberField)
{
    NumberForm<VqInputCurrency> form;
    VqInputCurrency* amount = add(form.make({.value = 3000, .labelText = "Montant", .maxValue = 9999999}));
    show();
    // A point near the frame's lower left corner, inside the frame but outside the editor.
    QTest::mouseClick(amount->frame(), Qt::LeftButton, {}, QPoint(3, amount->frame()->height() - 3));
    EXPECT_EQ(focused(), amount->editor());
    EXPECT_TRUE(amount->hasFocusFlag());
    ASSERT_FALSE(form.focusReports.empty());
    EXPECT_TRUE(form.focusReports.back());
}

// ---- Date ----

// Holds a coroutine until the test answers.
struct Gate {
    // The suspended coroutine, or empty when nothing waits.
    std::coroutine_handle<> waiting{};
    void open()
    {
        // Cleared before resuming, so a coroutine that suspends on this gate again during resume
        // keeps its new handle; opening an empty gate does nothing.
        auto h = std::exchange(waiting, {});
        if (h)
            h.resume();
    }
};
// Always suspends, parking the handle in the gate; resuming yields no value.
struct GateAwaiter {
    Gate* gate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) noexcept { gate->waiting = h; }
    void await_resume() const noexcept {}
};

// Records each request, then suspends until answerWith or closeSheet, so the test decides when and
// what the field hears. Both kinds share one gate, so only one can wait at a time.
class FakePicker : public DatePicker {
public:
    // The answer is read when the gate opens, not when the picker is asked.
    QCoro::Task<std::optional<QDate>> showDatePicker(QPointer<QWidget>, DatePickerRequest request) override
    {
        requests.push_back(request);
        co_await GateAwaiter{&gate};
        co_return std::optional<QDate>(answer);
    }
    QCoro::Task<bool> showWheelSheet(QPointer<QWidget>, QDateTime initial,
                                     std::function<void(const QDateTime&)> turn) override
    {
        wheelStarts.push_back(initial);
        // Kept so the test can turn the wheel while the sheet is open.
        onTurn = std::move(turn);
        co_await GateAwaiter{&gate};
        co_return bool(okPressed);
    }
    void answerWith(std::optional<QDate> date)
    {
        answer = date;
        gate.open();
    }
    void closeSheet(bool ok)
    {
        okPressed = ok;
        gate.open();
    }
    bool waiting() const { return bool(gate.waiting); }

    std::vector<DatePickerRequest> requests;
    std::vector<QDateTime> wheelStarts;
    std::function<void(const QDateTime&)> onTurn;
    std::optional<QDate> answer;
    bool okPressed = false;
    Gate gate;
};

class DateTest : public InputTest {
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        fake = std::make_shared<FakePicker>();
        // The fake becomes the current picker; the previous one is kept so TearDown can put it
        // back.
        previous = DatePicker::setCurrent(fake);
    }
    void TearDown() override
    {
        // A picker still waiting is cancelled so its coroutine finishes before the picker is
        // swapped back and the window is destroyed.
        if (fake->waiting())
            fake->answerWith(std::nullopt);
        DatePicker::setCurrent(previous);
        // Undoes the device override that WheelKeepsTheMomentTurnedToUntilOk sets.
        Device::setOverride(std::nullopt);
        InputTest::TearDown();
    }
    VqInputDate::Props props(std::optional<LocalDateTime> date)
    {
        return {.decorationType = T::desktop,
                .date = date,
                .labelText = "Date",
                .onChanged = [this](const LocalDateTime& d) { log.push_back("changed " + str(d.toStandardString())); },
                .onFocusedChange = [this](bool v) { log.push_back(v ? "focus" : "blur"); }};
    }

    std::shared_ptr<FakePicker> fake;
    std::shared_ptr<DatePicker> previous;
};

TEST_F(DateTest, NoDateOpensAtTodayAndCancelChangesNothing)
{
    auto* field = add(new VqInputDate(props(std::nullopt)));
    show();
    EXPECT_EQ(field->text(), "");
    // A click both opens the picker and reports the focus; the picker stays suspended until
    // answered.
    QTest::mouseClick(field->face(), Qt::LeftButton);
    ASSERT_EQ(fake->requests.size(), 1u);
    // With no date the picker opens at today, within 1900-01-01 to 2100-01-01, in the language of
    // the app's locale.
    EXPECT_EQ(fake->requests[0].initialDate, QDate::currentDate());
    EXPECT_EQ(fake->requests[0].firstDate, QDate(1900, 1, 1));
    EXPECT_EQ(fake->requests[0].lastDate, QDate(2100, 1, 1));
    EXPECT_EQ(fake->requests[0].locale.language(), QLocale(lingua().locale().languageCode).language());
    EXPECT_EQ(log, (std::vector<std::string>{"focus"}));
    EXPECT_TRUE(field->props().hasFocus);
    EXPECT_TRUE(field->frame()->props().focused);

    // A cancel changes no date and reports no loss.
    fake->answerWith(std::nullopt);
    EXPECT_EQ(log, (std::vector<std::string>{"focus"}));
    EXPECT_FALSE(field->props().date.has_value());
}

TEST_F(DateTest, PickedDayIsStoredAtMidnight)
{
    auto* field = add(new VqInputDate(props(LocalDateTime{.year = 2024, .month = 3, .day = 5, .hour = 14, .minute = 30})));
    show();
    QTest::mouseClick(field->frame(), Qt::LeftButton, {}, QPoint(3, field->frame()->height() - 3));
    ASSERT_EQ(fake->requests.size(), 1u);
    EXPECT_EQ(fake->requests[0].initialDate, QDate(2024, 3, 5));
    // The picked day replaces the stored 14:30 entirely, so the report carries midnight.
    fake->answerWith(QDate(2025, 1, 31));
    EXPECT_EQ(log.back(), "changed 2025-01-31 00:00:00.000");
    EXPECT_EQ(field->props().date, (LocalDateTime{.year = 2025, .month = 1, .day = 31}));
    EXPECT_EQ(field->text(), Date::getLocalString(LocalDateTime{.year = 2025, .month = 1, .day = 31}));
}

TEST_F(DateTest, OutOfRangeDatesOpenClamped)
{
    auto* field = add(new VqInputDate(props(LocalDateTime{.year = 1856, .month = 1, .day = 1})));
    show();
    field->face()->click();
    // Answered before the second click because the fake's single gate holds one waiting picker at
    // a time.
    fake->answerWith(std::nullopt);
    field->setProps(props(LocalDateTime{.year = 2300, .month = 7, .day = 14}));
    field->face()->click();
    ASSERT_EQ(fake->requests.size(), 2u);
    // 1856 opens at the first date and 2300 at the last.
    EXPECT_EQ(fake->requests[0].initialDate, QDate(1900, 1, 1));
    EXPECT_EQ(fake->requests[1].initialDate, QDate(2100, 1, 1));
}

TEST_F(DateTest, LateAnswerAfterTheFieldIsGoneIsDropped)
{
    // Shared so the count outlives the field whose callback holds it.
    auto reported = std::make_shared<int>(0);
    auto* field = add(new VqInputDate({.date = std::nullopt,
                                       .onChanged = [reported](const LocalDateTime&) { ++*reported; },
                                       .onFocusedChange = [](bool) {}}));
    show();
    field->face()->click();
    ASSERT_TRUE(fake->waiting());
    delete field;
    // The answer comes after the field is deleted and is not reported.
    fake->answerWith(QDate(2024, 1, 1));
    EXPECT_EQ(*reported, 0);
}

TEST_F(DateTest, KeyboardReachesAndOpensTheField)
{
    auto* field = add(new VqInputDate(props(std::nullopt)));
    show();
    QTest::keyClick(elsewhere, Qt::Key_Tab);
    EXPECT_EQ(focused(), field->face());
    EXPECT_EQ(log, (std::vector<std::string>{"focus"}));
    QTest::keyClick(field->face(), Qt::Key_Return);
    EXPECT_EQ(fake->requests.size(), 1u);
    // The last argument marks the key as autorepeat; sent while the first picker still waits, it
    // opens no second one.
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(field->face(), &held);
    EXPECT_EQ(fake->requests.size(), 1u);
    fake->answerWith(std::nullopt);
    // Once the first picker is answered, Space opens another.
    QTest::keyClick(field->face(), Qt::Key_Space);
    EXPECT_EQ(fake->requests.size(), 2u);
    // The form takes the focus away.
    field->setProps(props(std::nullopt));
    EXPECT_NE(focused(), field->face());
}

TEST_F(DateTest, WheelKeepsTheMomentTurnedToUntilOk)
{
    // On this device kind the field opens the wheel sheet instead of the date picker.
    Device::setOverride(Device::Kind::ios);
    auto* field = add(new VqInputDate(props(LocalDateTime{.year = 2024, .month = 3, .day = 5, .hour = 9})));
    show();
    field->face()->click();
    ASSERT_EQ(fake->wheelStarts.size(), 1u);
    EXPECT_EQ(fake->wheelStarts[0], QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    const QDateTime turned(QDate(2023, 12, 24), QTime(18, 45));
    fake->onTurn(turned);
    // Turned then dismissed: nothing is reported and the stored year stays 2024.
    fake->closeSheet(false); // dismissed
    EXPECT_EQ(log, (std::vector<std::string>{"focus"}));
    EXPECT_EQ(field->props().date->year, 2024);

    field->face()->click();
    ASSERT_EQ(fake->wheelStarts.size(), 2u);
    // The next opening starts at the moment last turned to, not at the stored date.
    EXPECT_EQ(fake->wheelStarts[1], turned);
    fake->onTurn(QDateTime(QDate(2022, 2, 2), QTime(7, 5)));
    fake->closeSheet(true);
    EXPECT_EQ(log.back(), "changed 2022-02-02 07:05:00.000");
    // After OK the turned moment is reported with its time, and nothing stays pending.
    EXPECT_FALSE(field->pendingDate().has_value());
}

TEST_F(DateTest, NavigatorPickerShowsTheCalendarAndItsButtons)
{
    DatePicker::setCurrent(nullptr); // the navigator's own
    // Zero makes routes push and pop without animation; the default is put back at the end.
    Navigator::setTransitionDuration(0);
    auto* navigator = add(new Navigator);
    navigator->setMinimumHeight(420);
    auto* page = new QWidget;
    auto* pageColumn = new QVBoxLayout(page);
    // 1850 lies before the first date, so the calendar opens at 1900-01-01.
    auto* field = new VqInputDate(props(LocalDateTime{.year = 1850, .month = 6, .day = 1}));
    pageColumn->addWidget(field);
    pageColumn->addStretch();
    navigator->setHome(page);
    show();

    field->face()->click();
    QCoreApplication::processEvents();
    // The picker is pushed on top of the home page as a second route.
    ASSERT_EQ(navigator->routes().size(), 2);
    QWidget* card = navigator->topRoute().content();
    auto* calendar = card->findChild<QCalendarWidget*>();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->selectedDate(), QDate(1900, 1, 1));
    EXPECT_EQ(calendar->minimumDate(), QDate(1900, 1, 1));
    EXPECT_EQ(calendar->maximumDate(), QDate(2100, 1, 1));
    EXPECT_EQ(focused(), calendar->focusProxy() ? calendar->focusProxy() : calendar);

    // Escape cancels.
    QTest::keyClick(focused(), Qt::Key_Escape);
    // Lets the pop run before the routes are counted.
    testsupport::spin(50);
    EXPECT_EQ(navigator->routes().size(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"focus"}));

    field->face()->click();
    QCoreApplication::processEvents();
    card = navigator->topRoute().content();
    // A leap day; after OK it is reported at midnight and the picker's route is gone.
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
    Navigator::setTransitionDuration(300);
}

// ---- Year count ----

class YearsTest : public InputTest {
protected:
    // Builds props whose callbacks log "changed <n>" and focus or blur.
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
    // Thirty entries, 1 to 30 years, the first in the singular; each entry's data is its number as
    // text.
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
    // 0 lies below the list and shows as the first entry; labelText replaces the default label,
    // and no prop change reports anything.
    years->setProps(props(0, false, "Durée"));
    EXPECT_EQ(years->shownText(), "1 an");
    EXPECT_EQ(years->decoration().labelText, "Durée");
    EXPECT_TRUE(log.empty());
}

TEST_F(YearsTest, ErrorColoursWithoutAMessage)
{
    auto* years = add(new VqInputNumericComboBox(props(10, true)));
    show();
    // The error reserves an empty error line and colours the border without a message.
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
    // Index 6 is "7 ans", so 7 is reported and shown.
    emit years->dropdown()->activated(6);
    EXPECT_EQ(log, (std::vector<std::string>{"changed 7"}));
    EXPECT_EQ(years->props().value, 7);
    EXPECT_EQ(years->shownText(), "7 ans");

    // The list takes the focus before it opens.
    log.clear();
    years->dropdown()->showPopup();
    // Opening the list reports the focus first.
    EXPECT_EQ(log, (std::vector<std::string>{"focus"}));
    years->dropdown()->hidePopup();

    // The keyboard: Down picks the next entry.
    log.clear();
    years->dropdown()->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(years->dropdown(), Qt::Key_Down);
    // Down moves from 7 to the next entry, 8.
    EXPECT_EQ(log, (std::vector<std::string>{"changed 8"}));

    // The wheel does not turn a closed list.
    log.clear();
    // One notch downwards sent to the closed list; it reports nothing and the value stays 8.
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
    // Return opens the list's view.
    EXPECT_TRUE(years->dropdown()->view()->isVisible());
    years->dropdown()->hidePopup();
}

// The date and year-count fields keep the form's flag when Tab leaves for a control
// outside the form (the form clears it only for another field), but show the focused
// frame only while the keyboard is on them or in their picker or list: two controls
// never look focused at once.
TEST_F(DateTest, FocusedFrameOnlyWhileTheKeyboardIsThere)
{
    bool hasFocus = false;
    VqInputDate* field = nullptr;
    // Held in a std::function so the focus callback can call build again; it rebuilds inside the
    // report with the flag just reported, and captures locals by reference, so it must not outlive
    // the test.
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
    after->setFocus(Qt::OtherFocusReason);      // as a picker's own window would take it
    EXPECT_TRUE(field->frame()->props().focused) << "its picker is open";
    fake->answerWith(std::nullopt);
    QCoreApplication::processEvents();
    // The keyboard goes back to the face, so the Tab below leaves from the field itself.
    field->face()->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(focused(), Qt::Key_Tab);
    ASSERT_EQ(focused(), after);
    EXPECT_TRUE(hasFocus) << "the form's flag stays";
    EXPECT_FALSE(field->frame()->props().focused);
    QTest::keyClick(focused(), Qt::Key_Backtab);
    ASSERT_EQ(focused(), field->face());
    // Coming back with Backtab shows the focused frame again.
    EXPECT_TRUE(field->frame()->props().focused);
}

TEST_F(YearsTest, FocusedFrameOnlyWhileTheKeyboardIsThere)
{
    bool hasFocus = false;
    VqInputNumericComboBox* years = nullptr;
    // Built as in the date test: the focus report sets the flag and rebuilds from inside the
    // report.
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
    // Tab leaves for the button: the form's flag stays true but the frame no longer looks focused.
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
    // Once the list is closed, the frame looks focused exactly when the drop-down holds the
    // keyboard.
    EXPECT_EQ(years->frame()->props().focused, focused() == years->dropdown());
}

} // namespace
