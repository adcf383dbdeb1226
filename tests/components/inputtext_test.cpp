// The free-text field: focus held by the form or by the field, typing, errors, several lines,
// the cursor, scrolling into view and what a screen reader hears.
#include "tests/components/inputs_fixture.h"

#include <QPlainTextEdit>
#include <QTextBlock>

using namespace varnhold;
using namespace inputtest;

namespace {

// A form as the calculator and the edit forms run theirs: one FocusDataList entry per
// field, each report stored and every field rebuilt at once (inside the report).
class TextForm {
public:
    // Registers the name in the focus list as unfocused before building the field, because
    // props(name) reads focus.get(name); the field is kept in fields so rebuild can reach it, and
    // the layout takes it into the column.
    VqInputText* add(QVBoxLayout* column, const QString& name)
    {
        focus.add(name, false);
        auto* field = new VqInputText(T::desktop, onChanged(name), props(name));
        fields[name] = field;
        column->addWidget(field);
        return field;
    }
    // Hands fresh props and a fresh change callback to every stored field, in name order since
    // fields is a std::map. The callbacks below call this from inside a field's own report, so a
    // field is updated while it is still reporting.
    void rebuild()
    {
        for (const auto& [name, field] : fields)
            field->setProps(T::desktop, onChanged(name), props(name));
    }
    // With globalFocus set, the form's flag decides focus, so hasFocus is read from the focus list
    // and the value from values; operator[] inserts an empty string for a name never set.
    VqInputText::Props props(const QString& name)
    {
        return {.globalFocus = true,
                .hasFocus = focus.get(name),
                .inputValue = values[name],
                .labelText = name,
                .onFocusedChange = [this, name](bool v) {
                    // Logs before storing the flag and rebuilding, so the log keeps the order of
                    // reports, e.g. "title focus" then "title blur" when the form first sets and
                    // then clears the flag.
                    log.push_back(str(name) + (v ? " focus" : " blur"));
                    focus.set(name, v);
                    rebuild();
                }};
    }
    std::function<void(const QString&)> onChanged(const QString& name)
    {
        // Each keystroke logs name=text, stores the text as the form's value and rebuilds; typing
        // "ab" into a field named title logs "title=a" then "title=ab".
        return [this, name](const QString& text) {
            log.push_back(str(name) + "=" + str(text));
            values[name] = text;
            rebuild();
        };
    }

    // Per-name focus flags; add registers each name with false.
    FocusDataList focus;
    // Last text per name, whether reported by a field or written directly by a test to play the
    // form changing a value.
    std::map<QString, QString> values;
    // Lookup only: the layout passed to add parents each field.
    std::map<QString, VqInputText*> fields;
    // Reports in arrival order, as "name focus", "name blur" or "name=text".
    std::vector<std::string> log;
};

// Without globalFocus the field keeps its own flag: hasFocus = true at build gives neither the
// keyboard nor a report, and only a short tap on the frame focuses it.
TEST_F(InputTest, OwnFocusIgnoresHasFocusAndAFrameTapGivesTheKeyboard)
{
    auto* field = add(new VqInputText(
        T::main, [this](const QString& t) { log.push_back("changed " + str(t)); },
        {.hasFocus = true, .labelText = "Nom", .onFocusedChange = [this](bool v) { log.push_back(v ? "focus" : "blur"); }}));
    show();
    // The keyboard stays on elsewhere after show(), despite hasFocus = true in the props.
    EXPECT_EQ(focused(), elsewhere);
    EXPECT_FALSE(field->focusFlag());
    EXPECT_TRUE(log.empty());

    // A long press on the frame does nothing.
    const QPoint padding(3, field->frame()->height() - 3);
    // The press point sits 3 pixels in from the frame's left and bottom edges, inside the frame
    // but below the editor.
    QTest::mousePress(field->frame(), Qt::LeftButton, {}, padding);
    // Holding past the hold interval, with 100 ms to spare, makes this a long press rather than a
    // tap.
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
    // keyClicks sends one key per character, so each report carries the text typed so far.
    QTest::keyClicks(focused(), "ab");
    EXPECT_EQ(log, (std::vector<std::string>{"changed a", "changed ab"}));
    // The field's own props follow the typed text even though no form feeds it back.
    EXPECT_EQ(field->props().inputValue, "ab");

    // Tab leaves the field: it reports the loss, and an edit made now is not counted.
    log.clear();
    // Shift+Backtab moves the keyboard back to elsewhere; the loss comes through onFocusedChange
    // as "blur".
    QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), elsewhere);
    EXPECT_EQ(log, (std::vector<std::string>{"blur"}));
    EXPECT_FALSE(field->focusFlag());
}

