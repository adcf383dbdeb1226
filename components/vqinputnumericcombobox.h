#pragma once
// The year-count field: a drop-down list of whole numbers (1 to 30 years) in the frame of
// the input fields. The list opens with a tap, Space or Return; the wheel does not turn
// it while it is closed, so scrolling a page over it changes nothing.
#include "components/inputfield.h"
#include "components/inputlists.h"

#include <QComboBox>
#include <QMarginsF>
#include <QRgb>
#include <functional>
#include <optional>

namespace varnhold {

enum class VqInputNumericComboBoxStyles { year, monthsnames, monthsnameswithall };
template <>
struct EnumInfo<VqInputNumericComboBoxStyles> {
    static constexpr const char* name = "VqInputNumericComboBoxStyles";
    static constexpr std::array<const char*, 3> values{"year", "monthsnames", "monthsnameswithall"};
};
static_assert(namesEveryValue<VqInputNumericComboBoxStyles, VqInputNumericComboBoxStyles::monthsnameswithall>());
QString toString(VqInputNumericComboBoxStyles value);

// The parameters of VqInputNumericComboBox: the positional ones first, in their order,
// then the named ones. hasFocus and value are written by the field.
struct VqInputNumericComboBoxProps {
    InputDecorationTypes decorationType = InputDecorationTypes::main;
    bool error = false; // the error colours, without a message
    bool hasFocus = false;
    int value = 1;
    QString labelText{}; // "": the translation of "datetime.years", first letter upper case
    std::function<void(int)> onChanged{};        // required
    std::function<void(bool)> onFocusedChange{}; // required
    QMarginsF padding{};
    std::optional<QRgb> backColor{}; // the opened list's background
    std::optional<QRgb> iconColor{}; // the arrow
    std::optional<QRgb> textColor{}; // the entries and the shown value
};

// The drop-down button: the shown value and a chevron, painted in the field's colours.
class NumericDropdown : public QComboBox {
    Q_OBJECT
public:
    explicit NumericDropdown(QWidget* parent = nullptr);

    void setColors(QRgb text, QRgb icon, QRgb back);
    void setOnOpen(std::function<void()> onOpen) { m_onOpen = std::move(onOpen); }
    // Told after the list has opened and after it has closed.
    void setOnPopupChange(std::function<void()> onChange) { m_onPopupChange = std::move(onChange); }
    bool isPopupOpen() const { return m_popupOpen; }
    void showPopup() override;
    void hidePopup() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> m_onOpen;
    std::function<void()> m_onPopupChange;
    bool m_popupOpen = false;
    QRgb m_text = 0xDD000000;
    QRgb m_icon = 0x8A000000;
};

class VqInputNumericComboBox : public VqInputField {
    Q_OBJECT
public:
    using Props = VqInputNumericComboBoxProps;

    static constexpr VqInputNumericComboBoxStyles style = VqInputNumericComboBoxStyles::year;
    static constexpr int minimum = 1;
    static constexpr int maximum = 30;
    static constexpr char32_t chevronCode = 0xF078; // solid style

    // n held to 1..30.
    static int checkValue(int n);

    explicit VqInputNumericComboBox(const Props& props, QWidget* parent = nullptr);
    void setProps(const Props& props);
    const Props& props() const { return m_props; }

    // "1 an", then "2 ans", "3 ans", ... with the default texts.
    QString getItemString(int n) const;
    // Entries 1..30, valued by their decimal text.
    DropdownMenuItemsList getDropdownMenuItemsList() const;

    NumericDropdown* dropdown() const { return m_dropdown; }
    QString shownText() const; // the entry shown

private:
    void apply();
    void drawOwnFrame();
    void fillEntries();
    void setFocusFlag();
    void onDropdownFocus(bool focusIn, Qt::FocusReason reason);
    void onValueChange(const QString& text);
    TextLook entryLook() const;
    QString label() const;

    Props m_props;
    QString m_oneYear;
    QString m_suffix;
    NumericDropdown* m_dropdown = nullptr;
    TapFocus m_focus;
    bool m_firstBuild = true;
};

} // namespace varnhold
