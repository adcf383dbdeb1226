/*
 * Replaces the Qt text cursor of a line edit and a plain text edit with a bar painted by
 * OwnCursor. A shared proxy style hides the line edit's own cursor, and setCursorWidth(0) hides
 * the plain edit's. Each editor paints its base content first, then the bar found by cursorBar().
 * Gaining focus, and cursor moves while focused, call restart, which shows the bar and starts its
 * blinking. Losing focus calls stop, which hides the bar.
 */
#include "components/inputeditors.h"

#include <QGuiApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleHints>

namespace varnhold {

namespace {

// Qt's own cursor is hidden: the editors draw theirs.
class NoCursorStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        // A cursor width of 0 keeps QLineEdit from drawing its own cursor.
        if (metric == PM_TextCursorWidth)
            return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

QStyle* noCursorStyle()
{
    // One style is shared by all line edits and owned by the application. If it is deleted, the
    // QPointer turns null and the next call builds a new one.
    static QPointer<QStyle> style;
    if (!style) {
        style = new NoCursorStyle;
        style->setParent(qApp);
    }
    return style;
}

} // namespace

OwnCursor::OwnCursor(QWidget* canvas)
    : QObject(canvas)
    , m_canvas(canvas)
{
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Each tick flips the bar's visibility and repaints the canvas.
        m_shown = !m_shown;
        m_canvas->update();
    });
}

void OwnCursor::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    m_canvas->update();
}

void OwnCursor::restart()
{
    m_shown = true;
    // The timer fires at half the flash time, one toggle per on or off phase: a flash time of 1000
    // ms toggles every 500 ms. A flash time of 0 or less stops the blinking and leaves the bar
    // shown.
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (flash > 0)
        m_timer.start(flash / 2);
    else
        m_timer.stop();
    m_canvas->update();
}

void OwnCursor::stop()
{
    m_timer.stop();
    m_shown = false;
    m_canvas->update();
}

QRect OwnCursor::bar(const QRect& at) const
{
    return QRect(at.left(), at.top(), width, at.height());
}

void OwnCursor::paint(const QRect& bar) const
{
    // An empty rectangle stands for a hidden bar, so no painter is opened.
    if (bar.isEmpty())
        return;
    QPainter painter(m_canvas);
    painter.fillRect(bar, m_color);
}

InputLineEdit::InputLineEdit(QWidget* parent)
    : QLineEdit(parent)
    , m_cursor(new OwnCursor(this))
{
    setStyle(noCursorStyle());
    // Cursor and text changes restart the blink only while the edit has focus, so a value set from
    // code does not show the bar in an unfocused field. The connections use m_cursor as their
    // context.
    auto moved = [this] {
        if (hasFocus())
            m_cursor->restart();
    };
    connect(this, &QLineEdit::cursorPositionChanged, m_cursor, moved);
    connect(this, &QLineEdit::textChanged, m_cursor, moved);
}

QRect InputLineEdit::cursorBar() const
{
    // The bar is hidden during a selection, in read-only mode, and in the blink's off phase.
    if (!hasFocus() || !m_cursor->shown() || hasSelectedText() || isReadOnly())
        return QRect();
    // Qt's cursor rectangle starts 5 pixels before the cursor position.
    return m_cursor->bar(cursorRect().adjusted(5, 0, 0, 0));
}

void InputLineEdit::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    m_cursor->paint(cursorBar());
}

void InputLineEdit::focusInEvent(QFocusEvent* event)
{
    // A value shown from its start while the field was not entered: entered by other means
    // than a tap, typing goes on at its end.
    if (event->reason() != Qt::MouseFocusReason && cursorPosition() == 0 && !text().isEmpty())
        end(false);
    QLineEdit::focusInEvent(event);
    // The blink restarts after the base class has handled the focus, so the bar starts shown.
    m_cursor->restart();
}

void InputLineEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    m_cursor->stop();
}

InputPlainTextEdit::InputPlainTextEdit(QWidget* parent)
    : QPlainTextEdit(parent)
    , m_cursor(new OwnCursor(viewport()))
{
    setCursorWidth(0);
    document()->setDocumentMargin(0);
    setViewportMargins(textMargin, textMargin, textMargin, textMargin);
    connect(this, &QPlainTextEdit::cursorPositionChanged, m_cursor, [this] {
        if (hasFocus())
            m_cursor->restart();
    });
}

QRect InputPlainTextEdit::cursorBar() const
{
    if (!hasFocus() || !m_cursor->shown() || textCursor().hasSelection() || isReadOnly())
        return QRect();
    return m_cursor->bar(cursorRect());
}

void InputPlainTextEdit::paintEvent(QPaintEvent* event)
{
    QPlainTextEdit::paintEvent(event);
    m_cursor->paint(cursorBar());
}

void InputPlainTextEdit::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    m_cursor->restart();
}

void InputPlainTextEdit::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    m_cursor->stop();
}

} // namespace varnhold
