#pragma once
// The Qt editors inside the input fields, with a text cursor of their own: 2 pixels wide
// in the field's cursor colour (Qt's own cursor inverts what lies under it, which on the
// calculator's blue gives an orange bar).
#include <QColor>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

namespace varnhold {

// Blinks at the platform's cursor flash time; shown again whenever the cursor moves.
class CursorBlink : public QObject {
    Q_OBJECT
public:
    explicit CursorBlink(QWidget* editor);
    bool shown() const { return m_shown; }
    void restart();
    void stop();

private:
    QWidget* m_editor;
    QTimer m_timer;
    bool m_shown = false;
};

class InputLineEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int cursorWidth = 2;

    explicit InputLineEdit(QWidget* parent = nullptr);
    void setCursorColor(const QColor& color);
    QColor cursorColor() const { return m_cursorColor; }
    // Where the cursor is drawn now (empty while it is hidden).
    QRect cursorBar() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    CursorBlink* m_blink;
    QColor m_cursorColor;
};

class InputPlainTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int cursorWidth = 2;

    explicit InputPlainTextEdit(QWidget* parent = nullptr);
    void setCursorColor(const QColor& color);
    QColor cursorColor() const { return m_cursorColor; }
    QRect cursorBar() const; // viewport coordinates

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    CursorBlink* m_blink;
    QColor m_cursorColor;
};

} // namespace varnhold
