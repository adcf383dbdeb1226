/*
 * Implements the plugin tests' fixture. CallChannel opens a temporary application-side end of a
 * channel, sends one call and pumps events until the answer comes. HostWindowTest opens the host's
 * main window on a fresh temporary asset folder with the given application library. TearDown
 * destroys the window first, then flushes Qt's deferred deletions and clears any monitor layout or
 * cursor position a test set, so the next test starts from the defaults.
 */
#include "tests/plugins/plugin_fixture.h"

#include "platform/win32/machine.h"
#include "platform/win32/qtbridge.h"
#include "tests/support/test_support.h"

#include <QCoreApplication>

namespace plugintest {

using brimvale::engine::MethodResponse;

MethodResponse CallChannel(brimvale::engine::Messenger* messenger, const char* channel, const QString& method,
                           const QVariant& arguments)
{
    brimvale::engine::MethodChannel end(messenger, QString::fromLatin1(channel),
                                        brimvale::engine::ChannelSide::Application);
    std::optional<MethodResponse> answer;
    end.invokeMethod(method, arguments, [&answer](const MethodResponse& r) { answer = r; });
    testsupport::waitUntil([&] { return answer.has_value(); });
    // If waitUntil gave up, a test-timeout error is returned, so a caller's expectations fail
    // instead of reading an empty optional.
    if (answer)
        return *answer;
    MethodResponse none;
    none.kind = MethodResponse::Kind::Error;
    none.errorCode = QStringLiteral("test-timeout");
    return none;
}

void HostWindowTest::OpenHost(const QString& library)
{
    const QString assets = testsupport::makeTempDir(QStringLiteral("assets"));
    window_ = std::make_unique<brimvale::EngineHostWindow>(brimvale::engine::EngineProject(
        brimvale::win32::WideFromQString(assets), L"icudtl.dat", brimvale::win32::WideFromQString(library)));
    ASSERT_TRUE(window_->Open(L"", {10, 10}, {1024, 768})) << window_->CreationError();
}

void HostWindowTest::TearDown()
{
    window_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    brimvale::win32::SetMonitorLayout({});
    brimvale::win32::SetCursorPosition(std::nullopt);
}

HWND HostWindowTest::View() const
{
    return window_ && window_->ViewController() ? window_->ViewController()->view()->nativeWindow() : nullptr;
}

brimvale::engine::Engine* HostWindowTest::Engine() const
{
    return window_ && window_->ViewController() ? window_->ViewController()->engine() : nullptr;
}

} // namespace plugintest
