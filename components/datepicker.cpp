/*
 * Shows a date picker in two forms, each as a navigator popup route: a calendar card with Cancel
 * and OK, and a bottom sheet of three wheels for the day, hour and minute. DatePicker::current
 * keeps one process-wide picker in a static slot and makes a NavigatorDatePicker the first time it
 * is asked. Each show method builds its widgets, pushes them as a popup, wires its buttons to
 * close the route, then awaits the route's result and turns it into its answer. The calendar's day
 * table gets its own accessibility interfaces (DayTable, DayCell, CalendarGroup), made by a
 * factory only for widgets flagged with a property, so a screen reader reads the days as cells
 * under column headers. Each WheelColumn reports its turns to DateTimeWheel, which rebuilds one
 * QDateTime and passes it on to the caller's onTurn.
 */
#include "components/datepicker.h"

#include "components/accessibility.h"
#include "components/kit.h"
#include "components/painting.h"
#include "components/theme.h"

#include "core/debuglog.h"
#include "core/ui/navigator.h"
#include "core/translations.h"

#include <QAccessibleWidget>
#include <QCalendarWidget>
#include <QTableView>
#include <QTimeZone>
#include <QWheelEvent>
#include <QGraphicsOpacityEffect>
#include <QHash>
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

// A function-local static holds the picker. It is empty until current() or setCurrent() fills it,
// and setCurrent(nullptr) empties it again, so the next current() makes a fresh
// NavigatorDatePicker.
std::shared_ptr<DatePicker>& slot()
{
    static std::shared_ptr<DatePicker> picker;
    return picker;
}

// The default light look, whatever the surrounding widgets use.
QPalette lightPalette()
{
    // Starts from a default QPalette and overrides only these roles; every other role keeps
    // QPalette's default.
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
        // No background fill, because paintEvent draws the rounded white box itself; a fill would
        // also paint the corners outside the rounding.
        setAutoFillBackground(false);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QColor::fromRgba(0x1F000000));
        p.setBrush(Qt::white);
        // The half-pixel inset puts the one-pixel border on pixel centres, so antialiasing does
        // not clip it at the widget's edges.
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
        // Not auto-default, so focusing this button inside a dialog does not make it the dialog's
        // default, and Return is left to keyPressEvent below.
        setAutoDefault(false);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Return is first offered to clickOnReturn; only when that reports the key as not handled
        // does QPushButton's own key handling run.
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
        // The shape is inset by half the ring width so the ring's stroke stays inside the button's
        // rect.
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
        // The count must be at least 1, here and in turnTo, because std::clamp needs its low bound
        // 0 to be no greater than count - 1.
        m_current = std::clamp(current, 0, m_count - 1);
        setFocusPolicy(Qt::StrongFocus);
        setMinimumWidth(60);
        speak();
    }

    int current() const { return m_current; }
    std::function<void(int)> onTurn;

    // Clamps first, so a turn past either end stops at the first or last entry. An index equal to
    // the current one changes nothing: no speak, repaint or onTurn. Example: with 24 entries and
    // current 22, PageDown asks for 27, clamps to 23 and reports 23.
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
        // Rows that fit in half the height, plus one, so partly visible rows at the edges are
        // painted too. Example: a height of 180 gives 180/36/2 + 1 = 3, so d runs from -3 to 3,
        // seven rows.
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
    // Wheel deltas add up in m_wheelRest. Each full 120 units is one step, and the remainder is
    // kept for devices that send small deltas. A positive delta (scrolling up) moves toward index
    // 0. Example: deltas of 60 then 90 sum to 150, which is one step with 30 left over. Integer
    // division truncates toward zero, so -150 gives -1 step with -30 left over.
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
        // Records where the press started and the index at that moment. A drag is measured against
        // both, not step by step, so rounding never drifts.
        m_pressY = event->position().y();
        m_pressIndex = m_current;
        m_dragged = false;
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const double dy = event->position().y() - m_pressY;
        // Once the pointer moves a third of a row (12 px), the press counts as a drag, and it
        // stays one until the next press. Moving down turns toward earlier entries. Example: dy =
        // 54 is 1.5 rows, lround gives 2, so the wheel shows the entry two before the pressed one.
        if (std::abs(dy) >= rowHeight / 3.0)
            m_dragged = true;
        if (m_dragged)
            turnTo(m_pressIndex - int(std::lround(dy / rowHeight)));
    }
    // Example: at height 180 the band starts at y = 72. A release at y = 20 gives floor(-52 / 36)
    // = -2, two entries up; a release inside the band gives 0, so nothing turns.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A click on an entry above or below the band brings it to the middle.
        if (!m_dragged)
            turnTo(m_current + int(std::floor((event->position().y() - (height() / 2.0 - rowHeight / 2.0)) / rowHeight)));
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // Up and PageUp move toward index 0. Every other key goes to QWidget's handler and is not
        // accepted here.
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
        // Repaints on focus changes because the band's focus mark is drawn only while hasFocus()
        // is true.
        update();
        QWidget::focusInEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        update();
        QWidget::focusOutEvent(event);
    }

