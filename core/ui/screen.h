#pragma once
// The phone screen ratio and the lengths scaled by it.
#include <QSizeF>
#include <optional>

class QWidget;

namespace varnhold {

class Screen {
public:
    Screen() = delete;
    // (media height / 604, media width / 360): the first component from the height, the
    // second from the width. (1, 1) until init has seen a media size.
    static QSizeF ratio();
    // The media size is the size of the context's window; none without a context.
    static void init(const QWidget* context);
    static void initFromMediaSize(std::optional<QSizeF> mediaSize);
    static void showStatusBar(); // both system bars
    static void hideStatusBar(); // only the bottom bar
};

struct SizeExtension {
    // n scaled by the second component of Screen::ratio (the width's).
    static double rh(double n);
};

} // namespace varnhold
