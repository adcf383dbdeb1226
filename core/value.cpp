/*
 * debugString renders a Value for logs by its kind: texts in double quotes, doubles through
 * shortestDoubleText, and date-times through toStandardString.
 */
#include "core/value.h"

#include "core/numbertext.h"

namespace varnhold {

QString Value::debugString() const
{
    switch (kind()) {
    case Kind::Null:
        return QStringLiteral("null");
    case Kind::Bool:
        return *ifBool() ? QStringLiteral("true") : QStringLiteral("false");
    case Kind::Int:
        return QString::number(*ifInt());
    case Kind::Double:
        return shortestDoubleText(*ifDouble());
    case Kind::Text:
        return u'"' + *ifText() + u'"';
    case Kind::DateTime:
        return ifDateTime()->toStandardString();
    }
    return {};
}

} // namespace varnhold
