// Method channels: calls and answers travel as queued calls on the UI thread's loop.
#include "platform/engine/channel.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>

#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>
#include <map>

namespace brimvale::engine {

namespace {

// Runs f later on the UI thread, when the application object exists.
template <typename F>
void Later(F&& f)
{
    // Without an application object, f is dropped without running.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::forward<F>(f), Qt::QueuedConnection);
}

MethodResponse ErrorResponse(const QString& code, const QString& message)
{
    MethodResponse r;
    r.kind = MethodResponse::Kind::Error;
    r.errorCode = code;
    r.errorMessage = message;
    return r;
}

// Handlers are stored under the side that registered them, and calls look them up on the opposite
// side.
int Key(ChannelSide side)
{
    return side == ChannelSide::Native ? 0 : 1;
}

ChannelSide Other(ChannelSide side)
{
    return side == ChannelSide::Native ? ChannelSide::Application : ChannelSide::Native;
}

std::optional<QVariant> ToJson(const QVariant& value, int depth);

} // namespace

std::optional<QVariant> toJsonValue(const QVariant& value)
{
    return ToJson(value, 0);
}

namespace {

// Integers become qint64 and floating values double. Any type not listed fails the whole value, as
// does a failing element at any depth.
std::optional<QVariant> ToJson(const QVariant& value, int depth)
{
    // Lists and maps are converted recursively: a bound on the nesting keeps a hostile value
    // from overflowing the stack.
    if (depth > kMaxJsonDepth)
        return std::nullopt;
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return QVariant(value.toBool());
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return QVariant(static_cast<qint64>(value.toLongLong()));
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        // Unsigned values above the qint64 maximum, such as 2^63, are refused rather than wrapped.
        const qulonglong u = value.toULongLong();
        if (u > static_cast<qulonglong>(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return QVariant(static_cast<qint64>(u));
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // NaN and infinities have no JSON form.
        if (!std::isfinite(d))
            return std::nullopt;
        return QVariant(d);
    }
    case QMetaType::QString:
        return QVariant(value.toString());
    case QMetaType::QStringList: {
        QVariantList out;
        for (const QString& s : value.toStringList())
            out.append(s);
        return QVariant(out);
    }
    case QMetaType::QVariantList: {
        QVariantList out;
        for (const QVariant& v : value.toList()) {
            const auto item = ToJson(v, depth + 1);
            if (!item)
                return std::nullopt;
            out.append(*item);
        }
        return QVariant(out);
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        QVariantMap out;
        const QVariantMap in = value.toMap();
        for (auto it = in.begin(); it != in.end(); ++it) {
            const auto item = ToJson(it.value(), depth + 1);
            if (!item)
                return std::nullopt;
            out.insert(it.key(), *item);
        }
        return QVariant(out);
    }
    case QMetaType::QJsonValue:
    case QMetaType::QJsonObject:
    case QMetaType::QJsonArray:
    case QMetaType::QJsonDocument:
        // JSON types are turned into plain variants and converted again at the same depth.
        return ToJson(QJsonValue::fromVariant(value).toVariant(), depth);
    case QMetaType::Nullptr:
        return QVariant();
    default:
        return std::nullopt;
    }
}

} // namespace

// Shared by the queued call and the MethodReply given to the handler. Only the first answer
// counts. When the last owner lets go without answering, the destructor answers "no-reply".
struct MethodReply::Pending {
    ReplyHandler onReply;
    std::weak_ptr<int> callerAlive;
    bool answered = false;

    void answer(MethodResponse response)
    {
        if (answered)
            return;
        answered = true;
        // The reply is delivered on a later loop turn, and only if the calling channel's alive_
        // token still exists then. onReply is moved out, which the answered flag makes harmless.
        Later([onReply = std::move(onReply), alive = callerAlive, response = std::move(response)] {
            if (alive.lock() && onReply)
                onReply(response);
        });
    }

