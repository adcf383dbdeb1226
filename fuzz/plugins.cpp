// The plugins' arguments, through the host's real main window with every plugin registered:
// a few operations per input, each a channel call (with arguments of the method's own shape
// or of any shape, values.h), a block of the window-control message, or a call of the
// window-control table or the desktop window shell. Numbers and choices come from the end of
// the input, texts from the front.
//
// Every call is answered; no accepted size makes the window larger than a few times the
// screens (the window stays hidden, so a huge one is measured, never drawn); the launcher
// hands over only web addresses with a host and mail addresses without attachments or line
// breaks in their address and header fields.
#include "fuzz/support/channels.h"
#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/values.h"
#include "host/engine_host_window.h"
#include "host/window_control/window_control.h"
#include "platform/plugins/desktop_window/desktop_window_plugin.h"
#include "platform/plugins/file_selector/file_selector_plugin.h"
#include "platform/plugins/menubar/menubar_plugin.h"
#include "platform/plugins/url_launcher/url_launcher.h"
#include "platform/plugins/url_launcher/url_launcher_plugin.h"
#include "platform/plugins/window_control/desktop_window_shell.h"
#include "platform/plugins/window_size/window_size_plugin.h"
#include "platform/win32/machine.h"
#include "platform/win32/qtbridge.h"

#include <windows.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QUrlQuery>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

using namespace brimvale;

namespace {

constexpr LONG kScreensPerSide = 8; // far beyond any limit a plugin may set, far below 32767

struct Host {
    std::unique_ptr<EngineHostWindow> window;
    std::vector<QUrl> opened;

    HWND main() const { return window->Handle(); }
    engine::Messenger* messenger() const { return window->ViewController()->engine()->messenger(); }
};

Host& host()
{
    static Host* h = [] {
        auto* made = new Host;
        const QString assets = fuzzsupport::tempRoot() + QStringLiteral("/assets");
        QDir().mkpath(assets);
        made->window = std::make_unique<EngineHostWindow>(engine::EngineProject(
            win32::WideFromQString(assets), L"icudtl.dat",
            win32::WideFromQString(QStringLiteral(BRIMVALE_PROBE_APP_LIBRARY))));
        if (!made->window->Open(L"", {10, 10}, {1024, 768}))
            fuzzsupport::fail("Open", QString::fromStdString(made->window->CreationError()));
        plugins::SetUrlOpener([made](const QUrl& url) {
            made->opened.push_back(url);
            return true;
        });
        return made;
    }();
    return *h;
}

SIZE screens()
{
    RECT all{};
    for (const win32::MonitorDescription& m : win32::MonitorLayout()) {
        all.left = std::min(all.left, m.monitor.left);
        all.top = std::min(all.top, m.monitor.top);
        all.right = std::max(all.right, m.monitor.right);
        all.bottom = std::max(all.bottom, m.monitor.bottom);
    }
    return {std::max<LONG>(all.right - all.left, 640), std::max<LONG>(all.bottom - all.top, 480)};
}

void checkWindowSize(const char* after)
{
    RECT r{};
    GetWindowRect(host().main(), &r);
    const SIZE s = screens();
    FUZZ_CHECK(r.right - r.left <= kScreensPerSide * s.cx && r.bottom - r.top <= kScreensPerSide * s.cy,
               QStringLiteral("after %1 the window is %2 x %3 on screens of %4 x %5")
                   .arg(QLatin1String(after))
                   .arg(r.right - r.left)
                   .arg(r.bottom - r.top)
                   .arg(s.cx)
                   .arg(s.cy));
}

bool hasLineBreak(const QString& text) { return text.contains(u'\r') || text.contains(u'\n'); }

void checkOpened(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    const QString text = url.toString();
    if (scheme == u"http" || scheme == u"https") {
        FUZZ_CHECK(!url.host().isEmpty(), u"a web address without a host was opened: "_qs + text);
        return;
    }
    FUZZ_CHECK(scheme == u"mailto", u"an address of another kind was opened: "_qs + text);
    FUZZ_CHECK(!url.path().isEmpty() && !hasLineBreak(url.path(QUrl::FullyDecoded)),
               u"a mail address with a line break or without an address was opened: "_qs + text);
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        const QString field = key.trimmed().toLower();
        FUZZ_CHECK(field != u"attach" && field != u"attachment", u"a mail address attaching a file was opened: "_qs + text);
        FUZZ_CHECK(!hasLineBreak(key) && (field == u"body" || !hasLineBreak(value)),
                   u"a mail address with a line break in a header was opened: "_qs + text);
    }
}

