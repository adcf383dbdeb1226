// The phone's saved list in a real window (bench/phonelist.sh runs it under Xvfb): the
// program's root with its assets, fonts and translation tables, on the phone layout
// (360 x 640):
// - a tap on the list button → the list page's first row on the screen, with 10, 10 000 or
//   100 000 saved calculations;
// - with 10 000, a deletion confirmed → the list on the screen again without the row.
//
// How a frame is timed: the clock starts before the key (or wheel) event is delivered to
// the widget that has the focus (or lies under the pointer). The event loop then runs; right
// after the window has handled each update request (Qt paints and flushes its backing store
// to the X server there), the watched screen areas are read back from the X server
// (QScreen::grabWindow on the root window, an X GetImage answered after the flush's
// PutImage). The clock stops at the first frame where every watched area differs from its
// picture before the event, when a one-pixel read-back after the flush has come back (the
// server has then shown the frame); reading the areas back whole to compare them is not
// timed ("frames" says how many frames it took). Between two iterations
// the window is left until its animations are over and the picture holds still.
#include "application/itemlistview.h"
#include "application/itemlistwidget.h"
#include "application/items.h"
#include "application/mainwindows.h"
#include "application/phone/calcpage.h"
#include "application/phone/legal.h"
#include "application/phone/listpage.h"
#include "application/phone/listrowcard.h"
#include "application/preferences.h"
#include "application/root.h"
#include "application/schema.h"
#include "calculator/view/compoundinterestview.h"
#include "tests/application/mainwindows_access.h"
#include "components/dialogbuttonbar.h"
#include "components/kit.h"
#include "components/kittoolbutton.h"
#include "components/vqinputnumber.h"
#include "core/assetloader.h"
#include "core/device.h"
#include "core/ui/navigator.h"
#include "core/globalstate.h"
#include "core/storage/pathutils.h"
#include "core/storage/sqlite.h"
#include "tests/support/test_support.h"

#include "bench/sample_items.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <xcb/xcb.h>
#include <benchmark/benchmark.h>
#include <iostream>
#include <functional>
#include <memory>
#include <sstream>

using namespace brimvale;
using namespace varnhold;

namespace {

// Calls `afterFrame` each time a window has handled an update request: Qt has painted the
// frame and flushed it to the X server by then.
class BenchApp : public QApplication {
public:
    using QApplication::QApplication;
    std::function<void()> afterFrame;
    bool notify(QObject* receiver, QEvent* event) override
    {
        const bool frame = event->type() == QEvent::UpdateRequest && receiver->isWidgetType() &&
                           static_cast<QWidget*>(receiver)->isWindow();
        const bool done = QApplication::notify(receiver, event);
        if (frame && afterFrame)
            afterFrame();
        return done;
    }
};

BenchApp* benchApp()
{
    return static_cast<BenchApp*>(qApp);
}

bool ensureApp()
{
    static int argc = 1;
    static char name[] = "window_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = []() -> QApplication* {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return nullptr;
        // On Qt's own message loop, as the program runs (a choice in the environment stands).
        if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
            qputenv("QT_NO_GLIB", "1");
        QApplication* a = new BenchApp(argc, argv);
        // As the application library's entry does.
        QCoreApplication::setOrganizationName(pathUtils::companyName);
        QCoreApplication::setApplicationName(pathUtils::productName);
        AssetLoader::setRoot(QStringLiteral(BRIMVALE_ASSET_DIR));
        initKit(QStringLiteral(BRIMVALE_DATA_DIR));
        std::atexit([] { sqlite::shutdown(); });
        return a;
    }();
    return app != nullptr;
}

// The program's root on a data folder of its own holding `rows` saved calculations.
struct ShownProgram {
    QTemporaryDir dataRoot;
    std::unique_ptr<myApp> root;
    mainwindows* page = nullptr;
    calcpage* calc = nullptr; // the phone's home page

