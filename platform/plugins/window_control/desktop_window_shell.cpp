/*
 * Drives the host's main window from the application. Host finds the exported operation table,
 * once per process or through a test lookup, and accepts it only when it is large enough and every
 * operation is present and loaded; without a table each operation returns early. Placement and
 * title changes travel as heap blocks sent synchronously in the private message, and they are
 * freed here unless the window's answer says it took them. whenReady callbacks queue in one shared
 * ShellState until a FirstFrameWatcher sees the first visible paint; RunReadyCallbacks then lets
 * the window be shown and drains the queue, and later callbacks run on a zero-delay timer.
 */
#include "platform/plugins/window_control/desktop_window_shell.h"

#include <windows.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

#ifndef _WIN32
#include "platform/win32/qtbridge.h"
#include <dlfcn.h>
#endif

namespace brimvale {

namespace {

// Looked up once: the table is the program's own, there from the start. A look-up walks every
// loaded library under the loader's lock, and the first-frame watcher asks at each paint,
// while a thread may be loading a library (SQLite) and holding that lock.
const BrimvaleWindowControlApi* LookUpInProcess()
{
    // The lambda runs once and a null result is kept as well, so a table exported later is never
    // found.
    static const BrimvaleWindowControlApi* const api = [] {
#ifdef _WIN32
        FARPROC symbol = ::GetProcAddress(::GetModuleHandleW(nullptr), BRIMVALE_WINDOW_CONTROL_API_NAME);
        return reinterpret_cast<const BrimvaleWindowControlApi*>(reinterpret_cast<void*>(symbol));
#else
        return static_cast<const BrimvaleWindowControlApi*>(::dlsym(RTLD_DEFAULT, BRIMVALE_WINDOW_CONTROL_API_NAME));
#endif
    }();
    return api;
}

class FirstFrameWatcher;

struct ShellState {
    DesktopWindowShell::HostLookup lookup;
    DesktopWindowShell::LogSink log;
    bool noHostReported = false;
    bool firstFrameDrawn = false;
    bool centred = false;
    std::vector<std::function<void()>> waiting;
    std::unique_ptr<FirstFrameWatcher> watcher;
};

ShellState& State()
{
    static ShellState state;
    return state;
}

void Log(const QString& line)
{
    if (State().log)
        State().log(line);
}

const BrimvaleWindowControlApi* Host()
{
    ShellState& s = State();
    const BrimvaleWindowControlApi* api = s.lookup ? s.lookup() : LookUpInProcess();
    // The size check refuses a table shorter than this one; isLoaded is called last, only after
    // every pointer is known to be non-null.
    const bool usable = api && api->size >= sizeof(BrimvaleWindowControlApi) && api->isLoaded && api->mainWindow &&
                        api->allowShowing && api->setMinimumSize && api->isLoaded();
    if (usable)
        return api;
    // The line is logged once, however many operations find no host, until setHostLookupForTesting
    // clears the flag.
    if (!s.noHostReported) {
        s.noHostReported = true;
        Log(QStringLiteral("DesktopWindowShell: no host window control in this process; the window is left as it is"));
    }
    return nullptr;
}

HWND MainWindow()
{
    const BrimvaleWindowControlApi* api = Host();
    return api ? api->mainWindow() : nullptr;
}

void RunReadyCallbacks();

// Waits for the first paint of the main window (any window where the frame is not known), then
// lets the rest of that turn of the loop draw it before it runs the callbacks.
class FirstFrameWatcher final : public QObject {
public:
    FirstFrameWatcher()
    {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // seen_ stops a second paint from scheduling a second run before the watcher is deleted.
        if (event->type() != QEvent::Paint || seen_ || !object->isWidgetType())
            return false;
        const auto* widget = static_cast<QWidget*>(object);
#ifndef _WIN32
        const QWidget* frame = win32::FrameWidget(MainWindow());
        if (frame && widget->window() != frame)
            return false;
#endif
        if (!widget->isVisible())
            return false;
        seen_ = true;
        // The zero-delay timer has the watcher as its context, so the callbacks run after the
        // current paint's turn, and not at all if the watcher is destroyed first.
        QTimer::singleShot(0, this, [] { RunReadyCallbacks(); });
        return false;
    }

private:
    bool seen_ = false;
};

void RunReadyCallbacks()
{
    ShellState& s = State();
    const BrimvaleWindowControlApi* api = Host();
    // With no host the queue is left untouched and the window is not allowed to show.
    if (!api)
        return;
    if (!s.firstFrameDrawn) {
        // allowShowing is called only on the first run; later runs just drain the queue.
        s.firstFrameDrawn = true;
        api->allowShowing(TRUE);
        if (s.watcher) {
            // Not deleted from inside its own timer's call.
            s.watcher.release()->deleteLater();
        }
    }
    std::vector<std::function<void()>> callbacks;
    // Swapping first means a callback that calls whenReady adds to a fresh queue, which gets its
    // own timer because its size is one, instead of growing the vector being iterated.
    callbacks.swap(s.waiting);
    for (const auto& callback : callbacks) {
        // Only std::exception is caught; each failure is logged to the sink and to stderr, and the
        // remaining callbacks still run.
        try {
            callback();
        } catch (const std::exception& e) {
            Log(QStringLiteral("DesktopWindowShell: a ready callback failed: ") + QString::fromUtf8(e.what()));
            std::fprintf(stderr, "DesktopWindowShell: a ready callback failed: %s\n", e.what());
        }
    }
}

template <typename Block>
Block* NewBlock()
{
    // HEAP_ZERO_MEMORY leaves every field after size at zero, such as x and y of a placement.
    auto* block = static_cast<Block*>(::HeapAlloc(::GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(Block)));
    if (block)
        block->size = sizeof(Block);
    return block;
}

// Sends a block to the main window; when the window did not take it, it is freed here.
bool SendBlock(HWND window, WPARAM action, void* block, void* extra = nullptr)
{
    const LRESULT answer = ::SendMessageW(window, BRIMVALE_WM_WINDOW_CONTROL, action, reinterpret_cast<LPARAM>(block));
    if (answer == BRIMVALE_WC_APPLIED)
        return true;
    // On REFUSED the host has already freed the block. Any other answer, such as 0 from a window
    // without window control, leaves both blocks with the sender, so they are freed here.
    if (answer != BRIMVALE_WC_REFUSED) {
        if (extra)
            ::HeapFree(::GetProcessHeap(), 0, extra);
        ::HeapFree(::GetProcessHeap(), 0, block);
    }
    return false;
}

void Place(std::uint32_t flags, QSize size = {})
{
    const HWND window = MainWindow();
    if (!window)
        return;
    auto* block = NewBlock<BrimvaleWindowPlacement>();
    if (!block)
        return;
    block->flags = flags;
    block->width = size.width();
    block->height = size.height();
    SendBlock(window, BRIMVALE_WC_PLACE, block);
}

} // namespace

void DesktopWindowShell::whenReady(std::function<void()> callback)
{
    if (!callback || !Host())
        return;
    ShellState& s = State();
    s.waiting.push_back(std::move(callback));
    if (s.firstFrameDrawn) {
        // A size of one means no timer is pending yet; a callback added before that timer fires
        // joins the same run.
        if (s.waiting.size() == 1)
            QTimer::singleShot(0, QCoreApplication::instance(), [] { RunReadyCallbacks(); });
        return;
    }
    // Before the first frame, one watcher serves every waiting callback.
    if (!s.watcher)
        s.watcher = std::make_unique<FirstFrameWatcher>();
}

bool DesktopWindowShell::hasHost()
{
    return Host() != nullptr;
}

HWND DesktopWindowShell::nativeWindow()
{
    return MainWindow();
}

void DesktopWindowShell::setMinimumSize(QSize size)
{
    if (const BrimvaleWindowControlApi* api = Host())
        api->setMinimumSize(size.width(), size.height());
}

void DesktopWindowShell::setSize(QSize size)
{
    // For example, after setAlignment(centre) this sends the flags 0x2 | 0x4 = 0x6, so the host
    // centres the window again after resizing it.
    Place(BRIMVALE_WC_SIZE | (State().centred ? BRIMVALE_WC_CENTRE : 0u), size);
}

void DesktopWindowShell::setAlignment(Alignment alignment)
{
    if (alignment != Alignment::centre)
        return;
    // Once set, the flag stays until setHostLookupForTesting clears it.
    State().centred = true;
    Place(BRIMVALE_WC_CENTRE);
}

void DesktopWindowShell::setTitle(const QString& title)
{
    const HWND window = MainWindow();
    if (!window)
        return;
    // A zero-terminated copy the host frees: UTF-16 on Windows, UTF-8 elsewhere.
#ifdef _WIN32
    const std::size_t units = static_cast<std::size_t>(title.size());
    const void* source = title.utf16();
#else
    const QByteArray utf8 = title.toUtf8();
    const std::size_t units = static_cast<std::size_t>(utf8.size());
    const void* source = utf8.constData();
#endif
    // For example, "Été" is 3 UTF-16 units on Windows (4 wchar_t allocated) and 5 UTF-8 bytes
    // elsewhere (6 allocated); the zeroed last unit is the terminator.
    auto* text = static_cast<BrimvaleTitleChar*>(
        ::HeapAlloc(::GetProcessHeap(), HEAP_ZERO_MEMORY, (units + 1) * sizeof(BrimvaleTitleChar)));
    if (!text)
        return;
    std::memcpy(text, source, units * sizeof(BrimvaleTitleChar));
    auto* block = NewBlock<BrimvaleWindowTitle>();
    if (!block) {
        ::HeapFree(::GetProcessHeap(), 0, text);
        return;
    }
    block->text = text;
    // The text is passed as extra so that it is freed together with the block when the window did
    // not take them.
    SendBlock(window, BRIMVALE_WC_SET_TITLE, block, text);
}

void DesktopWindowShell::show()
{
    const HWND window = MainWindow();
    if (!window)
        return;
    ::ShowWindow(window, SW_SHOW);
    ::SendMessageW(window, BRIMVALE_WM_WINDOW_CONTROL, BRIMVALE_WC_REFRESH_CHILD, 0);
}

void DesktopWindowShell::setLogSink(LogSink sink) { State().log = std::move(sink); }

void DesktopWindowShell::setHostLookupForTesting(HostLookup lookup)
{
    ShellState& s = State();
    s.lookup = std::move(lookup);
    s.noHostReported = false;
    s.firstFrameDrawn = false;
    s.centred = false;
    s.waiting.clear();
    // Resetting deletes the watcher at once, which also drops any timer it had pending.
    s.watcher.reset();
}

} // namespace brimvale
