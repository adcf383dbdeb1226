/*
 * Shared helpers for the plugins. One finds the top-level window that holds a registrar's view,
 * and one gives the largest window size the plugins accept. The rest are strict readers that turn
 * a channel argument into a typed value, or into nothing when the type or range is wrong. A
 * handler checks each argument with these readers and answers a failed check through
 * ReplyBadArguments.
 */
#include "platform/plugins/common/plugin_support.h"

#include "platform/win32/qtbridge.h"

#include <cmath>

namespace brimvale::plugins {

HWND MainWindowOf(engine::PluginRegistrar* registrar)
{
    if (!registrar || !registrar->view())
        return nullptr;
    const HWND view = registrar->view()->nativeWindow();
    if (!view || !::IsWindow(view))
        return nullptr;
    // Before the view is embedded, GetAncestor returns the view itself, and the root != view test
    // turns that case into null.
    const HWND root = ::GetAncestor(view, GA_ROOT);
    // Until the host embeds it, the view is its own root and not a top-level window.
    return root && root != view && win32::FrameWidget(root) ? root : nullptr;
}

SIZE MaxWindowSize()
{
    // The limit is three times the virtual screen per side, so a 3840 x 2160 desktop gives 11520 x
    // 6480.
    constexpr LONG kScreensPerSide = 3;
    return {kScreensPerSide * ::GetSystemMetrics(SM_CXVIRTUALSCREEN),
            kScreensPerSide * ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

std::optional<qint64> IntegerArgument(const QVariant& value, qint64 minimum, qint64 maximum)
{
    qint64 result = 0;
    // Only Int and LongLong count as integers here; a Bool, or a numeric string like "5", is
    // refused rather than converted.
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int) {
        result = value.toLongLong();
    } else if (value.typeId() == QMetaType::Double) {
        // Whole doubles in [-2^63, 2^63) convert exactly; the range is then compared as integers,
        // since a bound like INT64_MAX has no double of its own (it rounds up to 2^63).
        const double d = value.toDouble();
        constexpr double kTwoTo63 = 9223372036854775808.0;
        // For example, 3.0 passes as 3, while 1.5, NaN and 2^63 are refused; -2^63 is the lowest
        // accepted value.
        if (!std::isfinite(d) || d != std::trunc(d) || d < -kTwoTo63 || d >= kTwoTo63)
            return std::nullopt;
        result = static_cast<qint64>(d);
    } else {
        return std::nullopt;
    }
    if (result < minimum || result > maximum)
        return std::nullopt;
    return result;
}

std::optional<double> NumberArgument(const QVariant& value, double minimum, double maximum)
{
    double result = 0;
    // Integers are widened to double, so values beyond 2^53 may lose their last digits before the
    // range test.
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
        result = static_cast<double>(value.toLongLong());
    else if (value.typeId() == QMetaType::Double)
        result = value.toDouble();
    else
        return std::nullopt;
    if (!std::isfinite(result) || result < minimum || result > maximum)
        return std::nullopt;
    return result;
}

std::optional<QString> StringArgument(const QVariant& value, qsizetype maxLength)
{
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    QString text = value.toString();
    if (text.size() > maxLength)
        return std::nullopt;
    return text;
}

bool HasValue(const QVariantMap& map, const QString& key)
{
    const auto it = map.constFind(key);
    // An entry holding an invalid or null QVariant counts as absent, the same as a missing key.
    return it != map.constEnd() && it->isValid() && !it->isNull();
}

void ReplyBadArguments(engine::MethodReply& reply, const QString& what)
{
    reply.error(QStringLiteral("bad-arguments"), what);
}

} // namespace brimvale::plugins