    ~Pending()
    {
        if (!answered)
            answer(ErrorResponse(QStringLiteral("no-reply"), QStringLiteral("the call was not answered")));
    }
};

MethodReply::MethodReply(std::shared_ptr<Pending> pending) : pending_(std::move(pending)) {}

MethodReply::~MethodReply() = default;

void MethodReply::success(const QVariant& result)
{
    const auto value = toJsonValue(result);
    if (!value) {
        pending_->answer(ErrorResponse(QStringLiteral("invalid-result"), QStringLiteral("the answer is not JSON-compatible")));
        return;
    }
    MethodResponse r;
    r.kind = MethodResponse::Kind::Success;
    r.result = *value;
    pending_->answer(std::move(r));
}

void MethodReply::error(const QString& code, const QString& message, const QVariant& details)
{
    MethodResponse r = ErrorResponse(code, message);
    // Details that cannot be converted become null, so the error is still sent.
    r.errorDetails = toJsonValue(details).value_or(QVariant());
    pending_->answer(std::move(r));
}

void MethodReply::notImplemented()
{
    MethodResponse r;
    r.kind = MethodResponse::Kind::NotImplemented;
    pending_->answer(std::move(r));
}

struct Messenger::State {
    std::unique_ptr<QObject> context = std::make_unique<QObject>(); // deliveries wait on it
    struct Entry {
        int id;
        std::shared_ptr<MethodHandler> handler;
    };
    // Keyed by side and channel name, so each side holds at most one handler per name; id tells
    // which channel set the entry.
    std::map<std::pair<int, QString>, Entry> handlers;
    int nextId = 1;
};

Messenger::Messenger() : state_(std::make_shared<State>()) {}

// Calls still waiting are dropped; their callers get "no-reply".
Messenger::~Messenger()
{
    state_->handlers.clear();
    state_->context.reset();
}

// Only a weak reference to the messenger's state is kept, so calls on a channel that outlives its
// messenger answer "no-engine".
MethodChannel::MethodChannel(Messenger* messenger, QString name, ChannelSide side)
    : messenger_(messenger ? messenger->state() : std::weak_ptr<Messenger::State>()),
      name_(std::move(name)),
      side_(side),
      alive_(std::make_shared<int>(0))
{
}

MethodChannel::~MethodChannel()
{
    // The handler is removed before alive_ goes; replies already queued for this channel are then
    // skipped.
    setMethodHandler({});
    alive_.reset();
}

void MethodChannel::setMethodHandler(MethodHandler handler)
{
    auto state = messenger_.lock();
    if (!state)
        return;
    const auto key = std::make_pair(Key(side_), name_);
    if (!handler) {
        auto it = state->handlers.find(key);
        // An entry is erased only when its id is this channel's. If channel A set a handler (id 3)
        // and channel B later replaced it (id 4), A's removal leaves B's entry.
        if (it != state->handlers.end() && it->second.id == handlerId_)
            state->handlers.erase(it);
        handlerId_ = 0;
        return;
    }
    handlerId_ = state->nextId++;
    // Setting a handler replaces whatever that side and name held, whichever channel set it.
    state->handlers[key] = {handlerId_, std::make_shared<MethodHandler>(std::move(handler))};
}

void MethodChannel::invokeMethod(const QString& method, const QVariant& arguments, ReplyHandler onReply)
{
    auto pending = std::make_shared<MethodReply::Pending>();
    pending->onReply = std::move(onReply);
    pending->callerAlive = alive_;
    // Arguments are checked before anything is queued, and a failure answers the caller through
    // the same delayed path.
    const auto value = toJsonValue(arguments);
    if (!value) {
        pending->answer(ErrorResponse(QStringLiteral("invalid-arguments"), QStringLiteral("the arguments are not JSON-compatible")));
        return;
    }
    auto state = messenger_.lock();
    if (!state || !state->context) {
        pending->answer(ErrorResponse(QStringLiteral("no-engine"), QStringLiteral("no engine runs")));
        return;
    }
    // A Native channel reaches the Application handler of the same name, and the reverse.
    const auto key = std::make_pair(Key(Other(side_)), name_);
    MethodCall call{method, *value};
    // The call is queued on the messenger's context object. Deleting that object in ~Messenger
    // discards the call, and the dropped Pending then answers "no-reply".
    QMetaObject::invokeMethod(
        state->context.get(),
        [weak = messenger_, key, call = std::move(call), pending = std::move(pending)]() mutable {
            // The handler is looked up when the call is delivered, not when it is made. The
            // shared_ptr copy keeps it alive even if it is replaced during the call.
            std::shared_ptr<MethodHandler> handler;
            if (auto s = weak.lock()) {
                auto it = s->handlers.find(key);
                if (it != s->handlers.end())
                    handler = it->second.handler;
            }
            if (!handler) {
                MethodResponse r;
                r.kind = MethodResponse::Kind::NotImplemented;
                pending->answer(std::move(r));
                return;
            }
            // A throwing handler is logged and the loop goes on; if the MethodReply was dropped
            // unanswered, the caller still gets "no-reply".
            try {
                (*handler)(call, std::make_unique<MethodReply>(std::move(pending)));
            } catch (const std::exception& e) {
                std::fprintf(stderr, "brimvale: the handler of %s on %s failed: %s\n", qPrintable(call.method),
                             qPrintable(key.second), e.what());
            }
        },
        Qt::QueuedConnection);
}

} // namespace brimvale::engine
