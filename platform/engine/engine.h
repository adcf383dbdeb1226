#pragma once
// The user-interface engine as the host and the plugins' native code see it. Plain C++ over the
// Windows types, so the host compiles against it with the real Windows headers too.
//
// The host describes the engine's project (a folder with the asset bundle, the ICU data file
// and the application library, plus the entry arguments), makes a view controller for a size
// and a project, embeds the view's native window and passes every top-level window message to
// the controller first. The engine loads the application library, and once the UI thread's loop
// runs it calls the library's entry, which shows its root widget with runApp (engine/app.h).
#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brimvale::engine {

class Engine;
class EngineView;
class Messenger;

// Where the engine finds what it runs. Relative paths are taken from the program's folder.
class EngineProject {
public:
    // A project folder holding "app_assets" (the asset bundle), "icudtl.dat" and "app.so".
    explicit EngineProject(const std::wstring& folder);
    EngineProject(std::wstring assetsPath, std::wstring icuDataPath, std::wstring applicationLibraryPath);

    const std::wstring& assetsPath() const { return assetsPath_; }
    // Informational: ICU comes from the system here, so the file is not read or required.
    const std::wstring& icuDataPath() const { return icuDataPath_; }
    const std::wstring& applicationLibraryPath() const { return applicationLibraryPath_; }

    // The UTF-8 arguments handed to the application's entry.
    void setEntryArguments(std::vector<std::string> arguments) { entryArguments_ = std::move(arguments); }
    const std::vector<std::string>& entryArguments() const { return entryArguments_; }

private:
    std::wstring assetsPath_;
    std::wstring icuDataPath_;
    std::wstring applicationLibraryPath_;
    std::vector<std::string> entryArguments_;
};

// What a plugin leaves with the engine; it is destroyed with the engine, before the view.
class Plugin {
public:
    virtual ~Plugin() = default;
};

// Answers a top-level window message with a result, or leaves it to the host with nothing.
using TopLevelMessageHandler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

// One plugin's access to the engine, under the plugin's name.
class PluginRegistrar {
public:
    PluginRegistrar(const PluginRegistrar&) = delete;
    PluginRegistrar& operator=(const PluginRegistrar&) = delete;
    ~PluginRegistrar();

    const std::string& name() const { return name_; }
    // The channels' messenger (engine/channel.h).
    Messenger* messenger() const;
    // The view the engine draws in; its native window's top-level ancestor is the host's window.
    EngineView* view() const;
    void addPlugin(std::unique_ptr<Plugin> plugin);
    // Handlers see top-level messages in the order they were added, plugins in registration order.
    int addTopLevelMessageHandler(TopLevelMessageHandler handler);
    void removeTopLevelMessageHandler(int id);

private:
    friend class Engine;
    PluginRegistrar(Engine* engine, std::string name);
    Engine* engine_;
    std::string name_;
    std::vector<std::unique_ptr<Plugin>> plugins_;
    std::vector<std::pair<int, TopLevelMessageHandler>> handlers_;
};

class Engine {
public:
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    // The registrar of a plugin; the same one for the same name.
    PluginRegistrar* registrarForPlugin(const std::string& pluginName);
    // Plugin names in the order their registrars were first asked for.
    std::vector<std::string> registrarNames() const;
    // Makes the application's widgets take the system's fonts again (after WM_FONTCHANGE).
    void reloadSystemFonts();
    Messenger* messenger() const;
    const EngineProject& project() const;

    struct Private;

private:
    friend class ViewController;
    friend class PluginRegistrar;
    friend struct EngineAccess;
    explicit Engine(std::unique_ptr<Private> d);
    std::optional<LRESULT> handleTopLevelMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    int nextHandlerId();
    std::unique_ptr<Private> d_;
};

class EngineView {
public:
    EngineView(const EngineView&) = delete;
    EngineView& operator=(const EngineView&) = delete;
    ~EngineView();
    // A child window, ready to be re-parented into the host's window.
    HWND nativeWindow() const { return window_; }

private:
    friend class ViewController;
    explicit EngineView(HWND window) : window_(window) {}
    HWND window_;
};

// Owns the engine and its view. Either is missing when creation failed; error() says why
// (the missing asset folder or application library with its path, a library that cannot be
// loaded, a missing entry).
class ViewController {
public:
    ViewController(int width, int height, const EngineProject& project);
    ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    Engine* engine() const { return engine_.get(); }
    EngineView* view() const { return view_.get(); }
    const std::string& error() const { return error_; }

    // A message to the host's top-level window: the engine's result, or nothing for the host.
    std::optional<LRESULT> handleTopLevelMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<EngineView> view_;
    std::string error_;
};

// The DPI of a monitor (96 when it cannot be read).
UINT monitorDpi(HMONITOR monitor);

// After the standard streams were pointed elsewhere (a new console): the engine's own output
// follows them.
void resyncOutputStreams();

} // namespace brimvale::engine
