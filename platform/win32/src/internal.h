#pragma once
// Shared state of the Windows layer. Windows belong to the thread that made them and are
// touched only there; the registry's lock covers lookups from other threads (posting).
#include <commctrl.h>
#include <windows.h>

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <limits>
#include <memory>
#include <optional>
#include <mutex>
#include <string>
#include <vector>

namespace brimvale::win32::detail {

// Text: UTF-16 code units held in wchar_t.
QString ToQString(const wchar_t* text, int length = -1);
std::wstring ToWide(const QString& text);
std::wstring WideFromUtf8(const std::string& bytes); // invalid bytes become unpaired surrogates
bool EqualsIgnoringCase(const std::wstring& a, const std::wstring& b);

struct ClassRecord {
    std::wstring name;
    std::wstring menuName;
    WNDCLASSW wc{};
    ATOM atom = 0;
};

struct Subclass {
    SUBCLASSPROC proc = nullptr;
    UINT_PTR id = 0;
    DWORD_PTR refData = 0;
};

class FrameWindowWidget;

struct WindowRecord {
    HWND handle = nullptr;
    std::shared_ptr<ClassRecord> windowClass;
    WNDPROC proc = nullptr;
    LONG_PTR userData = 0;
    LONG_PTR id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr; // child windows: the parent; top-level windows: the owner
    bool messageOnly = false;
    DWORD thread = 0;
    HINSTANCE instance = nullptr;
    std::wstring title;
    std::vector<Subclass> subclasses;
    std::vector<std::pair<std::wstring, HANDLE>> props;
    QPointer<FrameWindowWidget> frame; // top-level windows
    QPointer<QWidget> widget;          // the client area (a child window's own widget)
    std::optional<QRect> pendingOuter; // a top-level's outer rectangle, until its frame is known
    bool created = false;              // WM_CREATE has been answered
    bool destroying = false;
    UINT dpi = USER_DEFAULT_SCREEN_DPI;
    POINT minTrack{0, 0}; // a top-level's outer size limits from WM_GETMINMAXINFO
    POINT maxTrack{std::numeric_limits<LONG>::max(), std::numeric_limits<LONG>::max()};
    LONG sentWidth = -1; // the client size of the last WM_SIZE
    LONG sentHeight = -1;

    bool isChild() const { return (style & WS_CHILD) != 0; }
    bool isTopLevel() const { return !isChild() && !messageOnly; }
};

using WindowPtr = std::shared_ptr<WindowRecord>;

// Registry of windows.
WindowPtr FindWindowRecord(HWND handle);
WindowPtr RequireWindow(HWND handle); // sets ERROR_INVALID_WINDOW_HANDLE when missing
std::vector<WindowPtr> AllWindows();  // creation order
std::vector<WindowPtr> ChildrenOf(HWND parent);
std::vector<HWND> TopLevelWindows();

// Calls the window's procedure through its subclasses.
LRESULT Deliver(const WindowPtr& window, UINT message, WPARAM wParam, LPARAM lParam);

// Messages from Qt events.
void NotifyClientSize(const WindowPtr& window);
void NotifyScreenChange(HWND handle);
void BroadcastToTopLevels(UINT message, WPARAM wParam, LPARAM lParam, bool post);

// Posted messages of destroyed windows are dropped.
void DropPostedMessages(HWND handle);

// Physical pixels (the API) and Qt's logical pixels.
double PixelRatio(const QWidget* widget);

// Icons and cursors behind their handles.
QIcon IconForHandle(HICON icon);
bool CursorForHandle(HCURSOR cursor, Qt::CursorShape* shape);

// Stop requests: the notifier is made once the Qt application exists.
void AttachStopSignalNotifier();

// The module handle of the program itself.
HMODULE MainModule();

// The command line after the program name, as wWinMain receives it.
std::wstring CommandLineTail(const std::wstring& commandLine);

} // namespace brimvale::win32::detail
