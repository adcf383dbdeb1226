#pragma once
// The desktop window shell: the application's side of the window-control plugin. It finds the
// operation table the host exports (platform/plugins/window_control/window_control_api.h) in
// the process at run time and drives the main window through it and the private window
// message. Without a host (the application alone, in tests) every operation does nothing, and
// the shell says so once in the debug log.
//
// Sizes are logical pixels; the host scales them by the window's DPI. Everything runs on the
// UI thread.
#include "platform/plugins/window_control/window_control_api.h"

#include <QSize>
#include <QString>

#include <functional>

namespace brimvale {

class DesktopWindowShell {
public:
    DesktopWindowShell() = delete;

    enum class Alignment { centre };

    // Runs callback once the native window is ready: after the application's first frame has
    // been drawn, once the shell has let the window be shown. After that frame a callback runs
    // on the next turn of the event loop. Never at once, never without a host.
    static void whenReady(std::function<void()> callback);

    // Whether a host with the window-control plugin runs this process.
    static bool hasHost();
    // The main window's native handle, or null.
    static HWND nativeWindow();

    static void setMinimumSize(QSize size);
    // The outer size; a window aligned to the centre stays centred.
    static void setSize(QSize size);
    static void setAlignment(Alignment alignment);
    static void setTitle(const QString& title);
    static void show();

    // Where the shell's diagnostic lines go (the application hands it its debug log);
    // nowhere until set.
    using LogSink = std::function<void(const QString&)>;
    static void setLogSink(LogSink sink);

    // Tests: where the shell looks for the host's table (nothing: the process itself). Also
    // forgets what the shell had seen (the first frame, the no-host line, the alignment).
    using HostLookup = std::function<const BrimvaleWindowControlApi*()>;
    static void setHostLookupForTesting(HostLookup lookup);
};

} // namespace brimvale
