#pragma once
// Named method channels between the plugins' native code and the application. A channel has
// two ends, one on each side, joined by its name; each end can answer calls from the other and
// call methods on it. Values are JSON-compatible: null (an invalid QVariant), bool, integers
// (delivered as qint64), double, QString, QVariantList and QVariantMap, nested as JSON allows.
// Every call and every answer is delivered later on the UI thread's loop, never at once.
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace brimvale::engine {

// Lists and maps nested deeper than this are not carried.
inline constexpr int kMaxJsonDepth = 256;

// A normalised copy of a JSON-compatible value (integers as qint64, string lists as lists),
// or nothing for a value JSON cannot carry (a date, bytes, NaN or an infinity, an object,
// nesting deeper than kMaxJsonDepth).
std::optional<QVariant> toJsonValue(const QVariant& value);

struct MethodCall {
    QString method;
    QVariant arguments;
};

struct MethodResponse {
    enum class Kind { Success, Error, NotImplemented };
    Kind kind = Kind::NotImplemented;
    QVariant result;
    QString errorCode;
    QString errorMessage;
    QVariant errorDetails;

    bool isSuccess() const { return kind == Kind::Success; }
};

using ReplyHandler = std::function<void(const MethodResponse&)>;

// The answer to one call, given at most once (later answers are ignored). An answer that is
// not JSON-compatible reaches the caller as the error "invalid-result"; a reply dropped without
// an answer (or a call the engine could not deliver any more) as the error "no-reply".
class MethodReply {
public:
    struct Pending;
    explicit MethodReply(std::shared_ptr<Pending> pending);
    ~MethodReply();
    MethodReply(const MethodReply&) = delete;
    MethodReply& operator=(const MethodReply&) = delete;

    void success(const QVariant& result = {});
    void error(const QString& code, const QString& message = {}, const QVariant& details = {});
    void notImplemented();

private:
    std::shared_ptr<Pending> pending_;
};

using MethodHandler = std::function<void(const MethodCall&, std::unique_ptr<MethodReply>)>;

enum class ChannelSide { Native, Application };

// Carries the engine's channels; it goes with the engine. Channels only hold it weakly: a call
// after the engine has gone is answered with the error "no-engine".
class Messenger {
public:
    Messenger();
    ~Messenger();
    Messenger(const Messenger&) = delete;
    Messenger& operator=(const Messenger&) = delete;

    struct State;
    std::weak_ptr<State> state() const { return state_; }

private:
    std::shared_ptr<State> state_;
};

class MethodChannel {
public:
    // The end of the channel `name` on `side`. A later end with the same name and side takes
    // the calls over; destroying an end stops its handler and drops the answers still due to it.
    MethodChannel(Messenger* messenger, QString name, ChannelSide side);
    ~MethodChannel();
    MethodChannel(const MethodChannel&) = delete;
    MethodChannel& operator=(const MethodChannel&) = delete;

    const QString& name() const { return name_; }
    ChannelSide side() const { return side_; }

    // Answers the other end's calls; an empty handler stops answering. A call that finds no
    // handler is answered "not implemented".
    void setMethodHandler(MethodHandler handler);

    // Calls a method on the other end. Arguments that are not JSON-compatible are not sent:
    // the reply is the error "invalid-arguments".
    void invokeMethod(const QString& method, const QVariant& arguments = {}, ReplyHandler onReply = {});

private:
    std::weak_ptr<Messenger::State> messenger_;
    QString name_;
    ChannelSide side_;
    std::shared_ptr<int> alive_;
    int handlerId_ = 0;
};

} // namespace brimvale::engine
