// The plugins the application does not use: each loads, registers and answers its methods.
#include "platform/plugins/desktop_window/desktop_window_plugin.h"
#include "platform/plugins/file_selector/file_selector_plugin.h"
#include "platform/plugins/window_size/window_size_plugin.h"
#include "platform/win32/qtbridge.h"
#include "tests/plugins/plugin_fixture.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QWidget>

namespace {

using brimvale::engine::MethodChannel;
using brimvale::engine::MethodResponse;
using plugintest::HostWindowTest;
using plugintest::WindowRect;

class UnusedPluginsTest : public HostWindowTest {
protected:
    void SetUp() override { OpenHost(); }

    // Walks the children of the main window's frame widget and returns the first visible
    // QFileDialog, or null while none is showing. The dialog appears only after the call that
    // opens it has returned, so the tests poll this with waitUntil instead of reading it once.
    QFileDialog* Dialog() const
    {
        for (QFileDialog* d : brimvale::win32::FrameWidget(Main())->findChildren<QFileDialog*>())
            if (d->isVisible())
                return d;
        return nullptr;
    }

    // Starts showOpenPanel; the answer lands in *answer.
    std::unique_ptr<MethodChannel> OpenPanel(const QVariant& options, std::optional<MethodResponse>* answer)
    {
        // The channel is returned to the caller so it stays alive while the dialog is open. The
        // callback writes through the raw answer pointer, so the optional it points to must
        // outlive the call as well.
        auto end = std::make_unique<MethodChannel>(Engine()->messenger(),
                                                   QString::fromLatin1(brimvale::plugins::kFileSelectorChannel),
                                                   brimvale::engine::ChannelSide::Application);
        // invokeMethod does not wait for the answer: *answer stays empty until the dialog closes
        // or the engine goes away.
        end->invokeMethod(QStringLiteral("showOpenPanel"), options, [answer](const MethodResponse& r) { *answer = r; });
        return end;
    }
};

// Both limits go through the plugin, and the result is read back as Windows itself would ask for
// it, through WM_GETMINMAXINFO.
TEST_F(UnusedPluginsTest, DesktopWindowLimitsTheWindowsSize)
{
    const auto call = [&](const char* method, const QVariant& size) {
        return Call(brimvale::plugins::kDesktopWindowChannel, QString::fromLatin1(method), size);
    };
    // Sizes travel as a two-element list of qint64 holding width, then height.
    ASSERT_TRUE(call("setMinWindowSize", QVariantList{qint64(500), qint64(400)}).isSuccess());
    ASSERT_TRUE(call("setMaxWindowSize", QVariantList{qint64(1600), qint64(0)}).isSuccess());
    MINMAXINFO info{};
    // The maximum is preset to 9999 so that a dimension the plugin leaves alone shows through
    // unchanged.
    info.ptMaxTrackSize = {9999, 9999};
    SendMessageW(Main(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 500);
    EXPECT_EQ(info.ptMinTrackSize.y, 400);
    EXPECT_EQ(info.ptMaxTrackSize.x, 1600);
    EXPECT_EQ(info.ptMaxTrackSize.y, 9999); // 0: no limit in that dimension

    // Each of these is refused with bad-arguments: a list with one element, a negative width, a
    // width given as text, and a width of 100001.
    for (const QVariant& bad : {QVariant(QVariantList{qint64(500)}), QVariant(QVariantList{qint64(-1), qint64(4)}),
                                QVariant(QVariantList{QStringLiteral("500"), qint64(4)}),
                                QVariant(QVariantList{qint64(100001), qint64(4)})})
        EXPECT_EQ(call("setMinWindowSize", bad).errorCode, QStringLiteral("bad-arguments"));
}

TEST_F(UnusedPluginsTest, WindowSizeReadsAndSetsTheFrame)
{
    const auto call = [&](const char* method, const QVariant& arguments = {}) {
        return Call(brimvale::plugins::kWindowSizeChannel, QString::fromLatin1(method), arguments);
    };
    // getWindowFrame answers left, top, width and height as qint64, all taken from the native
    // window rectangle.
    const RECT r = WindowRect(Main());
    EXPECT_EQ(call("getWindowFrame").result,
              QVariant(QVariantList{qint64(r.left), qint64(r.top), qint64(r.right - r.left), qint64(r.bottom - r.top)}));
    // The width is passed as the double 700.0 and is still accepted, so the plugin takes
    // whole-valued doubles as well as integers.
    ASSERT_TRUE(call("setWindowFrame", QVariantList{qint64(30), qint64(40), 700.0, qint64(500)}).isSuccess());
    const RECT moved = WindowRect(Main());
    EXPECT_EQ(moved.left, 30);
    EXPECT_EQ(moved.top, 40);
    EXPECT_EQ(moved.right - moved.left, 700);
    EXPECT_EQ(moved.bottom - moved.top, 500);
    // Refused: no argument, three elements, a zero width, and a width of 1e12.
    for (const QVariant& bad : {QVariant(), QVariant(QVariantList{qint64(1), qint64(2), qint64(3)}),
                                QVariant(QVariantList{qint64(1), qint64(2), qint64(0), qint64(5)}),
                                QVariant(QVariantList{qint64(1), qint64(2), 1e12, qint64(5)})})
        EXPECT_EQ(call("setWindowFrame", bad).errorCode, QStringLiteral("bad-arguments"));
}

// A huge size from either channel made the window 32767 x 32767, froze the UI thread for tens of
// seconds and took gigabytes for its backing store. Sides beyond three virtual screens are
// refused; a smaller frame is kept within Windows' limits and drawn at once.
TEST_F(UnusedPluginsTest, HugeSizesAreRefusedAndTheWindowStaysWithinTheScreen)
{
    // The limit follows the virtual screen, so 3 * screen + 1 is the smallest side that is
    // refused. The cases below put it on each channel, as a minimum, a maximum and a frame.
    const qint64 screenWidth = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const qint64 screenHeight = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    ASSERT_GT(screenWidth, 0);
    const struct {
        const char* channel;
        const char* method;
        QVariantList arguments;
    } refused[] = {
        {brimvale::plugins::kDesktopWindowChannel, "setMinWindowSize", {qint64(30000), qint64(30000)}},
        {brimvale::plugins::kDesktopWindowChannel, "setMinWindowSize", {qint64(100000), qint64(100000)}},
        {brimvale::plugins::kDesktopWindowChannel, "setMaxWindowSize", {3 * screenWidth + 1, qint64(0)}},
        {brimvale::plugins::kWindowSizeChannel, "setWindowFrame", {qint64(0), qint64(0), 30000.0, 30000.0}},
        {brimvale::plugins::kWindowSizeChannel, "setWindowFrame", {qint64(0), qint64(0), 1e6, 1e6}},
        {brimvale::plugins::kWindowSizeChannel, "setWindowFrame",
         {qint64(0), qint64(0), qint64(640), 3 * screenHeight + 1}},
    };
    const RECT before = WindowRect(Main());
    for (const auto& c : refused) {
        // The trace names the method and its arguments, so a failure shows which row let a size
        // through.
        SCOPED_TRACE(std::string(c.method) + " " + QVariant(c.arguments).toStringList().join(u' ').toStdString());
        EXPECT_EQ(Call(c.channel, QString::fromLatin1(c.method), c.arguments).errorCode, QStringLiteral("bad-arguments"));
    }
    // No refused call may change the window, so its width is the same as before the loop.
    EXPECT_EQ(WindowRect(Main()).right - WindowRect(Main()).left, before.right - before.left);

    // Exactly three virtual screens a side is still accepted. Windows then clamps the frame to its
    // maximum tracking size, which is read back from SM_CXMAXTRACK and SM_CYMAXTRACK.
    ASSERT_TRUE(Call(brimvale::plugins::kWindowSizeChannel, QStringLiteral("setWindowFrame"),
                     QVariantList{qint64(0), qint64(0), 3 * screenWidth, 3 * screenHeight})
                    .isSuccess());
    // A short spin of the event loop lets the resize settle before the rectangle is read.
    testsupport::spin(20);
    const RECT r = WindowRect(Main());
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXMAXTRACK));
    EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYMAXTRACK));
}

