#pragma once
// The round button that floats at a screen's bottom end: the desktop calculator's save or
// new, the desktop list's add, the phone calculator page's save. A platform button (a QAbstractButton): only its disc
// takes presses, Tab reaches it, Space and Return press it, and it tints its face while it
// has the focus.
#include <QAbstractButton>
#include <QFont>
#include <QImage>

namespace varnhold {

class CalculatorFab : public QAbstractButton {
    Q_OBJECT
public:
    // The desktop's button; the phone's is the platform's own size.
    static constexpr double side = 40;
    static constexpr double iconSize = 18;
    static constexpr double phoneSide = 56;
    static constexpr double phoneIconSize = 24;

    explicit CalculatorFab(QWidget* parent = nullptr, double diameter = CalculatorFab::side,
                           double glyphSize = CalculatorFab::iconSize);
    // A build: the icon and the tooltip (which is also what a screen reader names it).
    void setProps(char32_t iconCode, const QString& tooltip);
    char32_t iconCode() const { return m_icon; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    double m_side;
    double m_iconSize;
    char32_t m_icon = 0;
    QString m_tooltip;
    // What the button's picture is drawn from.
    struct Look {
        QRgb tint = 0;
        QRgb face = 0;
        char32_t icon = 0;
        QFont iconFont;
        double dpr = 0;
        bool operator==(const Look&) const = default;
    };
    QImage m_picture; // the button as last painted
    Look m_pictureLook;
};

} // namespace varnhold
