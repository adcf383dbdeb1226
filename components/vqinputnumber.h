#pragma once
// The amount and rate fields: a decimal number with at most two decimals, refused above
// a maximum, reported as a double at each accepted edit, shown formatted while the
// field is not focused. Their focus flag is always the form's `hasFocus`.
#include "components/inputfield.h"
#include "components/textstyle.h"

#include <QMarginsF>
#include <QRgb>
#include <QString>
#include <QValidator>
#include <functional>
#include <limits>
#include <optional>

class QLineEdit;

namespace varnhold {

// What a number field keeps of an edit that turns `previous` into `edited`: the whole
// text when it is a number with at most one point and two decimals; for one character
// typed at the end, the part that is such a number from its start ("12.345" keeps
// "12.34"); none for any other edit, which is refused whole: a paste that is not a number
// as it stands ("1,234.56") leaves the field as it was, and a stray character inside the
// number never cuts off what follows it.
std::optional<QString> filterNumberEdit(const QString& previous, const QString& edited);

// The editor's filter over filterNumberEdit. Texts the field puts itself pass unchecked.
class NumberEditFilter : public QValidator {
    Q_OBJECT
public:
    explicit NumberEditFilter(QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;

    void setPrevious(const QString& text) { m_previous = text; }
    const QString& previous() const { return m_previous; }
    void setPassThrough(bool on) { m_passThrough = on; }
    // Told each edit that is refused (the editor keeps its text).
    void setOnRefused(std::function<void()> onRefused) { m_onRefused = std::move(onRefused); }

private:
    QString m_previous;
    bool m_passThrough = false;
    std::function<void()> m_onRefused;
};

// The parameters of VqInputDouble: the positional ones first, in their order, then the
// named ones. hasFocus and value are written by the field.
struct VqInputDoubleProps {
    InputDecorationTypes decorationType = InputDecorationTypes::main;
    bool error = false;
    QString errorText{};
    bool hasFocus = false;
    double value = 0;
    QString labelText{};
    std::function<void(double)> onChanged{};     // required
    std::function<void(bool)> onFocusedChange{}; // required
    QMarginsF padding{};
    std::optional<QRgb> cursorColor{}; // none: the theme's primary colour
    std::optional<TextStyle> inputTextStyle{};
};

// The same with maxValue between labelText and onChanged.
struct VqInputCurrencyProps {
    InputDecorationTypes decorationType = InputDecorationTypes::main;
    bool error = false;
    QString errorText{};
    bool hasFocus = false;
    double value = 0;
    QString labelText{};
    double maxValue = std::numeric_limits<double>::max();
    std::function<void(double)> onChanged{};     // required
    std::function<void(bool)> onFocusedChange{}; // required
    QMarginsF padding{};
    std::optional<QRgb> cursorColor{};
    std::optional<TextStyle> inputTextStyle{};
};

class VqInputNumber : public VqInputField {
    Q_OBJECT
public:
    double value() const { return m_props.value; }
    bool hasFocusFlag() const { return m_props.hasFocus; }
    double maxValue() const { return m_props.maxValue; }
    QLineEdit* editor() const { return m_editor; }
    QString text() const;

protected:
    using TextFor = QString (*)(double value, bool focused);
    // Both callbacks are required (std::invalid_argument when empty).
    VqInputNumber(const VqInputCurrencyProps& props, TextFor textFor, QWidget* parent);
    void setNumberProps(const VqInputCurrencyProps& props);
    const VqInputCurrencyProps& numberProps() const { return m_props; }

private:
    void apply();
    void putText(const QString& text);
    void setFocusFlag(bool value);
    void onEditorFocus(bool focusIn, Qt::FocusReason reason);
    void onTextChange(const QString& text);
    void report(double value);
    void onFrameTap();
    void onRefused();
    void showErrorState();
    TextLook textLook() const;

    VqInputCurrencyProps m_props;
    TextFor m_textFor;
    QLineEdit* m_editor = nullptr;
    NumberEditFilter* m_filter = nullptr;
    bool m_firstBuild = true;
    bool m_edited = false;
    bool m_cursorFlag = false;
    bool m_restoring = false;
    // The last edit was refused (not a number, or above the maximum): the range error
    // shows until an edit is taken or the field loses the focus.
    bool m_refused = false;
};

// The rate field: maximum 99, two decimals, " %" after the number while not focused.
class VqInputDouble : public VqInputNumber {
    Q_OBJECT
public:
    using Props = VqInputDoubleProps;
    static constexpr double maximum = 99;

    // "8.00 %" unfocused, "8.00" focused, "" focused at 0.
    static QString textFor(double value, bool focused);

    explicit VqInputDouble(const Props& props, QWidget* parent = nullptr);
    void setProps(const Props& props);
    // The parameters with hasFocus and value as the field wrote them.
    Props props() const;

private:
    static VqInputCurrencyProps common(const Props& props);
    Props m_own;
};

// The amount field: two decimals, no currency symbol, the same text focused or not.
class VqInputCurrency : public VqInputNumber {
    Q_OBJECT
public:
    using Props = VqInputCurrencyProps;

    // "3000.00"; "" focused at 0.
    static QString textFor(double value, bool focused);

    explicit VqInputCurrency(const Props& props, QWidget* parent = nullptr);
    void setProps(const Props& props);
    const Props& props() const { return numberProps(); }
};

} // namespace varnhold
