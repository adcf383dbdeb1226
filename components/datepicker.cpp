#include "components/datepicker.h"

#include "components/accessibility.h"
#include "core/debuglog.h"
#include "core/ui/navigator.h"
#include "core/translations.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace varnhold {

namespace {

std::shared_ptr<DatePicker>& slot()
{
    static std::shared_ptr<DatePicker> picker;
    return picker;
}

// The default light look, whatever the surrounding widgets use.
QPalette lightPalette()
{
    QPalette pal;
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::AlternateBase, QColor(0xF5, 0xF5, 0xF5));
    pal.setColor(QPalette::Button, Qt::white);
    pal.setColor(QPalette::WindowText, QColor::fromRgba(0xDD000000));
    pal.setColor(QPalette::Text, QColor::fromRgba(0xDD000000));
    pal.setColor(QPalette::ButtonText, QColor::fromRgba(0xFF2196F3));
    pal.setColor(QPalette::Highlight, QColor::fromRgba(0xFF2196F3));
    pal.setColor(QPalette::HighlightedText, Qt::white);
    return pal;
}

// A white card: the dialog's box.
class Card : public QWidget {
public:
    Card()
    {
        setPalette(lightPalette());
        setAutoFillBackground(false);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QColor::fromRgba(0x1F000000));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
};

QPushButton* textButton(const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setFlat(true);
    b->setAutoDefault(false);
    b->setMinimumHeight(36);
    return b;
}

// The bottom sheet: everything above the white box is the barrier, a tap there dismisses.
class Sheet : public QWidget {
public:
    std::function<void()> onOutside;

protected:
    void paintEvent(QPaintEvent*) override {}
    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        if (onOutside)
            onOutside();
    }
};

// The card is a dialog to a screen reader, and the month arrows (buttons with no text) say
// where they go.
void nameForScreenReaders(QWidget* card, QCalendarWidget* calendar)
{
    const bool english = lingua().locale().languageCode == QStringLiteral("en");
    setAccessible(card, {.role = QAccessible::Dialog, .name = QStringLiteral("Date")});
    announceWhenShown(card, QAccessible::DialogStart, QAccessible::DialogEnd);
    const QStringList arrows = english ? QStringList{QStringLiteral("Previous month"), QStringLiteral("Next month")}
                                       : QStringList{QStringLiteral("Mois précédent"), QStringLiteral("Mois suivant")};
    qsizetype named = 0;
    for (QToolButton* button : calendar->findChildren<QToolButton*>())
        if (button->text().isEmpty() && named < arrows.size())
            button->setAccessibleName(arrows[named++]);
}

} // namespace

std::shared_ptr<DatePicker> DatePicker::current()
{
    if (!slot())
        slot() = std::make_shared<NavigatorDatePicker>();
    return slot();
}

std::shared_ptr<DatePicker> DatePicker::setCurrent(std::shared_ptr<DatePicker> picker)
{
    std::shared_ptr<DatePicker> previous = slot();
    slot() = std::move(picker);
    return previous;
}

QCoro::Task<std::optional<QDate>> NavigatorDatePicker::showDatePicker(QPointer<QWidget> context,
                                                                      DatePickerRequest request)
{
    Navigator* navigator = context ? Navigator::of(context) : nullptr;
    if (!navigator) {
        DevUtils::myDebugWriteLine(QStringLiteral("date picker: no navigator to open on"));
        co_return std::nullopt;
    }
    auto* card = new Card;
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(8, 8, 8, 8);
    auto* calendar = new QCalendarWidget(card);
    calendar->setPalette(lightPalette());
    calendar->setLocale(request.locale);
    calendar->setDateRange(request.firstDate, request.lastDate);
    calendar->setSelectedDate(request.initialDate);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setGridVisible(false);
    column->addWidget(calendar);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* cancel = textButton(lingua().commontext(QStringLiteral("cancel"), QStringLiteral("Annuler")), card);
    QPushButton* ok = textButton(QStringLiteral("OK"), card);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    column->addLayout(buttons);

    nameForScreenReaders(card, calendar);

    const RouteHandle route = navigator->pushPopup(card, {.barrierDismissible = true});
    QObject::connect(cancel, &QPushButton::clicked, card, [route] { route.close(); });
    QObject::connect(ok, &QPushButton::clicked, card, [route, calendar] { route.close(calendar->selectedDate()); });
    QObject::connect(calendar, &QCalendarWidget::activated, card, [route](QDate date) { route.close(date); });
    calendar->setFocus(Qt::OtherFocusReason);

    // The card is the navigator's: it is gone once the route has closed.
    QCoro::Task<QVariant> closed = route.result();
    const QVariant result = co_await std::move(closed);
    if (!result.isValid() || !result.toDate().isValid())
        co_return std::nullopt;
    co_return std::optional<QDate>(result.toDate());
}

QCoro::Task<bool> NavigatorDatePicker::showWheelSheet(QPointer<QWidget> context, QDateTime initial,
                                                      std::function<void(const QDateTime&)> onTurn)
{
    Navigator* navigator = context ? Navigator::of(context) : nullptr;
    if (!navigator) {
        DevUtils::myDebugWriteLine(QStringLiteral("date wheel: no navigator to open on"));
        co_return false;
    }
    auto* sheet = new Sheet;
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch();
    auto* box = new QWidget(sheet);
    box->setPalette(lightPalette());
    box->setAutoFillBackground(true);
    box->setAttribute(Qt::WA_NoMousePropagation); // a press on the box is no tap outside
    box->setFixedHeight(sheetHeight);
    column->addWidget(box);
    auto* boxColumn = new QVBoxLayout(box);
    auto* wheelArea = new QWidget(box);
    wheelArea->setFixedHeight(wheelHeight);
    auto* wheelLayout = new QVBoxLayout(wheelArea);
    auto* wheel = new QDateTimeEdit(initial, wheelArea);
    wheel->setCalendarPopup(false);
    wheelLayout->addWidget(wheel, 0, Qt::AlignCenter);
    boxColumn->addWidget(wheelArea);
    auto* ok = new QPushButton(QStringLiteral("OK"), box);
    ok->setFlat(true);
    ok->setMinimumSize(44, 44);
    auto* pressed = new QGraphicsOpacityEffect(ok);
    pressed->setOpacity(1.0);
    ok->setGraphicsEffect(pressed);
    QObject::connect(ok, &QPushButton::pressed, pressed, [pressed] { pressed->setOpacity(0.4); });
    QObject::connect(ok, &QPushButton::released, pressed, [pressed] { pressed->setOpacity(1.0); });
    boxColumn->addWidget(ok, 0, Qt::AlignHCenter);
    boxColumn->addStretch();

    const RouteHandle route = navigator->pushPopup(sheet, {.barrierDismissible = true, .placement = PopupPlacement::fill});
    sheet->onOutside = [route] { route.close(); };
    QObject::connect(wheel, &QDateTimeEdit::dateTimeChanged, sheet, [onTurn](const QDateTime& t) {
        if (onTurn)
            onTurn(t);
    });
    QObject::connect(ok, &QPushButton::clicked, sheet, [route] { route.close(true); });
    wheel->setFocus(Qt::OtherFocusReason);

    QCoro::Task<QVariant> closed = route.result();
    const QVariant result = co_await std::move(closed);
    co_return result.toBool();
}

} // namespace varnhold
