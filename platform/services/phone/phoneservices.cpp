/*
 * Keeps the process-wide registry of phone services. Each of the three owned services sits in a
 * function-local static Slot that builds its default backend the first time it is read. Its setter
 * swaps in a new backend and hands back the previous one. The web view factory and the injected
 * runtime facts are plain stored values, where an empty factory or an absent facts value means the
 * default. resetForTests uses the public setters to put in backends that stay inside the process.
 */
#include "platform/services/phone/phoneservices.h"

namespace varnhold {

namespace {

// Holds one service: `current` owns the active backend and `makeDefault` builds one on demand.
template <typename Service>
struct Slot {
    std::unique_ptr<Service> current;
    std::function<std::unique_ptr<Service>()> makeDefault;

    Service& get()
    {
        // After set(nullptr), the next get builds a fresh default, which is how a null argument
        // puts the default back.
        if (!current)
            current = makeDefault();
        return *current;
    }
    std::unique_ptr<Service> set(std::unique_ptr<Service> service)
    {
        // A reference obtained from an earlier get stays usable only as long as the returned
        // pointer is kept alive.
        std::unique_ptr<Service> previous = std::move(current);
        current = std::move(service);
        return previous;
    }
};

Slot<CrashReporter>& crashSlot()
{
    // A function-local static is constructed on first use, so no static object in another file can
    // reach it before it exists.
    static Slot<CrashReporter> slot{nullptr, [] { return std::make_unique<LogCrashReporter>(); }};
    return slot;
}

Slot<UrlLauncher>& launcherSlot()
{
    static Slot<UrlLauncher> slot{nullptr, [] { return std::make_unique<DesktopUrlLauncher>(); }};
    return slot;
}

Slot<PreferencesStore>& preferencesSlot()
{
    static Slot<PreferencesStore> slot{
        nullptr, [] { return std::make_unique<JsonFilePreferencesStore>(JsonFilePreferencesStore::defaultPath()); }};
    return slot;
}

PhoneServices::WebViewFactory& webViewFactory()
{
    static PhoneServices::WebViewFactory factory;
    return factory;
}

std::optional<RuntimeFacts>& injectedFacts()
{
    static std::optional<RuntimeFacts> facts;
    return facts;
}

} // namespace

CrashReporter& PhoneServices::crashReporter() { return crashSlot().get(); }
std::unique_ptr<CrashReporter> PhoneServices::setCrashReporter(std::unique_ptr<CrashReporter> reporter)
{
    return crashSlot().set(std::move(reporter));
}

UrlLauncher& PhoneServices::urlLauncher() { return launcherSlot().get(); }
std::unique_ptr<UrlLauncher> PhoneServices::setUrlLauncher(std::unique_ptr<UrlLauncher> launcher)
{
    return launcherSlot().set(std::move(launcher));
}

PreferencesStore& PhoneServices::preferences() { return preferencesSlot().get(); }
std::unique_ptr<PreferencesStore> PhoneServices::setPreferences(std::unique_ptr<PreferencesStore> store)
{
    return preferencesSlot().set(std::move(store));
}

WebView* PhoneServices::createWebView(QWidget* parent)
{
    // An empty std::function tests false, so the default browser view is created.
    if (const WebViewFactory& factory = webViewFactory())
        return factory(parent);
    return new TextBrowserWebView(parent);
}

void PhoneServices::setWebViewFactory(WebViewFactory factory) { webViewFactory() = std::move(factory); }

RuntimeFacts PhoneServices::runtimeFacts()
{
    // Only an absent optional reads the system. An injected empty RuntimeFacts is returned as it
    // stands.
    if (injectedFacts())
        return *injectedFacts();
    return RuntimeFacts::fromSystem();
}

void PhoneServices::setRuntimeFacts(std::optional<RuntimeFacts> facts) { injectedFacts() = std::move(facts); }

void PhoneServices::resetForTests()
{
    // A null reporter makes the next crashReporter() call build a fresh LogCrashReporter.
    setCrashReporter(nullptr);
    setUrlLauncher(std::make_unique<NullUrlLauncher>());
    setPreferences(std::make_unique<MemoryPreferencesStore>());
    setWebViewFactory({});
    // Facts are set to an empty value rather than absent, so runtimeFacts returns zeros and empty
    // strings instead of reading the machine.
    setRuntimeFacts(RuntimeFacts{});
}

} // namespace varnhold
