#include "components/datepicker.h"

#include "components/accessibility.h"
#include "components/kit.h"
#include "components/painting.h"
#include "components/theme.h"

#include "core/debuglog.h"
#include "core/ui/navigator.h"
#include "core/translations.h"

#include <QCalendarWidget>
#include <QTimeZone>
#include <QWheelEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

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

// A flat text button that shows the keyboard focus (tint and dark ring) and takes Return
// as Space.
class PickerButton : public QPushButton {
public:
    PickerButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
    {
        setFlat(true);
        setAutoDefault(false);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!clickOnReturn(this, event))
            QPushButton::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent* event) override
    {
        QPushButton::paintEvent(event);
        if (!hasFocus())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double half = focusRingWidth / 2;
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), 4, 4);
        p.fillPath(shape, QColor::fromRgba(theme().focusColor));
        paintFocusRing(p, shape);
    }
};

QPushButton* textButton(const QString& text, QWidget* parent)
{
    auto* b = new PickerButton(text, parent);
    b->setMinimumHeight(36);
    return b;
}

// One wheel of the picker: its entries in a column, the chosen one in the middle band and
// its neighbours fading above and below. The mouse wheel, a drag or a click on an entry
// turns it; so do the arrows and the page keys while it has the focus.
class WheelColumn : public QWidget {
public:
    static constexpr int rowHeight = 36;

    WheelColumn(QString name, int count, int current, std::function<QString(int)> textAt, QWidget* parent)
        : QWidget(parent), m_name(std::move(name)), m_count(count), m_textAt(std::move(textAt))
    {
        m_current = std::clamp(current, 0, m_count - 1);
        setFocusPolicy(Qt::StrongFocus);
        setMinimumWidth(60);
        speak();
    }

    int current() const { return m_current; }
    std::function<void(int)> onTurn;

    void turnTo(int index)
    {
        index = std::clamp(index, 0, m_count - 1);
        if (index == m_current)
            return;
        m_current = index;
        speak();
        update();
        if (onTurn)
            onTurn(m_current);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        const double middle = height() / 2.0;
        const QRectF band(0, middle - rowHeight / 2.0, width(), rowHeight);
        p.fillRect(band, QColor(0xF2, 0xF2, 0xF2));
        const int shown = height() / rowHeight / 2 + 1;
        QFont font = p.font();
        font.setPixelSize(20);
        p.setFont(font);
        for (int d = -shown; d <= shown; ++d) {
            const int index = m_current + d;
            if (index < 0 || index >= m_count)
                continue;
            const QRectF row(0, band.top() + d * rowHeight, width(), rowHeight);
            // Farther from the middle, paler, as a wheel turns away from the eye.
            const double fade = std::max(0.15, 1.0 - std::abs(d) * 0.18);
            p.setPen(QColor(0, 0, 0, int(d == 0 ? 0xDD : 0xDD * fade * 0.7)));
            p.drawText(row, Qt::AlignCenter | Qt::TextSingleLine, m_textAt(index));
        }
        p.setPen(QColor(0xC8, 0xC8, 0xC8));
        p.drawLine(band.topLeft(), band.topRight());
        p.drawLine(band.bottomLeft(), band.bottomRight());
        if (hasFocus()) {
            const double half = focusRingWidth / 2;
            QPainterPath mark;
            mark.addRoundedRect(band.adjusted(half, half, -half, -half), 6, 6);
            p.fillPath(mark, QColor::fromRgba(theme().focusColor));
            paintFocusRing(p, mark);
        }
    }
    void wheelEvent(QWheelEvent* event) override
    {
        m_wheelRest += event->angleDelta().y();
        const int steps = m_wheelRest / 120;
        m_wheelRest -= steps * 120;
        turnTo(m_current - steps);
        event->accept();
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        m_pressY = event->position().y();
        m_pressIndex = m_current;
        m_dragged = false;
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const double dy = event->position().y() - m_pressY;
        if (std::abs(dy) >= rowHeight / 3.0)
            m_dragged = true;
        if (m_dragged)
            turnTo(m_pressIndex - int(std::lround(dy / rowHeight)));
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A click on an entry above or below the band brings it to the middle.
        if (!m_dragged)
            turnTo(m_current + int(std::floor((event->position().y() - (height() / 2.0 - rowHeight / 2.0)) / rowHeight)));
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_Up: turnTo(m_current - 1); break;
        case Qt::Key_Down: turnTo(m_current + 1); break;
        case Qt::Key_PageUp: turnTo(m_current - 5); break;
        case Qt::Key_PageDown: turnTo(m_current + 5); break;
        default: QWidget::keyPressEvent(event); return;
        }
        event->accept();
    }
    void focusInEvent(QFocusEvent* event) override
    {
        update();
        QWidget::focusInEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        update();
        QWidget::focusOutEvent(event);
    }

