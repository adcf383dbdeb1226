#pragma once
// Reads and sets the main window's frame. Methods:
// - "getWindowFrame": [left, top, width, height] of the outer frame, in the screen's pixels;
// - "setWindowFrame" with such a list: moves and sizes the window, answers null.
// A window that is not there yet is the error "no-window"; bad values (a side beyond a few
// times the virtual screen among them) "bad-arguments". Windows keeps the size within the
// window's limits.
#include "platform/engine/engine.h"

namespace brimvale::plugins {

inline constexpr char kWindowSizeChannel[] = "brimvale/window_size";

} // namespace brimvale::plugins

extern "C" void WindowSizePluginRegisterWithRegistrar(brimvale::engine::PluginRegistrar* registrar);
