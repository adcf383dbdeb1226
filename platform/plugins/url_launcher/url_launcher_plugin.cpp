/*
 * Answers the channel's "launch" method. The handler checks the argument's type and length, then
 * LaunchableUrl parses the address strictly and keeps only http or https with a host, or a mailto
 * that passes IsSafeMailto. An accepted URL goes to the opener held in a function-local static, or
 * to QDesktopServices when that opener is empty. SetUrlOpener and IsLaunchableUrl give tests that
 * same opener and check, so tests judge addresses exactly as the handler does.
 */
#include "platform/plugins/url_launcher/url_launcher_plugin.h"
#include "platform/plugins/url_launcher/url_launcher.h"

#include "platform/engine/channel.h"
#include "platform/plugins/common/plugin_support.h"

#include <QDesktopServices>
#include <QUrlQuery>

#include <memory>

namespace brimvale::plugins {

namespace {

constexpr qsizetype kMaxAddress = 8192;

// Empty until SetUrlOpener fills it; an empty opener is checked at each call, so the system
// default is used whenever none is set.
UrlOpener& Opener()
{
    static UrlOpener opener;
    return opener;
}

bool HasLineBreak(const QString& text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

// A mail address with its subject and body. Fields that attach files are refused, and so is a
// line break (raw or %0D / %0A) in the address or in a header field: it would start a header
// of its own. The body may hold line breaks, as mailto addresses write them.
bool IsSafeMailto(const QUrl& url)
{
    if (url.path().isEmpty() || HasLineBreak(url.path(QUrl::FullyDecoded)))
        return false;
    // Keys are trimmed and lower-cased before the comparison, so " Attach" or "ATTACHMENT" are
    // refused too.
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        const QString field = key.trimmed().toLower();
        if (field == QStringLiteral("attach") || field == QStringLiteral("attachment") || HasLineBreak(key))
            return false;
        if (field != QStringLiteral("body") && HasLineBreak(value))
            return false;
    }
    return true;
}

std::optional<QUrl> LaunchableUrl(const QString& address)
{
    // The length is checked before parsing, so an over-long text never reaches QUrl.
    if (address.isEmpty() || address.size() > kMaxAddress)
        return std::nullopt;
    // StrictMode makes isValid false for text that the tolerant mode would repair.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme == QStringLiteral("http") || scheme == QStringLiteral("https")) {
        if (url.host().isEmpty())
            return std::nullopt;
        return url;
    }
    if (scheme == QStringLiteral("mailto")) {
        if (!IsSafeMailto(url))
            return std::nullopt;
        return url;
    }
    // Every other scheme, file: included, ends here as refused.
    return std::nullopt;
}

class UrlLauncherPlugin final : public engine::Plugin {
public:
    explicit UrlLauncherPlugin(engine::Messenger* messenger)
        : channel_(messenger, QString::fromLatin1(kUrlLauncherChannel), engine::ChannelSide::Native)
    {
        channel_.setMethodHandler([](const engine::MethodCall& call, std::unique_ptr<engine::MethodReply> reply) {
            if (call.method != QStringLiteral("launch")) {
                reply->notImplemented();
                return;
            }
            const auto address = StringArgument(call.arguments, kMaxAddress);
            // When StringArgument gives nothing for an argument that is still a string, the answer
            // is false like any other refused address; only an argument that is not text gets
            // bad-arguments.
            if (!address && call.arguments.typeId() != QMetaType::QString) {
                ReplyBadArguments(*reply, QStringLiteral("the address must be a text"));
                return;
            }
            const auto url = address ? LaunchableUrl(*address) : std::nullopt;
            if (!url) {
                reply->success(false);
                return;
            }
            const UrlOpener& opener = Opener();
            // The reply carries whatever the opener reports, so false can also mean the system did
            // not take the address.
            reply->success(opener ? opener(*url) : QDesktopServices::openUrl(*url));
        });
    }

private:
    engine::MethodChannel channel_;
};

} // namespace

void SetUrlOpener(UrlOpener opener)
{
    Opener() = std::move(opener);
}

bool IsLaunchableUrl(const QString& address)
{
    return LaunchableUrl(address).has_value();
}

} // namespace brimvale::plugins

extern "C" void UrlLauncherPluginRegisterWithRegistrar(brimvale::engine::PluginRegistrar* registrar)
{
    if (!registrar)
        return;
    registrar->addPlugin(std::make_unique<brimvale::plugins::UrlLauncherPlugin>(registrar->messenger()));
}
