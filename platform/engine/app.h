#pragma once
// The engine as the application library sees it.
//
// The application library exports the entry below. The engine calls it on the UI thread once
// the loop runs, with the project's entry arguments (UTF-8, without the program name, argv[argc]
// is null); the entry builds its root widget and hands it to runApp.
#include <QString>

#include <functional>

class QWidget;

namespace brimvale::engine {

class Messenger;

// Shows root as the whole content of the running engine's view (the engine takes it over;
// a previous root goes). Without a running engine the widget is deleted and an error printed.
void runApp(QWidget* root);

// The messenger of the running engine, for the application's ends of the channels; null when
// no engine runs.
Messenger* applicationMessenger();

// The running engine's asset bundle folder (absolute), or "" when no engine runs.
QString assetBundlePath();

// Runs `finish` once when the program ends: after the host's loop has stopped, before the
// remaining windows and the toolkit go. The application completes there what it still has on
// its way to the disk, running the UI thread's events while it waits.
void atProgramEnd(std::function<void()> finish);

} // namespace brimvale::engine

// The name under which the engine looks the entry up.
#define BRIMVALE_APP_ENTRY_NAME "brimvale_app_main"

extern "C" __attribute__((visibility("default"))) void brimvale_app_main(int argc, const char* const* argv);
