// A stand-in for the engine on Windows, for the CI check only: plain Win32 that answers the
// contract of platform/engine/engine.h, so every file of host/ links and runs as a Windows
// program. It loads data\app.so as a library and, once the message loop runs, calls its entry
// from the view: a child window that the host embeds.
#include "platform/engine/engine.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <utility>

namespace brimvale::engine {

namespace {

// Window class of the view; stub_app finds the view by this class name, so the two must match.
constexpr wchar_t kViewClass[] = L"BRIMVALE_ENGINE_VIEW";
// Private message the view posts to itself, so the entry runs from inside the message loop and not
// from the controller's constructor.
constexpr UINT kRunEntry = WM_APP + 1;
// Exported name looked up in the application library; stub_app exports its entry under the same
// name.
constexpr char kEntryName[] = "brimvale_app_main";

using Entry = void (*)(int, const char* const*);

// Two passes: the first asks for the length, which counts the terminating null, and the string is
// then cut by one to drop it. When conversion fails n is 0, a one-byte buffer is made and cut to
// empty.
std::string Utf8(const std::wstring& text)
{
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? static_cast<std::size_t>(n) : 1, '\0');
    if (n > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), n, nullptr, nullptr);
    out.resize(out.size() - 1);
    return out;
}

// Relative paths are taken from the program's folder.
std::wstring Resolve(std::wstring path)
{
    // Slashes become backslashes before the absolute test, so data/app.so and data\app.so resolve
    // alike.
    for (wchar_t& c : path)
        if (c == L'/')
            c = L'\\';
    // A drive letter or a leading double backslash marks the path as absolute; anything else is
    // joined to the program's folder.
    if ((path.size() > 1 && path[1] == L':') || path.starts_with(L"\\\\"))
        return path;
    wchar_t program[MAX_PATH];
    const DWORD n = ::GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring folder(program, n);
    // Keeps everything up to and including the last backslash, e.g. X:\bin\host.exe gives X:\bin\.
    folder.resize(folder.find_last_of(L'\\') + 1);
    return folder + path;
}

// Looks a function up at run time and gives null when the library or the function is absent, so
// the caller can fall back.
template <typename Function>
Function SystemFunction(const wchar_t* library, const char* name)
{
    const HMODULE module = ::LoadLibraryW(library);
    const FARPROC proc = module ? ::GetProcAddress(module, name) : nullptr;
    return proc ? reinterpret_cast<Function>(reinterpret_cast<void (*)()>(proc)) : nullptr;
}

} // namespace

// Engine state reached by PluginRegistrar and EngineAccess through d_; the empty project is
// replaced by the controller's copy once the library is loaded.
struct Engine::Private {
    EngineProject project{std::wstring()};
    Entry entry = nullptr;
    EngineView* view = nullptr;
    // Owned here and unique by name: registrarForPlugin makes each one on first request.
    std::vector<std::unique_ptr<PluginRegistrar>> registrars;
    // One counter per engine, so no two registrars hand out the same handler id.
    int nextHandlerId = 1;
};

// The view calls the application's entry when the loop delivers the message it posted itself.
struct EngineAccess {
    // Builds an argv ending in a null pointer; argc counts the arguments but not that null, e.g.
    // two arguments give argc 2 in three slots.
    static void RunEntry(Engine* engine)
    {
        std::vector<const char*> argv;
        for (const std::string& a : engine->d_->project.entryArguments())
            argv.push_back(a.c_str());
        const int argc = static_cast<int>(argv.size());
        argv.push_back(nullptr);
        engine->d_->entry(argc, argv.data());
    }
};

namespace {

LRESULT CALLBACK ViewProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // The engine pointer comes from GWLP_USERDATA, set by the controller before it posts this
    // message; a zero slot is ignored.
    if (message == kRunEntry) {
        if (auto* engine = reinterpret_cast<Engine*>(::GetWindowLongPtrW(window, GWLP_USERDATA)))
            EngineAccess::RunEntry(engine);
        return 0;
    }
    return ::DefWindowProcW(window, message, wparam, lparam);
}

} // namespace

EngineProject::EngineProject(const std::wstring& folder)
    : assetsPath_(folder + L"\\app_assets"),
      icuDataPath_(folder + L"\\icudtl.dat"),
      applicationLibraryPath_(folder + L"\\app.so")
{
}

EngineProject::EngineProject(std::wstring assetsPath, std::wstring icuDataPath, std::wstring applicationLibraryPath)
    : assetsPath_(std::move(assetsPath)),
      icuDataPath_(std::move(icuDataPath)),
      applicationLibraryPath_(std::move(applicationLibraryPath))
{
}

PluginRegistrar::PluginRegistrar(Engine* engine, std::string name) : engine_(engine), name_(std::move(name)) {}

// Handlers are dropped before plugins, and plugins go newest first.
PluginRegistrar::~PluginRegistrar()
{
    handlers_.clear();
    while (!plugins_.empty())
        plugins_.pop_back();
}

Messenger* PluginRegistrar::messenger() const
{
    return nullptr; // no channels here
}

EngineView* PluginRegistrar::view() const
{
    return engine_->d_->view;
}

void PluginRegistrar::addPlugin(std::unique_ptr<Plugin> plugin)
{
    // A null plugin is ignored and nothing is printed.
    if (!plugin)
        return;
    std::printf("stub: plugin registered under %s\n", name_.c_str());
    std::fflush(stdout);
    plugins_.push_back(std::move(plugin));
}

int PluginRegistrar::addTopLevelMessageHandler(TopLevelMessageHandler handler)
{
    const int id = engine_->nextHandlerId();
    handlers_.emplace_back(id, std::move(handler));
    return id;
}

