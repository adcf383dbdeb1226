// The main window with the engine: the view fills it, takes the focus, sees the messages first.
#include "tests/support/win32_rects.h"
#include "host/engine_host_window.h"
#include "platform/engine/engine.h"
#include "platform/win32/qtbridge.h"
#include "tests/support/test_support.h"

#include <windows.h>

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using testsupport::ClientRect;
using testsupport::WindowRect;

using brimvale::EngineHostWindow;
using brimvale::engine::EngineProject;

// Each test opens a real 800x600 host window at (10,10) whose engine comes from the test
// application library and an empty temporary asset directory; view_ is the engine view's native
// child window.
class EngineHostWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        assets_ = testsupport::makeTempDir(QStringLiteral("assets"));
        window_ = std::make_unique<EngineHostWindow>(Project(BRIMVALE_TESTAPP_LIBRARY));
        // On failure, the ASSERT in SetUp stops the test and prints CreationError.
        ASSERT_TRUE(window_->Open(L"", {10, 10}, {800, 600})) << window_->CreationError();
        view_ = window_->ViewController()->view()->nativeWindow();
    }

    void TearDown() override
    {
        window_.reset();
        // Destroying the window can queue deleteLater calls on Qt objects; flushing deferred
        // deletes here keeps those objects from outliving the test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    EngineProject Project(const QString& library) const
    {
        return EngineProject(brimvale::win32::WideFromQString(assets_), L"icudtl.dat",
                             brimvale::win32::WideFromQString(library));
    }

    QWidget* Root() const
    {
        QWidget* host = brimvale::win32::ClientWidget(view_);
        // The root is found by object name under the widget that backs the view, and stays null
        // until the application has run its entry.
        return host ? host->findChild<QWidget*>(QStringLiteral("testapp-root")) : nullptr;
    }

    QWidget* WaitForRoot() const
    {
        // Root is read again after the wait, so a timeout gives null and the caller's ASSERT
        // fails.
        testsupport::waitUntil([this] { return Root() != nullptr; });
        return Root();
    }

    QString assets_;
    std::unique_ptr<EngineHostWindow> window_;
    HWND view_ = nullptr;
};

TEST_F(EngineHostWindowTest, ViewFillsTheWindowAfterThePluginsAreRegistered)
{
    EXPECT_EQ(GetParent(view_), window_->Handle());
    EXPECT_EQ(ClientRect(view_).right, ClientRect(window_->Handle()).right);
    EXPECT_EQ(ClientRect(view_).bottom, ClientRect(window_->Handle()).bottom);
    // The registrar names are compared in order, so adding or reordering a plugin changes this
    // expectation.
    EXPECT_EQ(window_->ViewController()->engine()->registrarNames(),
              (std::vector<std::string>{"WindowControlPlugin", "DesktopWindowPlugin", "FileSelectorPlugin",
                                        "MenubarPlugin", "UrlLauncherPlugin", "WindowSizePlugin"}));
    // The view already has focus before the application's root appears.
    EXPECT_EQ(GetFocus(), view_);
    ASSERT_NE(WaitForRoot(), nullptr);
    EXPECT_EQ(GetFocus(), view_); // the root took the view's focus over
    EXPECT_TRUE(window_->CreationError().empty());
}

TEST_F(EngineHostWindowTest, ResizingKeepsTheViewFillingTheClientArea)
{
    // The view must already follow the new size when this call returns.
    ASSERT_TRUE(MoveWindow(window_->Handle(), 40, 30, 700, 500, TRUE));
    const RECT client = ClientRect(window_->Handle());
    EXPECT_GT(client.right, 650);
    EXPECT_EQ(ClientRect(view_).right, client.right);
    EXPECT_EQ(ClientRect(view_).bottom, client.bottom);
    // The view's top-left corner in screen coordinates must equal the client area's origin, so it
    // sits at client (0,0).
    POINT origin{0, 0};
    ClientToScreen(window_->Handle(), &origin);
    EXPECT_EQ(WindowRect(view_).left, origin.x);
    EXPECT_EQ(WindowRect(view_).top, origin.y);
    ASSERT_NE(WaitForRoot(), nullptr);
    // Read again: the test application's menu bar may have arrived meanwhile and taken its row.
    const RECT now = ClientRect(window_->Handle());
    EXPECT_EQ(Root()->size(), QSize(now.right, now.bottom));
}

