/*
 * Walks a fixed table of plugins in order. For each name it asks the engine for a registrar and
 * hands that registrar to the plugin's registration function.
 */
#include "host/plugin_registrant.h"

#include "host/window_control/window_control.h"
#include "platform/plugins/desktop_window/desktop_window_plugin.h"
#include "platform/plugins/file_selector/file_selector_plugin.h"
#include "platform/plugins/menubar/menubar_plugin.h"
#include "platform/plugins/url_launcher/url_launcher_plugin.h"
#include "platform/plugins/window_size/window_size_plugin.h"

namespace brimvale {

namespace {

using RegisterFunction = void (*)(engine::PluginRegistrar* registrar);

struct PluginRegistration {
    const char* registrar_name;
    RegisterFunction register_with; // the plugin library's registration operation
};

// The order here is the order of registration; a new plugin needs its name and function added here
// and its header included above.
constexpr PluginRegistration kPlugins[] = {
    {"WindowControlPlugin", WindowControlPluginRegisterWithRegistrar},
    {"DesktopWindowPlugin", DesktopWindowPluginRegisterWithRegistrar},
    {"FileSelectorPlugin", FileSelectorPluginRegisterWithRegistrar},
    {"MenubarPlugin", MenubarPluginRegisterWithRegistrar},
    {"UrlLauncherPlugin", UrlLauncherPluginRegisterWithRegistrar},
    {"WindowSizePlugin", WindowSizePluginRegisterWithRegistrar},
};

} // namespace

void RegisterPluginsWithEngine(engine::Engine* engine)
{
    for (const PluginRegistration& plugin : kPlugins) {
        engine::PluginRegistrar* registrar = engine->registrarForPlugin(plugin.registrar_name);
        // A null function is skipped, though its registrar has already been requested from the
        // engine.
        if (plugin.register_with)
            plugin.register_with(registrar);
    }
}

} // namespace brimvale
