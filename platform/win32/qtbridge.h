#pragma once
// What only this layer has: the Qt objects behind its windows, for the engine and the plugins
// (Linux builds only; on Windows the real windows are used directly).
#include <windows.h>

#include <QString>

#include <functional>
#include <string>

class QApplication;
class QWidget;

namespace brimvale::win32 {

// The process's Qt application object, made on first use: the message queue needs Qt's event
// loop before any engine exists. An application object that exists already is used as it is.
// Null when the process has a Qt application object without widgets. Without a display to
// show windows on, the process ends with exit code 1 and a line saying so.
QApplication* EnsureQtApplication();

// After the program's entry has returned: runs the routines added below, then the pending
// deletions, and ends the application object when this layer made it.
void ShutdownQtApplication();

// Runs once, first thing in ShutdownQtApplication (in the order added): the host's loop has
// stopped and the application object is still whole, so a routine may run its own events.
void AddShutdownRoutine(std::function<void()> routine);

// The widget that shows a window's client area (a child window's own widget), or null.
// Child windows are placed inside it.
QWidget* ClientWidget(HWND window);

// The Qt top-level window behind a top-level window, or null for other windows.
QWidget* FrameWidget(HWND window);

// The window a widget belongs to: its own or its nearest ancestor's, or null.
HWND WindowFromWidget(const QWidget* widget);

// Puts a menu bar above the client area of a top-level window, where Windows draws the menu
// (outside the client area): the client area shrinks and the window gets WM_SIZE. The window
// takes the widget over; null removes the current one. False for a handle that is not a
// top-level window.
bool SetWindowMenuBar(HWND window, QWidget* menuBar);

// Text between the API's UTF-16 (in wchar_t) and Qt.
QString QStringFromWide(const wchar_t* text);
std::wstring WideFromQString(const QString& text);

} // namespace brimvale::win32