private:
    // The accessible name is the column's name followed by the current entry's text. It is rebuilt
    // on each turn, so a screen reader reads the new value.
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
    // m_time starts as initial and keeps its time zone. The day wheel's index counts days from
    // firstDay(), and its entry count runs through lastDay() inclusive. A date outside that span
    // is clamped by WheelColumn to the nearest end.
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
        // Each column's turn goes through turned(), which rebuilds the whole date-time from all
        // three wheels, not only from the column that moved.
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
        // Example: day index 0, hour 9 and minute 5 give 1900-01-01 09:05 in m_time's zone.
        // Seconds and milliseconds from initial become zero after the first turn.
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
    // Paints nothing, so only the box below shows. A press reaches the sheet only outside the box,
    // because the box stops mouse propagation, and the sheet reports it through onOutside.
    void paintEvent(QPaintEvent*) override {}
    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        if (onOutside)
            onOutside();
    }
};

// Marks the calendar and its table view so the factory makes these interfaces only for widgets
// prepared by readDaysAsATable; any other calendar or table view gets the platform's usual
// interface.
constexpr const char* dayTableProperty = "varnholdDayTable";

// The calendar's table of days, read as a screen reader expects it: the day names are the
// column headers (the platform's table gives them as a first row of cells), the days of the
// neighbouring months say their month, a day chosen through the accessibility API is the
// calendar's date, and a day shows the focus only while the table has it.
class DayTable : public QAccessibleWidget, public CellSelectionTable {
public:
    explicit DayTable(QTableView* view) : QAccessibleWidget(view, QAccessible::Table) {}
    // Each cell interface registered by cell() is deleted with the table, so no registered cell
    // outlives it.
    ~DayTable() override
    {
        for (QAccessible::Id id : std::as_const(m_cells))
            QAccessible::deleteAccessibleInterface(id);
    }

    QTableView* view() const { return static_cast<QTableView*>(object()); }
    QCalendarWidget* calendar() const { return qobject_cast<QCalendarWidget*>(view()->parentWidget()); }
    // The model's row of a day row: the day names take the first when they are shown.
    int firstDayRow() const
    {
        const QCalendarWidget* c = calendar();
        return c && c->horizontalHeaderFormat() != QCalendarWidget::NoHorizontalHeader ? 1 : 0;
    }

    // Reads the day number shown in the model cell and guesses its month from its position.
    // Example: with March shown, row 0 showing 27 is 27 February, and row 5 showing 3 is 3 April.
    // A cell whose data is not a positive number gives an invalid date.
    QDate dateAt(int row, int column) const
    {
        const QCalendarWidget* c = calendar();
        const int day = view()->model()->index(row + firstDayRow(), column).data().toInt();
        if (!c || day <= 0)
            return {};
        QDate month(c->yearShown(), c->monthShown(), 1);
        // The first rows end the month before and the last rows begin the next one.
        if (row < 2 && day > 15)
            month = month.addMonths(-1);
        else if (row >= 4 && day < 15)
            month = month.addMonths(1);
        return QDate(month.year(), month.month(), day);
    }

