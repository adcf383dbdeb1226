#include "platform/plugins/menubar/menubar_plugin.h"

#include "platform/engine/channel.h"
#include "platform/plugins/common/plugin_support.h"
#include "platform/win32/qtbridge.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <memory>
#include <utility>
#include <vector>

namespace brimvale::plugins {

namespace {

constexpr qsizetype kMaxLabel = 256;
constexpr int kMaxDepth = 8;    // menus inside menus
constexpr int kMaxNodes = 1024; // menus and items of one call
constexpr qint64 kMaxId = 0xFFFF; // what a Windows menu command can carry

struct MenuNode {
    QString label;
    qint64 id = -1; // items only
    bool submenu = false;
    std::vector<MenuNode> children;
};

class MenuParser {
public:
    std::optional<std::vector<MenuNode>> menus(const QVariant& arguments)
    {
        if (arguments.typeId() != QMetaType::QVariantList) {
            error = QStringLiteral("a list of menus is expected");
            return std::nullopt;
        }
        std::vector<MenuNode> out;
        for (const QVariant& entry : arguments.toList()) {
            auto menu = node(entry, 0, true);
            if (!menu)
                return std::nullopt;
            out.push_back(std::move(*menu));
        }
        return out;
    }

    QString error;

private:
    std::optional<MenuNode> node(const QVariant& value, int depth, bool topLevel)
    {
        if (++count_ > kMaxNodes) {
            error = QStringLiteral("the menu has more than %1 entries").arg(kMaxNodes);
            return std::nullopt;
        }
        if (value.typeId() != QMetaType::QVariantMap) {
            error = QStringLiteral("a menu entry is not a map");
            return std::nullopt;
        }
        const QVariantMap map = value.toMap();
        MenuNode out;
        const auto label = StringArgument(map.value(QStringLiteral("label")), kMaxLabel);
        if (!label) {
            error = QStringLiteral("a menu entry has no valid \"label\"");
            return std::nullopt;
        }
        out.label = *label;
        const bool hasChildren = HasValue(map, QStringLiteral("children"));
        if (topLevel || hasChildren) {
            const QVariant children = map.value(QStringLiteral("children"));
            if (children.typeId() != QMetaType::QVariantList) {
                error = QStringLiteral("the menu \"%1\" has no list of \"children\"").arg(out.label);
                return std::nullopt;
            }
            if (depth >= kMaxDepth) {
                error = QStringLiteral("menus are nested more than %1 deep").arg(kMaxDepth);
                return std::nullopt;
            }
            out.submenu = true;
            for (const QVariant& child : children.toList()) {
                auto item = node(child, depth + 1, false);
                if (!item)
                    return std::nullopt;
                out.children.push_back(std::move(*item));
            }
            return out;
        }
        const auto id = IntegerArgument(map.value(QStringLiteral("id")), 0, kMaxId);
        if (!id) {
            error = QStringLiteral("the item \"%1\" has no valid \"id\" (0 to %2)").arg(out.label).arg(kMaxId);
            return std::nullopt;
        }
        out.id = *id;
        return out;
    }

    int count_ = 0;
};

// The menu bar from the keyboard, as Windows has it: F10, or Alt pressed and released on
// its own, opens the first menu with its first item highlighted; the arrows then move
// through the items and the menus, Return chooses, Escape leaves the menus (and gives the
// keys back to the window at once), and the items' own letters ("&Quitter") choose them
// while their menu is open. Only keys meant for the bar's window or its own menus count.
class MenuBarKeys final : public QObject {
public:
    MenuBarKeys(QMenuBar* bar, QWidget* window) : QObject(bar), bar_(bar), window_(window)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            break;
        case QEvent::MouseButtonPress:
            altAlone_ = false;
            return false;
        default:
            return false;
        }
        auto* target = qobject_cast<QWidget*>(watched);
        if (!bar_ || !window_ || !target)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (target->window() != window_) {
            // Left to Qt, Escape would hand the keyboard to the bar with no title shown.
            auto* menu = qobject_cast<QMenu*>(target->window());
            if (event->type() == QEvent::KeyPress && key->key() == Qt::Key_Escape && menu && isBarMenu(menu)) {
                menu->hide();
                return true;
            }
            return false;
        }
        if (event->type() == QEvent::KeyPress) {
            // Platforms differ on whether Alt's own press carries Alt: no other modifier.
            if (key->key() == Qt::Key_Alt && (key->modifiers() & ~Qt::AltModifier) == Qt::NoModifier) {
                if (!key->isAutoRepeat())
                    altAlone_ = true;
                return false;
            }
            altAlone_ = false;
            if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier) {
                openFirstMenu();
                return true;
            }
            return false;
        }
        if (key->key() == Qt::Key_Alt && !key->isAutoRepeat() && std::exchange(altAlone_, false)) {
            openFirstMenu();
            return true;
        }
        return false;
    }

