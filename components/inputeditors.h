#pragma once
// The Qt editors inside the input fields, with a text cursor of their own: 2 pixels wide
// in the field's cursor colour (Qt's own cursor inverts what lies under it, which on the
// calculator's blue gives an orange bar).
#include <QColor>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

namespace varnhold {

// The cursor bar: its colour, and its blinking at the platform's flash time (shown again
// whenever the cursor moves).
class OwnCursor : public QObject {
    Q_OBJECT
public:
    static constexpr int width = 2;

    // `canvas` is what the bar is painted on.
    explicit OwnCursor(QWidget* canvas);
    void setColor(const QColor& color);
    QColor color() const { return m_color; }
    bool shown() const { return m_shown; }
    void restart();
    void stop();
    // The bar at the left edge of `at`, as high as it.
    QRect bar(const QRect& at) const;
    void paint(const QRect& bar) const;

private:
    QWidget* m_canvas;
    QTimer m_timer;
    QColor m_color;
    bool m_shown = false;
};

class InputLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit InputLineEdit(QWidget* parent = nullptr);
    OwnCursor* ownCursor() const { return m_cursor; }
    // Where the cursor is drawn now (empty while it is hidden).
    QRect cursorBar() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    OwnCursor* m_cursor;
};

class InputPlainTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    // Room around the text. Kept outside the viewport (not in the document), so that the
    // lines scrolled past are cut at its edge instead of showing in that room.
    static constexpr int textMargin = 4;

    explicit InputPlainTextEdit(QWidget* parent = nullptr);
    OwnCursor* ownCursor() const { return m_cursor; }
    QRect cursorBar() const; // viewport coordinates

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    OwnCursor* m_cursor;
};

} // namespace varnhold
