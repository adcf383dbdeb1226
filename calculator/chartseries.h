#pragma once
// In-memory chart models the chart painters draw from, and the axis tick helpers.
#include "core/typedlists.h"

#include <QRgb>
#include <QString>
#include <vector>

namespace varnhold {

struct dataChartXY {
    int x = 0; // the year
    double y = 0;
};

class serieChartXY {
public:
    serieChartXY(QRgb areaColor, QRgb lineColor, const QString& name, const QString& label)
        : name(name), label(label), lineColor(lineColor), areaColor(areaColor)
    {
    }

    QString name; // callers find a series by it, exactly
    QString label; // what the chart shows
    QRgb lineColor;
    QRgb areaColor;
    std::vector<dataChartXY> points;

    void add(int x, double y) { points.push_back({x, y}); }
};

class seriesChartXY {
public:
    std::vector<serieChartXY> series;

    // An empty name adds nothing.
    void addSerie(QRgb areaColor, QRgb lineColor, const QString& name, const QString& label);
    // Empties the points; the series, names, labels and colours stay.
    void clearSeries();
    // The distinct x of every point, ascending.
    std::vector<double> getValuesX() const;
    // Sum over the series of max(0, largest y); NaN points are ignored.
    double getSumMaxY() const;
    // Sum over the series of min(0, smallest y); NaN points are ignored.
    double getSumMinY() const;
};

struct dataPieCharts {
    QString title;
    double value = 0;
    double rate = 0; // share of the total, in percent
    QRgb color = 0xFF448AFF;
};

class seriePieCharts {
public:
    std::vector<dataPieCharts> items;

    // Adds to the item whose title matches without regard to case (its colour stays),
    // else appends a new item; the rates follow.
    void add(const QString& title = QString(), double value = 0.0, QRgb color = 0xFF448AFF);
    void calcRate();
    double getTotal() const;
    // No items, or a total of exactly 0 (a NaN total is not empty).
    bool isEmpty() const;
    void clear() { items.clear(); }
};

// One fixed axis tick: where it sits and what it reads.
struct chartTick {
    double value = 0;
    QString label;

    bool operator==(const chartTick&) const = default;
};

class chartsTicks {
public:
    // Value axis: the truncated maximum and minimum, 0, and the thirds on each side of 0.
    static std::vector<chartTick> getNumTickSpec(double maximum, double minimum, bool labels);
    // Category axis: the first and last value, then every step-th value.
    static std::vector<chartTick> getNumListTickSpec(bool labels, int step, const std::vector<double>& values);
};

} // namespace varnhold