    // Ignores an invalid date and a table with no calendar parent.
    void choose(const QDate& date)
    {
        if (QCalendarWidget* c = calendar(); c && date.isValid())
            c->setSelectedDate(date);
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The column headers, then the days row by row.
    int childCount() const override { return columnCount() * (rowCount() + 1); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        return cell(index / columnCount() - 1, index % columnCount());
    }
    // Scans the cached ids in child order. Cells never made have no id (value() gives 0) and are
    // skipped, so an interface that was never made gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (m_cells.value(i) && QAccessible::accessibleInterface(m_cells.value(i)) == child)
                return i;
        return -1;
    }
    // The table never reports focus itself; the chosen DayCell does, through its own state().
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.focused = false; // the focused day says it
        return s;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    // Checks bounds against day rows only; header cells are reached through child() and not
    // through cellAt().
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        return row >= 0 && row < rowCount() && column >= 0 && column < columnCount() ? cell(row, column) : nullptr;
    }
    int selectedCellCount() const override { return int(selectedCells().size()); }
    // Compares each cell's date with the calendar's selected date. Walking the grid makes and
    // caches every cell interface as a side effect.
    QList<QAccessibleInterface*> selectedCells() const override
    {
        QList<QAccessibleInterface*> out;
        const QCalendarWidget* c = calendar();
        for (int r = 0; c && r < rowCount(); ++r)
            for (int col = 0; col < columnCount(); ++col)
                if (dateAt(r, col) == c->selectedDate())
                    out << cell(r, col);
        return out;
    }
    QString columnDescription(int column) const override
    {
        // A header's text is the model's row 0 text in that column, and only when that row holds
        // the day names.
        return firstDayRow() ? view()->model()->index(0, column).data().toString() : QString();
    }
    int columnCount() const override { return view()->model()->columnCount(); }
    // The header row, when shown, is not counted as a row of days.
    int rowCount() const override { return view()->model()->rowCount() - firstDayRow(); }

private:
    QAccessibleInterface* cell(int row, int column) const;

    // Keyed by child index, (row + 1) × columns + column. Cells are made lazily and registered
    // once, so the same cell keeps the same accessibility id across queries.
    mutable QHash<int, QAccessible::Id> m_cells; // by child index
};

// A day of the table (row >= 0) or a column header (row -1).
class DayCell : public QAccessibleInterface, public QAccessibleTableCellInterface, public QAccessibleActionInterface {
public:
    // The view is held through a QPointer, so once the view is deleted isValid() is false and the
    // cell reports nothing.
    DayCell(QTableView* view, int row, int column) : m_view(view), m_row(row), m_column(column) {}

    // Looks up the view's interface on each call and casts it; the result is null when that
    // interface is not a DayTable.
    DayTable* dayTable() const { return m_view ? dynamic_cast<DayTable*>(QAccessible::queryAccessibleInterface(m_view)) : nullptr; }
    QDate date() const { return m_row >= 0 && dayTable() ? dayTable()->dateAt(m_row, m_column) : QDate(); }
    QModelIndex modelIndex() const
    {
        // The header row (-1) maps to model row 0. This dereferences dayTable(), so callers such
        // as rect() check isValid() first.
        return m_view->model()->index(m_row < 0 ? 0 : m_row + dayTable()->firstDayRow(), m_column);
    }
    bool chosen() const
    {
        const QCalendarWidget* c = dayTable() ? dayTable()->calendar() : nullptr;
        return c && date().isValid() && date() == c->selectedDate();
    }
    // A valid date outside the shown month belongs to a neighbouring month. text() then gives it
    // as a "d MMMM" day and month name, while a day of the shown month gives only its number.
    bool neighbouring() const
    {
        const QCalendarWidget* c = dayTable() ? dayTable()->calendar() : nullptr;
        return c && date().isValid() && date().month() != c->monthShown();
    }

    bool isValid() const override { return m_view && dayTable(); }
    // Cells are not QObjects; they are reached only through the table's child(), cellAt() and
    // selectedCells().
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return dayTable(); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessible::Role role() const override { return m_row < 0 ? QAccessible::ColumnHeader : QAccessible::Cell; }
    void setText(QAccessible::Text, const QString&) override {}
    QString text(QAccessible::Text t) const override
    {
        if (!isValid() || t != QAccessible::Name)
            return {};
        if (m_row < 0)
            return dayTable()->columnDescription(m_column);
        const QDate d = date();
        if (!d.isValid())
            return {};
        return neighbouring() ? dayTable()->calendar()->locale().toString(d, QStringLiteral("d MMMM")) : QString::number(d.day());
    }
    // visualRect is in viewport coordinates; mapping it to global gives the screen rect that
    // accessibility clients expect.
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect r = m_view->visualRect(modelIndex());
        return QRect(m_view->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    // Header cells report only whether the view is hidden. A day cell outside the calendar's
    // minimum to maximum range, or with no valid date, is disabled and neither selectable nor
    // focusable. It is focused only when it is the chosen day and the view has the focus.
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.invisible = !m_view->isVisible();
        if (m_row < 0)
            return s;
        const QDate d = date();
        const QCalendarWidget* c = dayTable()->calendar();
        const bool inRange = c && d.isValid() && d >= c->minimumDate() && d <= c->maximumDate();
        s.disabled = !inRange;
        s.selectable = s.focusable = inRange;
        s.selected = chosen();
        s.focused = s.selected && m_view->hasFocus();
        return s;
    }
    // Only day cells expose the action interface, so a header cannot be pressed.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        if (type == QAccessible::ActionInterface && m_row >= 0)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    bool isSelected() const override { return chosen(); }
    QList<QAccessibleInterface*> columnHeaderCells() const override
    {
        // The header for a column is child(m_column), since the headers fill the first
        // columnCount() children.
        QAccessibleInterface* header = isValid() && dayTable()->firstDayRow() ? dayTable()->child(m_column) : nullptr;
        return header ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return dayTable(); }

