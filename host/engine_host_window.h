#pragma once
// The main window: a Win32Window that hosts the engine's view. The engine sees every top-level
// message first and goes when the native window goes.
#include "host/win32_window.h"
#include "platform/engine/engine.h"

#include <memory>
#include <string>

namespace brimvale {

class EngineHostWindow : public Win32Window {
public:
    explicit EngineHostWindow(const engine::EngineProject& project);
    ~EngineHostWindow() override;

    // Why the engine or its view could not be made; "" when they were (or were not tried).
    const std::string& CreationError() const { return creation_error_; }

    engine::ViewController* ViewController() const { return view_controller_.get(); }

protected:
    bool OnWindowCreated() override;
    void OnWindowDestroyed() override;
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept override;

private:
    engine::EngineProject project_;
    std::unique_ptr<engine::ViewController> view_controller_;
    std::string creation_error_;
};

} // namespace brimvale
