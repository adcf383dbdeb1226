#pragma once
// The strip at the foot of the desktop window: one centred line of text on light grey.
#include <QString>
#include <QWidget>

namespace varnhold {

class VqText;

class DesktopStateBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 20;
    static constexpr QRgb background = 0xFFF5F5F5;
    static constexpr QRgb textColor = 0x8A000000;
    static constexpr double fontSize = 12;

    explicit DesktopStateBar(const QString& text, QWidget* parent = nullptr);

    void setProps(const QString& text);
    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Parts, named for tests: label.
    VqText* m_label = nullptr;
};

} // namespace varnhold
