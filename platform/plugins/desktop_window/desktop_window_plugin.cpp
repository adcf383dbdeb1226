/*
 * Keeps a minimum and a maximum size for the main window, set over a native channel and enforced
 * through WM_GETMINMAXINFO. The channel handler checks [width, height] against MaxWindowSize,
 * stores the logical limit in min_ or max_, and forces a frame change so Windows asks for the
 * limits again. The top-level message handler then writes the DPI-scaled limits into MINMAXINFO.
 * The constructor adds the message handler and the destructor removes it, because its lambda
 * captures this.
 */
#include "platform/plugins/desktop_window/desktop_window_plugin.h"

#include "platform/engine/channel.h"
#include "platform/plugins/common/plugin_support.h"

#include <memory>

namespace brimvale::plugins {

namespace {

// 0 in a dimension: no limit in that dimension.
struct Limit {
    LONG width = 0;
    LONG height = 0;
};

// Converts logical pixels to physical ones and truncates the result: 800 at 144 DPI gives 800 *
// 144 / 96 = 1200. A DPI of 0 from GetDpiForWindow is treated as 96.
LONG Scaled(LONG logical, HWND window)
{
    UINT dpi = GetDpiForWindow(window);
    if (dpi == 0)
        dpi = USER_DEFAULT_SCREEN_DPI;
    return static_cast<LONG>(static_cast<double>(logical) * dpi / USER_DEFAULT_SCREEN_DPI);
}

class DesktopWindowPlugin final : public engine::Plugin {
public:
    explicit DesktopWindowPlugin(engine::PluginRegistrar* registrar)
        : registrar_(registrar),
          channel_(registrar->messenger(), QString::fromLatin1(kDesktopWindowChannel), engine::ChannelSide::Native)
    {
        channel_.setMethodHandler([this](const engine::MethodCall& call, std::unique_ptr<engine::MethodReply> reply) {
            handle(call, *reply);
        });
        // The limits are Windows' own: answered when the window asks for them.
        handlerId_ = registrar->addTopLevelMessageHandler(
            [this](HWND window, UINT message, WPARAM, LPARAM lparam) -> std::optional<LRESULT> {
                // A null lparam is skipped rather than dereferenced; the message is still left to
                // the other handlers.
                if (message == WM_GETMINMAXINFO && lparam)
                    applyLimits(window, reinterpret_cast<MINMAXINFO*>(lparam));
                return std::nullopt; // others may add theirs
            });
    }

    // The lambda captures this, so it must leave the registrar's list before the plugin is gone.
    ~DesktopWindowPlugin() override { registrar_->removeTopLevelMessageHandler(handlerId_); }

private:
    void handle(const engine::MethodCall& call, engine::MethodReply& reply)
    {
        const bool minimum = call.method == QStringLiteral("setMinWindowSize");
        if (!minimum && call.method != QStringLiteral("setMaxWindowSize")) {
            reply.notImplemented();
            return;
        }
        // toList is used only for the element count and values; the typeId test below refuses
        // anything that is not a real list, such as a map.
        const QVariantList size = call.arguments.toList();
        const SIZE largest = MaxWindowSize();
        // A list of any length other than two leaves both values empty, which leads to the
        // bad-arguments answer.
        const auto width = size.size() == 2 ? IntegerArgument(size[0], 0, largest.cx) : std::nullopt;
        const auto height = size.size() == 2 ? IntegerArgument(size[1], 0, largest.cy) : std::nullopt;
        if (call.arguments.typeId() != QMetaType::QVariantList || !width || !height) {
            ReplyBadArguments(reply, QStringLiteral("a size is a list of width and height, from 0 x 0 to %1 x %2")
                                         .arg(largest.cx)
                                         .arg(largest.cy));
            return;
        }
        (minimum ? min_ : max_) = Limit{static_cast<LONG>(*width), static_cast<LONG>(*height)};
        // The window asks for its limits again.
        if (const HWND window = MainWindowOf(registrar_))
            SetWindowPos(window, nullptr, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        // The call succeeds even when no main window exists yet; the stored limit applies once the
        // window first asks for its limits.
        reply.success();
    }

    void applyLimits(HWND window, MINMAXINFO* info) const
    {
        // A zero leaves Windows' own value in place, so setting [0, 0] removes both limits.
        if (min_.width > 0)
            info->ptMinTrackSize.x = Scaled(min_.width, window);
        if (min_.height > 0)
            info->ptMinTrackSize.y = Scaled(min_.height, window);
        if (max_.width > 0)
            info->ptMaxTrackSize.x = Scaled(max_.width, window);
        if (max_.height > 0)
            info->ptMaxTrackSize.y = Scaled(max_.height, window);
    }

    engine::PluginRegistrar* registrar_;
    engine::MethodChannel channel_;
    int handlerId_ = 0;
    Limit min_;
    Limit max_;
};

} // namespace

} // namespace brimvale::plugins

extern "C" void DesktopWindowPluginRegisterWithRegistrar(brimvale::engine::PluginRegistrar* registrar)
{
    if (!registrar)
        return;
    registrar->addPlugin(std::make_unique<brimvale::plugins::DesktopWindowPlugin>(registrar));
}
