#pragma once
// The initials of a text as large letters in a coloured disc 140 pixels wide; the colour
// comes from the initials, so one title always gets the same colour. The disc is a
// gesture detector without highlight or splash that takes taps on the disc only.
#include <QMarginsF>
#include <QRgb>
#include <QString>
#include <QWidget>
#include <functional>

namespace varnhold {

class VqGestureDetector;
class velqText;

class VqCircleChar : public QWidget {
    Q_OBJECT
public:
    static constexpr double discSize = 140;
    static constexpr QRgb shadowColor = 0x42000000;
    static constexpr double letterSize = 70;

    // Initials, disc colour (white for none) and letter colour (white below 130).
    struct Look {
        QString initials;
        QRgb discColor;
        QRgb letterColor;

        bool operator==(const Look&) const = default;
    };
    static Look resolve(const QString& text);

    // round(sqrt(0.299 r² + 0.587 g² + 0.114 b²)), halves away from zero.
    static int brightness(QRgb color);

    // `onChanged` is kept and never called.
    VqCircleChar(std::function<void()> onChanged, std::function<void()> onTap, const QMarginsF& margin,
                 const QString& text, QWidget* parent = nullptr);

    void setProps(std::function<void()> onChanged, std::function<void()> onTap, const QMarginsF& margin,
                  const QString& text);
    const Look& look() const { return m_look; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF discRect() const;
    void paintDisc(QPainter& painter) const;
    void apply();

    std::function<void()> m_onChanged;
    std::function<void()> m_onTap;
    QMarginsF m_margin;
    QString m_text;
    Look m_look;
    // Parts, named for tests: disc (the tap area), letters.
    VqGestureDetector* m_disc = nullptr;
    velqText* m_letters = nullptr;
};

} // namespace varnhold