QVariant sizeArguments(fuzzsupport::FuzzInput& in)
{
    const qint64 width = in.integer<qint64>(0, BRIMVALE_WC_MAX_LOGICAL);
    return QVariantList{width, in.integer<qint64>(0, BRIMVALE_WC_MAX_LOGICAL)};
}

QVariant frameArguments(fuzzsupport::FuzzInput& in)
{
    QVariantList frame;
    for (int i = 0; i < 4; ++i) {
        const qint64 v = in.integer<qint64>(-1'100'000, 1'100'000);
        frame.append(in.flag() ? QVariant(v) : QVariant(double(v) + 0.5));
    }
    return frame;
}

QVariant menuItem(fuzzsupport::FuzzInput& in, int depth)
{
    QVariantMap item{{QStringLiteral("label"), fuzzsupport::decodeText(in, 24)}};
    if (depth < 9 && in.integer<int>(0, 3) == 0) {
        QVariantList children;
        for (int n = in.integer<int>(0, 4); n > 0; --n)
            children.append(menuItem(in, depth + 1));
        item.insert(QStringLiteral("children"), children);
    } else {
        item.insert(QStringLiteral("id"), in.integer<qint64>(-1, 0x10001));
    }
    return item;
}

QVariant menuArguments(fuzzsupport::FuzzInput& in)
{
    QVariantList menus;
    for (int n = in.integer<int>(0, 3); n > 0; --n) {
        QVariantList children;
        for (int k = in.integer<int>(0, 6); k > 0; --k)
            children.append(menuItem(in, 1));
        menus.append(QVariantMap{{QStringLiteral("label"), fuzzsupport::decodeText(in, 24)},
                                 {QStringLiteral("children"), children}});
    }
    return menus;
}

QVariant addressArguments(fuzzsupport::FuzzInput& in)
{
    const QString head = fuzzsupport::decodeText(in, 64);
    return head + fuzzsupport::decodeText(in, 64);
}

QVariant panelArguments(fuzzsupport::FuzzInput& in)
{
    QVariantMap options;
    if (in.flag())
        options.insert(QStringLiteral("initialDirectory"),
                       in.flag() ? fuzzsupport::tempRoot() : fuzzsupport::decodeText(in, 64));
    if (in.flag())
        options.insert(QStringLiteral("multiple"), in.flag());
    if (in.flag())
        options.insert(QStringLiteral("confirmButtonText"), fuzzsupport::decodeText(in, 64));
    return options;
}

struct ChannelCall {
    const char* channel;
    const char* method;
    QVariant (*arguments)(fuzzsupport::FuzzInput&); // the method's own shape
};

// A file dialog is a window with a file-system model and icons: built and torn down per
// call, it took most of each execution. One stays open between calls instead, so a call's
// options are read in full and answered "already-open"; one call in sixteen closes it
// first and opens a dialog of its own, which is cancelled as soon as it shows.
struct StandingPanel {
    std::unique_ptr<engine::MethodChannel> end;
    QPointer<QFileDialog> dialog;
    bool open = false;
};

StandingPanel& standingPanel()
{
    static StandingPanel panel;
    return panel;
}

QFileDialog* openDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

