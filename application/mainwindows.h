#pragma once
// The desktop main window: the saved calculations on the left, the calculator on the right.
#include <QWidget>

namespace brimvale {

class mainwindows : public QWidget {
    Q_OBJECT
public:
    explicit mainwindows(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace brimvale
