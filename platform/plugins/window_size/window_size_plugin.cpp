/*
 * Answers two method calls on a native-side channel: one reads the main window's outer frame and
 * the other moves and sizes that window. The exported registration function builds the plugin and
 * hands it to the registrar. The constructor binds the channel to the registrar's messenger and
 * forwards each call, with its reply, to handle. handle checks the method name first, then that a
 * window exists, and for a set call the list's shape and each value's range before it touches the
 * window.
 */
#include "platform/plugins/window_size/window_size_plugin.h"

#include "platform/engine/channel.h"
#include "platform/plugins/common/plugin_support.h"

#include <memory>

namespace brimvale::plugins {

namespace {

// Bounds left and top in both directions; width and height are bounded by MaxWindowSize instead.
constexpr double kMaxCoordinate = 1000000;

class WindowSizePlugin final : public engine::Plugin {
public:
    explicit WindowSizePlugin(engine::PluginRegistrar* registrar)
        : registrar_(registrar),
          channel_(registrar->messenger(), QString::fromLatin1(kWindowSizeChannel), engine::ChannelSide::Native)
    {
        channel_.setMethodHandler([this](const engine::MethodCall& call, std::unique_ptr<engine::MethodReply> reply) {
            // The reply is owned by the lambda's unique_ptr, and handle answers on every path
            // before it returns.
            handle(call, *reply);
        });
    }

private:
    void handle(const engine::MethodCall& call, engine::MethodReply& reply)
    {
        const bool get = call.method == QStringLiteral("getWindowFrame");
        const bool set = call.method == QStringLiteral("setWindowFrame");
        if (!get && !set) {
            reply.notImplemented();
            return;
        }
        const HWND window = MainWindowOf(registrar_);
        if (!window) {
            reply.error(QStringLiteral("no-window"), QStringLiteral("the view is not in a window"));
            return;
        }
        if (get) {
            RECT r{};
            GetWindowRect(window, &r);
            // Width and height come from the rectangle's corners: left 100 and right 900 give a
            // width of 800.
            reply.success(QVariantList{qint64(r.left), qint64(r.top), qint64(r.right - r.left), qint64(r.bottom - r.top)});
            return;
        }
        const QVariantList frame = call.arguments.toList();
        // The type check comes first, so a value that toList would only convert into a list is
        // still rejected, as is a list of any length other than 4.
        if (call.arguments.typeId() != QMetaType::QVariantList || frame.size() != 4) {
            ReplyBadArguments(reply, QStringLiteral("a frame is a list of left, top, width and height"));
            return;
        }
        // An empty result marks a value that NumberArgument did not accept within its bounds; all
        // four are checked together below.
        const auto left = NumberArgument(frame[0], -kMaxCoordinate, kMaxCoordinate);
        const auto top = NumberArgument(frame[1], -kMaxCoordinate, kMaxCoordinate);
        const SIZE largest = MaxWindowSize();
        // The lower bound of 1 turns away a zero or negative width or height.
        const auto width = NumberArgument(frame[2], 1, largest.cx);
        const auto height = NumberArgument(frame[3], 1, largest.cy);
        if (!left || !top || !width || !height) {
            ReplyBadArguments(reply, QStringLiteral("the frame's values are out of range"));
            return;
        }
        // The bounds checked above keep each value within int before the casts. SWP_NOZORDER keeps
        // the stacking order and makes the null insert-after handle ignored; SWP_NOACTIVATE leaves
        // the focus where it was.
        SetWindowPos(window, nullptr, static_cast<int>(*left), static_cast<int>(*top), static_cast<int>(*width),
                     static_cast<int>(*height), SWP_NOZORDER | SWP_NOACTIVATE);
        reply.success();
    }

    engine::PluginRegistrar* registrar_;
    engine::MethodChannel channel_;
};

} // namespace

} // namespace brimvale::plugins

extern "C" void WindowSizePluginRegisterWithRegistrar(brimvale::engine::PluginRegistrar* registrar)
{
    // A null registrar registers nothing.
    if (!registrar)
        return;
    // The registrar takes ownership of the plugin, while the plugin keeps only a raw pointer back
    // to the registrar.
    registrar->addPlugin(std::make_unique<brimvale::plugins::WindowSizePlugin>(registrar));
}
