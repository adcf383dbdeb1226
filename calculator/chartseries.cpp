/*
 * Builds the data the charts draw: XY series of yearly points, pie items merged by title with
 * their percent shares kept current, and fixed tick lists for the value and category axes. The XY
 * helpers only read the points, collecting the x values or summing each series' extreme y.
 * seriePieCharts::add recomputes every rate after each change. The tick functions are static and
 * return plain value and label pairs, and neither of them sorts its ticks or removes duplicates.
 */
#include "calculator/chartseries.h"

#include "core/numberformat.h"
#include "core/numbertext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace varnhold {

void seriesChartXY::addSerie(QRgb areaColor, QRgb lineColor, const QString& name, const QString& label)
{
    if (name.isEmpty())
        return;
    series.emplace_back(areaColor, lineColor, name, label);
}

void seriesChartXY::clearSeries()
{
    for (auto& s : series)
        s.points.clear();
}

std::vector<double> seriesChartXY::getValuesX() const
{
    numList xs;
    for (const auto& s : series)
        for (const auto& p : s.points)
            xs.add(p.x, true);
    // The points' x values are ints widened to double; sorting works on the collected items in
    // place.
    std::sort(xs.items.begin(), xs.items.end());
    return xs.items;
}

double seriesChartXY::getSumMaxY() const
{
    double sum = 0;
    for (const auto& s : series) {
        // Starting at 0 clamps each series' share, so a series whose points are all negative adds
        // 0. Example: y {3, 7, NaN} and {-2, -5} give 7 + 0 = 7 here, and getSumMinY gives 0 + -5
        // = -5.
        double m = 0;
        for (const auto& p : s.points)
            if (!std::isnan(p.y))
                m = std::max(m, p.y);
        sum += m;
    }
    return sum;
}

double seriesChartXY::getSumMinY() const
{
    double sum = 0;
    for (const auto& s : series) {
        double m = 0;
        for (const auto& p : s.points)
            if (!std::isnan(p.y))
                m = std::min(m, p.y);
        sum += m;
    }
    return sum;
}

void seriePieCharts::add(const QString& title, double value, QRgb color)
{
    const QString key = title.toUpper();
    // Both sides are upper-cased, so "Total" and "TOTAL" merge, and the first match wins.
    auto it = std::find_if(items.begin(), items.end(), [&](const dataPieCharts& d) { return d.title.toUpper() == key; });
    if (it != items.end())
        it->value += value;
    else
        items.push_back({title, value, 0, color});
    // Every rate is recomputed, because a new value changes the total that all items share.
    calcRate();
}

void seriePieCharts::calcRate()
{
    const double total = getTotal();
    for (auto& item : items)
        item.rate = total > 0 ? item.value / total * 100 : 0;
}

double seriePieCharts::getTotal() const
{
    double total = 0;
    for (const auto& item : items)
        total += item.value;
    return total;
}

bool seriePieCharts::isEmpty() const
{
    return items.empty() || getTotal() == 0;
}

namespace {

// A category value's own text: whole numbers without a fraction, as the years are.
QString plainText(double v)
{
    // Below 9e15 every whole double is an exact integer, so the int64 conversion keeps it: 2020.0
    // reads "2020", while 2.5 goes to the shortest text.
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 9e15)
        return QString::number(truncToInt64(v));
    return shortestDoubleText(v);
}

} // namespace

std::vector<chartTick> chartsTicks::getNumTickSpec(double maximum, double minimum, bool labels)
{
    std::vector<chartTick> ticks;
    auto push = [&](int64_t v) {
        const double d = double(v);
        ticks.push_back({d, labels ? Numeric::formatToString(d) : QString()});
    };
    // No ticks are merged, so a maximum and minimum of 0 give three ticks at 0. Example: maximum
    // 900.7 and minimum -30 give 900, -30, 0, 300, 600, -10 and -20.
    const int64_t top = truncToInt64(maximum);
    const int64_t bottom = truncToInt64(minimum);
    push(top);
    push(bottom);
    push(0);
    if (top > 0) {
        const int64_t s = truncToInt64(double(top) / 3);
        push(s);
        push(s + s);
    }
    if (bottom < 0) {
        // |bottom| as a double: negating the lowest int64 would overflow.
        const int64_t s = truncToInt64(std::fabs(double(bottom)) / 3);
        push(-s);
        push(-(s + s));
    }
    return ticks;
}

std::vector<chartTick> chartsTicks::getNumListTickSpec(bool labels, int step, const std::vector<double>& values)
{
    std::vector<chartTick> ticks;
    if (values.empty())
        return ticks;
    ticks.push_back({values.front(), labels ? plainText(values.front()) : QString()});
    ticks.push_back({values.back(), labels ? plainText(values.back()) : QString()});
    // The counter restarts after each hit. Step 3 over the ten values 2020 to 2029 adds 2022, 2025
    // and 2028 after the first and last; a step of 0 or less never matches and adds none.
    int counter = 0;
    for (double v : values) {
        ++counter;
        if (counter == step) {
            const int64_t t = truncToInt64(v);
            ticks.push_back({double(t), labels ? QString::number(t) : QString()});
            counter = 0;
        }
    }
    return ticks;
}

} // namespace varnhold
