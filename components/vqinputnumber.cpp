#include "components/vqinputnumber.h"

#include "components/inputeditors.h"
#include "core/stringutils.h"
#include "core/numberformat.h"
#include "core/validator.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QPointer>
#include <QSignalBlocker>
#include <utility>

namespace varnhold {

std::optional<QString> filterNumberEdit(const QString& previous, const QString& edited)
{
    // ASCII digits only: no Unicode properties, so \d is [0-9].
    static const QRegularExpression whole(QStringLiteral("^\\d*\\.?\\d{0,2}$"));
    static const QRegularExpression start(QStringLiteral("^\\d*\\.?\\d{0,2}"));
    if (whole.match(edited).hasMatch())
        return edited;
    if (edited.size() == previous.size() + 1 && edited.startsWith(previous))
        return start.match(edited).captured(0);
    return std::nullopt;
}

NumberEditFilter::NumberEditFilter(QObject* parent)
    : QValidator(parent)
{
}

QValidator::State NumberEditFilter::validate(QString& input, int& pos) const
{
    if (m_passThrough)
        return Acceptable;
    const std::optional<QString> kept = filterNumberEdit(m_previous, input);
    // Refused, or nothing of the edit kept: the editor keeps its previous text (without
    // telling a change that did not happen).
    if (!kept || (*kept == m_previous && input != m_previous)) {
        if (input != m_previous && m_onRefused)
            m_onRefused();
        return Invalid;
    }
    if (*kept != input) {
        input = *kept;
        pos = std::min<int>(pos, int(input.size()));
    }
    return Acceptable;
}


VqInputNumber::VqInputNumber(const VqInputCurrencyProps& props, TextFor textFor, QWidget* parent)
    : VqInputField(props.decorationType, props.labelText, parent)
    , m_props(withRequiredCallbacks(props, "number input"))
    , m_textFor(textFor)
{
    m_editor = new InputLineEdit;
    m_editor->setObjectName(QStringLiteral("editor"));
    m_editor->setFrame(false);
    m_editor->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_filter = new NumberEditFilter(m_editor);
    m_filter->setOnRefused([this] { onRefused(); });
    m_editor->setValidator(m_filter);
    {
        const QSignalBlocker blocker(m_editor);
        putText(m_textFor(m_props.value, m_props.hasFocus));
    }
    connect(m_editor, &QLineEdit::textChanged, this, [this](const QString& text) { onTextChange(text); });
    watchPart(m_editor, [this](bool focusIn, Qt::FocusReason reason) { onEditorFocus(focusIn, reason); });
    frame()->setContent(m_editor);
    frame()->setOnTap([this] { onFrameTap(); });
    apply();
}

void VqInputNumber::setNumberProps(const VqInputCurrencyProps& props)
{
    m_props = withRequiredCallbacks(props, "number input");
    apply();
}

QString VqInputNumber::text() const
{
    return m_editor->text();
}

void VqInputNumber::putText(const QString& text)
{
    m_filter->setPassThrough(true);
    m_editor->setText(text);
    m_filter->setPassThrough(false);
    m_filter->setPrevious(m_editor->text());
}

TextLook VqInputNumber::textLook() const
{
    const TextLook base = velqInputUtils::getThemeTextStyle();
    return m_props.inputTextStyle ? resolveTextStyle(*m_props.inputTextStyle, base) : base;
}

void VqInputNumber::apply()
{
    m_firstBuild = false;
    followFocusFlag(m_editor, m_props.hasFocus, m_cursorFlag);
    if (!m_props.hasFocus && !m_edited) {
        const QString shown = m_textFor(m_props.value, false);
        if (m_editor->text() != shown) {
            const QSignalBlocker blocker(m_editor);
            putText(shown);
        }
    }
    takeLabelAndPreset(m_props.labelText, m_props.decorationType);
    m_edited = false;
    styleTextEditor(m_editor, textLook(), TextAlign::start, m_props.cursorColor);
    showErrorState();
}

void VqInputNumber::showErrorState()
{
    // While in error the current message shows, also when only the message changed.
    const bool inError = m_props.error || m_refused;
    setErrorText(inError ? std::optional<QString>(m_props.errorText) : std::nullopt);
    setAccessibleTexts(m_editor, m_props.labelText, inError ? m_props.errorText : QString());
    drawFrame(m_props.hasFocus, m_editor->text().isEmpty(), m_props.padding, textLook());
}

void VqInputNumber::onRefused()
{
    if (m_firstBuild || !m_props.hasFocus || m_refused)
        return;
    m_refused = true;
    showErrorState();
}

void VqInputNumber::setFocusFlag(bool value)
{
    m_props.hasFocus = value;
    const auto onFocusedChange = m_props.onFocusedChange;
    onFocusedChange(m_props.hasFocus);
    m_cursorFlag = value;
}

void VqInputNumber::onEditorFocus(bool focusIn, Qt::FocusReason reason)
{
    if (m_firstBuild || !countsAsFocusChange(focusIn, reason, m_cursorFlag))
        return;
    m_refused = false;
    setFocusFlag(focusIn);
    // Gaining the focus drops the rate's suffix (and empties a zero); the text shown is
    // read back as any edit, so the value it rounds to is reported once. Losing it puts
    // the full text back, not reported.
    const QString shown = m_textFor(m_props.value, m_props.hasFocus);
    {
        const QSignalBlocker blocker(m_editor);
        putText(shown);
    }
    onTextChange(m_editor->text());
    if (focusIn)
        revealInScrollArea(m_editor, 20);
    apply();
}

void VqInputNumber::onFrameTap()
{
    setFocusFlag(true);
    // The editor takes the keyboard too, so that what is typed next goes into this field.
    m_editor->setFocus(Qt::MouseFocusReason);
    apply();
}

void VqInputNumber::report(double value)
{
    const auto onChanged = m_props.onChanged;
    onChanged(value);
}

void VqInputNumber::onTextChange(const QString& text)
{
    // The same text again is no edit: the editor's revert of a refused edit can tell it,
    // and it must not take the range error down with it.
    const bool unchanged = text == m_filter->previous();
    m_filter->setPrevious(text);
    m_edited = true;
    if (m_firstBuild || !m_props.hasFocus || m_restoring)
        return;
    const double number = Validator::doubleFromString(text);
    if (number <= m_props.maxValue) {
        const bool wasRefused = !unchanged && std::exchange(m_refused, false);
        m_props.value = number;
        QPointer<VqInputNumber> self(this);
        report(number);
        if (wasRefused && self)
            showErrorState();
        return;
    }
    m_refused = true;
    // Refused: the text of the current value comes back once and that value is reported
    // once. A value above the maximum handed in by the form stays as it is.
    m_restoring = true;
    {
        const QSignalBlocker blocker(m_editor);
        putText(m_textFor(m_props.value, true));
    }
    m_restoring = false;
    QPointer<VqInputNumber> self(this);
    report(m_props.value);
    if (self)
        showErrorState();
}

// --- rate ---

QString VqInputDouble::textFor(double value, bool focused)
{
    if (focused && value == 0)
        return QString();
    return Strings::formatDoubleToString(value, 2, QStringLiteral("%"), !focused);
}

VqInputCurrencyProps VqInputDouble::common(const Props& p)
{
    return VqInputCurrencyProps{
        .decorationType = p.decorationType,
        .error = p.error,
        .errorText = p.errorText,
        .hasFocus = p.hasFocus,
        .value = p.value,
        .labelText = p.labelText,
        .maxValue = maximum,
        .onChanged = p.onChanged,
        .onFocusedChange = p.onFocusedChange,
        .padding = p.padding,
        .cursorColor = p.cursorColor,
        .inputTextStyle = p.inputTextStyle,
    };
}

VqInputDouble::VqInputDouble(const Props& props, QWidget* parent)
    : VqInputNumber(common(props), &VqInputDouble::textFor, parent)
    , m_own(props)
{
}

void VqInputDouble::setProps(const Props& props)
{
    m_own = props;
    setNumberProps(common(props));
}

VqInputDouble::Props VqInputDouble::props() const
{
    Props p = m_own;
    p.hasFocus = hasFocusFlag();
    p.value = value();
    return p;
}

// --- amount ---

QString VqInputCurrency::textFor(double value, bool focused)
{
    if (focused && value == 0)
        return QString();
    return Currency::formatToString(value, false, std::nullopt, 2);
}

VqInputCurrency::VqInputCurrency(const Props& props, QWidget* parent)
    : VqInputNumber(props, &VqInputCurrency::textFor, parent)
{
}

void VqInputCurrency::setProps(const Props& props)
{
    setNumberProps(props);
}

} // namespace varnhold
