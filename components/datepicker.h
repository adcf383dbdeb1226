#pragma once
// The date pickers the date field opens, as popup routes of the in-window navigator:
// the date-picker dialog (a calendar with its two buttons) and, on iOS, a date and time
// wheel in a sheet at the bottom (a day, an hour and a minute wheel).
// Tests put a picker of their own in place of these.
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace varnhold {

struct DatePickerRequest {
    QDate initialDate{};
    QDate firstDate{};
    QDate lastDate{};
    QLocale locale{};
};

class DatePicker {
public:
    virtual ~DatePicker() = default;

    // The chosen date; none when cancelled, dismissed, or without a navigator.
    virtual QCoro::Task<std::optional<QDate>> showDatePicker(QPointer<QWidget> context, DatePickerRequest request) = 0;

    // onTurn hears every turn of the wheel; true when the sheet was closed with "OK".
    virtual QCoro::Task<bool> showWheelSheet(QPointer<QWidget> context, QDateTime initial,
                                             std::function<void(const QDateTime&)> onTurn) = 0;

    // The picker in use: the navigator's unless one was set.
    static std::shared_ptr<DatePicker> current();
    // Sets the picker in use (null: the navigator's again) and returns the previous one.
    static std::shared_ptr<DatePicker> setCurrent(std::shared_ptr<DatePicker> picker);
};

// The pickers on the navigator the context lives in.
class NavigatorDatePicker : public DatePicker {
public:
    static constexpr int sheetHeight = 500;
    static constexpr int wheelHeight = 400;

    QCoro::Task<std::optional<QDate>> showDatePicker(QPointer<QWidget> context, DatePickerRequest request) override;
    QCoro::Task<bool> showWheelSheet(QPointer<QWidget> context, QDateTime initial,
                                     std::function<void(const QDateTime&)> onTurn) override;
};

} // namespace varnhold
