#pragma once
// A strict column-map value: each kind stays what it was made as.
#include "core/localdatetime.h"

#include <QString>
#include <cstdint>
#include <type_traits>
#include <variant>

namespace varnhold {

class Value {
public:
    enum class Kind { Null, Bool, Int, Double, Text, DateTime };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : m_v(b) {}
    Value(int i) : m_v(int64_t(i)) {}
    Value(int64_t i) : m_v(i) {}
    Value(double d) : m_v(d) {}
    Value(const QString& s) : m_v(s) {}
    Value(QString&& s) : m_v(std::move(s)) {}
    Value(const char16_t* s) : m_v(QString::fromUtf16(s)) {}
    Value(const LocalDateTime& t) : m_v(t) {}
    // Any other type (float, unsigned, long long, const char*, pointers) is refused
    // rather than silently turned into another kind.
    template <typename T>
        requires(!std::is_same_v<std::decay_t<T>, Value>)
    Value(T) = delete;

    Kind kind() const { return Kind(m_v.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isInt() const { return kind() == Kind::Int; }
    bool isDouble() const { return kind() == Kind::Double; }
    bool isText() const { return kind() == Kind::Text; }
    bool isDateTime() const { return kind() == Kind::DateTime; }

    const bool* ifBool() const { return std::get_if<bool>(&m_v); }
    const int64_t* ifInt() const { return std::get_if<int64_t>(&m_v); }
    const double* ifDouble() const { return std::get_if<double>(&m_v); }
    const QString* ifText() const { return std::get_if<QString>(&m_v); }
    const LocalDateTime* ifDateTime() const { return std::get_if<LocalDateTime>(&m_v); }

    bool operator==(const Value&) const = default;

    // A readable form for logs and test messages, not a storage format.
    QString debugString() const;

private:
    std::variant<std::monostate, bool, int64_t, double, QString, LocalDateTime> m_v;
};

} // namespace varnhold