private:
    void speak() { setAccessible(this, {.role = QAccessible::SpinBox, .name = m_name + u' ' + m_textAt(m_current)}); }

    QString m_name;
    int m_count;
    int m_current = 0;
    std::function<QString(int)> m_textAt;
    int m_wheelRest = 0;
    double m_pressY = 0;
    int m_pressIndex = 0;
    bool m_dragged = false;
};

// The wheel picker in its default mode, date and time: the day, the hour, the minute.
class DateTimeWheel : public QWidget {
public:
    DateTimeWheel(const QDateTime& initial, const QLocale& locale, QWidget* parent) : QWidget(parent), m_time(initial)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 0, 10, 0);
        row->setSpacing(4);
        const QDate date = initial.date();
        m_day = new WheelColumn(lingua().commontext(QStringLiteral("datetime.day"), QStringLiteral("Jour")),
                                int(firstDay().daysTo(lastDay())) + 1, int(firstDay().daysTo(date)),
                                [locale](int i) { return locale.toString(firstDay().addDays(i), QStringLiteral("ddd d MMM yyyy")); },
                                this);
        m_day->setObjectName(QStringLiteral("wheel_day"));
        m_hour = new WheelColumn(lingua().commontext(QStringLiteral("datetime.hour"), QStringLiteral("Heure")), 24,
                                 initial.time().hour(), [](int i) { return QString::number(i); }, this);
        m_hour->setObjectName(QStringLiteral("wheel_hour"));
        m_minute = new WheelColumn(lingua().commontext(QStringLiteral("datetime.minute"), QStringLiteral("Minute")), 60,
                                   initial.time().minute(),
                                   [](int i) { return QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')); }, this);
        m_minute->setObjectName(QStringLiteral("wheel_minute"));
        row->addWidget(m_day, 3);
        row->addWidget(m_hour, 1);
        row->addWidget(m_minute, 1);
        for (WheelColumn* c : {m_day, m_hour, m_minute})
            c->onTurn = [this](int) { turned(); };
    }

    std::function<void(const QDateTime&)> onTurn;
    QWidget* first() const { return m_day; }

private:
    static QDate firstDay() { return QDate(1900, 1, 1); }
    static QDate lastDay() { return QDate(2100, 1, 1); }

    void turned()
    {
        m_time = QDateTime(firstDay().addDays(m_day->current()), QTime(m_hour->current(), m_minute->current()),
                           m_time.timeZone());
        if (onTurn)
            onTurn(m_time);
    }

    QDateTime m_time;
    WheelColumn* m_day = nullptr;
    WheelColumn* m_hour = nullptr;
    WheelColumn* m_minute = nullptr;
};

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
    auto* wheel = new DateTimeWheel(initial, QLocale(), box);
    wheel->setObjectName(QStringLiteral("wheel"));
    wheel->setFixedHeight(wheelHeight);
    boxColumn->addWidget(wheel);
    QPushButton* ok = textButton(QStringLiteral("OK"), box);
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
    wheel->onTurn = [onTurn](const QDateTime& t) {
        if (onTurn)
            onTurn(t);
    };
    QObject::connect(ok, &QPushButton::clicked, sheet, [route] { route.close(true); });
    wheel->first()->setFocus(Qt::OtherFocusReason);

    QCoro::Task<QVariant> closed = route.result();
    const QVariant result = co_await std::move(closed);
    co_return result.toBool();
}

} // namespace varnhold