    // A disabled day has no actions, so doAction ignores it. Both press and toggle choose the
    // cell's date.
    QStringList actionNames() const override
    {
        return state().disabled ? QStringList{} : QStringList{pressAction(), toggleAction()};
    }
    void doAction(const QString& action) override
    {
        if (isValid() && actionNames().contains(action))
            dayTable()->choose(date());
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QTableView> m_view;
    int m_row;
    int m_column;
};

// Example: day row 0, column 3 in a 7-column table gives index 10, the same index child(10) asks
// for. An interface made here is registered, and the table's destructor deletes it by its id.
QAccessibleInterface* DayTable::cell(int row, int column) const
{
    const int index = (row + 1) * columnCount() + column;
    if (QAccessible::Id id = m_cells.value(index))
        return QAccessible::accessibleInterface(id);
    auto* made = new DayCell(view(), row, column);
    m_cells.insert(index, QAccessible::registerAccessibleInterface(made));
    return made;
}

// The calendar around the table: a group that is not focused itself (the platform's says it
// is whenever its table is, and its day too).
class CalendarGroup : public QAccessibleWidget {
public:
    // Reports the calendar as a grouping whose focus flag is always cleared, so only the focused
    // day says it has the focus.
    explicit CalendarGroup(QWidget* calendar) : QAccessibleWidget(calendar, QAccessible::Grouping) {}
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.focused = false;
        return s;
    }
};

// Only objects flagged with dayTableProperty get an interface. A flagged object that is neither a
// table view nor a calendar gets nullptr, which leaves it to the other factories.
QAccessibleInterface* dayTableFactory(const QString&, QObject* object)
{
    if (!object || !object->property(dayTableProperty).toBool())
        return nullptr;
    if (auto* view = qobject_cast<QTableView*>(object))
        return new DayTable(view);
    if (auto* calendar = qobject_cast<QCalendarWidget*>(object))
        return new CalendarGroup(calendar);
    return nullptr;
}

void readDaysAsATable(QCalendarWidget* calendar)
{
    // The static's initializer installs the factory once per process, however many calendars are
    // prepared.
    static const bool installed = [] {
        QAccessible::installFactory(dayTableFactory);
        return true;
    }();
    (void)installed;
    auto* view = calendar->findChild<QTableView*>();
    if (!view)
        return;
    // Both the calendar and its table view are flagged. Deleting an interface made before the flag
    // existed makes the next query go through the factory.
    for (QWidget* w : {static_cast<QWidget*>(calendar), static_cast<QWidget*>(view)}) {
        w->setProperty(dayTableProperty, true);
        // An interface the platform made before gives way.
        QAccessibleInterface* made = QAccessible::queryAccessibleInterface(w);
        if (made && !dynamic_cast<DayTable*>(made) && !dynamic_cast<CalendarGroup*>(made))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
    // A screen reader reads the chosen day again when it changes.
    QObject::connect(calendar, &QCalendarWidget::selectionChanged, view, [view] {
        QAccessibleEvent event(view, QAccessible::Selection);
        QAccessible::updateAccessibility(&event);
    });
}

// The card is a dialog to a screen reader, and the month arrows (buttons with no text) say
// where they go.
void nameForScreenReaders(QWidget* card, QCalendarWidget* calendar)
{
    readDaysAsATable(calendar);
    // Only English gets English arrow names; every other language gets the French ones.
    const bool english = lingua().locale().languageCode == QStringLiteral("en");
    setAccessible(card, {.role = QAccessible::Dialog, .name = QStringLiteral("Date")});
    announceWhenShown(card, QAccessible::DialogStart, QAccessible::DialogEnd);
    const QStringList arrows = english ? QStringList{QStringLiteral("Previous month"), QStringLiteral("Next month")}
                                       : QStringList{QStringLiteral("Mois précédent"), QStringLiteral("Mois suivant")};
    // The names go to the first two text-less tool buttons, in the order findChildren returns
    // them: previous, then next.
    qsizetype named = 0;
    for (QToolButton* button : calendar->findChildren<QToolButton*>())
        if (button->text().isEmpty() && named < arrows.size())
            button->setAccessibleName(arrows[named++]);
}

} // namespace