TEST_F(UnusedPluginsTest, FileSelectorAnswersWithTheChosenFileOrNullWhenCancelled)
{
    // An empty file is made in a fresh folder, so the dialog has a real file to confirm.
    const QString folder = testsupport::makeTempDir(QStringLiteral("files"));
    const QString path = folder + QStringLiteral("/calcul.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    std::optional<MethodResponse> answer;
    auto end = OpenPanel(QVariantMap{{QStringLiteral("initialDirectory"), folder}}, &answer);
    ASSERT_TRUE(testsupport::waitUntil([&] { return Dialog() != nullptr; }));
    // Both sides are compared as canonical paths, so separators and links cannot make equal
    // folders differ.
    EXPECT_EQ(QDir(Dialog()->directory()).canonicalPath(), QDir(folder).canonicalPath());

    // One dialog at a time.
    EXPECT_EQ(Call(brimvale::plugins::kFileSelectorChannel, QStringLiteral("showOpenPanel")).errorCode,
              QStringLiteral("already-open"));

    // The user types the file's name and confirms.
    auto* name = Dialog()->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // The name field is found by its object name. If it is missing, the dialog is not the Qt
    // widget dialog these steps drive, and the test stops here.
    ASSERT_TRUE(name);
    name->setText(QStringLiteral("calcul.txt"));
    static_cast<QDialog*>(Dialog())->accept();
    ASSERT_TRUE(testsupport::waitUntil([&] { return answer.has_value(); }));
    ASSERT_TRUE(answer->isSuccess());
    // The answer is a one-element list holding the path with native separators.
    EXPECT_EQ(answer->result, QVariant(QVariantList{QDir::toNativeSeparators(path)}));

    // Clearing the answer keeps the wait below from finishing on the first dialog's reply.
    answer.reset();
    // Assigning the new channel to end releases the first one.
    end = OpenPanel({}, &answer);
    ASSERT_TRUE(testsupport::waitUntil([&] { return Dialog() != nullptr; }));
    Dialog()->reject();
    ASSERT_TRUE(testsupport::waitUntil([&] { return answer.has_value(); }));
    ASSERT_TRUE(answer->isSuccess());
    // Cancelling is still a success, but its result is an invalid QVariant, which is null to the
    // caller.
    EXPECT_FALSE(answer->result.isValid());

    // Refused: options given as a string, multiple as text instead of a boolean, and
    // initialDirectory as a number.
    for (const QVariant& bad : {QVariant(QStringLiteral("/tmp")),
                                QVariant(QVariantMap{{QStringLiteral("multiple"), QStringLiteral("yes")}}),
                                QVariant(QVariantMap{{QStringLiteral("initialDirectory"), qint64(3)}})})
        EXPECT_EQ(Call(brimvale::plugins::kFileSelectorChannel, QStringLiteral("showOpenPanel"), bad).errorCode,
                  QStringLiteral("bad-arguments"));
}

TEST_F(UnusedPluginsTest, AnOpenFileDialogGoesWithTheEngineAndItsCallerIsToldSo)
{
    std::optional<MethodResponse> answer;
    auto end = OpenPanel({}, &answer);
    ASSERT_TRUE(testsupport::waitUntil([&] { return Dialog() != nullptr; }));
    QPointer<QFileDialog> dialog = Dialog();
    // Destroying the host window while the dialog is open takes the dialog down with it.
    window_.reset();
    // Deferred deletes are flushed at once, so the QPointer can show whether the dialog is gone
    // without spinning the loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    ASSERT_TRUE(testsupport::waitUntil([&] { return answer.has_value(); }));
    // The pending call is not left hanging: it ends with the no-reply error.
    EXPECT_EQ(answer->errorCode, QStringLiteral("no-reply"));
}

} // namespace
