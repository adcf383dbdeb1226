#pragma once
// The fixed caption shown where an advertising banner would go.
#include <QMarginsF>
#include <QRgb>
#include <QSizeF>
#include <QWidget>

namespace varnhold {

class VqDrawText : public QWidget {
    Q_OBJECT
public:
    static const QString caption;
    static constexpr QRgb color = 0x61000000;
    static constexpr double fontSize = 12;
    static constexpr int fontWeight = 700;

    explicit VqDrawText(const QMarginsF& padding = {}, QWidget* parent = nullptr);

    void setProps(const QMarginsF& padding);
    QMarginsF padding() const { return m_padding; }

    // The caption's size, measured in its style (weight 700) without a width limit.
    static QSizeF captionSize();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QMarginsF m_padding;
};

} // namespace varnhold
