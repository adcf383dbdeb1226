#pragma once
// The desktop program's native menu bar: "Fichier" -> "&Quitter" and "?" -> "&A propos",
// sent whole at each root build through the menu-bar plugin's channel.
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

namespace brimvale::engine {
class MethodChannel;
}

namespace brimvale {

// The application's end of the menu-bar channel.
class MenuBarChannel {
public:
    virtual ~MenuBarChannel() = default;
    // "Menubar.SetMenu" with the menus; the answer is not waited for.
    virtual void setMenu(const QVariantList& menus) = 0;
    // Called with the id of each "Menubar.SelectedCallback".
    virtual void setSelectedHandler(std::function<void(qint64)> handler) = 0;
};

// Over the running engine's messenger (does nothing without an engine).
class EngineMenuBarChannel final : public MenuBarChannel {
public:
    EngineMenuBarChannel();
    ~EngineMenuBarChannel() override;
    void setMenu(const QVariantList& menus) override;
    void setSelectedHandler(std::function<void(qint64)> handler) override;

private:
    std::unique_ptr<engine::MethodChannel> m_channel;
    std::function<void(qint64)> m_handler;
};

class DesktopMenubar {
public:
    struct Actions {
        std::function<void()> quit;
        std::function<void()> about;
    };
    DesktopMenubar(std::shared_ptr<MenuBarChannel> channel, Actions actions);

    // Sends the tree with ids numbered anew from 1 and a fresh id -> action table.
    void send();
    // Runs the action of the id of the last send; an unknown id does nothing.
    void select(qint64 id);

private:
    std::shared_ptr<MenuBarChannel> m_channel;
    Actions m_actions;
    std::vector<std::function<void()>> m_table; // id - 1 -> action
};

} // namespace brimvale
