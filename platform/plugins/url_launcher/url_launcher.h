#pragma once
// The URL launcher's checks and the hand-over to the system.
#include <QString>
#include <QUrl>

#include <functional>

namespace brimvale::plugins {

// Hands an accepted address to the system (QDesktopServices::openUrl by default). Tests put
// their own opener in, so nothing is really opened; an empty function restores the default.
using UrlOpener = std::function<bool(const QUrl&)>;
void SetUrlOpener(UrlOpener opener);

// Whether an address may be opened at all: http or https with a host, or mailto with an
// address and no attachment field or line break outside the body.
bool IsLaunchableUrl(const QString& address);

} // namespace brimvale::plugins
