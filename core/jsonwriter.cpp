/*
 * Writes values and column maps as compact JSON text by hand. jsonObject walks the map in its own
 * order and hands each entry to jsonQuote for the key and jsonValue for the value. jsonValue picks
 * the form by the value's kind, and strings and dates go through jsonQuote.
 */
#include "core/jsonwriter.h"

#include "core/numbertext.h"

#include <cmath>

namespace varnhold {

QString jsonQuote(const QString& text)
{
    QString out;
    // The output needs at least the text plus two quotes; escapes grow it further.
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            out += QStringLiteral("\\\"");
            break;
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\b':
            out += QStringLiteral("\\b");
            break;
        case u'\f':
            out += QStringLiteral("\\f");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
            else
                out += c;
        }
    }
    out += u'"';
    return out;
}

QString jsonValue(const Value& value)
{
    switch (value.kind()) {
    case Value::Kind::Null:
        return QStringLiteral("null");
    case Value::Kind::Bool:
        return *value.ifBool() ? QStringLiteral("true") : QStringLiteral("false");
    case Value::Kind::Int:
        return QString::number(*value.ifInt());
    case Value::Kind::Double: {
        const double d = *value.ifDouble();
        // JSON has no NaN or infinity, so these are written as null.
        return std::isfinite(d) ? shortestDoubleText(d) : QStringLiteral("null");
    }
    case Value::Kind::Text:
        return jsonQuote(*value.ifText());
    case Value::Kind::DateTime:
        return jsonQuote(value.ifDateTime()->toStandardString());
    }
    // Reached only when the kind matches none of the listed cases; it falls back to null.
    return QStringLiteral("null");
}

QString jsonObject(const ColumnMap& map)
{
    QString out(u'{');
    bool first = true;
    for (const auto& [key, value] : map) {
        // A comma goes before every entry but the first, so there is never a trailing comma; an
        // empty map gives {}.
        if (!first)
            out += u',';
        first = false;
        out += jsonQuote(key) + u':' + jsonValue(value);
    }
    out += u'}';
    return out;
}

} // namespace varnhold
