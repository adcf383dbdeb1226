// A stand-in for the application library, built for tests only: it shows that the engine
// loaded it, ran its entry with the entry arguments and took its root widget; like the
// application it sends the desktop menus and sets the window up through the window shell.
#include "platform/engine/app.h"
#include "platform/engine/channel.h"
#include "platform/plugins/menubar/menubar_plugin.h"
#include "platform/plugins/window_control/desktop_window_shell.h"

#include <QAbstractEventDispatcher>
#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QStringList>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace {

// The root widget given to the engine, whose object name and properties the host tests look for:
// entryArguments holds the entry arguments, and fontReloads counts application font changes.
class TestRoot final : public QWidget {
public:
    explicit TestRoot(QStringList arguments) : arguments_(std::move(arguments))
    {
        setObjectName(QStringLiteral("testapp-root"));
        setProperty("entryArguments", arguments_);
        setProperty("fontReloads", 0);
        // StrongFocus lets the root take keyboard focus within the view, as the focus test
        // expects.
        setFocusPolicy(Qt::StrongFocus);
    }

    // The application's desktop menus: "Fichier" with "&Quitter" (1) and "?" with "&A propos" (2).
    void sendMenus()
    {
        // The channel is held as a member so its handler stays registered while the widget lives.
        menubar_ = std::make_unique<brimvale::engine::MethodChannel>(
            brimvale::engine::applicationMessenger(), QString::fromLatin1(brimvale::plugins::kMenubarChannel),
            brimvale::engine::ChannelSide::Application);
        menubar_->setMethodHandler([](const brimvale::engine::MethodCall& call, auto reply) {
            // The menu id arrives as the call's arguments and is printed so other processes can
            // see clicks; id 1 closes the native window, as quitting would.
            const qint64 id = call.arguments.toLongLong();
            std::printf("testapp: menu %lld\n", static_cast<long long>(id));
            std::fflush(stdout);
            if (id == 1)
                PostMessageW(brimvale::DesktopWindowShell::nativeWindow(), WM_CLOSE, 0, 0);
            // Every call gets success, whatever its id.
            reply->success();
        });
        const auto item = [](const char* label, qint64 id) {
            return QVariantMap{{QStringLiteral("label"), QString::fromUtf8(label)}, {QStringLiteral("id"), id}};
        };
        const auto menu = [](const char* label, const QVariantList& children) {
            return QVariantMap{{QStringLiteral("label"), QString::fromUtf8(label)}, {QStringLiteral("children"), children}};
        };
        // Sends the menu tree as a list of maps, either label with children or label with id.
        menubar_->invokeMethod(QStringLiteral("Menubar.SetMenu"),
                               QVariantList{menu("Fichier", {item("&Quitter", 1)}), menu("?", {item("&A propos", 2)})});
    }

protected:
    bool event(QEvent* event) override
    {
        // The count goes up before delegating, so the base class still handles the event.
        if (event->type() == QEvent::ApplicationFontChange)
            setProperty("fontReloads", property("fontReloads").toInt() + 1);
        return QWidget::event(event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Draws fixed bands, a title, the entry arguments ("(none)" when there are none) and the
        // current size in pixels, inside 24-pixel margins.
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
    std::unique_ptr<brimvale::engine::MethodChannel> menubar_;
};

} // namespace

// The engine calls this entry with the entry arguments, which it prints as compact JSON; a and b
// give testapp: arguments ["a","b"], the line the process tests wait for.
extern "C" void brimvale_app_main(int argc, const char* const* argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromUtf8(argv[i]);
    const QByteArray json = QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact);
    std::printf("testapp: arguments %s\n", json.constData());
    // Which message loop the program runs on, and what the programs it starts inherit.
    const bool glib = QAbstractEventDispatcher::instance()->inherits("QEventDispatcherGlib");
    std::printf("testapp: loop %s, QT_NO_GLIB %s\n", glib ? "glib" : "qt",
                qEnvironmentVariableIsSet("QT_NO_GLIB") ? ("\"" + qgetenv("QT_NO_GLIB") + "\"").constData() : "unset");
    // Flushed so that a parent reading through a pipe gets the lines right away.
    std::fflush(stdout);
    // Created with new and passed to runApp; nothing here deletes it afterwards.
    auto* root = new TestRoot(arguments);
    brimvale::engine::runApp(root);
    // The menus are sent only after runApp has taken the root.
    root->sendMenus();

    // The desktop window set-up, through the shell (nothing happens without the host's table).
    using brimvale::DesktopWindowShell;
    // Inside the ready callback, minimum size and size are both set to 1024x768, and then the
    // window is centred, titled and shown, in that order.
    DesktopWindowShell::whenReady([] {
        DesktopWindowShell::setMinimumSize({1024, 768});
        DesktopWindowShell::setSize({1024, 768});
        DesktopWindowShell::setAlignment(DesktopWindowShell::Alignment::centre);
        DesktopWindowShell::setTitle(QStringLiteral("brimvale test application"));
        DesktopWindowShell::show();
    });
}
