#pragma once
// The overlay a screen lays over itself while it waits for storage or a page load: a
// centred spinner; on phones also a faint grey barrier that swallows taps and keys (the
// keyboard cannot reach what it covers), while on the desktop the screen under it stays
// usable.
#include <QPointer>
#include <QRgb>
#include <QWidget>

namespace varnhold {

class AnimationController;

// An indeterminate circular progress indicator: an arc that turns and grows and shrinks.
class CircularProgressIndicator : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 36;
    // One turn of the arc.
    static constexpr int periodMs = 1333;

    CircularProgressIndicator(double strokeWidth, QRgb color, QWidget* parent = nullptr);
    void setProps(double strokeWidth, QRgb color);
    double strokeWidth() const { return m_strokeWidth; }
    QRgb color() const { return m_color; }

    // Where the arc starts and how far it reaches (degrees, clockwise from 12 o'clock) at
    // that point of a turn (0..1).
    struct Arc {
        double start = 0;
        double sweep = 0;
    };
    static Arc arcAt(double t);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    double m_strokeWidth;
    QRgb m_color;
    // Named "spinController"; it turns only while the indicator is shown.
    AnimationController* m_spin = nullptr;
};

class BusyIndicator : public QWidget {
    Q_OBJECT
public:
    static constexpr double desktopStroke = 3;
    static constexpr QRgb desktopColor = 0x1E000000;
    static constexpr double phoneStroke = 4;
    // Grey at opacity 0.1.
    static constexpr QRgb phoneBarrierColor = 0x1A9E9E9E;

    // The desktop form or the phone form.
    struct Look {
        bool barrier = false; // takes every press and dims the screen a little
        double strokeWidth = 0;
        QRgb color = 0;

        bool operator==(const Look&) const = default;
    };
    static Look resolve(bool desktop);

    // Stack it over the content it covers (the same grid cell, say); hidden, it takes no space.
    explicit BusyIndicator(bool visible, QWidget* parent = nullptr);

    // A rebuild: shown or hidden, in the form of the device now in force.
    void setProps(bool visible);
    const Look& look() const { return m_look; }

    // Whether the barrier, shown, covers that widget: a part of the content under it (a
    // sibling's part stacked above it, like a raised button, is not covered).
    bool covers(const QWidget* widget) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool blocking() const;
    void watchKeyboard(bool on);
    void moveFocusOut(QWidget* from, bool forward);

    Look m_look;
    bool m_watching = false;
    QPointer<QWidget> m_focusBefore; // where the keyboard was when the barrier came
    // Parts, named for tests: progress.
    CircularProgressIndicator* m_progress = nullptr;
};

// The busy overlay, shown only while `visible` is true.
BusyIndicator* busyIndicator(bool visible, QWidget* parent = nullptr);

} // namespace varnhold
