/*
 * Builds the desktop menu bar and carries it over a method channel. send numbers each item, keeps
 * its action in a table and hands the tree to the channel. A selection comes back as an id, which
 * select looks up in that table. EngineMenuBarChannel opens the channel only when an application
 * messenger exists; without one, sends and selections do nothing.
 */
#include "application/appmenubar.h"

#include "platform/engine/app.h"
#include "platform/engine/channel.h"
#include "platform/plugins/menubar/menubar_plugin.h"

#include <QVariantMap>

namespace brimvale {

EngineMenuBarChannel::EngineMenuBarChannel()
{
    if (engine::Messenger* messenger = engine::applicationMessenger()) {
        m_channel = std::make_unique<engine::MethodChannel>(messenger, QString::fromLatin1(plugins::kMenubarChannel),
                                                            engine::ChannelSide::Application);
        m_channel->setMethodHandler([this](const engine::MethodCall& call, std::unique_ptr<engine::MethodReply> reply) {
            // Any other method is answered "not implemented". A selection is answered before its
            // action runs, so the reply never waits on the action.
            if (call.method != QLatin1String("Menubar.SelectedCallback")) {
                reply->notImplemented();
                return;
            }
            reply->success();
            if (m_handler)
                m_handler(call.arguments.toLongLong());
        });
    }
}

EngineMenuBarChannel::~EngineMenuBarChannel() = default;

void EngineMenuBarChannel::setMenu(const QVariantList& menus)
{
    if (m_channel)
        m_channel->invokeMethod(QStringLiteral("Menubar.SetMenu"), menus);
}

void EngineMenuBarChannel::setSelectedHandler(std::function<void(qint64)> handler) { m_handler = std::move(handler); }

DesktopMenubar::DesktopMenubar(std::shared_ptr<MenuBarChannel> channel, Actions actions)
    : m_channel(std::move(channel)), m_actions(std::move(actions))
{
    // The handler captures this, so the channel must not call it after the menubar is gone.
    m_channel->setSelectedHandler([this](qint64 id) { select(id); });
}

void DesktopMenubar::send()
{
    m_table.clear();
    const auto item = [this](const char* label, const std::function<void()>& action) {
        m_table.push_back(action);
        // An id is the table's size right after the push, so numbering starts at 1: "&Quitter"
        // gets 1 and "&A propos" gets 2.
        return QVariantMap{{QStringLiteral("label"), QString::fromUtf8(label)},
                           {QStringLiteral("id"), qint64(m_table.size())}};
    };
    const auto menu = [](const char* label, const QVariantList& children) {
        return QVariantMap{{QStringLiteral("label"), QString::fromUtf8(label)}, {QStringLiteral("children"), children}};
    };
    QVariantList menus;
    menus << menu("Fichier", {item("&Quitter", m_actions.quit)});
    menus << menu("?", {item("&A propos", m_actions.about)});
    m_channel->setMenu(menus);
}

void DesktopMenubar::select(qint64 id)
{
    // With two items, ids such as 0 or 3 fall outside 1..2 and are ignored.
    if (id < 1 || id > qint64(m_table.size()))
        return;
    // A copy: the action may send the menu again, which empties the table.
    const std::function<void()> action = m_table[size_t(id - 1)];
    if (action)
        action();
}

} // namespace brimvale
