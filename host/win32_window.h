#pragma once
// The host's window base: a top-level window of the class HOST_RUNNER_WIN32_WINDOW, made at the
// monitor's DPI, whose window procedure reaches the object, with at most one child window that
// fills its client area.
#include <windows.h>

#include <string>

namespace brimvale {

class Win32Window {
public:
    struct Point {
        unsigned int x;
        unsigned int y;
        Point(unsigned int x, unsigned int y) : x(x), y(y) {}
    };

    struct Size {
        unsigned int width;
        unsigned int height;
        Size(unsigned int width, unsigned int height) : width(width), height(height) {}
    };

    Win32Window();
    virtual ~Win32Window();

    // Makes the native window at origin and size (logical pixels, scaled by the DPI of the
    // monitor nearest to the origin). True when the window exists and OnWindowCreated agreed.
    bool Open(const std::wstring& title, const Point& origin, const Size& size);

    // Runs OnWindowDestroyed, destroys the native window, and unregisters the window class when
    // no Win32Window is left.
    void Close();

    // Makes content the child that fills the client area and gives it the keyboard focus.
    void AttachContent(HWND content);

    HWND Handle() const { return window_handle_; }

    // When true, the window's destruction posts the quit message.
    void SetQuitWhenClosed(bool quit_when_closed);

    RECT ClientArea();

protected:
    virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
    virtual bool OnWindowCreated();
    virtual void OnWindowDestroyed();

private:
    friend class WindowClassRegistry;

    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
    static Win32Window* FromHandle(HWND window) noexcept;

    bool quit_when_closed_ = false;
    HWND window_handle_ = nullptr;
    HWND child_content_ = nullptr;
};

} // namespace brimvale
