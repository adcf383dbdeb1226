/*
 * HostWindowShell passes each WindowShell call on to DesktopWindowShell's function of the same
 * name. setUpDesktopWindow drives any shell through the same fixed sequence, which lets tests pass
 * a recording fake instead.
 */
#include "application/windowsetup.h"

#include "platform/plugins/window_control/desktop_window_shell.h"

namespace brimvale {

void HostWindowShell::whenReady(std::function<void()> callback) { DesktopWindowShell::whenReady(std::move(callback)); }
void HostWindowShell::setMinimumSize(QSize size) { DesktopWindowShell::setMinimumSize(size); }
void HostWindowShell::setSize(QSize size) { DesktopWindowShell::setSize(size); }
// The shell's centre maps to the plugin's centre alignment.
void HostWindowShell::centre() { DesktopWindowShell::setAlignment(DesktopWindowShell::Alignment::centre); }
void HostWindowShell::setTitle(const QString& title) { DesktopWindowShell::setTitle(title); }
void HostWindowShell::show() { DesktopWindowShell::show(); }

void setUpDesktopWindow(WindowShell& shell)
{
    // The size and title are set before show, so the window appears already sized, centred and
    // titled.
    shell.setMinimumSize(mainWindowsSize);
    shell.setSize(mainWindowsSize);
    shell.centre();
    shell.setTitle(productDisplayName);
    shell.show();
}

} // namespace brimvale
