// A stand-in for one plugin library on Windows, for the CI check only. Built once per plugin,
// STUB_PLUGIN naming it (DesktopWindow, ...); the real headers give the registration operation
// the signature the host calls.
#include "platform/plugins/desktop_window/desktop_window_plugin.h"
#include "platform/plugins/file_selector/file_selector_plugin.h"
#include "platform/plugins/menubar/menubar_plugin.h"
#include "platform/plugins/url_launcher/url_launcher_plugin.h"
#include "platform/plugins/window_size/window_size_plugin.h"

#include <memory>

#define STUB_JOIN(a, b) a##b
#define STUB_REGISTER(name) STUB_JOIN(name, PluginRegisterWithRegistrar)

extern "C" __declspec(dllexport) void STUB_REGISTER(STUB_PLUGIN)(brimvale::engine::PluginRegistrar* registrar)
{
    if (registrar)
        registrar->addPlugin(std::make_unique<brimvale::engine::Plugin>());
}
