#pragma once
// The window-control plugin's native half, linked into the host. Configured before the entry
// point runs, it watches window creation on the UI thread: the main window (class
// HOST_RUNNER_WIN32_WINDOW) is centred on the work area of the monitor under the cursor and
// subclassed, so the application can size, place and title it through the private window
// message and limit its size through the exported table (platform/plugins/window_control/
// window_control_api.h).
#include "platform/engine/engine.h"
#include "platform/plugins/window_control/window_control_api.h"

#include <windows.h>

namespace brimvale::window_control {

// Marks the plugin configured and installs the window-creation hook on the calling thread
// (the UI thread). No options exist: flags must be 0, so the main window keeps the standard
// frame and is visible when created. A second call changes nothing. False when the hook
// cannot be installed or flags are not 0.
bool Configure(unsigned int flags);

// The table the host exports under BRIMVALE_WINDOW_CONTROL_API_NAME.
const BrimvaleWindowControlApi& OperationTable();

// Whether the application has allowed the main window to be shown (after its first frame).
bool CanBeShown();

} // namespace brimvale::window_control

// The plugin's registration operation: remembers the engine's view, the child window that the
// refresh request lays out again.
extern "C" void WindowControlPluginRegisterWithRegistrar(brimvale::engine::PluginRegistrar* registrar);
