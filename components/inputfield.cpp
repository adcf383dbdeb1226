/*
 * VqInputField is the base of the input fields. It holds a velqInputDecoration seeded with the
 * theme's hint colour, and one InputFrame in a zero-spacing column whose margins become the outer
 * padding at each drawFrame. Subclasses watch their editor parts through EditorWatch event
 * filters, pass the label, preset and error into the decoration, then call drawFrame. The free
 * functions hold the focus rules the fields share (countsAsFocusChange, followFocusFlag,
 * TapFocus), plus the styling, accessibility and scrolling helpers.
 */
#include "components/inputfield.h"

#include "components/inputeditors.h"
#include "components/theme.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace varnhold {

VqInputField::VqInputField(InputDecorationTypes decorationType, const QString& labelText, QWidget* parent)
    : QWidget(parent)
    , m_decoration(theme().hintColor, decorationType, labelText)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // The frame starts empty; drawFrame gives it its decoration and state.
    m_frame = new InputFrame(nullptr, {}, this);
    m_frame->setObjectName(QStringLiteral("frame"));
    m_layout->addWidget(m_frame);
}

VqInputField::~VqInputField()
{
    // Each watch belongs to its part, not to the field. Detaching stops a focus-out sent while the
    // parts are torn down from calling into the field. The QPointer skips watches already deleted
    // with their parts.
    for (const QPointer<EditorWatch>& watch : std::as_const(m_watches))
        if (watch)
            watch->detach();
}

void VqInputField::watchPart(QWidget* part, std::function<void(bool, Qt::FocusReason)> onFocus,
                             std::function<bool(int)> onKey)
{
    // Watches whose parts were deleted are pruned before the new one is added.
    m_watches.removeAll(nullptr);
    m_watches.append(new EditorWatch(part, std::move(onFocus), std::move(onKey)));
}

void VqInputField::takeLabelAndPreset(const QString& labelText, InputDecorationTypes decorationType)
{
    if (m_decoration.labelText != labelText)
        m_decoration.labelText = labelText;
    // The preset is reapplied only when it changes. Otherwise underlinenopadding1 would clear the
    // label just assigned above on every call.
    if (m_decoration.decorationType() != decorationType)
        m_decoration.setDecorationType(decorationType);
}

void VqInputField::setErrorText(const std::optional<QString>& errorText)
{
    m_decoration.errorText = errorText;
}

void VqInputField::drawFrame(bool focused, bool empty, const QMarginsF& padding, const TextLook& textLook,
                             const std::optional<QMarginsF>& contentPadding)
{
    // The margins are converted to ints for the layout.
    m_layout->setContentsMargins(padding.toMargins());
    m_frame->setProps(InputFrame::Props{
        .decoration = m_decoration.get(contentPadding),
        .empty = empty,
        .focused = focused,
        .textLook = textLook,
    });
}

bool editorHoldsFocus(const QWidget* editor)
{
    // A null editor, or one without a window, does not hold the focus.
    const QWidget* window = editor ? editor->window() : nullptr;
    return window && window->focusWidget() == editor;
}

bool countsAsFocusChange(bool focusIn, Qt::FocusReason reason, bool fieldFocused)
{
    // Any reason other than window activation or a popup counts as a change.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        return true;
    // For example, opening a context menu sends a popup focus-out, which does not count. Closing
    // it sends a focus-in while the field is still focused, which does not count either. The same
    // focus-in counts if the field had let go.
    return focusIn && !fieldFocused;
}

void followFocusFlag(QWidget* editor, bool wanted, bool fieldFocused)
{
    const bool holds = editorHoldsFocus(editor);
    // If the flag is unset and the editor holds the focus, the focus is cleared only once the
    // field has taken it.
    if (wanted && !holds)
        editor->setFocus(Qt::OtherFocusReason);
    else if (!wanted && holds && fieldFocused)
        editor->clearFocus();
}

