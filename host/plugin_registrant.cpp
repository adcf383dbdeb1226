#include "host/plugin_registrant.h"

namespace brimvale {

namespace {

using RegisterFunction = void (*)(engine::PluginRegistrar* registrar);

struct PluginRegistration {
    const char* registrar_name;
    RegisterFunction register_with; // the plugin library's registration operation
};

// A plugin whose library the program does not link yet has no registration operation: its
// registrar is still made, so the order the engine sees never changes.
constexpr PluginRegistration kPlugins[] = {
    {"WindowControlPlugin", nullptr},
    {"DesktopWindowPlugin", nullptr},
    {"FileSelectorPlugin", nullptr},
    {"MenubarPlugin", nullptr},
    {"UrlLauncherPlugin", nullptr},
    {"WindowSizePlugin", nullptr},
};

} // namespace

void RegisterPluginsWithEngine(engine::Engine* engine)
{
    for (const PluginRegistration& plugin : kPlugins) {
        engine::PluginRegistrar* registrar = engine->registrarForPlugin(plugin.registrar_name);
        if (plugin.register_with)
            plugin.register_with(registrar);
    }
}

} // namespace brimvale
