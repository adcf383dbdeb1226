// The host registers the six plugins in their fixed order, and each of them answers.
#include "host/window_control/window_control.h"
#include "platform/plugins/desktop_window/desktop_window_plugin.h"
#include "platform/plugins/file_selector/file_selector_plugin.h"
#include "platform/plugins/menubar/menubar_plugin.h"
#include "platform/plugins/url_launcher/url_launcher_plugin.h"
#include "platform/plugins/window_size/window_size_plugin.h"
#include "tests/plugins/plugin_fixture.h"

namespace {

using plugintest::HostWindowTest;

class RegistrationTest : public HostWindowTest {};

TEST_F(RegistrationTest, PluginsAreRegisteredInTheirFixedOrder)
{
    OpenHost();
    EXPECT_EQ(Engine()->registrarNames(),
              (std::vector<std::string>{"WindowControlPlugin", "DesktopWindowPlugin", "FileSelectorPlugin",
                                        "MenubarPlugin", "UrlLauncherPlugin", "WindowSizePlugin"}));
}

TEST_F(RegistrationTest, WindowControlIsConfiguredBeforeAnyWindowAndKnowsTheMainWindowAndView)
{
    // static_setup.cpp ran during static initialisation, as in the program.
    const BrimvaleWindowControlApi& api = brimvale::window_control::OperationTable();
    EXPECT_TRUE(api.isLoaded());
    EXPECT_EQ(api.mainWindow(), nullptr);
    OpenHost();
    EXPECT_EQ(api.mainWindow(), Main());
    // The registration gave the plugin the engine's view to refresh.
    EXPECT_EQ(SendMessageW(Main(), BRIMVALE_WM_WINDOW_CONTROL, BRIMVALE_WC_REFRESH_CHILD, 0), BRIMVALE_WC_APPLIED);
    window_.reset();
    EXPECT_EQ(api.mainWindow(), nullptr);
}

// A channel without a plugin answers "not implemented"; a registered plugin checks the call.
TEST_F(RegistrationTest, EveryChannelPluginIsThereAndChecksItsArguments)
{
    OpenHost();
    const struct {
        const char* channel;
        const char* method;
    } calls[] = {
        {brimvale::plugins::kDesktopWindowChannel, "setMinWindowSize"},
        {brimvale::plugins::kFileSelectorChannel, "showOpenPanel"},
        {brimvale::plugins::kMenubarChannel, "Menubar.SetMenu"},
        {brimvale::plugins::kUrlLauncherChannel, "launch"},
        {brimvale::plugins::kWindowSizeChannel, "setWindowFrame"},
    };
    for (const auto& c : calls) {
        const auto answer = Call(c.channel, QString::fromLatin1(c.method), QVariant(qint64(5)));
        EXPECT_EQ(answer.errorCode, QStringLiteral("bad-arguments")) << c.channel;
    }
}

} // namespace
