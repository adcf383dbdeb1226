/*
 * Implements the numeric drop-down field, which offers one entry for each whole number of years
 * from minimum to maximum. NumericDropdown is a combo box that paints its own text and chevron. It
 * tells its owner through callbacks when its list is about to open and when it opens or closes.
 * VqInputNumericComboBox builds the entries in fillEntries and shows the props in apply. In apply,
 * the value selects the entry at index value minus minimum. Choosing an entry goes through
 * onValueChange, which clamps the number, stores it, redraws and reports it through onChanged.
 */
#include "components/vqinputnumericcombobox.h"

#include "components/accessibility.h"
#include "components/iconfont.h"
#include "components/popupplacement.h"
#include "core/stringutils.h"
#include "core/validator.h"
#include "core/translations.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <cmath>

namespace varnhold {

QString toString(VqInputNumericComboBoxStyles value)
{
    // Text of the style's name, as enumText gives it.
    return enumText(value);
}

namespace {

constexpr int chevronSize = 14;
constexpr int chevronGap = 8;
// Chevron colour used when the props give no iconColor.
constexpr QRgb themeIconColor = 0xFF616161;
// Background of the open list used when the props give no backColor.
constexpr QRgb themeBackColor = 0xFFFFFFFF;

QFont chevronFont()
{
    return IconFonts::font(IconFonts::solid(VqInputNumericComboBox::chevronCode), chevronSize);
}

QString chevronText()
{
    const char32_t code = VqInputNumericComboBox::chevronCode;
    return QString::fromUcs4(&code, 1);
}

} // namespace

NumericDropdown::NumericDropdown(QWidget* parent)
    : QComboBox(parent)
{
    setFrame(false);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

// The text and icon colours are kept for paintEvent; the background and text colours go into the
// palette of the popup list only.
void NumericDropdown::setColors(QRgb text, QRgb icon, QRgb back)
{
    m_text = text;
    m_icon = icon;
    QPalette pal = view()->palette();
    pal.setColor(QPalette::Base, QColor::fromRgba(back));
    pal.setColor(QPalette::Window, QColor::fromRgba(back));
    pal.setColor(QPalette::Text, QColor::fromRgba(text));
    view()->setPalette(pal);
    update();
}

void NumericDropdown::showPopup()
{
    // The field takes the focus before its list opens.
    const auto onOpen = m_onOpen;
    if (onOpen)
        onOpen();
    QComboBox::showPopup();
    // The toolkit keeps the list on the screen; it stays inside the window (a phone's screen).
    if (QWidget* list = view() ? view()->window() : nullptr; list && list != window())
        keepInsideWindow(list, this);
    // Read back from the view, since the base call may leave the list hidden.
    m_popupOpen = view()->isVisible();
    if (const auto onChange = m_onPopupChange)
        onChange();
}

void NumericDropdown::hidePopup()
{
    // The owner is told only after the list has closed, so its frame redraw sees the closed state.
    QComboBox::hidePopup();
    m_popupOpen = false;
    if (const auto onChange = m_onPopupChange)
        onChange();
}

QSize NumericDropdown::sizeHint() const
{
    const QFontMetricsF metrics(font());
    double widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(itemText(i)));
    const double chevron = QFontMetricsF(chevronFont()).horizontalAdvance(chevronText());
    // For example, a widest entry of 60.2 and a chevron of 12.5 give ceil(60.2 + 8 + 12.5) = 81.
    // The height adds 8 to the rounded text height.
    return QSize(int(std::ceil(widest + chevronGap + chevron)), int(std::ceil(metrics.height())) + 8);
}

QSize NumericDropdown::minimumSizeHint() const
{
    return QSize(0, sizeHint().height());
}

void NumericDropdown::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetricsF chevron(chevronFont());
    const double chevronW = std::ceil(chevron.horizontalAdvance(chevronText()));
    // The text box leaves room for the chevron and the gap. For example, at a width of 100 with a
    // chevron of 13, the text gets 79 and the chevron 87 to 100.
    const QRectF textBox(0, 0, std::max(0.0, width() - chevronW - chevronGap), height());
    painter.setFont(font());
    painter.setPen(QColor::fromRgba(m_text));
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetricsF(font()).elidedText(currentText(), Qt::ElideRight, textBox.width()));
    painter.setFont(chevronFont());
    painter.setPen(QColor::fromRgba(m_icon));
    painter.drawText(QRectF(width() - chevronW, 0, chevronW, height()), Qt::AlignCenter, chevronText());
}

