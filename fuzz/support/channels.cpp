/*
 * Calls a channel method from the application's end and waits for the reply by pumping the Qt
 * event loop, turning an asynchronous call into a plain one.
 */
#include "fuzz/support/channels.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace fuzzsupport {

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    return done();
}

std::optional<brimvale::engine::MethodResponse> callChannel(brimvale::engine::Messenger* messenger,
                                                            const QString& channel, const QString& method,
                                                            const QVariant& arguments, int timeoutMs)
{
    brimvale::engine::MethodChannel end(messenger, channel, brimvale::engine::ChannelSide::Application);
    std::optional<brimvale::engine::MethodResponse> answer;
    end.invokeMethod(method, arguments, [&answer](const brimvale::engine::MethodResponse& r) { answer = r; });
    // The callback fills answer; with no reply within timeoutMs it stays empty, and that empty
    // value is what the caller gets.
    waitUntil([&] { return answer.has_value(); }, timeoutMs);
    return answer;
}

} // namespace fuzzsupport
