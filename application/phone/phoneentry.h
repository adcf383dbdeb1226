#pragma once
// The phone half of the entry: crash reporting set up and collecting (both awaited), the
// toolkit's critical messages and every error nothing handled routed to it, then the ad
// identifiers and the ad network started without being awaited, and the application run.
#include <functional>
#include <qcoro/qcorotask.h>

namespace brimvale {

QCoro::Task<> phoneMain(std::function<void()> runApplication);

} // namespace brimvale
