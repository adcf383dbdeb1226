/*
 * Finds a font size at which a one-line text fits a width, measuring its advance at candidate
 * sizes from a proportional guess downward.
 */
#include "components/textfit.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace varnhold {

double fittedFontSize(const QString& text, double room, const TextFit& fit,
                      const std::function<QFont(double size)>& fontAt)
{
    const auto width = [&](double size) { return QFontMetricsF(fontAt(size)).horizontalAdvance(text); };
    const double natural = width(fit.size);
    // The natural <= 0 check keeps the proportion below from dividing by zero.
    if (room <= 0 || natural <= room || natural <= 0)
        return fit.size;
    const double step = fit.step > 0 ? fit.step : 0.5;
    // A first guess in proportion, then down until it fits.
    double size = std::min(fit.size - step, std::floor(fit.size * room / natural / step) * step);
    for (; size > fit.smallest; size -= step)
        if (width(size) <= room)
            break;
    // The loop stops on reaching the smallest size without measuring it, so the result never goes
    // below fit.smallest.
    return std::max(fit.smallest, size);
}

} // namespace varnhold
