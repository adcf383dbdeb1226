#pragma once
// The date field: a date in the frame of the input fields, chosen in a date picker.
// Nothing is typed into it; a tap, Space or Return opens the picker. The picker gives a
// day: the chosen date is stored at midnight.
#include "components/inputfield.h"
#include "core/localdatetime.h"

#include <QAbstractButton>
#include <QDate>
#include <QLocale>
#include <QMarginsF>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace varnhold {

// The parameters of VqInputDate, in their order. hasFocus and date are written by the field.
struct VqInputDateProps {
    InputDecorationTypes decorationType = InputDecorationTypes::main;
    bool hasFocus = false;
    std::optional<LocalDateTime> date{};
    QString labelText{};
    std::function<void(const LocalDateTime&)> onChanged{}; // required
    std::function<void(bool)> onFocusedChange{};           // required
    QMarginsF padding{};
};

// The date text and the calendar glyph after it, in a row aligned to the top.
class DateFace : public QAbstractButton {
    Q_OBJECT
public:
    explicit DateFace(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

class VqInputDate : public VqInputField {
    Q_OBJECT
public:
    using Props = VqInputDateProps;

    static constexpr char32_t glyphCode = 0xF073; // regular style
    static constexpr double glyphSize = 16;
    static constexpr QRgb glyphColor = 0xFF969696;
    static constexpr double glyphBoxHeight = 20;

    static QDate firstDate() { return QDate(1900, 1, 1); }
    static QDate lastDate() { return QDate(2100, 1, 1); }
    // Where the picker opens: the date, else today, held inside firstDate..lastDate.
    static QDate initialPickerDate(const std::optional<LocalDateTime>& date);
    // The picker speaks the interface's language, with the platform's country.
    static QLocale pickerLocale();

    explicit VqInputDate(const Props& props, QWidget* parent = nullptr);
    void setProps(const Props& props);
    const Props& props() const { return m_props; }

    QString text() const; // the date shown
    DateFace* face() const { return m_face; }
    const std::optional<LocalDateTime>& pendingDate() const { return m_pending; }

private:
    static QCoro::Task<> runPicker(QPointer<VqInputDate> self);
    void apply();
    void drawOwnFrame();
    void setPickerOpen(bool open);
    void setFocusFlag();
    void onTap();
    void onFaceFocus(bool focusIn, Qt::FocusReason reason);
    void choose(const LocalDateTime& date);

    Props m_props;
    DateFace* m_face = nullptr;
    std::optional<LocalDateTime> m_pending;
    TapFocus m_focus;
    bool m_firstBuild = true;
    bool m_pickerOpen = false;
};

} // namespace varnhold