void openStandingPanel()
{
    StandingPanel& p = standingPanel();
    if (p.open)
        return;
    if (!p.end)
        p.end = std::make_unique<engine::MethodChannel>(host().messenger(), QString::fromLatin1(plugins::kFileSelectorChannel),
                                                        engine::ChannelSide::Application);
    p.open = true;
    p.end->invokeMethod(QStringLiteral("showOpenPanel"), QVariant(), [](const engine::MethodResponse&) {
        standingPanel().open = false;
    });
    fuzzsupport::waitUntil([&p] { return (p.dialog = openDialog()) != nullptr || !p.open; });
}

void closeStandingPanel()
{
    StandingPanel& p = standingPanel();
    if (p.dialog)
        p.dialog->reject();
    fuzzsupport::waitUntil([&p] { return !p.open; });
    FUZZ_CHECK(!p.open, u"the standing file dialog was not answered when closed"_qs);
}

void call(const ChannelCall& c, fuzzsupport::FuzzInput& in)
{
    // Values nested past the channel's limit are refused before any plugin reads them (the
    // channel harness takes them to 262,143 levels); a little past the limit is enough here,
    // and keeps each execution short.
    QVariant arguments = in.flag() && c.arguments ? c.arguments(in)
                                                  : fuzzsupport::decodeValue(in, 2 * engine::kMaxJsonDepth);
    const bool panelCall = std::strcmp(c.channel, plugins::kFileSelectorChannel) == 0;
    if (panelCall) {
        if (in.integer<int>(0, 15) == 15)
            closeStandingPanel();
        else
            openStandingPanel();
    }
    engine::MethodChannel end(host().messenger(), QString::fromLatin1(c.channel), engine::ChannelSide::Application);
    std::optional<engine::MethodResponse> answer;
    end.invokeMethod(QString::fromLatin1(c.method), arguments, [&answer](const engine::MethodResponse& r) { answer = r; });
    // An open panel waits for its user: it is cancelled as soon as it shows.
    const auto closePanels = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QFileDialog*>(w);
                dialog && dialog->isVisible() && dialog != standingPanel().dialog)
                dialog->reject();
    };
    fuzzsupport::waitUntil([&] {
        closePanels();
        return answer.has_value();
    });
    FUZZ_CHECK(answer.has_value(), QStringLiteral("%1 on %2 was not answered").arg(QLatin1String(c.method),
                                                                                  QLatin1String(c.channel)));
    fuzzsupport::dismantle(arguments);
}

template <typename T>
T* heapBlock()
{
    return static_cast<T*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(T)));
}

// A message block is freed by the window when it answers applied or refused, else by us.
void send(WPARAM request, void* block, void* text = nullptr)
{
    const LRESULT answer = SendMessageW(host().main(), BRIMVALE_WM_WINDOW_CONTROL, request, reinterpret_cast<LPARAM>(block));
    if (answer != BRIMVALE_WC_APPLIED && answer != BRIMVALE_WC_REFUSED) {
        HeapFree(GetProcessHeap(), 0, text);
        HeapFree(GetProcessHeap(), 0, block);
    }
}

LONG coordinate(fuzzsupport::FuzzInput& in)
{
    return in.flag() ? in.integer<LONG>(-200'000, 200'000) : in.integer<LONG>(INT32_MIN, INT32_MAX);
}

// Read in this order whatever the compiler's order of arguments.
QSize sizeOf(fuzzsupport::FuzzInput& in)
{
    const LONG width = coordinate(in);
    return QSize(width, coordinate(in));
}

void place(fuzzsupport::FuzzInput& in)
{
    auto* block = heapBlock<BrimvaleWindowPlacement>();
    block->size = in.integer<int>(0, 7) == 0 ? in.integer<uint32_t>(0, 64) : sizeof(BrimvaleWindowPlacement);
    block->flags = in.integer<uint32_t>(0, 255);
    block->x = coordinate(in);
    block->y = coordinate(in);
    block->width = coordinate(in);
    block->height = coordinate(in);
    send(BRIMVALE_WC_PLACE, block);
}