private:
    void openFirstMenu()
    {
        const QList<QAction*> menus = bar_->actions();
        if (menus.isEmpty())
            return;
        bar_->setActiveAction(menus.first());
        // Return then chooses what shows highlighted.
        if (QMenu* menu = menus.first()->menu(); menu && !menu->actions().isEmpty())
            menu->setActiveAction(menu->actions().first());
    }

    bool isBarMenu(const QMenu* menu) const
    {
        for (QAction* title : bar_->actions())
            if (title->menu() == menu)
                return true;
        return false;
    }

    QPointer<QMenuBar> bar_;
    QPointer<QWidget> window_;
    bool altAlone_ = false;
};

class MenubarPlugin final : public engine::Plugin {
public:
    explicit MenubarPlugin(engine::PluginRegistrar* registrar)
        : registrar_(registrar),
          channel_(registrar->messenger(), QString::fromLatin1(kMenubarChannel), engine::ChannelSide::Native)
    {
        channel_.setMethodHandler([this](const engine::MethodCall& call, std::unique_ptr<engine::MethodReply> reply) {
            handle(call, *reply);
        });
    }

    ~MenubarPlugin() override
    {
        channel_.setMethodHandler({});
        // The actions point at this plugin through context_; the bar itself goes with the window,
        // or now when the window outlives the plugin.
        if (menuBar_ && IsWindow(window_) && win32::FrameWidget(window_))
            win32::SetWindowMenuBar(window_, nullptr);
    }

private:
    void handle(const engine::MethodCall& call, engine::MethodReply& reply)
    {
        if (call.method != QStringLiteral("Menubar.SetMenu")) {
            reply.notImplemented();
            return;
        }
        MenuParser parser;
        const auto menus = parser.menus(call.arguments);
        if (!menus) {
            ReplyBadArguments(reply, parser.error);
            return;
        }
        const HWND window = MainWindowOf(registrar_);
        if (!window) {
            reply.error(QStringLiteral("no-window"), QStringLiteral("the view is not in a window"));
            return;
        }
        auto* bar = new QMenuBar;
        bar->setNativeMenuBar(false); // on the window itself, as Windows draws it
        for (const MenuNode& menu : *menus)
            addMenu(bar->addMenu(menu.label), menu);
        if (!win32::SetWindowMenuBar(window, bar)) {
            delete bar;
            reply.error(QStringLiteral("no-window"), QStringLiteral("the main window is gone"));
            return;
        }
        window_ = window;
        menuBar_ = bar;
        // A child of the bar: a replaced bar takes its keys with it.
        new MenuBarKeys(bar, win32::FrameWidget(window));
        reply.success();
    }

    void addMenu(QMenu* target, const MenuNode& menu)
    {
        for (const MenuNode& item : menu.children) {
            if (item.submenu) {
                addMenu(target->addMenu(item.label), item);
                continue;
            }
            QAction* action = target->addAction(item.label);
            QObject::connect(action, &QAction::triggered, &context_, [this, id = item.id] {
                // An item pressed through accessibility leaves its menu open otherwise.
                closeMenus();
                channel_.invokeMethod(QStringLiteral("Menubar.SelectedCallback"), QVariant(id));
            });
        }
    }

    void closeMenus()
    {
        if (!menuBar_)
            return;
        for (QAction* title : menuBar_->actions())
            if (title->menu() && title->menu()->isVisible())
                title->menu()->hide();
    }

    engine::PluginRegistrar* registrar_;
    engine::MethodChannel channel_;
    QObject context_; // ends the actions' connections with the plugin
    QPointer<QMenuBar> menuBar_;
    HWND window_ = nullptr;
};

} // namespace

} // namespace brimvale::plugins

extern "C" void MenubarPluginRegisterWithRegistrar(brimvale::engine::PluginRegistrar* registrar)
{
    if (!registrar)
        return;
    registrar->addPlugin(std::make_unique<brimvale::plugins::MenubarPlugin>(registrar));
}
