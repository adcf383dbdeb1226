/*
 * Ties an engine view controller's lifetime to the native window. OnWindowCreated makes the
 * controller at the client area's size, registers the plugins and attaches its view as child
 * content. OnWindowDestroyed, run from the base's Close, drops the controller before the handle is
 * destroyed. Every message reaches the controller before this class or the base.
 */
#include "host/engine_host_window.h"

#include "host/plugin_registrant.h"

namespace brimvale {

EngineHostWindow::EngineHostWindow(const engine::EngineProject& project) : project_(project) {}

EngineHostWindow::~EngineHostWindow()
{
    // The controller is released here in the body, before the base destructor closes the native
    // window.
    view_controller_ = nullptr;
}

bool EngineHostWindow::OnWindowCreated()
{
    if (!Win32Window::OnWindowCreated())
        return false;

    const RECT frame = ClientArea();
    view_controller_ =
        std::make_unique<engine::ViewController>(frame.right - frame.left, frame.bottom - frame.top, project_);
    if (!view_controller_->engine() || !view_controller_->view()) {
        // Open then fails and keeps this text for the caller; an empty controller error still
        // yields a message.
        creation_error_ = view_controller_->error().empty() ? "the engine could not be made" : view_controller_->error();
        return false;
    }
    creation_error_.clear();
    RegisterPluginsWithEngine(view_controller_->engine());
    AttachContent(view_controller_->view()->nativeWindow());
    return true;
}

void EngineHostWindow::OnWindowDestroyed()
{
    if (view_controller_)
        view_controller_ = nullptr;
    Win32Window::OnWindowDestroyed();
}

LRESULT EngineHostWindow::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    // The engine and its plugins see the message first; what they answer is final.
    if (view_controller_) {
        if (const std::optional<LRESULT> result = view_controller_->handleTopLevelMessage(window, message, wparam, lparam))
            return *result;
    }

    switch (message) {
    // After a font change the engine rereads the system fonts, and the message still goes on to
    // the base.
    case WM_FONTCHANGE:
        if (view_controller_ && view_controller_->engine())
            view_controller_->engine()->reloadSystemFonts();
        break;
    }

    return Win32Window::HandleMessage(window, message, wparam, lparam);
}

} // namespace brimvale
