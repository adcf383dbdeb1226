#pragma once
// The bytes of one input, read from both ends: numbers and choices from the end, texts and
// byte runs from the front. A mutation then changes either the shape of what a harness
// builds or its contents, rarely both. Once the bytes run out every number is its minimum.
#include <QByteArray>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace fuzzsupport {

class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    size_t remaining() const { return m_size; }
    bool empty() const { return m_size == 0; }

    // An integer in [min, max], from as few bytes at the end as the range needs.
    template <typename T>
    T integer(T min, T max)
    {
        static_assert(std::is_integral_v<T>);
        const uint64_t range = uint64_t(max) - uint64_t(min);
        uint64_t v = 0;
        for (size_t used = 0; used < sizeof(T) && m_size > 0 && (range >> (8 * used)) != 0; ++used)
            v = (v << 8) | m_data[--m_size];
        if (range != std::numeric_limits<uint64_t>::max())
            v %= range + 1;
        return T(uint64_t(min) + v);
    }
    uint8_t byte() { return integer<uint8_t>(0, 255); }
    bool flag() { return byte() & 1; }
    // Any double, NaN and the infinities included: eight bytes taken as its bit pattern.
    double rawDouble()
    {
        return std::bit_cast<double>(integer<uint64_t>(0, std::numeric_limits<uint64_t>::max()));
    }
    template <typename T, size_t N>
    const T& pick(const T (&items)[N])
    {
        return items[integer<size_t>(0, N - 1)];
    }

    // Up to n bytes from the front.
    QByteArray bytes(size_t n)
    {
        const size_t k = n < m_size ? n : m_size;
        QByteArray out(reinterpret_cast<const char*>(m_data), qsizetype(k));
        m_data += k;
        m_size -= k;
        return out;
    }
    QByteArray rest() { return bytes(m_size); }

private:
    const uint8_t* m_data;
    size_t m_size;
};

} // namespace fuzzsupport
