/*
 * Wraps one top-level Win32 window. Open registers a shared window class on first use, creates the
 * window scaled to its monitor's DPI and passes this object as the creation parameter.
 * WindowProcedure stores that object in the window's user data so later messages reach the virtual
 * HandleMessage. Subclasses hook OnWindowCreated and OnWindowDestroyed; Close runs the latter,
 * destroys the handle and unregisters the class once no Win32Window objects remain. Hosted child
 * content is kept filling the client area and given focus.
 */
#include "host/win32_window.h"

#include "host/resource.h"
#include "platform/engine/engine.h"

namespace brimvale {

namespace {

constexpr const wchar_t kWindowClassName[] = L"HOST_RUNNER_WIN32_WINDOW";

// Live Win32Window objects; the class is unregistered when the last one goes.
int live_window_count = 0;

using EnableNonClientDpiScalingFunction = BOOL(WINAPI*)(HWND);

int Scale(unsigned int source, double scale_factor)
{
    // Example: at 144 DPI the factor is 1.5, so 1024 becomes 1536; at 120 DPI 10 becomes 12, since
    // 12.5 is cut.
    return static_cast<int>(source * scale_factor); // cut, not rounded
}

// The non-client area follows the DPI where the system offers it (Windows 10 and later).
void EnableFullDpiSupportIfAvailable(HWND window)
{
    // Looked up at run time so the program still starts where User32 lacks the function; the
    // module reference is released once it has been called.
    HMODULE user32_module = ::LoadLibraryA("User32.dll");
    if (!user32_module)
        return;
    FARPROC proc = ::GetProcAddress(user32_module, "EnableNonClientDpiScaling");
    if (proc) {
        auto enable = reinterpret_cast<EnableNonClientDpiScalingFunction>(reinterpret_cast<void (*)()>(proc));
        enable(window);
    }
    ::FreeLibrary(user32_module);
}

} // namespace

// Registers the window class on first use and remembers that it did.
class WindowClassRegistry {
public:
    static WindowClassRegistry& Instance()
    {
        static WindowClassRegistry registry;
        return registry;
    }

    const wchar_t* WindowClass()
    {
        // The flag lets every Open after the first reuse the class, and UnregisterWindowClass
        // clears it so a later Open registers it again.
        if (!class_registered_) {
            WNDCLASSW window_class{};
            window_class.style = CS_HREDRAW | CS_VREDRAW;
            window_class.lpfnWndProc = Win32Window::WindowProcedure;
            window_class.cbClsExtra = 0;
            window_class.cbWndExtra = 0;
            window_class.hInstance = ::GetModuleHandleW(nullptr);
            window_class.hIcon = ::LoadIconW(window_class.hInstance, MAKEINTRESOURCEW(IDI_APP_ICON));
            window_class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
            window_class.hbrBackground = nullptr;
            window_class.lpszMenuName = nullptr;
            window_class.lpszClassName = kWindowClassName;
            ::RegisterClassW(&window_class);
            class_registered_ = true;
        }
        return kWindowClassName;
    }

    void UnregisterWindowClass()
    {
        ::UnregisterClassW(kWindowClassName, nullptr);
        class_registered_ = false;
    }

private:
    WindowClassRegistry() = default;
    bool class_registered_ = false;
};

Win32Window::Win32Window()
{
    ++live_window_count;
}

Win32Window::~Win32Window()
{
    // The count drops before Close, so the last object's Close unregisters the class, while Close
    // called from Open or WM_DESTROY keeps it for other live objects.
    --live_window_count;
    Close();
}

bool Win32Window::Open(const std::wstring& title, const Point& origin, const Size& size)
{
    // A second Open first tears down the earlier window, running OnWindowDestroyed.
    Close();

    const wchar_t* window_class = WindowClassRegistry::Instance().WindowClass();

    const POINT target_point = {static_cast<LONG>(origin.x), static_cast<LONG>(origin.y)};
    HMONITOR monitor = ::MonitorFromPoint(target_point, MONITOR_DEFAULTTONEAREST);
    const UINT dpi = engine::monitorDpi(monitor);
    // Origin and size are in 96-DPI units, scaled by the DPI of the monitor nearest the origin.
    const double scale_factor = dpi / 96.0;

    HWND window = ::CreateWindowExW(0, window_class, title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    Scale(origin.x, scale_factor), Scale(origin.y, scale_factor),
                                    Scale(size.width, scale_factor), Scale(size.height, scale_factor), nullptr,
                                    nullptr, ::GetModuleHandleW(nullptr), this);
    if (!window)
        return false;
    // Open succeeds only if the subclass hook does; window_handle_ was already set during
    // WM_NCCREATE, so the hook can read the client area.
    return OnWindowCreated();
}

LRESULT CALLBACK Win32Window::WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    // Messages before WM_NCCREATE find no object in the user data, which starts at zero, and take
    // the default handling; WM_NCCREATE itself also goes on to DefWindowProcW, which lets creation
    // continue.
    if (message == WM_NCCREATE) {
        auto* window_struct = reinterpret_cast<CREATESTRUCTW*>(lparam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window_struct->lpCreateParams));
        EnableFullDpiSupportIfAvailable(window);
        if (auto* that = static_cast<Win32Window*>(window_struct->lpCreateParams))
            that->window_handle_ = window;
    } else if (Win32Window* that = FromHandle(window)) {
        return that->HandleMessage(window, message, wparam, lparam);
    }
    return ::DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_DESTROY:
        // The handle is cleared first so Close does not destroy the window a second time.
        window_handle_ = nullptr;
        Close();
        if (quit_when_closed_)
            ::PostQuitMessage(0);
        return 0;

    case WM_DPICHANGED: {
        // lparam points at the position and size the system suggests for the new DPI.
        const auto* suggested = reinterpret_cast<const RECT*>(lparam);
        const LONG width = suggested->right - suggested->left;
        const LONG height = suggested->bottom - suggested->top;
        ::SetWindowPos(window, nullptr, suggested->left, suggested->top, width, height,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }

    case WM_SIZE: {
        const RECT rect = ClientArea();
        if (child_content_ != nullptr)
            ::MoveWindow(child_content_, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
        return 0;
    }

    case WM_ACTIVATE:
        // Activation moves keyboard focus to the hosted content.
        if (child_content_ != nullptr)
            ::SetFocus(child_content_);
        return 0;
    }

    return ::DefWindowProcW(window, message, wparam, lparam);
}

bool Win32Window::OnWindowCreated()
{
    return true;
}

void Win32Window::OnWindowDestroyed() {}

void Win32Window::Close()
{
    OnWindowDestroyed();
    if (window_handle_) {
        ::DestroyWindow(window_handle_);
        window_handle_ = nullptr;
    }
    if (live_window_count == 0)
        WindowClassRegistry::Instance().UnregisterWindowClass();
}

Win32Window* Win32Window::FromHandle(HWND window) noexcept
{
    return reinterpret_cast<Win32Window*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

void Win32Window::AttachContent(HWND content)
{
    // The content becomes a child of this window, sized to the client area and focused; WM_SIZE
    // and WM_ACTIVATE keep it so.
    child_content_ = content;
    ::SetParent(content, window_handle_);
    const RECT frame = ClientArea();
    ::MoveWindow(content, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
    ::SetFocus(child_content_);
}

RECT Win32Window::ClientArea()
{
    RECT frame{};
    ::GetClientRect(window_handle_, &frame);
    return frame;
}

void Win32Window::SetQuitWhenClosed(bool quit_when_closed)
{
    quit_when_closed_ = quit_when_closed;
}

} // namespace brimvale