void PluginRegistrar::removeTopLevelMessageHandler(int id)
{
    // Removes every handler of this id in this registrar only; an unknown id changes nothing.
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

Engine::Engine(std::unique_ptr<Private> d) : d_(std::move(d)) {}

Engine::~Engine()
{
    // Registrars are destroyed newest first, each one dropping its handlers and plugins.
    while (!d_->registrars.empty())
        d_->registrars.pop_back();
}

// Returns the registrar of this name or makes one, so a plugin that asks twice gets the same
// registrar.
PluginRegistrar* Engine::registrarForPlugin(const std::string& pluginName)
{
    for (const auto& r : d_->registrars)
        if (r->name() == pluginName)
            return r.get();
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

void Engine::reloadSystemFonts() {}

Messenger* Engine::messenger() const
{
    return nullptr;
}

const EngineProject& Engine::project() const
{
    return d_->project;
}

std::optional<LRESULT> Engine::handleTopLevelMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Handlers are copied out first, so one that adds or removes handlers does not disturb the
    // loop. They are tried in registrar order, then registration order; the first to give a value
    // wins, and empty handlers are skipped.
    std::vector<TopLevelMessageHandler> handlers;
    for (const auto& r : d_->registrars)
        for (const auto& h : r->handlers_)
            handlers.push_back(h.second);
    for (const auto& h : handlers)
        if (const std::optional<LRESULT> result = h ? h(window, message, wParam, lParam) : std::nullopt)
            return result;
    return std::nullopt;
}

int Engine::nextHandlerId()
{
    return d_->nextHandlerId++;
}

EngineView::~EngineView()
{
    // Skips a window already destroyed, e.g. together with the window it was embedded in.
    if (::IsWindow(window_))
        ::DestroyWindow(window_);
}

// Checks the asset folder, then the library, then its entry; each failure leaves a message in
// error_ and no view or engine behind.
ViewController::ViewController(int width, int height, const EngineProject& project)
{
    const std::wstring assets = Resolve(project.assetsPath());
    const std::wstring library = Resolve(project.applicationLibraryPath());
    const DWORD assetAttributes = ::GetFileAttributesW(assets.c_str());
    // The asset path must exist and be a folder; the library below must exist and not be one.
    if (assetAttributes == INVALID_FILE_ATTRIBUTES || !(assetAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error_ = "the asset folder " + Utf8(assets) + " is missing";
        return;
    }
    const DWORD libraryAttributes = ::GetFileAttributesW(library.c_str());
    if (libraryAttributes == INVALID_FILE_ATTRIBUTES || (libraryAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error_ = "the application library " + Utf8(library) + " is missing";
        return;
    }
    const HMODULE module = ::LoadLibraryW(library.c_str());
    if (!module) {
        error_ = "the application library " + Utf8(library) + " cannot be loaded: error " +
                 std::to_string(::GetLastError());
        return;
    }
    const FARPROC entry = ::GetProcAddress(module, kEntryName);
    if (!entry) {
        error_ = "the application library " + Utf8(library) + " has no entry " + kEntryName;
        return;
    }

    WNDCLASSW wc{};
    wc.lpfnWndProc = ViewProcedure;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kViewClass;
    WNDCLASSW existing{};
    // Registered only when absent, so a second controller in the process reuses the class.
    if (!::GetClassInfoW(wc.hInstance, kViewClass, &existing) && !::RegisterClassW(&wc)) {
        error_ = "the engine's view class could not be registered";
        return;
    }
    // Created message-only (parent HWND_MESSAGE) at the requested size; the host embeds it
    // afterwards.
    const HWND window = ::CreateWindowExW(0, kViewClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width,
                                          height, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    if (!window) {
        error_ = "the engine's view could not be created";
        return;
    }
    view_.reset(new EngineView(window));

    auto d = std::make_unique<Engine::Private>();
    d->project = project;
    d->entry = reinterpret_cast<Entry>(reinterpret_cast<void (*)()>(entry));
    d->view = view_.get();
    // The engine pointer is stored in the window before the run message is posted, so
    // ViewProcedure finds it; the entry then runs only when the loop delivers that message.
    engine_.reset(new Engine(std::move(d)));
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(engine_.get()));
    ::PostMessageW(window, kRunEntry, 0, 0);
}

ViewController::~ViewController()
{
    // The engine goes before the view, so registrars and plugins are gone while the view window
    // still exists.
    engine_.reset();
    view_.reset();
}

std::optional<LRESULT> ViewController::handleTopLevelMessage(HWND window, UINT message, WPARAM wParam,
                                                             LPARAM lParam)
{
    // When construction failed there is no engine, and every message is left to the caller.
    if (!engine_)
        return std::nullopt;
    return engine_->handleTopLevelMessage(window, message, wParam, lParam);
}

// GetDpiForMonitor (Windows 8.1 on) when the system has it, else the screen's DPI.
UINT monitorDpi(HMONITOR monitor)
{
    using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    if (const auto get_dpi_for_monitor = SystemFunction<GetDpiForMonitorFunction>(L"shcore.dll", "GetDpiForMonitor")) {
        UINT x = 0;
        UINT y = 0;
        // Asks for the effective DPI (type 0) and takes the horizontal value; a failure or a zero
        // falls back to the screen's device context.
        if (SUCCEEDED(get_dpi_for_monitor(monitor, 0, &x, &y)) && x != 0)
            return x;
    }
    const HDC screen = ::GetDC(nullptr);
    const int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen)
        ::ReleaseDC(nullptr, screen);
    // USER_DEFAULT_SCREEN_DPI is the last resort when neither source gives a value.
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

void resyncOutputStreams()
{
    // Writes out what the C library still holds for both streams, so lines printed so far appear
    // before later output.
    std::fflush(stdout);
    std::fflush(stderr);
}

} // namespace brimvale::engine
