#pragma once
// The initials of a text as large letters in a coloured disc 140 pixels wide; the colour
// comes from the initials, so one title always gets the same colour.
#include <QMarginsF>
#include <QRgb>
#include <QString>
#include <QWidget>
#include <functional>

namespace varnhold {

class velqText;

struct CircleCharLook {
    QString initials;
    QRgb discColor;
    QRgb letterColor;

    bool operator==(const CircleCharLook&) const = default;
};

class VqCircleChar : public QWidget {
    Q_OBJECT
public:
    static constexpr double discSize = 140;
    static constexpr QRgb shadowColor = 0x42000000;
    static constexpr double letterSize = 70;

    // round(sqrt(0.299 r² + 0.587 g² + 0.114 b²)), halves away from zero.
    static int brightness(QRgb color);
    // Initials, disc colour (white for none) and letter colour (white below 130).
    static CircleCharLook lookFor(const QString& text);

    // `onChanged` is kept and never called.
    VqCircleChar(std::function<void()> onChanged, std::function<void()> onTap, const QMarginsF& margin,
                 const QString& text, QWidget* parent = nullptr);

    void setProps(std::function<void()> onChanged, std::function<void()> onTap, const QMarginsF& margin,
                  const QString& text);
    const CircleCharLook& look() const { return m_look; }
    QRectF discRect() const;
    velqText* letters() const { return m_letters; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool onDisc(const QPointF& position) const;
    void apply();

    std::function<void()> m_onChanged;
    std::function<void()> m_onTap;
    QMarginsF m_margin;
    QString m_text;
    CircleCharLook m_look;
    velqText* m_letters = nullptr;
    bool m_pressed = false;
};

} // namespace varnhold
