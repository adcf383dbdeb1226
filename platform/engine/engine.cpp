// The engine: project, view controller, view, plugin registrars, loading and running the
// application library.
#include "platform/engine/engine.h"

#include "platform/engine/app.h"
#include "platform/engine/channel.h"
#include "platform/win32/qtbridge.h"

#include <shellscalingapi.h>
#include <windows.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <dlfcn.h>
#include <exception>
#include <future>
#include <iostream>

namespace brimvale::engine {

namespace {

// The view windows are created with this class name. EnsureViewClass registers it once per
// process.
constexpr wchar_t kViewClassName[] = L"BRIMVALE_ENGINE_VIEW";

using Entry = void (*)(int, const char* const*);

// Each Engine adds itself here when constructed and removes itself when destroyed. Once the newest
// engine is destroyed, the one made before it becomes the running engine again.
std::vector<Engine*> liveEngines;       // the last one is the running engine
// This is set only around the call to an entry. While an entry runs, runApp and the other free
// functions find its engine even if a newer engine exists.
thread_local Engine* enteringEngine = nullptr; // the engine whose entry runs now

// Every message goes to default processing; the procedure adds no behaviour of its own.
LRESULT CALLBACK ViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

// If GetClassInfoW already finds the class under this module, the function returns true. A second
// ViewController therefore never reaches RegisterClassW with a class that already exists.
bool EnsureViewClass()
{
    WNDCLASSW existing{};
    if (GetClassInfoW(GetModuleHandleW(nullptr), kViewClassName, &existing))
        return true;
    WNDCLASSW wc{};
    wc.lpfnWndProc = ViewProcedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kViewClassName;
    return RegisterClassW(&wc) != 0;
}

// A return of 0 means the call failed, and 4096 means the buffer filled and the path may be cut
// short. In both cases the current directory is used instead.
QString ProgramFolder()
{
    wchar_t path[4096];
    const DWORD n = GetModuleFileNameW(nullptr, path, 4096);
    if (n == 0 || n >= 4096)
        return QDir::currentPath();
    return QFileInfo(win32::QStringFromWide(path)).absolutePath();
}

// An absolute path is only cleaned. A relative one is joined to the program folder: "assets"
// beside C:/app/bin/x.exe becomes C:/app/bin/assets, and "../x" becomes C:/app/x.
QString Resolve(const std::wstring& path)
{
    const QString p = win32::QStringFromWide(path.c_str());
    if (QDir::isAbsolutePath(p))
        return QDir::cleanPath(p);
    return QDir::cleanPath(ProgramFolder() + u'/' + p);
}

// An empty folder yields the bare name, which Resolve later takes from the program folder.
std::wstring Join(const std::wstring& folder, const wchar_t* name)
{
    if (folder.empty())
        return name;
    return folder + L"/" + name;
}

} // namespace

// Engine owns this state. The library handle stored here is not closed when the engine is
// destroyed.
struct Engine::Private {
    // The project starts from an empty folder and is replaced by the controller's project before
    // the engine is built.
    EngineProject project{std::wstring()};
    QString assetsFolder;
    void* library = nullptr;
    Entry entry = nullptr;
    std::unique_ptr<Messenger> messenger = std::make_unique<Messenger>();
    std::vector<std::unique_ptr<PluginRegistrar>> registrars;
    EngineView* view = nullptr;
    std::unique_ptr<QObject> anchor = std::make_unique<QObject>(); // cancels the pending entry
    QPointer<QWidget> root;
    // Handler ids are counted per engine across all its registrars, starting at 1, so no id handed
    // out is 0.
    int nextHandlerId = 1;
};

EngineProject::EngineProject(const std::wstring& folder)
    : assetsPath_(Join(folder, L"app_assets")),
      icuDataPath_(Join(folder, L"icudtl.dat")),
      applicationLibraryPath_(Join(folder, L"app.so"))
{
}

EngineProject::EngineProject(std::wstring assetsPath, std::wstring icuDataPath, std::wstring applicationLibraryPath)
    : assetsPath_(std::move(assetsPath)),
      icuDataPath_(std::move(icuDataPath)),
      applicationLibraryPath_(std::move(applicationLibraryPath))
{
}

PluginRegistrar::PluginRegistrar(Engine* engine, std::string name) : engine_(engine), name_(std::move(name)) {}

// Handlers are cleared before the plugins are destroyed, so a plugin destructor that removes its
// handler finds nothing left to remove.
PluginRegistrar::~PluginRegistrar()
{
    handlers_.clear();
    // Newest first: a plugin may lean on one added before it.
    while (!plugins_.empty())
        plugins_.pop_back();
}

Messenger* PluginRegistrar::messenger() const
{
    return engine_->messenger();
}

EngineView* PluginRegistrar::view() const
{
    return engine_->d_->view;
}

void PluginRegistrar::addPlugin(std::unique_ptr<Plugin> plugin)
{
    if (plugin)
        plugins_.push_back(std::move(plugin));
}

int PluginRegistrar::addTopLevelMessageHandler(TopLevelMessageHandler handler)
{
    // The id comes from the engine's counter, so it is unique across every registrar of this
    // engine.
    const int id = engine_->nextHandlerId();
    handlers_.emplace_back(id, std::move(handler));
    return id;
}

void PluginRegistrar::removeTopLevelMessageHandler(int id)
{
    // An unknown id, or one already removed, removes nothing.
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

// From here on, RunningEngine returns this engine while no other entry is running.
Engine::Engine(std::unique_ptr<Private> d) : d_(std::move(d))
{
    liveEngines.push_back(this);
}

// Leaving liveEngines first means RunningEngine stops returning this engine before its parts are
// torn down.
Engine::~Engine()
{
    std::erase(liveEngines, this);
    if (enteringEngine == this)
        enteringEngine = nullptr;
    // Resetting the anchor disconnects the single-shot entry call if it has not fired yet, so the
    // entry never runs on a dead engine.
    d_->anchor.reset();
    // Plugins first (newest first), while the view and the messenger still exist.
    while (!d_->registrars.empty())
        d_->registrars.pop_back();
    // The messenger goes after the registrars, so the plugins' channels are destroyed while their
    // messenger still exists.
    d_->messenger.reset();
    // The library stays loaded: widgets it made may still be waiting for deletion.
}

PluginRegistrar* Engine::registrarForPlugin(const std::string& pluginName)
{
    for (const auto& r : d_->registrars)
        if (r->name() == pluginName)
            return r.get();
    // new is used because the constructor is private to Engine, which make_unique cannot reach. A
    // new registrar is appended, which keeps the first-asked order.
    d_->registrars.push_back(std::unique_ptr<PluginRegistrar>(new PluginRegistrar(this, pluginName)));
    return d_->registrars.back().get();
}

std::vector<std::string> Engine::registrarNames() const
{
    std::vector<std::string> names;
    for (const auto& r : d_->registrars)
        names.push_back(r->name());
    return names;
}

void Engine::reloadSystemFonts()
{
    // Without a view or its client widget there is nothing to refresh.
    QWidget* host = d_->view ? win32::ClientWidget(d_->view->nativeWindow()) : nullptr;
    if (!host)
        return;
    // Qt has no call to read the system's font list again; what the engine can do is make
    // every widget resolve its font anew and lay itself out again.
    QList<QWidget*> widgets = host->findChildren<QWidget*>();
    // The host is prepended, so it gets the event first, followed by its descendants.
    widgets.prepend(host);
    for (QWidget* w : widgets) {
        QEvent event(QEvent::ApplicationFontChange);
        QCoreApplication::sendEvent(w, &event);
        // After the font change, layouts recompute their size hints with the new metrics.
        w->updateGeometry();
    }
    host->update();
}

Messenger* Engine::messenger() const
{
    return d_->messenger.get();
}

const EngineProject& Engine::project() const
{
    return d_->project;
}

std::optional<LRESULT> Engine::handleTopLevelMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The handlers are copied first, so a handler that adds or removes handlers while it runs does
    // not disturb this loop.
    std::vector<TopLevelMessageHandler> handlers;
    for (const auto& r : d_->registrars)
        for (const auto& h : r->handlers_)
            handlers.push_back(h.second);
    for (const auto& h : handlers) {
        if (!h)
            continue;
        // The first handler that returns a value wins, and later handlers are not asked.
        if (const std::optional<LRESULT> result = h(window, message, wParam, lParam))
            return result;
    }
    return std::nullopt;
}

int Engine::nextHandlerId()
{
    return d_->nextHandlerId++;
}

EngineView::~EngineView()
{
    if (IsWindow(window_))
        DestroyWindow(window_);
}

// Each check sets error_ and returns on failure, leaving engine_ and view_ empty, so only the
// first failure is reported.
ViewController::ViewController(int width, int height, const EngineProject& project)
{
    if (!win32::EnsureQtApplication()) {
        error_ = "the user-interface toolkit could not be started";
        return;
    }
    const QString assets = Resolve(project.assetsPath());
    const QString library = Resolve(project.applicationLibraryPath());
    if (!QFileInfo(assets).isDir()) {
        error_ = "the asset folder " + assets.toStdString() + " is missing";
        return;
    }
    if (!QFileInfo(library).isFile()) {
        error_ = "the application library " + library.toStdString() + " is missing";
        return;
    }
    // The system fonts are read (the font database is thread-safe) while the library loads:
    // the application's first measured text would wait for them otherwise. Done before this
    // returns, whichever way (the future waits as it goes), while the toolkit is still there.
    const std::future<void> fontsRead = std::async(std::launch::async, [] { QFontDatabase::families(); });
    // RTLD_NOW resolves every symbol at load time, so unresolved ones fail here rather than at
    // first use. RTLD_LOCAL keeps the library's symbols out of the global scope.
    void* handle = dlopen(QFile::encodeName(library).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error_ = "the application library " + library.toStdString() + " cannot be loaded: " + (why ? why : "");
        return;
    }
    auto entry = reinterpret_cast<Entry>(dlsym(handle, BRIMVALE_APP_ENTRY_NAME));
    if (!entry) {
        dlclose(handle);
        error_ = "the application library " + library.toStdString() + " has no entry " BRIMVALE_APP_ENTRY_NAME;
        return;
    }
    if (!EnsureViewClass()) {
        error_ = "the engine's view class could not be registered";
        return;
    }
    // The window is parented to HWND_MESSAGE, so it exists without a visible parent until the host
    // re-parents it.
    const HWND window = CreateWindowExW(0, kViewClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                        width, height, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window) {
        error_ = "the engine's view could not be created";
        return;
    }
    // With StrongFocus the host accepts both tab and click focus. runApp later passes that focus
    // on to the root widget through a focus proxy.
    if (QWidget* host = win32::ClientWidget(window))
        host->setFocusPolicy(Qt::StrongFocus);
    view_.reset(new EngineView(window));

    // The engine state is built only after every step above has succeeded.
    auto d = std::make_unique<Engine::Private>();
    d->project = project;
    d->assetsFolder = assets;
    d->library = handle;
    d->entry = entry;
    d->view = view_.get();
    engine_.reset(new Engine(std::move(d)));

    // The application's entry runs on the UI thread once its loop runs, after the host has
    // registered the plugins and embedded the view.
    Engine* engine = engine_.get();
    // A zero delay queues the call for the UI loop. Because the anchor is the context, the call is
    // dropped if the engine is destroyed first.
    QTimer::singleShot(0, engine->d_->anchor.get(), [engine] {
        std::vector<const char*> argv;
        for (const auto& a : engine->d_->project.entryArguments())
            argv.push_back(a.c_str());
        // argc counts the real arguments before the null terminator is added, so {"--x"} gives
        // argc 1 and argv {"--x", nullptr}.
        const int argc = static_cast<int>(argv.size());
        argv.push_back(nullptr);
        // The previous value is kept for the case where the entry runs while another engine's
        // entry is still running.
        Engine* previous = enteringEngine;
        enteringEngine = engine;
        // Exceptions are caught and reported here rather than let out of the queued call.
        try {
            engine->d_->entry(argc, argv.data());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "brimvale: the application's entry failed: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "brimvale: the application's entry failed\n");
        }
        // The previous value is restored only if this engine is still the one set. If the engine
        // was destroyed during its entry, the destructor has already cleared it.
        if (enteringEngine == engine)
            enteringEngine = previous;
    });
}

ViewController::~ViewController()
{
    // The engine goes before the view, so plugins are destroyed while the view's window still
    // exists.
    engine_.reset();
    view_.reset();
}

std::optional<LRESULT> ViewController::handleTopLevelMessage(HWND window, UINT message, WPARAM wParam,
                                                             LPARAM lParam)
{
    // When creation failed there is no engine, so every message is left to the host.
    if (!engine_)
        return std::nullopt;
    return engine_->handleTopLevelMessage(window, message, wParam, lParam);
}

// Returns the horizontal effective DPI. A failed call or a zero value falls back to 96.
UINT monitorDpi(HMONITOR monitor)
{
    UINT x = USER_DEFAULT_SCREEN_DPI;
    UINT y = USER_DEFAULT_SCREEN_DPI;
    if (FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &x, &y)) || x == 0)
        return USER_DEFAULT_SCREEN_DPI;
    return x;
}

