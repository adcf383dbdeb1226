#pragma once
// A column map that keeps its keys in insertion order: the order is observable
// (JSON texts, column lists of generated statements).
#include "core/value.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace varnhold {

class ColumnMap {
public:
    using Entry = std::pair<QString, Value>;

    ColumnMap() = default;
    ColumnMap(std::initializer_list<Entry> entries)
    {
        for (const auto& e : entries)
            set(e.first, e.second);
    }

    // Replaces the value in place when the key exists, else appends.
    void set(const QString& key, Value value)
    {
        if (Value* v = find(key))
            *v = std::move(value);
        else
            m_entries.emplace_back(key, std::move(value));
    }
    bool contains(const QString& key) const { return find(key) != nullptr; }
    const Value* find(const QString& key) const
    {
        for (const auto& e : m_entries)
            if (e.first == key)
                return &e.second;
        return nullptr;
    }
    Value* find(const QString& key)
    {
        for (auto& e : m_entries)
            if (e.first == key)
                return &e.second;
        return nullptr;
    }
    // The value, or null when absent (use find/contains to tell the two apart).
    Value value(const QString& key) const
    {
        const Value* v = find(key);
        return v ? *v : Value();
    }
    bool remove(const QString& key)
    {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->first == key) {
                m_entries.erase(it);
                return true;
            }
        return false;
    }

    void reserve(qsizetype n) { m_entries.reserve(size_t(n)); }
    qsizetype size() const { return qsizetype(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }
    auto begin() { return m_entries.begin(); }
    auto end() { return m_entries.end(); }
    QStringList keys() const
    {
        QStringList k;
        for (const auto& e : m_entries)
            k << e.first;
        return k;
    }
    bool operator==(const ColumnMap&) const = default;

private:
    std::vector<Entry> m_entries;
};

} // namespace varnhold