// With globalFocus the form's flag decides: setting it and rebuilding gives the editor the
// keyboard, clearing every flag takes it away, and each change is reported exactly once.
TEST_F(InputTest, GlobalFocusFollowsTheFormsFlag)
{
    TextForm form;
    VqInputText* title = form.add(column, "title");
    show();
    EXPECT_EQ(focused(), elsewhere);
    // Setting the flag alone changes nothing; the field only learns of it when rebuild hands it
    // the new props.
    form.focus.set("title", true);
    form.rebuild();
    EXPECT_EQ(focused(), title->editor());
    form.focus.allUnFocus();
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

    // A click gives the keyboard, and through onFocusedChange the form's flag turns true, so later
    // rebuilds count as focused.
    QTest::mouseClick(title->editor(), Qt::LeftButton);
    ASSERT_EQ(focused(), title->editor());
    // End places the cursor after "Plan", so " A" appends and the text becomes "Plan A".
    QTest::keyClick(title->editor(), Qt::Key_End);
    QTest::keyClicks(title->editor(), " A");
    EXPECT_EQ(form.values["title"], "Plan A");
    EXPECT_EQ(form.log.back(), "title=Plan A");
    // A rebuild with another value while focused leaves the text being typed alone.
    form.values["title"] = "Autre";
    form.rebuild();
    EXPECT_EQ(title->text(), "Plan A");
    // Typing resumes from the kept text, so the report carries "Plan AB" and overwrites the form's
    // "Autre".
    QTest::keyClicks(title->editor(), "B");
    EXPECT_EQ(title->text(), "Plan AB");
    EXPECT_EQ(form.values["title"], "Plan AB");
}

// Whatever moves the keyboard, Tab or a click, the form's list ends with exactly one flag set, on
// the field holding the keyboard.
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
    EXPECT_EQ(focused(), comment->editor());
    EXPECT_TRUE(form.focus.get("comment"));
    EXPECT_FALSE(form.focus.get("title"));

    // A click on another field while one is focused: the form rebuilds while the old one
    // lets go and before the new one hears of its focus; the new one keeps the keyboard.
    QTest::mouseClick(title->editor(), Qt::LeftButton);
    EXPECT_EQ(focused(), title->editor());
    EXPECT_TRUE(form.focus.get("title"));
    EXPECT_FALSE(form.focus.get("comment"));
    // The frame's focused look follows the same flag, so only the title's frame is drawn as
    // focused.
    EXPECT_TRUE(title->frame()->props().focused);
    EXPECT_FALSE(comment->frame()->props().focused);

    ::testing::internal::CaptureStdout();
    // toPrint writes one line per entry in the order they were added, title before comment, each
    // as {name=...;value=...}.
    form.focus.toPrint();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "{name=title;value=true}\n{name=comment;value=false}\n");

    // allUnFocus takes it from every field.
    form.focus.allUnFocus();
    form.rebuild();
    EXPECT_NE(focused(), title->editor());
    EXPECT_NE(focused(), comment->editor());
}

// Switching to another window and back neither reports a blur nor clears the form's flag, so the
// log holds only the first focus.
TEST_F(InputTest, WindowSwitchKeepsTheFieldFocused)
{
    TextForm form;
    VqInputText* title = form.add(column, "title");
    show();
    QTest::mouseClick(title->editor(), Qt::LeftButton);
    ASSERT_TRUE(form.focus.get("title"));
    // A second top-level window beside the host takes activation away from it.
    QWidget other;
    other.setGeometry(500, 100, 100, 100);
    other.show();
    other.activateWindow();
    // Each wait is asserted, since the checks that follow mean nothing if activation never moved.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_TRUE(form.focus.get("title"));
    host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    EXPECT_EQ(focused(), title->editor());
    EXPECT_TRUE(form.focus.get("title"));
    EXPECT_EQ(form.log, (std::vector<std::string>{"title focus"}));
}

