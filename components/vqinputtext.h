#pragma once
// The free-text field: a label, an error line, one or several lines of text and a focus
// flag that the owning form can hold. A real Qt editor inside (QLineEdit for one line,
// QPlainTextEdit for several), so selection, copy and paste, undo and Tab work as usual.
//
// On a desktop keyboard `textCapitalization`, autocorrection and the keyboard kind do
// nothing.
#include "components/inputfield.h"
#include "components/textstyle.h"

#include <QMarginsF>
#include <QRgb>
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace varnhold {

enum class TextCapitalization { none, words, sentences, characters };
template <>
struct EnumInfo<TextCapitalization> {
    static constexpr const char* name = "TextCapitalization";
    static constexpr std::array<const char*, 4> values{"none", "words", "sentences", "characters"};
};
static_assert(namesEveryValue<TextCapitalization, TextCapitalization::characters>());
QString toString(TextCapitalization value);

// The named parameters of VqInputText, in the order of its table.
struct VqInputTextProps {
    std::optional<QRgb> cursorColor{}; // none: the theme's primary colour
    bool error = false;
    QString errorText{};
    bool globalFocus = false; // the focus flag is hasFocus, held by the form
    bool hasFocus = false;    // written by the field (with globalFocus only)
    QString inputValue{};     // written by the field at each counted edit
    QString labelText{};
    int maxLines = 1;
    bool multiline = false;
    std::function<void(bool)> onFocusedChange{};
    std::optional<QMarginsF> padding{}; // none: defaultInputPadding()
    TextAlign textAlign = TextAlign::start;
    TextCapitalization textCapitalization = TextCapitalization::none;
    std::optional<TextStyle> textStyle{}; // over the theme's subtitle style
};

class VqInputText : public VqInputField {
    Q_OBJECT
public:
    using Props = VqInputTextProps;

    // onChanged is required (std::invalid_argument when empty).
    VqInputText(InputDecorationTypes decorationType, std::function<void(const QString&)> onChanged,
                const Props& props = {}, QWidget* parent = nullptr);

    // A rebuild: the editor, its focus and the text being typed stay.
    void setProps(InputDecorationTypes decorationType, std::function<void(const QString&)> onChanged,
                  const Props& props);

    // The parameters with hasFocus and inputValue as the field wrote them.
    const Props& props() const { return m_props; }
    // The focus flag: hasFocus with globalFocus, else the field's own.
    bool focusFlag() const;

    // The editor: a QLineEdit or a QPlainTextEdit.
    QWidget* editor() const;
    QLineEdit* lineEdit() const { return m_line; }
    QPlainTextEdit* plainTextEdit() const { return m_plain; }
    QString text() const;

private:
    void makeEditor();
    void setEditorText(const QString& text);
    void apply();
    void setFocusFlag(bool value);
    void onEditorFocus(bool focusIn, Qt::FocusReason reason);
    void onTextChange();
    void onFrameTap();
    TextLook textLook() const;

    InputDecorationTypes m_decorationType;
    std::function<void(const QString&)> m_onChanged;
    Props m_props;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_plain = nullptr;
    bool m_firstBuild = true;
    bool m_ownFocus = false;
    bool m_edited = false;
    bool m_cursorFlag = false;
};

} // namespace varnhold
