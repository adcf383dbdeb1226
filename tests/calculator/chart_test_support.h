#pragma once
// What the chart tests share: the calculator's two colours, the ring of the default
// values, and the values of a tick list.
#include "calculator/chartseries.h"

#include <QRgb>
#include <vector>

namespace charttest {

constexpr QRgb kAmber = 0xFFFFC107;
constexpr QRgb kLightGreen = 0xFF8BC34A;

// Deposits 33000 and interest 55117.25, as the distribution card fills them.
inline varnhold::seriePieCharts defaultPie()
{
    varnhold::seriePieCharts pie;
    pie.add("Total des dépots", 33000, kAmber);
    pie.add("Intérêts cumulés", 55117.25, kLightGreen);
    return pie;
}

template <typename Tick>
std::vector<double> tickValues(const std::vector<Tick>& ticks)
{
    std::vector<double> v;
    for (const auto& t : ticks)
        v.push_back(t.value);
    return v;
}

} // namespace charttest