void NumericDropdown::wheelEvent(QWheelEvent* event)
{
    // A closed list lets the wheel scroll what holds it.
    event->ignore();
}

void NumericDropdown::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        // Return and Enter open the list instead of the base handling; other keys keep it.
        showPopup();
        return;
    }
    QComboBox::keyPressEvent(event);
}

int VqInputNumericComboBox::checkValue(int n)
{
    // Any number below minimum gives minimum and any number above maximum gives maximum, so it
    // always maps to an existing entry.
    return std::clamp(n, minimum, maximum);
}


VqInputNumericComboBox::VqInputNumericComboBox(const Props& props, QWidget* parent)
    : VqInputField(props.decorationType, props.labelText, parent)
    , m_props(withRequiredCallbacks(props, "VqInputNumericComboBox"))
    , m_oneYear(lingua().commontext(QStringLiteral("datetime.oneyear"), QStringLiteral("1 an")))
    , m_suffix(u' ' + lingua().commontext(QStringLiteral("datetime.years"), QStringLiteral("ans")))
{
    m_dropdown = new NumericDropdown;
    m_dropdown->setObjectName(QStringLiteral("dropdown"));
    m_dropdown->setOnOpen([this] { setFocusFlag(); });
    // The frame's focused look depends on whether the list is open, so every open and close
    // redraws it.
    m_dropdown->setOnPopupChange([this] { drawOwnFrame(); });
    connect(m_dropdown, &QComboBox::activated, this,
            [this](int index) { onValueChange(m_dropdown->itemData(index).toString()); });
    watchPart(m_dropdown, [this](bool focusIn, Qt::FocusReason reason) { onDropdownFocus(focusIn, reason); });
    frame()->setContent(m_dropdown);
    // A tap on the frame opens the list, and the opening also sets the focus flag through onOpen.
    frame()->setOnTap([this] { m_dropdown->showPopup(); });
    // Entries must exist before apply selects the current index.
    fillEntries();
    apply();
}

void VqInputNumericComboBox::setProps(const Props& props)
{
    // Entries carry the text colour in their item data, so they are rebuilt only when that colour
    // changes.
    const bool recolour = props.textColor != m_props.textColor;
    m_props = withRequiredCallbacks(props, "VqInputNumericComboBox");
    if (recolour)
        fillEntries();
    apply();
}

QString VqInputNumericComboBox::getItemString(int n) const
{
    // Only 1 gets its own singular text; for example, 5 gives "5" followed by the suffix.
    if (n == 1)
        return m_oneYear;
    return QString::number(n) + m_suffix;
}

TextLook VqInputNumericComboBox::entryLook() const
{
    TextLook look = velqInputUtils::getThemeTextStyle();
    if (m_props.textColor)
        look.color = *m_props.textColor;
    return look;
}

DropdownMenuItemsList VqInputNumericComboBox::getDropdownMenuItemsList() const
{
    DropdownMenuItemsList list;
    const TextLook look = entryLook();
    // Entries ascend from minimum one by one, so an entry's index is its number minus minimum.
    for (int n = minimum; n <= maximum; ++n)
        list.add(n, DropdownMenuItemChild{.text = getItemString(n), .look = look, .textAlign = TextAlign::left});
    return list;
}

