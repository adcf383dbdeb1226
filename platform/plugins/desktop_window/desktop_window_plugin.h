#pragma once
// The main window's size limits. Methods "setMinWindowSize" and "setMaxWindowSize" with
// [width, height] in logical pixels (scaled by the window's DPI); 0 in a dimension removes that
// dimension's limit.
// Each answers null; bad values (and sides beyond a few times the virtual screen) are the error
// "bad-arguments".
#include "platform/engine/engine.h"

namespace brimvale::plugins {

inline constexpr char kDesktopWindowChannel[] = "brimvale/desktop_window";

} // namespace brimvale::plugins

extern "C" void DesktopWindowPluginRegisterWithRegistrar(brimvale::engine::PluginRegistrar* registrar);
