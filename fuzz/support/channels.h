#pragma once
// A call on a channel from the application's end, waited for on the event loop.
#include "platform/engine/channel.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace fuzzsupport {

// Spins the event loop until done() holds or the time is up; the last value of done().
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// The answer to the call, or nothing when none came in time.
std::optional<brimvale::engine::MethodResponse> callChannel(brimvale::engine::Messenger* messenger,
                                                            const QString& channel, const QString& method,
                                                            const QVariant& arguments, int timeoutMs = 5000);

} // namespace fuzzsupport
