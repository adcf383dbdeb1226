#pragma once
// Channel values built from an input, and the checks on them. A value can be of any kind a
// QVariant may hold when a channel is handed it (the JSON kinds, and others JSON cannot
// carry), and can be nested as deep as 262,143 levels of lists or maps.
#include "fuzz/support/fuzz_input.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace fuzzsupport {

// maxNesting caps the deep kind's levels (a harness whose subject is not deep values keeps
// its executions fast with a small cap).
QVariant decodeValue(FuzzInput& in, int maxNesting = 262'143);
// A text of at most maxLength units: UTF-8, or UTF-16 units (lone surrogates too), or one of
// the words and addresses the plugins read.
QString decodeText(FuzzInput& in, int maxLength);

// Levels of lists and maps (0 for any other value), counted without recursion.
int depthOf(const QVariant& value);
// Takes the value apart level by level: destroying a deep value at once recurses once per level.
void dismantle(QVariant& value);

// The rest read each level in turn; for values no deeper than a few thousand levels.
// Whether the value has the form toJsonValue gives: null, bool, qint64, a finite double, a
// text, and lists and maps of those.
bool isNormalJson(const QVariant& value);
// Whether JSON can carry the value; nothing for the kinds whose answer depends on Qt's own
// JSON conversion.
std::optional<bool> isJsonCompatible(const QVariant& value);
// The same kinds and values all the way down; with numbersByValue an integer and a double of
// the same value count as the same (Qt's JSON keeps whole doubles as integers).
bool sameJson(const QVariant& a, const QVariant& b, bool numbersByValue = false);
// A short description for messages.
QString describe(const QVariant& value);

} // namespace fuzzsupport
