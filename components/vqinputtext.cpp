/*
 * Implements a text field that builds either a single-line or a plain-text editor, chosen by
 * maxLines and multiline, and keeps it in step with the props. The constructor and setProps store
 * the props and then call apply, which pushes inputValue into the editor only when the field is
 * unfocused and has no uncounted edit, then restyles the label, error text, editor and frame and
 * clears the edited mark. The focus flag lives in props.hasFocus with globalFocus, else in the
 * field's own flag; editor focus events and frame taps set it and call apply again. Typed text
 * reaches onChanged only after the first apply and while the focus flag is set.
 */
#include "components/vqinputtext.h"

#include "components/inputeditors.h"
#include "core/debuglog.h"

#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextLayout>
#include <cmath>

namespace varnhold {

QString toString(TextCapitalization value)
{
    return enumText(value);
}

namespace {
// Any maxLines other than 1 (0 and negatives included), or multiline, selects the plain-text
// editor; only maxLines 1 without multiline gets a line edit.
bool wantsPlainText(const VqInputTextProps& props)
{
    return props.maxLines != 1 || props.multiline;
}

// The height of one line as a plain-text editor lays it out (leading included).
int editorLineHeight(const QFont& font)
{
    QTextLayout layout(QStringLiteral("X"), font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLeadingIncluded(true);
    layout.endLayout();
    // Rounded up to whole pixels, e.g. a 16.3 line height gives 17.
    return int(std::ceil(line.height()));
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
} // namespace

VqInputText::VqInputText(InputDecorationTypes decorationType, std::function<void(const QString&)> onChanged,
                         const Props& props, QWidget* parent)
    : VqInputField(decorationType, props.labelText, parent)
    , m_decorationType(decorationType)
    , m_onChanged(requiredCallback(std::move(onChanged), "VqInputText: onChanged is required"))
    , m_props(props)
{
    makeEditor();
    apply();
}

void VqInputText::setProps(InputDecorationTypes decorationType, std::function<void(const QString&)> onChanged,
                           const Props& props)
{
    m_decorationType = decorationType;
    m_onChanged = requiredCallback(std::move(onChanged), "VqInputText: onChanged is required");
    m_props = props;
    // The editor is rebuilt only when the wanted kind differs from the current one, e.g. maxLines
    // going from 1 to 3 swaps the line edit for a plain-text editor; other changes keep the
    // editor, its focus and its text.
    if (wantsPlainText(m_props) != (m_plain != nullptr))
        makeEditor();
    apply();
}

QWidget* VqInputText::editor() const
{
    if (m_plain)
        return m_plain;
    return m_line;
}

QString VqInputText::text() const
{
    return m_plain ? m_plain->toPlainText() : m_line->text();
}

bool VqInputText::focusFlag() const
{
    return m_props.globalFocus ? m_props.hasFocus : m_ownFocus;
}

void VqInputText::setEditorText(const QString& text)
{
    if (m_plain) {
        m_plain->setPlainText(text);
    } else {
        m_line->setText(text);
        // A long value given from outside shows its start until the field is entered.
        if (!m_line->hasFocus())
            m_line->setCursorPosition(0);
    }
}

void VqInputText::makeEditor()
{
    // A first editor shows inputValue; a replacing one (the number of lines changed) keeps the text.
    const QString shown = editor() ? text() : m_props.inputValue;
    QWidget* made = nullptr;
    if (wantsPlainText(m_props)) {
        auto* plain = new InputPlainTextEdit;
        plain->setFrameShape(QFrame::NoFrame);
        plain->setTabChangesFocus(true);
        plain->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Both editors report edits through onTextChange, which ignores them before the first
        // apply.
        connect(plain, &QPlainTextEdit::textChanged, this, [this] { onTextChange(); });
        m_plain = plain;
        m_line = nullptr;
        made = plain;
    } else {
        auto* line = new InputLineEdit;
        line->setFrame(false);
        connect(line, &QLineEdit::textChanged, this, [this] { onTextChange(); });
        m_line = line;
        m_plain = nullptr;
        made = line;
    }
    {
        // Changes before the first build are not acted on.
        const QSignalBlocker blocker(made);
        setEditorText(shown);
    }
    watchPart(
        made, [this](bool focusIn, Qt::FocusReason reason) { onEditorFocus(focusIn, reason); },
        [this](int key) {
            // Several lines without `multiline`: Return does not break the line.
            return m_plain && !m_props.multiline && (key == Qt::Key_Return || key == Qt::Key_Enter);
        });
    made->setObjectName(QStringLiteral("editor"));
    frame()->setContent(made);
    frame()->setOnTap([this] { onFrameTap(); });
}

TextLook VqInputText::textLook() const
{
    const TextLook base = velqInputUtils::getThemeTextStyle();
    return m_props.textStyle ? resolveTextStyle(*m_props.textStyle, base) : base;
}

void VqInputText::apply()
{
    QWidget* edit = editor();
    // From the first apply on, editor focus events and text changes are acted on.
    m_firstBuild = false;
    if (m_props.globalFocus)
        followFocusFlag(edit, m_props.hasFocus, m_cursorFlag);
    // The props' inputValue replaces the editor text only while the field is unfocused and nothing
    // was typed since the last apply, so a rebuild cannot overwrite text being typed; e.g. with
    // focus and "ab" typed, a rebuild carrying inputValue "a" leaves "ab" shown.
    if (!focusFlag() && !m_edited && text() != m_props.inputValue)
        setEditorText(m_props.inputValue);
    if (DevUtils::addToDebugStrings)
        DevUtils::myDebugWriteLine(QStringLiteral("VqInputText: _getFocus()=") + boolText(focusFlag())
                                   + QStringLiteral("; widget.updateOnUnFocused=false; _onInputChange=") + boolText(m_edited)
                                   + QStringLiteral("; _textController.text=") + text()
                                   + QStringLiteral("; widget.inputValue=") + m_props.inputValue + u';');
    takeLabelAndPreset(m_props.labelText, m_decorationType);
    // While in error the current message shows, also when only the message changed.
    setErrorText(m_props.error ? std::optional<QString>(m_props.errorText) : std::nullopt);
    // The edited mark spans only the time between two applies; the check above has already used
    // it.
    m_edited = false;

    const TextLook look = textLook();
    styleTextEditor(edit, look, m_props.textAlign, m_props.cursorColor);
    setAccessibleTexts(edit, m_props.labelText, m_props.error ? m_props.errorText : QString());
    if (m_plain) {
        // Exactly the lines, each as high as the editor lays it out.
        const int lines = std::max(1, m_props.maxLines);
        m_plain->setFixedHeight(lines * editorLineHeight(m_plain->font()) + 2 * InputPlainTextEdit::textMargin
                                + 2 * m_plain->frameWidth());
    }
    drawFrame(focusFlag(), text().isEmpty(), m_props.padding.value_or(defaultInputPadding()), look);
}

void VqInputText::setFocusFlag(bool value)
{
    if (m_props.globalFocus)
        m_props.hasFocus = value;
    else
        m_ownFocus = value;
    // The callback is copied before the call, so the call runs on its own copy even if it replaces
    // the props.
    const auto onFocusedChange = m_props.onFocusedChange;
    if (onFocusedChange)
        onFocusedChange(focusFlag());
    // m_cursorFlag keeps the last value set here; countsAsFocusChange and followFocusFlag are
    // given it.
    m_cursorFlag = value;
}

void VqInputText::onEditorFocus(bool focusIn, Qt::FocusReason reason)
{
    // Focus events before the first apply, and those countsAsFocusChange rejects given
    // m_cursorFlag, leave the flag unchanged.
    if (m_firstBuild || !countsAsFocusChange(focusIn, reason, m_cursorFlag))
        return;
    setFocusFlag(focusIn);
    if (focusIn)
        revealInScrollArea(editor(), 20);
    apply();
}

void VqInputText::onFrameTap()
{
    setFocusFlag(true);
    // The editor takes the keyboard too, so that what is typed next goes into this field.
    editor()->setFocus(Qt::MouseFocusReason);
    apply();
}

void VqInputText::onTextChange()
{
    // The mark is set even when the change is not reported, so the next apply does not overwrite
    // this text with inputValue.
    m_edited = true;
    if (m_firstBuild || !focusFlag())
        return;
    const QString value = text();
    m_props.inputValue = value;
    // Copied before the call, as in setFocusFlag.
    const auto onChanged = m_onChanged;
    onChanged(value);
    // The label floats once there is text.
    if (frame()->props().empty != text().isEmpty())
        drawFrame(focusFlag(), text().isEmpty(), m_props.padding.value_or(defaultInputPadding()), textLook());
}

} // namespace varnhold