bool TapFocus::setsFlag(bool focusIn, Qt::FocusReason reason, bool hasFocus)
{
    // A mouse reason is left to the tap, and a flag already set is not set again.
    return focusIn && reason != Qt::MouseFocusReason && !hasFocus;
}

void TapFocus::take(bool& hasFocus, std::function<void(bool)> onFocusedChange)
{
    // The flag is set before the callback runs, so the callback sees it set.
    hasFocus = true;
    m_taken = true;
    onFocusedChange(true);
}

void TapFocus::follow(QWidget* part, bool hasFocus)
{
    if (hasFocus)
        return;
    // The focus is cleared only when this TapFocus took it. m_taken resets on each call with the
    // flag clear.
    if (m_taken && editorHoldsFocus(part))
        part->clearFocus();
    m_taken = false;
}

void styleTextEditor(QWidget* editor, const TextLook& look, TextAlign align, std::optional<QRgb> cursorColor)
{
    const QColor cursor = QColor::fromRgba(cursorColor.value_or(theme().primaryColor));
    editor->setFont(fontFor(look));
    QPalette pal = editor->palette();
    const QColor text = QColor::fromRgba(look.color);
    // The same colours go to all three groups, so the text keeps its colour in an inactive window
    // or a disabled field. The transparent Base and Window let the frame behind show through.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Text, text);
        pal.setColor(group, QPalette::Base, Qt::transparent);
        pal.setColor(group, QPalette::Window, Qt::transparent);
    }
    editor->setPalette(pal);
    editor->setAutoFillBackground(false);
    const Qt::Alignment h = horizontalAlignment(align);
    // Widgets of other types get only the font and palette.
    if (auto* line = qobject_cast<InputLineEdit*>(editor)) {
        line->ownCursor()->setColor(cursor);
        // The line edit is also centred vertically.
        line->setAlignment(h | Qt::AlignVCenter);
    } else if (auto* plain = qobject_cast<InputPlainTextEdit*>(editor)) {
        plain->ownCursor()->setColor(cursor);
        plain->viewport()->setAutoFillBackground(false);
        QTextOption option = plain->document()->defaultTextOption();
        // The default text option is replaced only when its alignment differs.
        if (option.alignment() != h) {
            option.setAlignment(h);
            plain->document()->setDefaultTextOption(option);
        }
    }
}

void setAccessibleTexts(QWidget* part, const QString& name, const QString& description)
{
    if (part->accessibleName() != name)
        part->setAccessibleName(name);
    if (part->accessibleDescription() != description)
        part->setAccessibleDescription(description);
}

void revealInScrollArea(QWidget* widget, int margin)
{
    // The walk starts at the parent and stops at the first scroll area. It scrolls only when the
    // widget lies inside that area's content widget. A null widget does nothing.
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            if (area->widget() && area->widget()->isAncestorOf(widget))
                area->ensureWidgetVisible(widget, margin, margin);
            return;
        }
    }
}

EditorWatch::EditorWatch(QWidget* editor, std::function<void(bool, Qt::FocusReason)> onFocus,
                         std::function<bool(int)> onKey)
    : QObject(editor)
    , m_onFocus(std::move(onFocus))
    , m_onKey(std::move(onKey))
{
    editor->installEventFilter(this);
}

void EditorWatch::detach()
{
    m_onFocus = nullptr;
    m_onKey = nullptr;
}

bool EditorWatch::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        if (m_onFocus)
            m_onFocus(event->type() == QEvent::FocusIn, static_cast<QFocusEvent*>(event)->reason());
        break;
    case QEvent::KeyPress:
        // Returning true stops the key before it reaches the editor. Any other key goes on as
        // usual.
        if (m_onKey && m_onKey(static_cast<QKeyEvent*>(event)->key()))
            return true;
        break;
    default:
        break;
    }
    // Focus events are always passed on after they are reported.
    return QObject::eventFilter(watched, event);
}

} // namespace varnhold
