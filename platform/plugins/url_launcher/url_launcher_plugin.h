#pragma once
// Opens a web or mail address with the system's handler. Method "launch" with the address as
// text answers true when it was handed over, false when it was not: only http and https
// addresses with a host and mailto addresses are opened (a mailto address without attachments
// or header breaks); a file: address or any other scheme from outside is refused. An argument that is not text is the error "bad-arguments".
// (url_launcher.h has the opener that tests replace.)
#include "platform/engine/engine.h"

namespace brimvale::plugins {

inline constexpr char kUrlLauncherChannel[] = "brimvale/url_launcher";

} // namespace brimvale::plugins

extern "C" void UrlLauncherPluginRegisterWithRegistrar(brimvale::engine::PluginRegistrar* registrar);
