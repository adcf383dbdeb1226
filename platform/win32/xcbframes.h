#pragma once
// Frame timing on Linux under X11 (xcb), where a window's picture lies in memory shared with
// the X server. Nothing here changes what a window shows; on other platforms it does nothing.
#include <QObject>

class QApplication;

namespace brimvale::win32 {

// Installed once on the application object (EnsureQtApplication does it), unless the
// environment sets BRIMVALE_XCB_FRAMES=0: the one switch for all of it.
// - A new picture (the first frame, a larger window) has its pages put in place in one call
//   before anything paints into it, not a page fault at a time under the paint.
// - Once a window has been idle for a moment, the wait for the server that Qt's next paint
//   would start with is taken then, so that the next frame (a keystroke's) paints at once.
class XcbFrames : public QObject {
    Q_OBJECT
public:
    // The application's, or null (another platform, switched off, no application).
    static XcbFrames* install(QApplication* app);

signals:
    // An idle window's wait was taken.
    void idleFrameHandedBack();

private:
    explicit XcbFrames(QObject* parent);
};

} // namespace brimvale::win32
