#pragma once
// An open-file dialog over the main window. Method "showOpenPanel" with an optional map:
// "initialDirectory" (text), "multiple" (bool: several files may be chosen), "confirmButtonText"
// (text). It answers, once the user has chosen, with the list of the chosen files' paths, or
// null when the dialog was cancelled. One dialog at a time: a second call while one is open is
// the error "already-open"; bad values are "bad-arguments".
#include "platform/engine/engine.h"

namespace brimvale::plugins {

inline constexpr char kFileSelectorChannel[] = "brimvale/file_selector";

} // namespace brimvale::plugins

extern "C" void FileSelectorPluginRegisterWithRegistrar(brimvale::engine::PluginRegistrar* registrar);
