// Before the entry point runs: the window-control plugin is configured with no options, so its
// window-creation hook is in place on the UI thread when the main window is made. Linked into
// the program only, so tests of the bare window classes see windows exactly as they made them.
#include "host/window_control/window_control.h"

namespace {

const bool window_control_configured = brimvale::window_control::Configure(0);

} // namespace
