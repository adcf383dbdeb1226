// The floor's window (see startup_floor.cpp), made by a library as the program's is.
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

namespace {

// A white panel with a thin shadow on its right and bottom edges; its lines stack as labels from
// the top, 16 pixels in, and the stretch after them keeps them there however tall the card grows.
class Card : public QWidget {
public:
    explicit Card(const QStringList& lines)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 16);
        for (const QString& line : lines)
            column->addWidget(new QLabel(line));
        column->addStretch(1);
    }

protected:
    // Two fills overlap: the dark one shifted 2 pixels right and down, then the white one 2 pixels
    // short of the right and bottom, so only a 2-pixel strip of the dark fill shows as the shadow.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect().adjusted(2, 2, 0, 0), QColor(0x1F000000));
        p.fillRect(rect().adjusted(0, 0, -2, -2), Qt::white);
    }
};

class Page : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xFFFAFAFA));
        // Only the first paint queues the line, on a zero-delay timer, so it is printed after this
        // paint has returned and its frame has been flushed; later paints print nothing.
        if (!m_traced) {
            m_traced = true;
            // The frame is flushed when the paint returns; the line follows it.
            QTimer::singleShot(0, [] {
                std::printf("startup: main window\n");
                std::fflush(stdout);
            });
        }
    }

private:
    bool m_traced = false;
};

} // namespace

// Exported unmangled so startup_floor finds it by name with dlsym. The font is set before any
// widget exists so every label takes it; the page is never deleted. Stretches 2 and 4 give the
// cards a third and two thirds of the width.
extern "C" __attribute__((visibility("default"))) void floor_show()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    QApplication::setFont(font);
    auto* page = new Page;
    page->setWindowTitle(QStringLiteral("floor"));
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(10, 5, 10, 5);
    row->addWidget(new Card({QStringLiteral("Plan 1"), QStringLiteral("Plan 2"), QStringLiteral("Plan 3")}), 2);
    row->addWidget(new Card({QStringLiteral("Initial deposit 1 000.00"), QStringLiteral("Regular deposit 1 200.00"),
                             QStringLiteral("Duration 10 years"), QStringLiteral("Interest rate 4.50 %")}),
                   4);
    page->resize(1024, 768);
    page->show();
}
