#pragma once
// The native menu bar of the main window, driven by the application through a method channel.
//
// To the native side, "Menubar.SetMenu" with a list of menus in display order: each a map with
// "label" (text) and "children" (its items); an item is a map with "label" and "id" (an integer
// 0..65535), or with "label" and "children" for a submenu. Each call replaces the whole menu.
// "&" marks the mnemonic letter ("&&" is a plain ampersand). The answer is null, or the error
// "bad-arguments" (the menu stays as it was) or "no-window" (the view is not in a window yet).
//
// From the native side, "Menubar.SelectedCallback" with the id of the chosen item.
#include "platform/engine/engine.h"

namespace brimvale::plugins {

inline constexpr char kMenubarChannel[] = "brimvale/menubar";

} // namespace brimvale::plugins

extern "C" void MenubarPluginRegisterWithRegistrar(brimvale::engine::PluginRegistrar* registrar);
