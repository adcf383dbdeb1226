#pragma once
// Fitting a one-line text into its room by shrinking its font, as far as a smallest size.
#include <QFont>
#include <QString>
#include <functional>

namespace varnhold {

struct TextFit {
    double size = 0;     // the size the text would have with all the room it needs
    double smallest = 0; // never below this
    double step = 0.5;   // the sizes tried, down from `size`
};

// The largest size, from fit.size down in fit.step steps, at which `text` drawn with
// fontAt(size) is no wider than `room`; fit.size when it fits or nothing is known of the
// room (0 or less), fit.smallest when even that is too wide (the text then fades out).
// Text does not scale exactly with its size (hinting): each step is measured.
double fittedFontSize(const QString& text, double room, const TextFit& fit,
                      const std::function<QFont(double size)>& fontAt);

} // namespace varnhold
