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
        if (metric == PM_TextCursorWidth)
            return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

QStyle* noCursorStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new NoCursorStyle;
        style->setParent(qApp);
    }
    return style;
}

} // namespace

CursorBlink::CursorBlink(QWidget* editor)
    : QObject(editor)
    , m_editor(editor)
{
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_shown = !m_shown;
        m_editor->update();
    });
}

void CursorBlink::restart()
{
    m_shown = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (flash > 0)
        m_timer.start(flash / 2);
    else
        m_timer.stop();
    m_editor->update();
}

void CursorBlink::stop()
{
    m_timer.stop();
    m_shown = false;
    m_editor->update();
}

InputLineEdit::InputLineEdit(QWidget* parent)
    : QLineEdit(parent)
    , m_blink(new CursorBlink(this))
{
    setStyle(noCursorStyle());
    connect(this, &QLineEdit::cursorPositionChanged, m_blink, [this] {
        if (hasFocus())
            m_blink->restart();
    });
    connect(this, &QLineEdit::textChanged, m_blink, [this] {
        if (hasFocus())
            m_blink->restart();
    });
}

void InputLineEdit::setCursorColor(const QColor& color)
{
    if (color == m_cursorColor)
        return;
    m_cursorColor = color;
    update();
}

QRect InputLineEdit::cursorBar() const
{
    if (!hasFocus() || !m_blink->shown() || hasSelectedText() || isReadOnly())
        return QRect();
    // Qt's cursor rectangle runs from 5 pixels before the cursor position.
    const QRect around = cursorRect();
    return QRect(around.left() + 5, around.top(), cursorWidth, around.height());
}

void InputLineEdit::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    const QRect bar = cursorBar();
    if (bar.isEmpty())
        return;
    QPainter painter(this);
    painter.fillRect(bar, m_cursorColor);
}

void InputLineEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    m_blink->restart();
}

void InputLineEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    m_blink->stop();
}

InputPlainTextEdit::InputPlainTextEdit(QWidget* parent)
    : QPlainTextEdit(parent)
    , m_blink(new CursorBlink(viewport()))
{
    setCursorWidth(0);
    connect(this, &QPlainTextEdit::cursorPositionChanged, m_blink, [this] {
        if (hasFocus())
            m_blink->restart();
    });
}

void InputPlainTextEdit::setCursorColor(const QColor& color)
{
    if (color == m_cursorColor)
        return;
    m_cursorColor = color;
    viewport()->update();
}

QRect InputPlainTextEdit::cursorBar() const
{
    if (!hasFocus() || !m_blink->shown() || textCursor().hasSelection() || isReadOnly())
        return QRect();
    const QRect at = cursorRect();
    return QRect(at.left(), at.top(), cursorWidth, at.height());
}

void InputPlainTextEdit::paintEvent(QPaintEvent* event)
{
    QPlainTextEdit::paintEvent(event);
    const QRect bar = cursorBar();
    if (bar.isEmpty())
        return;
    QPainter painter(viewport());
    painter.fillRect(bar, m_cursorColor);
}

void InputPlainTextEdit::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    m_blink->restart();
}

void InputPlainTextEdit::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    m_blink->stop();
}

} // namespace varnhold
