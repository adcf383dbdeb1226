// Channel values: the engine's JSON conversion, a call through a channel, and the plugins'
// readers of the arguments that arrive. Input: a value (values.h), then from the end the
// ranges the readers are asked for.
//
// The conversion gives values of the normal form, and nothing else; it keeps every value
// JSON can carry (up to a modest depth) and refuses the rest, a value nested 100,000 deep
// included, without running out of stack; its result converts to itself and survives Qt's
// JSON. A call answers with the converted arguments or "invalid-arguments". The readers give
// only values within the range asked for, equal to the argument.
#include "fuzz/support/channels.h"
#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/values.h"
#include "platform/engine/channel.h"
#include "platform/plugins/common/plugin_support.h"

#include <QJsonValue>

#include <cmath>
#include <limits>
#include <memory>

using namespace brimvale;
using fuzzsupport::describe;

namespace {

// Every limit must leave room for this much nesting, and refuse this much.
constexpr int kAlwaysCarried = 32;
constexpr int kAlwaysRefused = 100'000;
// The checks below read a value level by level; deeper values are only counted.
constexpr int kDeepestChecked = 1000;

struct Range {
    qint64 minimum, maximum;
};
const Range kRanges[] = {
    {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()},
    {0, 0xFFFF},
    {0, 100000},
    {-(qint64(1) << 53), qint64(1) << 53},
    {std::numeric_limits<qint64>::max() - 1024, std::numeric_limits<qint64>::max()},
    {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::min() + 1024},
};

void checkConversion(const QVariant& value, int depth, const std::optional<QVariant>& json)
{
    if (depth >= kAlwaysRefused)
        FUZZ_CHECK(!json, u"a value nested "_qs + QString::number(depth) + u" levels deep was converted"_qs);
    if (depth > kDeepestChecked)
        return;
    if (!json) {
        if (depth <= kAlwaysCarried)
            FUZZ_CHECK(fuzzsupport::isJsonCompatible(value) != true, u"a JSON value was refused: "_qs + describe(value));
        return;
    }
    FUZZ_CHECK(fuzzsupport::isNormalJson(*json), u"the conversion gave "_qs + describe(*json));
    FUZZ_CHECK(fuzzsupport::isJsonCompatible(value) != false, u"a value JSON cannot carry was converted: "_qs +
                                                                  describe(value));
    const auto again = engine::toJsonValue(*json);
    FUZZ_CHECK(again && fuzzsupport::sameJson(*again, *json), u"a converted value converts to another: "_qs +
                                                                  describe(*json));
    const auto throughQt = engine::toJsonValue(QJsonValue::fromVariant(*json).toVariant());
    FUZZ_CHECK(throughQt && fuzzsupport::sameJson(*throughQt, *json, true),
               u"a converted value changes through QJsonValue: "_qs + describe(*json));
}

// The value arrives at the other end of a channel, which sends it straight back.
void checkCall(const QVariant& value, int depth, const std::optional<QVariant>& json)
{
    static engine::Messenger messenger;
    static engine::MethodChannel echo(&messenger, QStringLiteral("fuzz/echo"), engine::ChannelSide::Native);
    static const bool answering = [] {
        echo.setMethodHandler([](const engine::MethodCall& call, std::unique_ptr<engine::MethodReply> reply) {
            reply->success(call.arguments);
        });
        return true;
    }();
    (void)answering;
    auto answer = fuzzsupport::callChannel(&messenger, QStringLiteral("fuzz/echo"), QStringLiteral("echo"), value);
    FUZZ_CHECK(answer.has_value(), u"a call was not answered"_qs);
    if (json && depth <= kDeepestChecked)
        FUZZ_CHECK(answer->isSuccess() && fuzzsupport::sameJson(answer->result, *json),
                   u"a call answered "_qs + answer->errorCode + u" "_qs + describe(answer->result));
    else if (!json)
        FUZZ_CHECK(answer->kind == engine::MethodResponse::Kind::Error && answer->errorCode == u"invalid-arguments",
                   u"a value JSON cannot carry was answered "_qs + answer->errorCode);
    fuzzsupport::dismantle(answer->result);
}

void checkReaders(const QVariant& json, const Range& range, qsizetype maxLength)
{
    if (const auto i = plugins::IntegerArgument(json, range.minimum, range.maximum)) {
        FUZZ_CHECK(*i >= range.minimum && *i <= range.maximum, u"IntegerArgument gave "_qs + QString::number(*i) +
                                                                   u" outside the range"_qs);
        const bool same = json.typeId() == QMetaType::Double
                              ? static_cast<long double>(*i) == static_cast<long double>(json.toDouble())
                              : *i == json.toLongLong();
        FUZZ_CHECK(same, u"IntegerArgument gave "_qs + QString::number(*i) + u" for "_qs + describe(json));
    }
    const double low = static_cast<double>(range.minimum), high = static_cast<double>(range.maximum);
    if (const auto d = plugins::NumberArgument(json, low, high)) {
        FUZZ_CHECK(std::isfinite(*d) && *d >= low && *d <= high, u"NumberArgument gave "_qs + QString::number(*d));
        FUZZ_CHECK(*d == json.toDouble(), u"NumberArgument gave another number for "_qs + describe(json));
    }
    if (const auto s = plugins::StringArgument(json, maxLength))
        FUZZ_CHECK(s->size() <= maxLength && *s == json.toString(), u"StringArgument gave "_qs + *s);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::FuzzInput in(data, size);
    QVariant value = fuzzsupport::decodeValue(in);
    const Range& range = in.pick(kRanges);
    const auto maxLength = in.integer<qsizetype>(0, 300);

    const int depth = fuzzsupport::depthOf(value);
    std::optional<QVariant> json = engine::toJsonValue(value);
    checkConversion(value, depth, json);
    checkCall(value, depth, json);
    if (json) {
        checkReaders(*json, range, maxLength);
        if (json->typeId() == QMetaType::QVariantMap)
            for (const QString& key : json->toMap().keys())
                plugins::HasValue(json->toMap(), key);
        fuzzsupport::dismantle(*json);
    }
    fuzzsupport::dismantle(value);
    return 0;
}