TEST_F(EngineHostWindowTest, ActivationGivesTheViewTheFocus)
{
    SetFocus(window_->Handle());
    ASSERT_EQ(GetFocus(), window_->Handle());
    // Sent directly; activation must pass the focus down to the view.
    SendMessageW(window_->Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(GetFocus(), view_);
}

TEST_F(EngineHostWindowTest, FontChangeMakesTheEngineReloadFonts)
{
    QWidget* root = WaitForRoot();
    ASSERT_NE(root, nullptr);
    // The root counts ApplicationFontChange events, so one WM_FONTCHANGE must raise the count by
    // exactly one.
    const int before = root->property("fontReloads").toInt();
    SendMessageW(window_->Handle(), WM_FONTCHANGE, 0, 0);
    EXPECT_EQ(root->property("fontReloads").toInt(), before + 1);
}

TEST_F(EngineHostWindowTest, MessageTheEngineAnswersNeverReachesTheBaseHandler)
{
    auto* registrar = window_->ViewController()->engine()->registrarForPlugin("Probe");
    ASSERT_NE(registrar, nullptr);
    // Answering with a value claims the message; returning nullopt passes it on.
    registrar->addTopLevelMessageHandler([](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_DPICHANGED)
            return 9;
        return std::nullopt;
    });
    const RECT before = WindowRect(window_->Handle());
    // The lParam carries a suggested rectangle, and unchanged left and right edges show that
    // nothing applied it once the handler had claimed the message.
    RECT suggested{200, 200, 1400, 1100};
    EXPECT_EQ(SendMessageW(window_->Handle(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested)),
              9);
    const RECT after = WindowRect(window_->Handle());
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.right, before.right);

    // What it leaves goes on to the base handler.
    EXPECT_EQ(SendMessageW(window_->Handle(), WM_SIZE, SIZE_RESTORED, 0), 0);
}

TEST_F(EngineHostWindowTest, ClosingTakesTheEngineWithTheWindow)
{
    // Closing then ends the message loop, and the WM_QUIT it ends on carries wParam 0.
    window_->SetQuitWhenClosed(true);
    PostMessageW(window_->Handle(), WM_CLOSE, 0, 0);
    MSG msg;
    // GetMessageW returns 0 on WM_QUIT, which ends this loop.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        DispatchMessageW(&msg);
    EXPECT_EQ(msg.wParam, 0u);
    // After the close, the controller, the view's native window and the window handle are all
    // gone.
    EXPECT_EQ(window_->ViewController(), nullptr);
    EXPECT_FALSE(IsWindow(view_));
    EXPECT_EQ(window_->Handle(), nullptr);
}

TEST_F(EngineHostWindowTest, EngineThatCannotBeMadeFailsTheOpenAndSaysWhy)
{
    // The path lies under a fresh empty directory, so the library cannot exist.
    const QString missing = testsupport::makeTempDir(QStringLiteral("empty")) + QStringLiteral("/app.so");
    EngineHostWindow broken(Project(missing));
    EXPECT_FALSE(broken.Open(L"", {10, 10}, {800, 600}));
    EXPECT_EQ(broken.CreationError(), "the application library " + missing.toStdString() + " is missing");
    // The native window stays until the object goes.
    EXPECT_TRUE(IsWindow(broken.Handle()));
    // The controller exists but holds no engine.
    EXPECT_EQ(broken.ViewController()->engine(), nullptr);
    SendMessageW(broken.Handle(), WM_FONTCHANGE, 0, 0); // no engine to ask: nothing happens
}

} // namespace
