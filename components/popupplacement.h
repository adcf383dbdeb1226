#pragma once
// The toolkit's own popup windows (menus, drop-down lists, tooltips) inside the window of
// the part they belong to. The toolkit keeps them on the screen only; the phone layout's
// window is the phone's screen.
#include <QRect>

class QWidget;

namespace varnhold {

// The window of `anchor` in global coordinates.
QRect globalWindowRect(const QWidget* anchor);
// `rect` (global) moved to lie inside the window of `anchor`, and cut to the window's size
// where it is larger.
QRect insideWindowOf(const QWidget* anchor, const QRect& rect);
// Moves (and if need be shrinks) the popup window inside the window of `anchor`.
void keepInsideWindow(QWidget* popup, const QWidget* anchor);
// From now on a tooltip is kept inside the window of the widget it was asked for. Once is
// enough; later calls do nothing.
void keepToolTipsInsideWindows();

} // namespace varnhold
