#pragma once
// Compact JSON that keeps the key order it is given (QJsonObject sorts keys).
#include "core/columnmap.h"

#include <QString>

namespace varnhold {

// A JSON string literal: quotes, backslashes and control characters escaped,
// everything else (non-ASCII included) kept as it is.
QString jsonQuote(const QString& text);

// One value: null, true/false, integers, doubles in their shortest form
// (non-finite ones as null, which JSON cannot carry), texts, dates in the standard form.
QString jsonValue(const Value& value);

// {"key":value,...} in the map's order.
QString jsonObject(const ColumnMap& map);

} // namespace varnhold
