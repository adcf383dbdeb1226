#pragma once
// A real main window of the host with the engine and every plugin registered, and a way to
// call a plugin's channel from the application's side and wait for the answer.
#include "tests/support/win32_rects.h"
#include "tests/support/test_support.h"
#include "host/engine_host_window.h"
#include "platform/engine/channel.h"
#include "platform/engine/engine.h"

#include <windows.h>

#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

namespace plugintest {

// Calls method on the channel from the application's end; the answer, or an error
// "test-timeout" when none came.
brimvale::engine::MethodResponse CallChannel(brimvale::engine::Messenger* messenger, const char* channel,
                                             const QString& method, const QVariant& arguments = {});

class HostWindowTest : public ::testing::Test {
protected:
    void TearDown() override;

    // Opens the main window at the host's start geometry with the given application library.
    void OpenHost(const QString& library = QStringLiteral(BRIMVALE_PROBE_APP_LIBRARY));

    HWND Main() const { return window_ ? window_->Handle() : nullptr; }
    HWND View() const;
    brimvale::engine::Engine* Engine() const;

    brimvale::engine::MethodResponse Call(const char* channel, const QString& method, const QVariant& arguments = {})
    {
        return CallChannel(Engine()->messenger(), channel, method, arguments);
    }

    std::unique_ptr<brimvale::EngineHostWindow> window_;
};

using testsupport::WindowRect;

} // namespace plugintest
