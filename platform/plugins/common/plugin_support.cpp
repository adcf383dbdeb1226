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
    const HWND root = ::GetAncestor(view, GA_ROOT);
    // Until the host embeds it, the view is its own root and not a top-level window.
    return root && root != view && win32::FrameWidget(root) ? root : nullptr;
}

std::optional<qint64> IntegerArgument(const QVariant& value, qint64 minimum, qint64 maximum)
{
    qint64 result = 0;
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int) {
        result = value.toLongLong();
    } else if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        if (!std::isfinite(d) || d != std::trunc(d) || d < static_cast<double>(minimum) ||
            d > static_cast<double>(maximum))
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
    return it != map.constEnd() && it->isValid() && !it->isNull();
}

void ReplyBadArguments(engine::MethodReply& reply, const QString& what)
{
    reply.error(QStringLiteral("bad-arguments"), what);
}

} // namespace brimvale::plugins
