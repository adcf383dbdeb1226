#pragma once
// Small typed lists. Each hands out its `items` so callers can read, iterate and sort
// them in place; the operations below are the only logic they carry.
#include <cstdint>
#include <QString>
#include <vector>

namespace varnhold {

struct BoolStruc {
    bool value = false;
    QString name;
};

// Named flags (the error flags of a form's fields). Names compare in upper case;
// names may repeat, and set/get act on the first match.
class BoolStrucList {
public:
    std::vector<BoolStruc> items;

    void add(const QString& name, bool value = false);
    void set(const QString& name, bool value);
    bool get(const QString& name) const;
    bool containTrue() const;
    bool allIsFalse() const;

private:
    BoolStruc* find(const QString& name);
    const BoolStruc* find(const QString& name) const;
};

struct ProgressStruc {
    double max = 100;
    double value = 0;

    void setValue(double v) { value = v; }
    void setMax(double m) { max = m; }
    void inc() { value += 1; }
};

// Numbers in insertion order. Integers and doubles share one list, so items are
// doubles: every integer the callers use (years) is exact in a double.
class numList {
public:
    std::vector<double> items;

    // Numeric equality: 2 and 2.0 are the same number; NaN never exists.
    bool exist(double number) const;
    void add(double number, bool noduplicate = false);
};

// A (text, value) couple. The value type is a parameter; every legend in the system
// pairs a label with an ARGB colour, hence the default.
template <typename T = unsigned int> // QRgb, without QtGui
struct dataCoupleDynamic {
    QString value1;
    T value2{};
};

template <typename T = unsigned int> // QRgb, without QtGui
class listCoupleDynamic {
public:
    std::vector<dataCoupleDynamic<T>> items;

    void add(const QString& value1, const T& value2) { items.push_back({value1, value2}); }
};

} // namespace varnhold
