// A stand-in for the application library, built for tests only: it shows that the engine
// loaded it, ran its entry with the entry arguments and took its root widget.
#include "platform/engine/app.h"

#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QStringList>
#include <QWidget>

#include <cstdio>

namespace {

class TestRoot final : public QWidget {
public:
    explicit TestRoot(QStringList arguments) : arguments_(std::move(arguments))
    {
        setObjectName(QStringLiteral("testapp-root"));
        setProperty("entryArguments", arguments_);
        setProperty("fontReloads", 0);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ApplicationFontChange)
            setProperty("fontReloads", property("fontReloads").toInt() + 1);
        return QWidget::event(event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xFF1E5AA8));
        p.fillRect(QRect(24, 24, width() - 48, 8), QColor(0xFFFFC107));
        p.setPen(Qt::white);
        QFont title = font();
        title.setPixelSize(28);
        p.setFont(title);
        p.drawText(QRect(24, 48, width() - 48, 40), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("brimvale test application"));
        QFont text = font();
        text.setPixelSize(18);
        p.setFont(text);
        const QString args = arguments_.isEmpty() ? QStringLiteral("(none)") : arguments_.join(QStringLiteral(", "));
        p.drawText(QRect(24, 100, width() - 48, 28), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("entry arguments: ") + args);
        p.drawText(QRect(24, 132, width() - 48, 28), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("view: %1 x %2").arg(width()).arg(height()));
        p.fillRect(QRect(24, height() - 32, width() - 48, 8), QColor(0xFF8BC34A));
    }

private:
    QStringList arguments_;
};

} // namespace

extern "C" void brimvale_app_main(int argc, const char* const* argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromUtf8(argv[i]);
    const QByteArray json = QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact);
    std::printf("testapp: arguments %s\n", json.constData());
    std::fflush(stdout);
    brimvale::engine::runApp(new TestRoot(arguments));
}
