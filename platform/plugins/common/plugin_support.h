#pragma once
// What the plugin libraries share: the main window a registrar's view lives in, and strict
// readers of channel arguments. Arguments come from outside the native side, so every value is
// checked for its type and range before it is used; a bad one is answered with an error.
#include "platform/engine/channel.h"
#include "platform/engine/engine.h"

#include <windows.h>

#include <QString>
#include <QVariant>

#include <optional>

namespace brimvale::plugins {

// The top-level window that holds the registrar's view, or null while the view is not placed
// in one.
HWND MainWindowOf(engine::PluginRegistrar* registrar);

// The largest window the plugins accept, in pixels: a few times the virtual screen (all
// monitors together) per side. A larger one shows nothing more, and its backing store alone
// would take gigabytes and stall the UI thread.
SIZE MaxWindowSize();

// An integer in [minimum, maximum]; a double counts when it is a whole number.
std::optional<qint64> IntegerArgument(const QVariant& value, qint64 minimum, qint64 maximum);

// A finite number in [minimum, maximum].
std::optional<double> NumberArgument(const QVariant& value, double minimum, double maximum);

// A text of at most maxLength UTF-16 code units.
std::optional<QString> StringArgument(const QVariant& value, qsizetype maxLength);

// An optional map entry: nothing when the key is missing or null.
bool HasValue(const QVariantMap& map, const QString& key);

// Answers "bad-arguments" with what was wrong.
void ReplyBadArguments(engine::MethodReply& reply, const QString& what);

} // namespace brimvale::plugins
