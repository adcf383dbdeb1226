// The engine: making the controller, running the application library, registrars, channels.
#include "platform/engine/app.h"
#include "platform/engine/channel.h"
#include "platform/engine/engine.h"
#include "platform/win32/qtbridge.h"
#include "tests/support/test_support.h"

#include <windows.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using namespace brimvale::engine;

// EngineProject takes wide-string paths, so QString paths from the temp folders go through the
// bridge's conversion.
std::wstring Wide(const QString& s)
{
    return brimvale::win32::WideFromQString(s);
}

// Runs pending deleteLater deletions now, so widgets an engine released are really gone before the
// next test.
void Flush()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Finds the application's root widget by object name anywhere below the client widget of the
// view's native window. It is null while the entry hasn't built the root yet, or when the window
// has no client widget.
QWidget* RootOf(const ViewController& c)
{
    QWidget* host = brimvale::win32::ClientWidget(c.view()->nativeWindow());
    return host ? host->findChild<QWidget*>(QStringLiteral("testapp-root")) : nullptr;
}

EngineProject TestProject(const QString& assets, const QString& library, std::vector<std::string> arguments = {})
{
    // The arguments are the asset folder, the ICU data file inside it and the library, in that
    // order.
    EngineProject p(Wide(assets), Wide(assets + QStringLiteral("/icudtl.dat")), Wide(library));
    p.setEntryArguments(std::move(arguments));
    return p;
}

class EngineTest : public ::testing::Test {
protected:
    void TearDown() override { Flush(); }
    // Every test gets its own fixture object, and so its own call to makeTempDir.
    QString assets_ = testsupport::makeTempDir(QStringLiteral("assets"));
};

TEST_F(EngineTest, ProjectFolderNamesItsThreeParts)
{
    EngineProject p(L"data");
    EXPECT_EQ(p.assetsPath(), L"data/app_assets");
    EXPECT_EQ(p.icuDataPath(), L"data/icudtl.dat");
    EXPECT_EQ(p.applicationLibraryPath(), L"data/app.so");
    EXPECT_TRUE(p.entryArguments().empty());
}