// The error line shows whatever message the latest props carry, reserves its height even when
// empty, and disappears with the error.
TEST_F(InputTest, ErrorLineShowsTheCurrentMessage)
{
    auto props = [](bool error, const QString& text) {
        return VqInputText::Props{.error = error, .errorText = text, .labelText = "Titre"};
    };
    auto* field = add(new VqInputText(T::main, [](const QString&) {}, props(false, "Requis")));
    show();
    // Height with no error line, the reference for the height checks below.
    const int plainHeight = field->frame()->height();
    EXPECT_FALSE(field->frame()->look().errorLine.has_value());

    field->setProps(T::main, [](const QString&) {}, props(true, "Requis"));
    EXPECT_EQ(field->frame()->look().errorLine, QString("Requis"));
    // Another message while the error stays on replaces the one shown.
    field->setProps(T::main, [](const QString&) {}, props(true, "Trop long"));
    EXPECT_EQ(field->frame()->look().errorLine, QString("Trop long"));
    EXPECT_EQ(field->editor()->accessibleDescription(), "Trop long");
    // An empty message still reserves its line.
    field->setProps(T::main, [](const QString&) {}, props(true, ""));
    // Events are processed before reading the height, since the frame's new height comes from a
    // new layout.
    testsupport::spin(20);
    EXPECT_EQ(field->frame()->look().errorLine, QString(""));
    EXPECT_GT(field->frame()->height(), plainHeight);
    // Turning the error off returns the frame to exactly plainHeight.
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

// Reads the outline's colour in three states: idle, focused, and focused with an error, where the
// error colour is the one drawn.
TEST_F(InputTest, BorderPixelsPerState)
{
    auto props = [](bool error, bool focus) {
        return VqInputText::Props{.error = error, .globalFocus = true, .hasFocus = focus, .labelText = "Titre"};
    };
    auto* field = add(new VqInputText(T::roundborder1, [](const QString&) {}, props(false, false)));
    show();
    // Processes pending events so the latest setProps is applied, renders the frame on its own,
    // and reads the leftmost pixel at the box's vertical centre, which lies on the outline.
    auto leftEdge = [&] {
        QCoreApplication::processEvents();
        const QImage image = kittest::renderAlone(field->frame());
        return image.pixel(0, int(field->frame()->boxRect().center().y()));
    };
    EXPECT_EQ(leftEdge(), 0xFFDCDCDCu); // grey 220
    field->setProps(T::roundborder1, [](const QString&) {}, props(false, true));
    EXPECT_EQ(leftEdge(), 0xFFE040FBu);
    field->setProps(T::roundborder1, [](const QString&) {}, props(true, true));
    // With both error and focus set, the error colour wins over the focus colour.
    EXPECT_EQ(leftEdge(), 0xFFF44336u);
    // The outline leaves a gap where the floating label sits.
    const QImage image = kittest::renderAlone(field->frame());
    const QRectF label = field->frame()->labelRect();
    const int top = int(field->frame()->boxRect().top());
    // On the box's top line, 2 pixels left of the label's left edge the error colour is missing,
    // while 12 pixels right of its right edge it is drawn.
    EXPECT_NE(image.pixel(int(label.left()) - 2, top), 0xFFF44336u);
    EXPECT_EQ(image.pixel(int(label.right()) + 12, top), 0xFFF44336u);
}

// debugStrings collects a line only while addToDebugStrings is true: a setProps with it false adds
// nothing, and with it true exactly one line.
TEST_F(InputTest, DiagnosticLineOnlyWhileCollecting)
{
    DevUtils::debugStrings().clear();
    // Cleared and switched off first, so lines left by other tests or by construction do not
    // count.
    DevUtils::addToDebugStrings = false;
    auto* field = add(new VqInputText(T::none, [](const QString&) {}, {.inputValue = "secret"}));
    field->setProps(T::none, [](const QString&) {}, {.inputValue = "secret"});
    EXPECT_TRUE(DevUtils::debugStrings().isEmpty());
    DevUtils::addToDebugStrings = true;
    field->setProps(T::none, [](const QString&) {}, {.inputValue = "secret"});
    DevUtils::addToDebugStrings = false;
    ASSERT_EQ(DevUtils::debugStrings().size(), 1);
    // The expected line holds the inputValue "secret" twice, once as the controller's text and
    // once as the prop.
    EXPECT_EQ(str(DevUtils::debugStrings().first()),
              "VqInputText: _getFocus()=false; widget.updateOnUnFocused=false; _onInputChange=false; "
              "_textController.text=secret; widget.inputValue=secret;");
    // Cleared again so the collected line does not leak into later tests.
    DevUtils::debugStrings().clear();
}

// A field of five lines holding fifteen shows five whole lines wherever it is scrolled, no
// part of a sixth, and its frame is no taller than those lines and its padding.
TEST_F(InputTest, FiveLinesShowWholeAndTheFrameHoldsJustThem)
{
    auto* note = add(new VqInputText(T::desktop, [](const QString&) {},
                                     {.labelText = "Commentaire", .maxLines = 5, .multiline = true}));
    show();
    QPlainTextEdit* edit = note->plainTextEdit();
    ASSERT_NE(edit, nullptr);
    // MouseFocusReason gives the editor the keyboard as a click would, so the keys below reach it.
    edit->setFocus(Qt::MouseFocusReason);
    // Return before every number but the first gives fifteen lines, "1" to "15", with no trailing
    // empty line.
    for (int i = 1; i <= 15; ++i) {
        if (i > 1)
            QTest::keyClick(focused(), Qt::Key_Return);
        QTest::keyClicks(focused(), QString::number(i));
    }
    // Lines wholly inside the viewport, and lines of which only a part shows.
    const auto shown = [edit] {
        std::pair<int, int> counts;
        const QRect area = edit->viewport()->rect();
        for (QTextBlock b = edit->document()->firstBlock(); b.isValid(); b = b.next()) {
            const QRect line = edit->cursorRect(QTextCursor(b));
            if (area.contains(line))
                ++counts.first;
            else if (area.intersects(line))
                ++counts.second;
        }
        return counts;
    };
    EXPECT_EQ(shown(), std::make_pair(5, 0)) << "at the end";
    QTest::keyClick(focused(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(shown(), std::make_pair(5, 0)) << "at the top";

    const QRectF box = note->frame()->boxRect();
    const QMarginsF padding = note->frame()->props().decoration.contentPadding;
    // QRect::bottom is inclusive, so the editor's bottom plus one is its lower edge; it must meet
    // the box's inner bottom within a pixel, leaving only the padding below the lines.
    EXPECT_NEAR(box.bottom() - padding.bottom(), edit->geometry().bottom() + 1, 1.0);
}

TEST_F(InputTest, SeveralLinesAndRealEditing)
{
    auto* note = add(new VqInputText(
        T::desktop, [this](const QString& t) { log.push_back(str(t)); },
        {.labelText = "Commentaire", .maxLines = 5, .multiline = true}));
    // maxLines without multiline: Return below must not break a line here.
    auto* plain = add(new VqInputText(T::desktop, [](const QString&) {}, {.maxLines = 3}));
    // A plain QLineEdit after both fields is where Tab must land after the last one.
    auto* next = add(new QLineEdit);
    show();
    ASSERT_NE(note->plainTextEdit(), nullptr);
    // A multiline field builds a plain text editor and no line edit.
    EXPECT_EQ(note->lineEdit(), nullptr);
    const QFontMetricsF metrics(note->plainTextEdit()->font());
    // Five visible lines need at least five line spacings of editor height.
    EXPECT_GE(note->plainTextEdit()->height(), 5 * metrics.lineSpacing());

    note->plainTextEdit()->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(focused(), "ab");
    QTest::keyClick(focused(), Qt::Key_Return);
    QTest::keyClicks(focused(), "c");
    EXPECT_EQ(note->text(), "ab\nc");
    EXPECT_EQ(log.back(), "ab\nc");
    // Select all, copy, paste at the end, then undo: the editor's own operations.
    QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(focused(), Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(focused(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(focused(), Qt::Key_V, Qt::ControlModifier);
    // Ctrl+End puts the cursor after "c", so pasting the copied "ab\nc" yields "ab\ncab\nc", and
    // the report carries it.
    EXPECT_EQ(note->text(), "ab\ncab\nc");
    EXPECT_EQ(log.back(), "ab\ncab\nc");
    // A single undo removes the whole paste.
    QTest::keyClick(focused(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(note->text(), "ab\nc");

    // Tab moves on rather than typing a tab; without `multiline` Return breaks no line.
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(focused(), plain->editor());
    QTest::keyClicks(focused(), "x");
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(plain->text(), "x");
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(focused(), next);
}

// Without focus, each setProps replaces the shown text even when alignment and font size change
// between rebuilds.
TEST_F(InputTest, SeveralLinesFollowTheFormWhileNotFocused)
{
    auto props = [](const QString& value, TextAlign align) {
        return VqInputText::Props{.inputValue = value, .maxLines = 3, .textAlign = align,
                                  .textStyle = TextStyle{.fontSize = align == TextAlign::center ? 18.0 : 16.0}};
    };
    auto* note = add(new VqInputText(T::main, [](const QString&) {}, props("a", TextAlign::start)));
    show();
    // The alignments run start to center, center again, back to start and start again, covering
    // each change and each repeat.
    const std::pair<const char*, TextAlign> rebuilds[] = {
        {"b", TextAlign::center}, {"c", TextAlign::center}, {"d", TextAlign::start}, {"e", TextAlign::start}};
    for (const auto& [value, align] : rebuilds) {
        note->setProps(T::main, [](const QString&) {}, props(value, align));
        EXPECT_EQ(str(note->text()), value);
    }
}

// cursorColor paints the field's own cursor bar: 2 pixels wide, in that colour, just after the
// text, and only while focused.
TEST_F(InputTest, OwnCursorInTheFieldsColour)
{
    auto* field = add(new VqInputText(T::main, [](const QString&) {}, {.cursorColor = 0xFF00FF00, .inputValue = "abc"}));
    show();
    auto* line = qobject_cast<InputLineEdit*>(field->lineEdit());
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->cursorBar().isEmpty()); // no cursor without the focus
    line->setFocus(Qt::OtherFocusReason);
    // Focus-in is handled through events, so they are processed before the bar is read.
    QCoreApplication::processEvents();
    const QRect bar = line->cursorBar();
    ASSERT_FALSE(bar.isEmpty());
    EXPECT_EQ(bar.width(), 2);
    const QImage image = kittest::grabImage(line);
    EXPECT_EQ(image.pixel(bar.left(), bar.center().y()), 0xFF00FF00u);
    // Just after the last character.
    const int textEnd = QFontMetrics(line->font()).horizontalAdvance("abc");
    // Expected x is the advance of "abc" plus the left text margin plus 2, within 3 pixels.
    EXPECT_NEAR(bar.left(), textEnd + line->textMargins().left() + 2, 3);
}

// A field below a 600-pixel spacer inside a 120-pixel scroll area starts out of view; focus given
// through the props must scroll it so the whole editor lies inside the viewport.
TEST_F(InputTest, FocusedFieldScrollsIntoView)
{
    auto* area = add(new QScrollArea);
    area->setFixedHeight(120);
    auto* content = new QWidget;
    auto* inner = new QVBoxLayout(content);
    auto* spacer = new QWidget;
    spacer->setFixedHeight(600);
    inner->addWidget(spacer);
    auto* field = new VqInputText(T::main, [](const QString&) {}, {.globalFocus = true});
    inner->addWidget(field);
    area->setWidget(content);
    area->setWidgetResizable(true);
    show();
    field->setProps(T::main, [](const QString&) {}, {.globalFocus = true, .hasFocus = true});
    QCoreApplication::processEvents();
    // The editor's top, in viewport coordinates, must lie at or below 0 and its bottom within the
    // viewport's height.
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
    auto* years = add(new VqInputNumericComboBox({.value = 10, .onChanged = [](int) {}, .onFocusedChange = [](bool) {}}));
    show();
    // The part that carries each name: the editor for the text and double fields, the face for the
    // date, the dropdown for the numeric combo box, which gets "Ans" though no label is passed.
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
    // Starting after elsewhere, walks the focus chain and skips widgets without Tab focus,
    // collecting the next four that take it.
    for (int i = 0; i < 4; ++i) {
        w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus))
            w = w->nextInFocusChain();
        order.push_back(w);
    }
    EXPECT_EQ(order, (std::vector<QWidget*>{text->editor(), rate->editor(), date->face(), years->dropdown()}));
}

// Each field is focused through its part and then deleted; the blur that destruction causes must
// reach no onFocusedChange.
TEST_F(InputTest, DeletingAFocusedFieldTellsNobody)
{
    auto focusLog = [this](const char* name) {
        return [this, name](bool v) { log.push_back(std::string(name) + (v ? " focus" : " blur")); };
    };
    // Pairs each field with the part that takes the keyboard, so the loop can focus one and delete
    // the other.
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
        part->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(focused(), part);
        log.clear();
        // The part gives up the keyboard while the field is being destroyed.
        delete field;
        EXPECT_TRUE(log.empty()) << log.front();
    }
}

// Each constructor throws std::invalid_argument when one required callback is left out: the change
// callback for text, onChanged or onFocusedChange for the others.
TEST_F(InputTest, RequiredCallbacks)
{
    EXPECT_THROW(VqInputText(T::main, {}), std::invalid_argument);
    EXPECT_THROW(VqInputDouble({.onFocusedChange = [](bool) {}}), std::invalid_argument);
    EXPECT_THROW(VqInputCurrency({.onChanged = [](double) {}}), std::invalid_argument);
    EXPECT_THROW(VqInputDate({.onChanged = [](const LocalDateTime&) {}}), std::invalid_argument);
    EXPECT_THROW(VqInputNumericComboBox({.onFocusedChange = [](bool) {}}), std::invalid_argument);
}

} // namespace