    // `phone`: the phone layout, its consent given, the calculator page shown.
    explicit ShownProgram(int rows, bool phone = false)
    {
        pathUtils::setRootOverride(dataRoot.path());
        PreferencesStore::setFilePathForTests(dataRoot.path() + QStringLiteral("/preferences.json"));
        fill(rows);
        if (phone) {
            Device::setOverride(Device::Kind::android);
            legal::privacyConsent = true;
        }
        root = std::make_unique<myApp>();
        root->resize(phone ? phoneWindowSize : QSize(1024, 768));
        root->move(0, 0);
        root->show();
        root->activateWindow();
        if (!QTest::qWaitForWindowExposed(root.get(), 60000))
            return;
        root->build();
        if (!QTest::qWaitFor([] { return globalVar::initAppPerform; }, 60000))
            return;
        if (phone) {
            calc = QTest::qWaitFor([this] { return qobject_cast<calcpage*>(root->homePage()) != nullptr; }, 60000)
                       ? qobject_cast<calcpage*>(root->homePage())
                       : nullptr;
            settle();
            return;
        }
        page = qobject_cast<mainwindows*>(root->homePage());
        const auto ready = [&] {
            return MainWindowTestAccess::persistentData(*page).loaded() && !page->list()->state().busy() &&
                   int(page->list()->state().rows().size()) == rows;
        };
        if (!page || !QTest::qWaitFor(ready, 60000))
            page = nullptr;
        settle();
    }
    ~ShownProgram()
    {
        root.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        sqlite::shutdown();
        PreferencesStore::setFilePathForTests({});
    }

    static void fill(int rows)
    {
        benchsupport::addSampleItems(rows, false);
        sqlite::shutdown();
    }

    // A widget's area on the screen, as the X server holds it.
    static QImage onScreen(QWidget* w)
    {
        const QPoint at = w->mapToGlobal(QPoint(0, 0));
        return w->screen()->grabWindow(0, at.x(), at.y(), w->width(), w->height()).toImage();
    }

    // One round trip to the X server. It answers a request after every request sent before
    // it, the frame's put included: the frame is on the screen when the answer comes. (A
    // screen grab would add its own requests and conversions to the time.)
    static void roundTrip()
    {
        xcb_connection_t* c = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
        free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }

    // Waits until the picture has held still for 300 ms (the charts animate for 550 ms).
    void settle()
    {
        QImage last = onScreen(root.get());
        QElapsedTimer still;
        still.start();
        while (still.elapsed() < 300) {
            QTest::qWait(50);
            QImage now = onScreen(root.get());
            if (now != last) {
                last = std::move(now);
                still.restart();
            }
        }
    }

    // Runs the loop until a frame on the screen comes after `done` holds; the time from
    // `clock`'s start, in seconds (-1 after 60 s).
    double untilShown(const std::function<bool()>& done, QElapsedTimer& clock)
    {
        double seconds = -1;
        benchApp()->afterFrame = [&] {
            if (seconds >= 0 || !done())
                return;
            roundTrip();
            seconds = double(clock.nsecsElapsed()) / 1e9;
        };
        while (seconds < 0 && clock.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        benchApp()->afterFrame = {};
        return seconds;
    }

    // Runs the loop until a frame on the screen shows every area changed from its picture
    // before; the time from `clock`'s start, in seconds, and how many frames it took.
    std::pair<double, int> untilChanged(const std::vector<QWidget*>& areas, const std::vector<QImage>& before,
                                        QElapsedTimer& clock)
    {
        double seconds = -1;
        int frames = 0;
        benchApp()->afterFrame = [&] {
            if (seconds >= 0)
                return;
            ++frames;
            // The clock reads the moment the X server has put the frame on the screen; the
            // areas are then read back whole to see whether this frame shows them all
            // changed (not timed: reading back a card is no part of showing it).
            roundTrip();
            const double shown = double(clock.nsecsElapsed()) / 1e9;
            for (size_t i = 0; i < areas.size(); ++i)
                if (onScreen(areas[i]) == before[i])
                    return;
            seconds = shown;
        };
        while (seconds < 0 && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        benchApp()->afterFrame = {};
        return {seconds, frames};
    }
};

// Each step's time, besides the mean Google Benchmark gives: median, minimum, maximum.
void reportSteps(benchmark::State& state, std::vector<double> ms)
{
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    const size_t n = ms.size();
    state.counters["median_ms"] = n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
    state.counters["min_ms"] = ms.front();
    state.counters["max_ms"] = ms.back();
    state.counters["over_16.7ms"] = double(std::count_if(ms.begin(), ms.end(), [](double v) { return v > 16.7; }));
}

void reportLoad(benchmark::State& state)
{
    QFile load(QStringLiteral("/proc/loadavg"));
    if (load.open(QIODevice::ReadOnly))
        state.counters["load1"] = load.readAll().split(' ').value(0).toDouble();
}

// Each step: the watched areas' pictures, then `fire` (one event), timed from just before it
// to the first frame on the screen where every area has changed; the picture then settles.
template <typename Fire>
void timeSteps(benchmark::State& state, ShownProgram& shown, const std::vector<QWidget*>& watched, const char* unchanged,
               Fire fire)
{
    std::vector<double> steps;
    int frames = 0;
    for (auto _ : state) {
        std::vector<QImage> before;
        for (QWidget* w : watched)
            before.push_back(ShownProgram::onScreen(w));
        QElapsedTimer clock;
        clock.start();
        fire();
        const auto [seconds, taken] = shown.untilChanged(watched, before, clock);
        if (seconds < 0) {
            state.SkipWithError(unchanged);
            return;
        }
        state.SetIterationTime(seconds);
        steps.push_back(seconds * 1000);
        frames += taken;
        shown.settle();
    }
    if (!steps.empty())
        state.counters["frames"] = double(frames) / double(steps.size()); // to the first that shows it all
    reportSteps(state, std::move(steps));
    reportLoad(state);
}


// The list page on top with its first card drawn where the screen shows it.
listpage* listOnTop()
{
    auto* page = qobject_cast<listpage*>(navigatorKey().currentState()->topRoute().content());
    if (!page || page->busy() || page->cards().empty())
        return nullptr;
    ListRowCard* first = page->cards().front();
    return first->isVisible() && !first->visibleRegion().isEmpty() ? page : nullptr;
}

void reportPeakMemory(benchmark::State& state)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            state.counters["rss_MB"] = line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
}

// A tap on the calculator's list button to the list page's first row on the screen; back
// to the calculator between two taps.
void BM_PhoneListOpened(benchmark::State& state)
{
    if (!ensureApp()) {
        state.SkipWithError("no display: run bench/window.sh");
        return;
    }
    const int rows = int(state.range(0));
    static ShownProgram shown(rows, true);
    auto* button = shown.calc ? shown.calc->findChild<KitToolButton*>(QStringLiteral("list")) : nullptr;
    if (!button) {
        state.SkipWithError("the phone's calculator did not come up");
        return;
    }
    std::vector<double> steps;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(button, Qt::LeftButton);
        const double seconds = shown.untilShown([] { return listOnTop() != nullptr; }, clock);
        if (seconds < 0 || int(listOnTop()->rows().size()) != rows) {
            state.SkipWithError("the list page did not show its rows");
            return;
        }
        state.SetIterationTime(seconds);
        steps.push_back(seconds * 1000);
        reportPeakMemory(state);
        Pages::pop(listOnTop());
        if (!QTest::qWaitFor([&] { return button->isVisible() && !button->visibleRegion().isEmpty(); }, 10000)) {
            state.SkipWithError("the calculator did not come back");
            return;
        }
        shown.settle();
    }
    reportSteps(state, std::move(steps));
    reportLoad(state);
}
BENCHMARK(BM_PhoneListOpened)->Arg(10)->Arg(10000)->Arg(100000)->ArgName("rows")->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(10);

