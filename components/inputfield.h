#pragma once
// What the input fields share: the decoration, the frame drawn from it inside the outer
// padding, and the focus rules of the Qt editors inside them.
#include "components/inputdecoration.h"
#include "components/inputframe.h"

#include <QMarginsF>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRgb>
#include <QWidget>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

class QVBoxLayout;

namespace varnhold {

class EditorWatch;

class VqInputField : public QWidget {
    Q_OBJECT
public:
    ~VqInputField() override;

    InputFrame* frame() const { return m_frame; }
    const velqInputDecoration& decoration() const { return m_decoration; }

protected:
    VqInputField(InputDecorationTypes decorationType, const QString& labelText, QWidget* parent);

    // A changed label or preset goes into the decoration (a preset over the values held).
    void takeLabelAndPreset(const QString& labelText, InputDecorationTypes decorationType);
    // Sets or clears the decoration's error text.
    void setErrorText(const std::optional<QString>& errorText);
    // Tells the field about its part's focus events and key presses (see EditorWatch),
    // until the field is being destroyed.
    void watchPart(QWidget* part, std::function<void(bool, Qt::FocusReason)> onFocus,
                   std::function<bool(int key)> onKey = {});
    // Draws the frame in that state inside `padding`.
    void drawFrame(bool focused, bool empty, const QMarginsF& padding, const TextLook& textLook,
                   const std::optional<QMarginsF>& contentPadding = std::nullopt);

private:
    velqInputDecoration m_decoration;
    InputFrame* m_frame = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QList<QPointer<EditorWatch>> m_watches;
};

// The required callbacks of the fields: an empty one is a caller's error.
template <typename F>
F requiredCallback(F callback, const char* what)
{
    if (!callback)
        throw std::invalid_argument(what);
    return callback;
}

// Props whose onChanged and onFocusedChange are both required.
template <typename P>
P withRequiredCallbacks(const P& props, const char* component)
{
    if (!props.onChanged || !props.onFocusedChange)
        throw std::invalid_argument(std::string(component) + ": onChanged and onFocusedChange are required");
    return props;
}

// True when the editor is the focus widget of its window (whether or not the window is
// active): what the fields call "the editor has the focus".
bool editorHoldsFocus(const QWidget* editor);

// Whether a focus event changes the field's focus: a window that goes to the background
// or a popup (the context menu, a drop-down list) takes the keyboard away for a moment
// only, so the field stays focused; coming back counts only when the field had let go.
bool countsAsFocusChange(bool focusIn, Qt::FocusReason reason, bool fieldFocused);

// The form's flag drives the editor's focus: requested when wanted and missing, given
// up when not wanted, held, and the field had taken it (a focus still arriving at the
// editor is not taken back by a rebuild made before the field has heard of it).
void followFocusFlag(QWidget* editor, bool wanted, bool fieldFocused);

// The focus of the fields that are not typed into (date, year count): a tap, or the
// keyboard reaching them, sets the form's flag; only the form clears it, and the field
// then gives up the keyboard it took.
class TapFocus {
public:
    // Whether a focus event sets the flag: the keyboard arriving (a click sets it through
    // its tap) while the flag is not set.
    static bool setsFlag(bool focusIn, Qt::FocusReason reason, bool hasFocus);
    // Sets the flag and reports it.
    void take(bool& hasFocus, std::function<void(bool)> onFocusedChange);
    // In a build: with the flag cleared, `part` gives up the keyboard if the field took it.
    void follow(QWidget* part, bool hasFocus);

private:
    bool m_taken = false;
};

// Font, text colour, alignment, transparent background and the cursor colour (none:
// the theme's primary colour) of an InputLineEdit or InputPlainTextEdit.
void styleTextEditor(QWidget* editor, const TextLook& look, TextAlign align, std::optional<QRgb> cursorColor);

// What a screen reader hears of a field's part: the label as its name, the error (or
// the date shown) as its description. Only changes are passed on.
void setAccessibleTexts(QWidget* part, const QString& name, const QString& description);

// Scrolls the nearest scroll area so that the widget shows with `margin` around it.
void revealInScrollArea(QWidget* widget, int margin);

// Tells the owner of an editor about its focus events and its key presses.
class EditorWatch : public QObject {
    Q_OBJECT
public:
    // onFocus(focusIn, reason); onKey returns true to swallow the key.
    EditorWatch(QWidget* editor, std::function<void(bool, Qt::FocusReason)> onFocus,
                std::function<bool(int key)> onKey = {});
    // Tells nothing more (the owner is going away: its part still loses the focus then).
    void detach();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(bool, Qt::FocusReason)> m_onFocus;
    std::function<bool(int)> m_onKey;
};

} // namespace varnhold
