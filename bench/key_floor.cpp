// The floor of the keystroke bench: a window with a line edit and three labels, each label
// retexted with the edit's text on each edit. bench/window_bench.cpp places it where the
// program's window is, the edit where the initial deposit is and the labels where the three
// result cards are:
//   key_floor X,Y,W,H EDIT_X,EDIT_Y,EDIT_W,EDIT_H LABEL1 LABEL2 LABEL3   (rectangles, the
//   window's on the screen, the others inside it)
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRect>
#include <QWidget>
#include <array>
#include <cstdio>

namespace {

QRect rectFrom(const char* text)
{
    int x = 0, y = 0, w = 0, h = 0;
    return std::sscanf(text, "%d,%d,%d,%d", &x, &y, &w, &h) == 4 ? QRect(x, y, w, h) : QRect();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "key_floor: window, edit and three label rectangles (x,y,w,h)\n");
        return 2;
    }
    QApplication app(argc, argv);
    QWidget window;
    window.setGeometry(rectFrom(argv[1]));
    auto* edit = new QLineEdit(QStringLiteral("3000.00"), &window);
    edit->setGeometry(rectFrom(argv[2]));
    std::array<QLabel*, 3> labels{};
    for (size_t i = 0; i < labels.size(); ++i) {
        labels[i] = new QLabel(edit->text(), &window);
        labels[i]->setGeometry(rectFrom(argv[3 + i]));
        labels[i]->setAlignment(Qt::AlignCenter);
    }
    QObject::connect(edit, &QLineEdit::textEdited, [&labels](const QString& text) {
        for (QLabel* label : labels)
            label->setText(text);
    });
    window.show();
    edit->setFocus();
    return app.exec();
}