// Makes the default picker lazily, so the first caller gets a NavigatorDatePicker unless
// setCurrent() installed another picker before.
std::shared_ptr<DatePicker> DatePicker::current()
{
    if (!slot())
        slot() = std::make_shared<NavigatorDatePicker>();
    return slot();
}

// Returns the picker it replaces, so a caller can put the old one back afterwards.
std::shared_ptr<DatePicker> DatePicker::setCurrent(std::shared_ptr<DatePicker> picker)
{
    std::shared_ptr<DatePicker> previous = slot();
    slot() = std::move(picker);
    return previous;
}

// Answers nullopt when the context widget is gone or has no navigator, and writes a debug line.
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

    // Cancel closes the route with no value. OK closes it with the selected date, and the
    // calendar's activated signal (Return or a double-click on a day) closes it with that day. The
    // connections use the card as context, so they end with it.
    const RouteHandle route = navigator->pushPopup(card, {.barrierDismissible = true});
    QObject::connect(cancel, &QPushButton::clicked, card, [route] { route.close(); });
    QObject::connect(ok, &QPushButton::clicked, card, [route, calendar] { route.close(calendar->selectedDate()); });
    QObject::connect(calendar, &QCalendarWidget::activated, card, [route](QDate date) { route.close(date); });
    calendar->setFocus(Qt::OtherFocusReason);

    // The card is the navigator's: it is gone once the route has closed.
    QCoro::Task<QVariant> closed = route.result();
    // The result is taken before the await. An invalid result (Cancel, or any close without a
    // value) or a value that is not a valid date gives nullopt.
    const QVariant result = co_await std::move(closed);
    if (!result.isValid() || !result.toDate().isValid())
        co_return std::nullopt;
    co_return std::optional<QDate>(result.toDate());
}

// Answers true only when OK closes the route with true. Any other close leaves a QVariant whose
// toBool() is false. The chosen values reach the caller only through onTurn, during the sheet's
// life.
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
    // The stretch pushes the box to the bottom; the space above it is the sheet itself, where a
    // tap dismisses.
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
    // The opacity effect dims OK to 0.4 while it is pressed and restores it to 1.0 on release, as
    // press feedback.
    auto* pressed = new QGraphicsOpacityEffect(ok);
    pressed->setOpacity(1.0);
    ok->setGraphicsEffect(pressed);
    QObject::connect(ok, &QPushButton::pressed, pressed, [pressed] { pressed->setOpacity(0.4); });
    QObject::connect(ok, &QPushButton::released, pressed, [pressed] { pressed->setOpacity(1.0); });
    boxColumn->addWidget(ok, 0, Qt::AlignHCenter);
    boxColumn->addStretch();

    // Fill placement lets the sheet cover the navigator's area, so its empty upper part catches
    // taps outside the box.
    const RouteHandle route = navigator->pushPopup(sheet, {.barrierDismissible = true, .placement = PopupPlacement::fill});
    sheet->onOutside = [route] { route.close(); };
    // The wrapper checks onTurn on each turn, so an empty function is never called.
    wheel->onTurn = [onTurn](const QDateTime& t) {
        if (onTurn)
            onTurn(t);
    };
    QObject::connect(ok, &QPushButton::clicked, sheet, [route] { route.close(true); });
    // The day wheel takes the focus, so the arrow and page keys turn it as soon as the sheet
    // opens.
    wheel->first()->setFocus(Qt::OtherFocusReason);

    QCoro::Task<QVariant> closed = route.result();
    const QVariant result = co_await std::move(closed);
    co_return result.toBool();
}

} // namespace varnhold