void VqInputNumericComboBox::fillEntries()
{
    // Blocked so that clearing the list and restoring the index emit no change signals.
    const QSignalBlocker blocker(m_dropdown);
    // clear() resets the index to -1, so it is saved and set back after the refill.
    const int current = m_dropdown->currentIndex();
    m_dropdown->clear();
    const DropdownMenuItemsList list = getDropdownMenuItemsList();
    for (const DropdownMenuItem& item : list.items) {
        // An item without a child shows its value as its text.
        const DropdownMenuItemChild child = item.child.value_or(DropdownMenuItemChild{.text = item.value});
        m_dropdown->addItem(child.text, item.value);
        const int i = m_dropdown->count() - 1;
        m_dropdown->setItemData(i, QColor::fromRgba(child.look.color), Qt::ForegroundRole);
        m_dropdown->setItemData(i, fontFor(child.look), Qt::FontRole);
    }
    m_dropdown->setFont(fontFor(entryLook()));
    m_dropdown->setCurrentIndex(current);
}

QString VqInputNumericComboBox::label() const
{
    if (!m_props.labelText.isEmpty())
        return m_props.labelText;
    // With no label in the props, the translated word for years is shown, starting with a capital.
    return Strings::toFirstCharUpper(lingua().commontext(QStringLiteral("datetime.years"), QStringLiteral("ans")));
}

QString VqInputNumericComboBox::shownText() const
{
    return m_dropdown->currentText();
}

void VqInputNumericComboBox::apply()
{
    m_firstBuild = false;
    m_focus.follow(m_dropdown, m_props.hasFocus);
    const QString labelText = label();
    takeLabelAndPreset(labelText, m_props.decorationType);
    // The error state shows the error colours and an empty message.
    setErrorText(m_props.error ? std::optional<QString>(QString()) : std::nullopt);
    {
        const QSignalBlocker blocker(m_dropdown);
        // The value is clamped first; for example, a value above maximum selects the last entry.
        m_dropdown->setCurrentIndex(checkValue(m_props.value) - minimum);
    }
    m_dropdown->setColors(entryLook().color, m_props.iconColor.value_or(themeIconColor),
                          m_props.backColor.value_or(themeBackColor));
    setAccessible(m_dropdown, {.role = QAccessible::ComboBox, .name = labelText, .description = QString()});
    drawOwnFrame();
}

// Marked focused while the form's flag is set and the keyboard is here (on the button or
// in its open list): after Tab has left for a control outside the form, no two controls
// look focused.
void VqInputNumericComboBox::drawOwnFrame()
{
    const bool keyboardHere = editorHoldsFocus(m_dropdown) || m_dropdown->isPopupOpen();
    // Focused only while the form's flag is set and the keyboard is on the button or in its list.
    drawFrame(m_props.hasFocus && keyboardHere, false, m_props.padding, velqInputUtils::getThemeTextStyle(),
              QMarginsF(10, 0, 10, 0));
}

void VqInputNumericComboBox::setFocusFlag()
{
    m_focus.take(m_props.hasFocus, m_props.onFocusedChange);
    apply();
}

void VqInputNumericComboBox::onDropdownFocus(bool focusIn, Qt::FocusReason reason)
{
    // Before the first apply, and for focus changes that do not set the flag, only the frame is
    // redrawn.
    if (!m_firstBuild && TapFocus::setsFlag(focusIn, reason, m_props.hasFocus))
        setFocusFlag();
    else
        drawOwnFrame();
}

void VqInputNumericComboBox::onValueChange(const QString& text)
{
    if (m_firstBuild)
        return;
    // The number is clamped into the list's range before it is stored.
    m_props.value = checkValue(int(Validator::intFromString(text, maximum)));
    apply();
    // A copy, so the callable stays alive if the callback calls setProps; apply runs first so the
    // new value already shows.
    const auto onChanged = m_props.onChanged;
    onChanged(m_props.value);
}

} // namespace varnhold