// With 10 000 rows on the phone: the first row's deletion confirmed (the tap on the
// dialog's confirm button) to the list on the screen again, its first card the next row.
void BM_PhoneListDeletion10k(benchmark::State& state)
{
    if (!ensureApp()) {
        state.SkipWithError("no display: run bench/window.sh");
        return;
    }
    static ShownProgram shown(10000, true);
    auto* button = shown.calc ? shown.calc->findChild<KitToolButton*>(QStringLiteral("list")) : nullptr;
    if (!button) {
        state.SkipWithError("the phone's calculator did not come up");
        return;
    }
    QTest::mouseClick(button, Qt::LeftButton);
    listpage* page = QTest::qWaitFor([] { return listOnTop() != nullptr; }, 60000) ? listOnTop() : nullptr;
    if (!page) {
        state.SkipWithError("the list page did not show its rows");
        return;
    }
    shown.settle();
    Navigator* nav = navigatorKey().currentState();
    std::vector<double> steps;
    for (auto _ : state) {
        const int64_t first = page->rows().front().Id;
        const int loads = page->loadsDone();
        startDetached(page->_delete(first), QStringLiteral("bench delete"));
        DialogCellButton* confirm = nullptr;
        const bool asked = QTest::qWaitFor([&] {
            QWidget* top = nav->topRoute().content();
            confirm = top ? top->findChild<DialogCellButton*>(QStringLiteral("cell_confirm")) : nullptr;
            return confirm && !confirm->visibleRegion().isEmpty();
        }, 10000);
        if (!asked) {
            state.SkipWithError("no confirmation");
            return;
        }
        shown.settle();
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(confirm, Qt::LeftButton);
        const double seconds = shown.untilShown(
            [&] { return page->loadsDone() > loads && listOnTop() == page && page->cards().front()->row().Id != first; }, clock);
        if (seconds < 0) {
            state.SkipWithError("the list did not come back");
            return;
        }
        state.SetIterationTime(seconds);
        steps.push_back(seconds * 1000);
        shown.settle();
    }
    reportSteps(state, std::move(steps));
    reportLoad(state);
}
BENCHMARK(BM_PhoneListDeletion10k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
