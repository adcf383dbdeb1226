#pragma once
// The plugins the program carries, registered with the engine in their fixed order.
#include "platform/engine/engine.h"


namespace brimvale {

// Registers each plugin under its registrar name with the registrar the engine gives for it:
// window control, desktop window, file selector, menu bar, URL launcher, window size.
void RegisterPluginsWithEngine(engine::Engine* engine);

} // namespace brimvale