// The engine writes through the C streams (Qt's messages too), which follow a reopened stdout
// and stderr by themselves; the C++ streams lose a failed state from before.
void resyncOutputStreams()
{
    // Pending C output is flushed first. The C++ streams then only need their error flags cleared.
    std::fflush(stdout);
    std::fflush(stderr);
    std::cout.clear();
    std::cerr.clear();
    std::clog.clear();
    std::wcout.clear();
    std::wcerr.clear();
}

// This gives the free functions below access to the engine's private state.
struct EngineAccess {
    static Engine::Private* d(Engine* e) { return e->d_.get(); }
};

namespace {
// The engine whose entry is running wins; otherwise the newest live engine; otherwise null.
Engine* RunningEngine()
{
    if (enteringEngine)
        return enteringEngine;
    return liveEngines.empty() ? nullptr : liveEngines.back();
}
} // namespace


void runApp(QWidget* root)
{
    // A null root is ignored.
    if (!root)
        return;
    Engine* engine = RunningEngine();
    Engine::Private* d = engine ? EngineAccess::d(engine) : nullptr;
    QWidget* host = d && d->view ? win32::ClientWidget(d->view->nativeWindow()) : nullptr;
    if (!host) {
        std::fprintf(stderr, "brimvale: runApp was called while no engine runs\n");
        // runApp takes ownership of root, so with no host to hold it, the root is deleted here.
        delete root;
        return;
    }
    // A QVBoxLayout from an earlier call is reused. Otherwise a new one with no margins or spacing
    // is made, so the root fills the host.
    auto* layout = qobject_cast<QVBoxLayout*>(host->layout());
    if (!layout) {
        layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    // The old root is removed and deleted later rather than at once, in case it is still handling
    // an event. Passing the same root again keeps it.
    if (QWidget* old = d->root; old && old != root) {
        layout->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    // Focus is read before the swap, because removing the old root can move it.
    const bool hadFocus = host->hasFocus() || host->window()->focusWidget() == host;
    d->root = root;
    layout->addWidget(root);
    root->show();
    // With the root as focus proxy, focusing the host focuses the root.
    host->setFocusProxy(root);
    if (hadFocus)
        root->setFocus(Qt::OtherFocusReason);
}

// Returns null when no engine runs.
Messenger* applicationMessenger()
{
    Engine* engine = RunningEngine();
    return engine ? engine->messenger() : nullptr;
}

QString assetBundlePath()
{
    Engine* engine = RunningEngine();
    // Returns an empty string when no engine runs.
    return engine ? EngineAccess::d(engine)->assetsFolder : QString();
}

void atProgramEnd(std::function<void()> finish)
{
    // The routine is handed to the win32 bridge's shutdown list.
    win32::AddShutdownRoutine(std::move(finish));
}

} // namespace brimvale::engine