void title(fuzzsupport::FuzzInput& in)
{
    const QByteArray bytes = in.flag() ? fuzzsupport::decodeText(in, 64).toUtf8() : in.bytes(in.integer<size_t>(0, 5000));
    auto* text = static_cast<char*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size_t(bytes.size()) + 1));
    std::memcpy(text, bytes.constData(), size_t(bytes.size()));
    auto* block = heapBlock<BrimvaleWindowTitle>();
    *block = {sizeof(BrimvaleWindowTitle), text};
    send(in.integer<int>(0, 7) == 0 ? WPARAM(in.integer<int>(0, 5)) : WPARAM(BRIMVALE_WC_SET_TITLE), block, text);
}

void shell(fuzzsupport::FuzzInput& in)
{
    switch (in.integer<int>(0, 2)) {
    case 0:
        DesktopWindowShell::setMinimumSize(sizeOf(in));
        break;
    case 1:
        DesktopWindowShell::setSize(sizeOf(in));
        break;
    default:
        DesktopWindowShell::setTitle(fuzzsupport::decodeText(in, 64));
        break;
    }
}

const ChannelCall kCalls[] = {
    {plugins::kMenubarChannel, "Menubar.SetMenu", menuArguments},
    {plugins::kDesktopWindowChannel, "setMaxWindowSize", sizeArguments},
    {plugins::kWindowSizeChannel, "setWindowFrame", frameArguments},
    {plugins::kWindowSizeChannel, "getWindowFrame", nullptr},
    {plugins::kUrlLauncherChannel, "launch", addressArguments},
    {plugins::kFileSelectorChannel, "showOpenPanel", panelArguments},
};
const char* const kOperations[] = {"Menubar.SetMenu", "setMaxWindowSize", "setWindowFrame",   "getWindowFrame",
                                   "launch",          "showOpenPanel",    "a placement",      "a title",
                                   "a size limit",    "the shell",        "setMinWindowSize", "an unknown method"};

// Back to the start: no size limits, the start size, hidden (never drawn, whatever its size).
void reset()
{
    Host& h = host();
    const auto answered = [&h](const char* channel, const char* method, const QVariant& arguments) {
        return fuzzsupport::callChannel(h.messenger(), QString::fromLatin1(channel), QString::fromLatin1(method),
                                        arguments).has_value();
    };
    const QVariantList none{qint64(0), qint64(0)};
    FUZZ_CHECK(answered(plugins::kDesktopWindowChannel, "setMinWindowSize", none) &&
                   answered(plugins::kDesktopWindowChannel, "setMaxWindowSize", none),
               u"the size limits were not reset"_qs);
    window_control::OperationTable().setMinimumSize(0, 0);
    ShowWindow(h.main(), SW_HIDE);
    SetWindowPos(h.main(), nullptr, 10, 10, 1024, 768, SWP_NOZORDER | SWP_NOACTIVATE);
    h.opened.clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    reset();
    fuzzsupport::FuzzInput in(data, size);
    for (int op = 0; op < 8 && (op == 0 || !in.empty()); ++op) {
        const size_t which = in.integer<size_t>(0, std::size(kOperations) - 1);
        switch (which) {
        case 6:
            place(in);
            break;
        case 7:
            title(in);
            break;
        case 8: {
            const QSize limit = sizeOf(in);
            window_control::OperationTable().setMinimumSize(limit.width(), limit.height());
            break;
        }
        case 9:
            shell(in);
            break;
        case 10:
            call({plugins::kDesktopWindowChannel, "setMinWindowSize", sizeArguments}, in);
            break;
        case 11: {
            const ChannelCall& c = in.pick(kCalls);
            call({c.channel, "fuzz.unknown", nullptr}, in);
            break;
        }
        default:
            call(kCalls[which], in);
            break;
        }
        checkWindowSize(kOperations[which]);
        FUZZ_CHECK(!IsWindowVisible(host().main()), u"an operation showed the window"_qs);
        for (const QUrl& url : host().opened)
            checkOpened(url);
        host().opened.clear();
    }
    return 0;
}