TEST_F(EngineTest, ControllerWithoutWhatItNeedsHasNoEngineAndSaysWhy)
{
    const QString dir = testsupport::makeTempDir(QStringLiteral("broken"));
    // An existing file that isn't a library, for the case where the path is found but cannot be
    // loaded.
    QFile junk(dir + QStringLiteral("/app.so"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a library");
    junk.close();

    struct Case {
        QString assets;
        QString library;
        std::string expected;
    };
    // Each case leaves one thing wrong: no asset folder, no library file, a file that isn't a
    // library, or a library (the engine's own) without the entry point. The message is matched as
    // a substring, so it may carry more text.
    const Case cases[] = {
        {dir + QStringLiteral("/no-assets"), BRIMVALE_TESTAPP_LIBRARY,
         "the asset folder " + (dir + QStringLiteral("/no-assets")).toStdString() + " is missing"},
        {assets_, dir + QStringLiteral("/missing.so"),
         "the application library " + (dir + QStringLiteral("/missing.so")).toStdString() + " is missing"},
        {assets_, dir + QStringLiteral("/app.so"), "the application library " + (dir + QStringLiteral("/app.so")).toStdString() + " cannot be loaded"},
        {assets_, BRIMVALE_ENGINE_LIBRARY, "has no entry brimvale_app_main"},
    };
    for (const Case& c : cases) {
        ViewController controller(640, 480, TestProject(c.assets, c.library));
        // A failed controller has neither engine nor view, and it declines a top-level message,
        // here even one with a null window.
        EXPECT_EQ(controller.engine(), nullptr);
        EXPECT_EQ(controller.view(), nullptr);
        EXPECT_NE(controller.error().find(c.expected), std::string::npos) << controller.error();
        EXPECT_FALSE(controller.handleTopLevelMessage(nullptr, WM_SIZE, 0, 0));
    }
}

TEST_F(EngineTest, EntryRunsLaterWithTheArgumentsAndShowsItsRoot)
{
    struct Case {
        std::vector<std::string> arguments;
        QStringList expected;
    };
    const Case cases[] = {
        {{"a", "b"}, {QStringLiteral("a"), QStringLiteral("b")}},
        {{}, {}},
        {{"", "caf\xC3\xA9 \xF0\x9F\x98\x80"}, {QString(), QStringLiteral("café 😀")}},
    };
    for (const Case& c : cases) {
        ViewController controller(640, 480, TestProject(assets_, BRIMVALE_TESTAPP_LIBRARY, c.arguments));
        ASSERT_NE(controller.engine(), nullptr) << controller.error();
        ASSERT_NE(controller.view(), nullptr);
        EXPECT_TRUE(controller.error().empty());

        const HWND view = controller.view()->nativeWindow();
        ASSERT_TRUE(IsWindow(view));
        RECT r{};
        GetClientRect(view, &r);
        // The view's client area has exactly the size given to the controller.
        EXPECT_EQ(r.right, 640);
        EXPECT_EQ(r.bottom, 480);

        // Not at once: the host registers its plugins before any application code runs.
        EXPECT_EQ(RootOf(controller), nullptr);
        // waitUntil keeps checking until the entry has run and built its root.
        ASSERT_TRUE(testsupport::waitUntil([&] { return RootOf(controller) != nullptr; }));
        EXPECT_EQ(RootOf(controller)->property("entryArguments").toStringList(), c.expected);
        // While a controller lives, the global asset path is its assets folder in cleaned form,
        // and the global messenger is its engine's.
        EXPECT_EQ(assetBundlePath(), QDir::cleanPath(assets_));
        EXPECT_EQ(applicationMessenger(), controller.engine()->messenger());
    }
    // Once the last controller is gone, both globals are cleared again.
    EXPECT_EQ(applicationMessenger(), nullptr);
    EXPECT_EQ(assetBundlePath(), QString());
}

TEST_F(EngineTest, ViewGoesWithTheController)
{
    HWND view = nullptr;
    {
        ViewController controller(320, 200, TestProject(assets_, BRIMVALE_TESTAPP_LIBRARY));
        view = controller.view()->nativeWindow();
    }
    // Destroying the controller destroys its native view window with it.
    EXPECT_FALSE(IsWindow(view));
    // A controller that went before its entry could run never runs it.
    testsupport::spin(30);
    // spin gives any entry still queued a chance to run, so the root's name must then be absent
    // from every widget.
    for (QWidget* w : QApplication::allWidgets())
        EXPECT_NE(w->objectName(), QStringLiteral("testapp-root"));
}

TEST_F(EngineTest, RunAppWithoutEngineDeletesTheWidget)
{
    // QPointer becomes null once the widget is deleted. The check comes before any event
    // processing, so runApp deletes the widget at once rather than through deleteLater.
    QPointer<QWidget> orphan = new QWidget;
    runApp(orphan);
    EXPECT_FALSE(orphan);
}

TEST_F(EngineTest, ReloadingFontsReachesTheApplicationsWidgets)
{
    ViewController controller(320, 200, TestProject(assets_, BRIMVALE_TESTAPP_LIBRARY));
    // The root exists only after the entry has run, so the test waits for it first.
    ASSERT_TRUE(testsupport::waitUntil([&] { return RootOf(controller) != nullptr; }));
    const int before = RootOf(controller)->property("fontReloads").toInt();
    controller.engine()->reloadSystemFonts();
    // This is checked right after the call, so the reload reaches the application's widgets
    // synchronously.
    EXPECT_EQ(RootOf(controller)->property("fontReloads").toInt(), before + 1);
}

// Counts its own destruction through a counter the test owns, to show when its registrar releases
// it; the counter must outlive the plugin.
struct CountingPlugin : Plugin {
    explicit CountingPlugin(int* destroyed) : destroyed(destroyed) {}
    ~CountingPlugin() override { ++*destroyed; }
    int* destroyed;
};

TEST_F(EngineTest, RegistrarsByNameInOrderAndTheirTopLevelHandlers)
{
    int destroyed = 0;
    {
        ViewController controller(320, 200, TestProject(assets_, BRIMVALE_TESTAPP_LIBRARY));
        Engine* engine = controller.engine();
        PluginRegistrar* first = engine->registrarForPlugin("First");
        PluginRegistrar* second = engine->registrarForPlugin("Second");
        // Asking again with a known name returns the same registrar, and names are listed in the
        // order the registrars were first made.
        EXPECT_EQ(engine->registrarForPlugin("First"), first);
        EXPECT_EQ(engine->registrarNames(), (std::vector<std::string>{"First", "Second"}));
        EXPECT_EQ(first->name(), "First");
        EXPECT_EQ(first->view(), controller.view());
        EXPECT_EQ(first->messenger(), engine->messenger());

        std::vector<std::string> seen;
        second->addTopLevelMessageHandler([&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            seen.push_back("second");
            return m == WM_APP ? std::optional<LRESULT>(2) : std::nullopt;
        });
        const int id = first->addTopLevelMessageHandler([&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            seen.push_back("first");
            return m == WM_APP ? std::optional<LRESULT>(1) : std::nullopt;
        });
        // Second's handler was added first, yet First answers. Registrars are asked in the order
        // they were made, and the first value ends the search, so Second's handler isn't called.
        EXPECT_EQ(controller.handleTopLevelMessage(nullptr, WM_APP, 0, 0), 1);
        EXPECT_EQ(seen, (std::vector<std::string>{"first"}));
        // When no handler gives a value, the result is empty.
        EXPECT_FALSE(controller.handleTopLevelMessage(nullptr, WM_SIZE, 0, 0));
        first->removeTopLevelMessageHandler(id);
        // With First's handler removed by the id it got, Second's handler now answers.
        EXPECT_EQ(controller.handleTopLevelMessage(nullptr, WM_APP, 0, 0), 2);

        first->addPlugin(std::make_unique<CountingPlugin>(&destroyed));
        EXPECT_EQ(destroyed, 0);
    }
    // The registrar owned the plugin and destroyed it with the controller.
    EXPECT_EQ(destroyed, 1);
}

// Builds a controller with an engine for each test and holds it in a unique_ptr, so a test can
// destroy the engine midway.
class ChannelTest : public EngineTest {
protected:
    void SetUp() override
    {
        controller_ = std::make_unique<ViewController>(100, 100, TestProject(assets_, BRIMVALE_TESTAPP_LIBRARY));
        ASSERT_NE(controller_->engine(), nullptr);
    }
    void TearDown() override
    {
        // The controller goes first, so the deletions it leaves are processed by the base
        // TearDown's Flush.
        controller_.reset();
        EngineTest::TearDown();
    }
    // Valid only while controller_ still holds its engine.
    Messenger* messenger() const { return controller_->engine()->messenger(); }
    std::unique_ptr<ViewController> controller_;
};

TEST_F(ChannelTest, CallsAndAnswersTravelBothWaysAsJsonValues)
{
    MethodChannel native(messenger(), QStringLiteral("test/channel"), ChannelSide::Native);
    // Both ends share a channel name and differ only in side; a call from one side reaches the
    // handler set on the other.
    MethodChannel app(messenger(), QStringLiteral("test/channel"), ChannelSide::Application);

    std::optional<MethodCall> received;
    native.setMethodHandler([&](const MethodCall& call, std::unique_ptr<MethodReply> reply) {
        received = call;
        reply->success(QVariantMap{{QStringLiteral("ok"), true}, {QStringLiteral("n"), 7}});
    });
    std::optional<MethodResponse> response;
    const QVariantMap arguments{{QStringLiteral("id"), 3},
                                {QStringLiteral("list"), QVariantList{true, QStringLiteral("x"), 2.5, QVariant()}},
                                {QStringLiteral("names"), QStringList{QStringLiteral("a")}}};
    app.invokeMethod(QStringLiteral("Menubar.SetMenu"), arguments, [&](const MethodResponse& r) { response = r; });
    EXPECT_FALSE(received); // never at once
    ASSERT_TRUE(testsupport::waitUntil([&] { return response.has_value(); }));

    ASSERT_TRUE(received);
    EXPECT_EQ(received->method, QStringLiteral("Menubar.SetMenu"));
    const QVariantMap got = received->arguments.toMap();
    // Values travel in JSON form: the int 3 arrives as a 64-bit integer, the null QVariant stays
    // invalid, and the QStringList arrives as a plain QVariantList.
    EXPECT_EQ(got.value(QStringLiteral("id")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(got.value(QStringLiteral("id")).toLongLong(), 3);
    ASSERT_EQ(got.value(QStringLiteral("list")).toList().size(), 4);
    EXPECT_FALSE(got.value(QStringLiteral("list")).toList().at(3).isValid());
    EXPECT_EQ(got.value(QStringLiteral("names")).typeId(), QMetaType::QVariantList);
    EXPECT_TRUE(response->isSuccess());
    EXPECT_EQ(response->result.toMap().value(QStringLiteral("n")).toLongLong(), 7);

    // And from the native side to the application.
    std::optional<MethodResponse> back;
    app.setMethodHandler([](const MethodCall& call, std::unique_ptr<MethodReply> reply) {
        // The error carries the code, the method name as its message and the call's arguments as
        // its details, which the checks below compare.
        reply->error(QStringLiteral("refused"), call.method, call.arguments);
    });
    native.invokeMethod(QStringLiteral("Menubar.SelectedCallback"), 12, [&](const MethodResponse& r) { back = r; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return back.has_value(); }));
    EXPECT_EQ(back->kind, MethodResponse::Kind::Error);
    EXPECT_EQ(back->errorCode, QStringLiteral("refused"));
    EXPECT_EQ(back->errorMessage, QStringLiteral("Menubar.SelectedCallback"));
    EXPECT_EQ(back->errorDetails.toLongLong(), 12);
}

TEST_F(ChannelTest, WhatCannotBeAnsweredIsStillAnswered)
{
    MethodChannel app(messenger(), QStringLiteral("test/edge"), ChannelSide::Application);
    std::map<QString, std::vector<MethodResponse>> responses;
    auto call = [&](const QString& method, const QVariant& arguments = {}) {
        // method is captured by value because the callback runs after this call has returned.
        app.invokeMethod(method, arguments, [&responses, method](const MethodResponse& r) { responses[method].push_back(r); });
    };
    // True once n responses have arrived, counted across all methods together.
    auto answered = [&](std::size_t n) {
        std::size_t total = 0;
        for (const auto& [method, list] : responses)
            total += list.size();
        return total == n;
    };

    call(QStringLiteral("nobody")); // no native end yet
    // Dates and NaN have no JSON form. These two are refused as invalid-arguments even though no
    // native end exists yet, while nobody, with valid arguments, comes back as not implemented.
    call(QStringLiteral("date"), QDateTime::currentDateTime());
    call(QStringLiteral("nan"), QVariantList{std::nan("")});
    ASSERT_TRUE(testsupport::waitUntil([&] { return answered(3); }));
    EXPECT_EQ(responses[QStringLiteral("nobody")].at(0).kind, MethodResponse::Kind::NotImplemented);
    EXPECT_EQ(responses[QStringLiteral("date")].at(0).errorCode, QStringLiteral("invalid-arguments"));
    EXPECT_EQ(responses[QStringLiteral("nan")].at(0).errorCode, QStringLiteral("invalid-arguments"));

    responses.clear();
    MethodChannel native(messenger(), QStringLiteral("test/edge"), ChannelSide::Native);
    native.setMethodHandler([&](const MethodCall& c, std::unique_ptr<MethodReply> reply) {
        if (c.method == QStringLiteral("drop"))
            return; // the reply goes unanswered
        if (c.method == QStringLiteral("twice")) {
            reply->success(1);
            reply->success(2);
            return;
        }
        if (c.method == QStringLiteral("bad"))
            reply->success(QByteArray("bytes"));
    });
    call(QStringLiteral("drop"));
    call(QStringLiteral("twice"));
    call(QStringLiteral("bad"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return answered(3); }));
    // A reply dropped unanswered still gives the caller a no-reply error, a second answer to one
    // call is ignored, and a result with no JSON form becomes invalid-result.
    EXPECT_EQ(responses[QStringLiteral("drop")].at(0).errorCode, QStringLiteral("no-reply"));
    EXPECT_EQ(responses[QStringLiteral("twice")].at(0).result.toLongLong(), 1);
    EXPECT_EQ(responses[QStringLiteral("bad")].at(0).errorCode, QStringLiteral("invalid-result"));
    // Leaves time for a stray second answer to arrive before counting.
    testsupport::spin(20);
    EXPECT_EQ(responses[QStringLiteral("twice")].size(), 1u); // the second answer went nowhere
}

TEST_F(ChannelTest, GoneCallersGetNothingAndGoneEnginesSaySo)
{
    MethodChannel native(messenger(), QStringLiteral("test/gone"), ChannelSide::Native);
    native.setMethodHandler([](const MethodCall&, std::unique_ptr<MethodReply> reply) { reply->success(1); });
    bool called = false;
    {
        MethodChannel app(messenger(), QStringLiteral("test/gone"), ChannelSide::Application);
        app.invokeMethod(QStringLiteral("m"), {}, [&](const MethodResponse&) { called = true; });
    }
    // The caller's channel was destroyed before the answer came, so its callback must never run.
    testsupport::spin(30);
    EXPECT_FALSE(called);

    MethodChannel app(messenger(), QStringLiteral("test/gone"), ChannelSide::Application);
    std::vector<MethodResponse> responses;
    app.invokeMethod(QStringLiteral("pending"), {}, [&](const MethodResponse& r) { responses.push_back(r); });
    controller_.reset(); // the engine goes with a call still waiting
    app.invokeMethod(QStringLiteral("after"), {}, [&](const MethodResponse& r) { responses.push_back(r); });
    ASSERT_TRUE(testsupport::waitUntil([&] { return responses.size() == 2; }));
    // The pending call is answered no-reply when its engine goes, and a call made after that is
    // answered no-engine; the two arrive in that order.
    EXPECT_EQ(responses[0].errorCode, QStringLiteral("no-reply"));
    EXPECT_EQ(responses[1].errorCode, QStringLiteral("no-engine"));
}

// Lists inside lists, `depth` deep; the innermost is empty.
QVariant Nested(int depth)
{
    // Nested(0) is one empty list and Nested(2) is [[[]]]: each pass wraps the value in one more
    // list.
    QVariant value = QVariantList{};
    for (int i = 0; i < depth; ++i)
        value = QVariant(QVariantList{value});
    return value;
}

// Lets go of a nested value one level at a time: destroying it whole would recurse as deep.
void Unnest(QVariant& value)
{
    // Each pass keeps the only element in inner and then replaces value with it. Only the outer
    // list is released each time, so no destructor has to recurse.
    while (value.typeId() == QMetaType::QVariantList && !value.toList().isEmpty()) {
        const QVariant inner = value.toList().first();
        value = inner;
    }
}

// A value nested about 100 000 levels deep overflowed the stack in the conversion. Beyond the
// limit it is neither sent (invalid-arguments) nor answered (invalid-result); at the limit it
// travels.
TEST_F(ChannelTest, DeeplyNestedValuesAreRefusedWithoutOverflowingTheStack)
{
    MethodChannel native(messenger(), QStringLiteral("test/deep"), ChannelSide::Native);
    MethodChannel app(messenger(), QStringLiteral("test/deep"), ChannelSide::Application);
    QVariant deep = Nested(100000);
    QVariant atLimit = Nested(kMaxJsonDepth);
    int calls = 0;
    native.setMethodHandler([&](const MethodCall& call, std::unique_ptr<MethodReply> reply) {
        ++calls;
        // For answer-deep, the handler returns the 100 000-level value as its result; for the
        // other calls it echoes the arguments back.
        reply->success(call.method == QStringLiteral("answer-deep") ? deep : call.arguments);
    });
    std::map<QString, MethodResponse> responses;
    // The four cases are: far beyond the limit, one level beyond it, a deep answer to a shallow
    // call, and exactly at the limit.
    for (const auto& [method, arguments] : {std::pair{QStringLiteral("send-deep"), deep},
                                            std::pair{QStringLiteral("send-just-too-deep"), Nested(kMaxJsonDepth + 1)},
                                            std::pair{QStringLiteral("answer-deep"), QVariant()},
                                            std::pair{QStringLiteral("send-at-limit"), atLimit}}) {
        app.invokeMethod(method, arguments, [&responses, method](const MethodResponse& r) { responses[method] = r; });
    }
    ASSERT_TRUE(testsupport::waitUntil([&] { return responses.size() == 4; }));
    EXPECT_EQ(responses[QStringLiteral("send-deep")].errorCode, QStringLiteral("invalid-arguments"));
    EXPECT_EQ(responses[QStringLiteral("send-just-too-deep")].errorCode, QStringLiteral("invalid-arguments"));
    EXPECT_EQ(responses[QStringLiteral("answer-deep")].errorCode, QStringLiteral("invalid-result"));
    EXPECT_TRUE(responses[QStringLiteral("send-at-limit")].isSuccess());
    EXPECT_EQ(calls, 2); // the refused calls never reached the handler
    // deep is taken apart level by level before it leaves scope, where destroying it whole would
    // recurse 100 000 levels.
    Unnest(deep);
}

TEST(JsonValue, NormalisesWhatJsonCarriesAndRefusesTheRest)
{
    // Integers of either signedness become LongLong and a float becomes double. An invalid
    // QVariant is accepted as JSON null rather than refused.
    EXPECT_EQ(toJsonValue(QVariant(5)).value().typeId(), QMetaType::LongLong);
    EXPECT_EQ(toJsonValue(QVariant(5u)).value().typeId(), QMetaType::LongLong);
    EXPECT_EQ(toJsonValue(QVariant(2.5f)).value().toDouble(), 2.5);
    EXPECT_FALSE(toJsonValue(QVariant()).value().isValid());
    // These are refused: an unsigned value too large for LongLong, infinity, raw bytes, and a map
    // holding a date two levels down. One bad value anywhere refuses the whole value.
    EXPECT_FALSE(toJsonValue(QVariant(std::numeric_limits<qulonglong>::max())));
    EXPECT_FALSE(toJsonValue(QVariant(std::numeric_limits<double>::infinity())));
    EXPECT_FALSE(toJsonValue(QVariant(QByteArray("x"))));
    EXPECT_FALSE(toJsonValue(QVariantMap{{QStringLiteral("deep"), QVariantList{QDateTime::currentDateTime()}}}));
    // A hash is turned into a QVariantMap.
    EXPECT_EQ(toJsonValue(QVariantHash{{QStringLiteral("k"), 1}}).value().typeId(), QMetaType::QVariantMap);
}

} // namespace
