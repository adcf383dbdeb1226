// The user's path on the screen (bench/window.sh runs it under Xvfb, 1280 x 1024): the real
// program (the host with data/app.so) in a process of its own, driven through the X server's
// input path (XTest key, button and wheel events, as a keyboard and a mouse send them), and
// the screen read back from the X server (shared memory, about every 0.3 ms).
// - a key typed into the initial deposit → the first poll where the three result cards have
//   all changed ("three cards"), and the last change of the two charts before 300 ms without
//   one ("charts final": the charts' 550-ms animation over);
// - a wheel step over 10 000 saved calculations → the first poll where the list has changed.
// The keystroke's floor, a line edit and three labels in the same places (bench/key_floor.cpp),
// and an older build (--before) run in the same rounds, in a shuffled order in each round:
// the paired ratios come from the same load.
//
//   window_bench [--rounds 6] [--keys 8] [--wheel-steps 20] [--before OLD/bin/brimvale]
//                [--variant NAME=VALUE]   (the program again with that in its environment)
#include "bench/bench_runs.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <xcb/shm.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <X11/keysym.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <vector>

namespace {

using namespace benchruns;
using Clock = std::chrono::steady_clock;

// Fractional milliseconds on the steady clock, so polls well under a millisecond apart still give
// distinct times.
double msSince(Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    Box moved(int dx, int dy) const { return {x + dx, y + dy, w, h}; }
    // The smallest box that covers both: {0,0,10,10} with {5,20,10,10} gives left 0, top 0, width
    // max(10,15) = 15 and height max(10,30) = 30.
    Box united(const Box& o) const
    {
        const int l = std::min(x, o.x), t = std::min(y, o.y);
        return {l, t, std::max(x + w, o.x + o.w) - l, std::max(y + h, o.y + o.h) - t};
    }
    // The "x,y,w,h" form that is passed to the key floor as its arguments.
    QString text() const { return QStringLiteral("%1,%2,%3,%4").arg(x).arg(y).arg(w).arg(h); }
};

// Where the parts are in the program's 1024 x 768 window (the desktop layout, no rows).
constexpr Box kInitialDeposit{360, 100, 300, 30};
// Offsets from the window's top-left corner, moved by the window's position before use; the year
// table spans both cards below them: 351 + 639 = 990 = 676 + 314.
constexpr Box kDistributionCard{351, 233, 314, 259};
constexpr Box kEvolutionCard{676, 233, 314, 259};
constexpr Box kYearTable{351, 503, 639, 240};
constexpr Box kList{12, 32, 300, 520};

// The X server: input through XTest, the screen read back through shared memory.
class Display {
public:
    bool open()
    {
        // A null display name takes the display from the environment; the loop walks the roots to
        // the screen number that the connection chose.
        int screenNumber = 0;
        m_c = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(m_c))
            return false;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_c));
        for (int i = 0; i < screenNumber; ++i)
            xcb_screen_next(&it);
        m_root = it.data->root;
        m_width = it.data->width_in_pixels;
        m_height = it.data->height_in_pixels;
        const auto* xtest = xcb_get_extension_data(m_c, &xcb_test_id);
        const auto* shm = xcb_get_extension_data(m_c, &xcb_shm_id);
        // Both extensions are needed: XTest sends the input and MIT-SHM reads the screen back.
        if (!xtest || !xtest->present || !shm || !shm->present)
            return false;
        // One segment large enough for the whole screen at 4 bytes a pixel, at 1280 x 1024 that is
        // 5 242 880 bytes; every grab reuses it from offset 0.
        m_shmId = shmget(IPC_PRIVATE, size_t(m_width) * size_t(m_height) * 4, IPC_CREAT | 0600);
        if (m_shmId < 0)
            return false;
        m_pixels = static_cast<const uint32_t*>(shmat(m_shmId, nullptr, SHM_RDONLY));
        shmctl(m_shmId, IPC_RMID, nullptr); // gone once both sides let go
        m_seg = xcb_generate_id(m_c);
        // The checked request waits for the server, so a failed attach shows up here and open
        // reports false rather than the first grab failing.
        xcb_generic_error_t* error = xcb_request_check(m_c, xcb_shm_attach_checked(m_c, m_seg, uint32_t(m_shmId), 0));
        free(error);
        return error == nullptr && readKeyboard();
    }
    ~Display()
    {
        if (m_c)
            xcb_disconnect(m_c);
    }

    // The pixels of `box`, row after row.
    std::vector<uint32_t> grab(const Box& box)
    {
        // The server writes the box into the shared segment, all planes, and the pixels are copied
        // out at once because the next grab overwrites them; the reply carries no pixels, only the
        // error matters. A box must lie inside the screen, and its coordinates are cast to 16
        // bits.
        xcb_generic_error_t* error = nullptr;
        xcb_shm_get_image_reply_t* reply = xcb_shm_get_image_reply(
            m_c,
            xcb_shm_get_image(m_c, m_root, int16_t(box.x), int16_t(box.y), uint16_t(box.w), uint16_t(box.h), ~0u,
                              XCB_IMAGE_FORMAT_Z_PIXMAP, m_seg, 0),
            &error);
        free(reply);
        if (error) {
            std::fprintf(stderr, "window_bench: the screen could not be read (X error %d)\n", error->error_code);
            // Any failed read ends the whole bench, since every measurement rests on these reads.
            std::exit(1);
        }
        return std::vector<uint32_t>(m_pixels, m_pixels + size_t(box.w) * size_t(box.h));
    }

    void key(xcb_keysym_t symbol, bool press)
    {
        // The keycode comes from the map made by readKeyboard. The flush sends the event at once,
        // so the clock a caller starts next to it measures from the real send.
        xcb_test_fake_input(m_c, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, m_keycodes[symbol], XCB_CURRENT_TIME, XCB_NONE,
                            0, 0, 0);
        xcb_flush(m_c);
    }
    void type(xcb_keysym_t symbol)
    {
        // A press then its release, as one keystroke.
        key(symbol, true);
        key(symbol, false);
    }
    void pointer(int x, int y)
    {
        // An absolute move relative to the root window, so callers pass screen coordinates.
        xcb_test_fake_input(m_c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, int16_t(x), int16_t(y), 0);
        xcb_flush(m_c);
    }
    // Button 1 a click, 4 and 5 a wheel step up and down.
    void button(uint8_t button)
    {
        // Both events act at the pointer's current place, so callers move the pointer first.
        xcb_test_fake_input(m_c, XCB_BUTTON_PRESS, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_c, XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(m_c);
    }

    // The top-level window the process `pid` has shown (Qt names its process on it).
    std::optional<Box> windowOf(qint64 pid)
    {
        // Only the root's direct children are searched, reading _NET_WM_PID as one 32-bit
        // cardinal; a process's small windows are skipped, and until a viewable one wider than 400
        // pixels appears the result stays empty, so callers poll it.
        const xcb_atom_t pidAtom = atom("_NET_WM_PID");
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(m_c, xcb_query_tree(m_c, m_root), nullptr);
        if (!tree)
            return std::nullopt;
        std::optional<Box> found;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
            xcb_get_property_reply_t* p = xcb_get_property_reply(
                m_c, xcb_get_property(m_c, 0, children[i], pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
            const bool ours = p && xcb_get_property_value_length(p) == 4 &&
                              *static_cast<const uint32_t*>(xcb_get_property_value(p)) == uint32_t(pid);
            free(p);
            if (!ours)
                continue;
            xcb_get_window_attributes_reply_t* a =
                xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, children[i]), nullptr);
            xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, children[i]), nullptr);
            if (a && g && a->map_state == XCB_MAP_STATE_VIEWABLE && g->width > 400)
                found = Box{g->x, g->y, g->width, g->height};
            free(a);
            free(g);
        }
        free(tree);
        return found;
    }

private:
    xcb_atom_t atom(const char* name)
    {
        // Interned with only_if_exists off, so the atom is made if the server lacks it; a failed
        // reply gives XCB_ATOM_NONE.
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(r);
        return a;
    }

    bool readKeyboard()
    {
        const xcb_setup_t* setup = xcb_get_setup(m_c);
        // The server's keycode range, e.g. 8 to 255 gives 248 keycodes, each with
        // keysyms_per_keycode columns in the reply.
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
            m_c, xcb_get_keyboard_mapping(m_c, setup->min_keycode, uint8_t(count)), nullptr);
        if (!map)
            return false;
        const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(map);
        for (int k = 0; k < count; ++k)
            for (int i = 0; i < map->keysyms_per_keycode; ++i)
                if (const xcb_keysym_t s = symbols[k * map->keysyms_per_keycode + i]; s && !m_keycodes.count(s))
                    m_keycodes[s] = xcb_keycode_t(setup->min_keycode + k);
        free(map);
        // Only these keysyms are checked: select-all needs a and Control_L, and 1 stands for the
        // digit keys.
        return m_keycodes.count(XK_a) && m_keycodes.count(XK_Control_L) && m_keycodes.count(XK_1);
    }

    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_root = 0;
    int m_width = 0, m_height = 0;
    int m_shmId = -1;
    xcb_shm_seg_t m_seg = 0;
    const uint32_t* m_pixels = nullptr;
    std::map<xcb_keysym_t, xcb_keycode_t> m_keycodes;
};

bool sameIn(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, const Box& all, const Box& part)
{
    // `a` and `b` are grabs of `all`, and `part` must lie inside it. For the table, with `all` at
    // (351, 233) and 639 wide, the first row starts at (503 − 233) × 639 + 0 = 172 530 pixels;
    // each row compares w × 4 bytes.
    for (int y = part.y; y < part.y + part.h; ++y) {
        const size_t at = size_t(y - all.y) * size_t(all.w) + size_t(part.x - all.x);
        if (std::memcmp(&a[at], &b[at], size_t(part.w) * 4) != 0)
            return false;
    }
    return true;
}

// Waits until `box` has held still for `stillMs` (at most `limitMs`).
void settle(Display& display, const Box& box, double stillMs = 400, double limitMs = 15000)
{
    // Polls every 10 ms and restarts the still clock on any change; on reaching the limit it
    // returns just the same, so callers cannot tell a settled box from a timed-out one.
    const Clock::time_point start = Clock::now();
    std::vector<uint32_t> last = display.grab(box);
    Clock::time_point changed = Clock::now();
    while (msSince(changed) < stillMs && msSince(start) < limitMs) {
        QThread::msleep(10);
        std::vector<uint32_t> now = display.grab(box);
        if (now != last) {
            last = std::move(now);
            changed = Clock::now();
        }
    }
}

// One program in a process of its own, its window shown and still.
struct Shown {
    // Each block makes a Shown of its own for each round; the destructor stops a process that is
    // still running, including one whose window never came.
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    Box window;

    bool start(Display& display, const QString& program, const QStringList& args, const QString& home,
               const QString& variant = {})
    {
        QProcessEnvironment env = environmentFor(home);
        // The name is the text before the first '=' and the value everything after it, so "A=b=c"
        // sets A to "b=c".
        if (!variant.isEmpty())
            env.insert(variant.section(u'=', 0, 0), variant.section(u'=', 1));
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The program's standard output is dropped; only its window is watched.
        process->setStandardOutputFile(QProcess::nullDevice());
        process->start(program, args);
        if (!process->waitForStarted())
            return false;
        const Clock::time_point start = Clock::now();
        std::optional<Box> found;
        // The window is polled every 20 ms for up to 60 s, then left to hold still for 600 ms so
        // start-up drawing does not count as a change caused by input.
        while (!(found = display.windowOf(process->processId())) && msSince(start) < 60000)
            QThread::msleep(20);
        if (!found)
            return false;
        window = *found;
        settle(display, window, 600);
        return true;
    }
    ~Shown()
    {
        if (process->state() != QProcess::NotRunning)
            stop(*process);
    }
};

struct KeyStep {
    double cards = 0;       // the three cards changed
    double chartsFinal = 0; // the charts' last change
};

// Types into the field `field` (inside the window) a new 4-digit number, one digit a step,
// `keys` steps in all, each after Ctrl+A where a number begins.
std::vector<KeyStep> typeKeys(Display& display, const Shown& shown, const Box& field, int keys)
{
    // The three parts are watched as one grab of the box that unites them; the field's centre is
    // clicked first to give it focus.
    const Box distribution = kDistributionCard.moved(shown.window.x, shown.window.y);
    const Box evolution = kEvolutionCard.moved(shown.window.x, shown.window.y);
    const Box table = kYearTable.moved(shown.window.x, shown.window.y);
    const Box all = distribution.united(evolution).united(table);
    const Box at = field.moved(shown.window.x, shown.window.y);
    display.pointer(at.x + at.w / 2, at.y + at.h / 2);
    display.button(1);
    QThread::msleep(100);
    std::vector<KeyStep> steps;
    QString digits;
    for (int k = 0; k < keys; ++k) {
        if (digits.isEmpty()) {
            // bounded(1000, 10000) gives 1000 to 9999, always 4 digits, so every fourth keystroke
            // begins a new number, and Ctrl+A selects the field's text so the first digit replaces
            // it.
            digits = QString::number(QRandomGenerator::global()->bounded(1000, 10000));
            display.key(XK_Control_L, true);
            display.type(XK_a);
            display.key(XK_Control_L, false);
            // The select-all may change the cards too; it must be over before the keystroke is
            // timed.
            settle(display, all, 150);
        }
        const std::vector<uint32_t> before = display.grab(all);
        std::vector<uint32_t> last = before;
        // Per part, the time of its first difference from the frame before the keystroke.
        std::optional<double> first[3];
        double chartsChanged = 0, anyChanged = 0;
        const Clock::time_point t0 = Clock::now();
        // The digit keysyms run on from XK_0, so '7' gives XK_0 + 7, which is XK_7.
        display.type(xcb_keysym_t(XK_0 + digits.front().digitValue()));
        digits.remove(0, 1);
        while (msSince(t0) < 5000) {
            const std::vector<uint32_t> now = display.grab(all);
            const double t = msSince(t0);
            const Box parts[3] = {distribution, evolution, table};
            for (int i = 0; i < 3; ++i) {
                if (!first[i] && !sameIn(before, now, all, parts[i]))
                    first[i] = t;
                // Against the previous poll: the last change of any part, with the table counting
                // only there, and of the two charts alone.
                if (!sameIn(last, now, all, parts[i])) {
                    anyChanged = t;
                    if (i < 2)
                        chartsChanged = t;
                }
            }
            last = now;
            // Ends once all three parts have changed and 300 ms have passed without any change, or
            // after 5 s.
            if (first[0] && first[1] && first[2] && t - anyChanged > 300)
                break;
        }
        // A keystroke that left a part unchanged within 5 s is dropped, so fewer than `keys` steps
        // can come back.
        if (!first[0] || !first[1] || !first[2]) {
            std::fprintf(stderr, "a keystroke changed not all three cards\n");
            continue;
        }
        // The latest of the three first changes: 12.0, 14.5 and 13.1 ms give 14.5 ms.
        steps.push_back({std::max({*first[0], *first[1], *first[2]}), chartsChanged});
    }
    return steps;
}

// `steps` wheel steps over the list, half down, then half up.
std::vector<double> wheelSteps(Display& display, const Shown& shown, int steps)
{
    // The pointer rests at the list's centre, which must settle before the first step is timed.
    const Box list = kList.moved(shown.window.x, shown.window.y);
    display.pointer(list.x + list.w / 2, list.y + list.h / 2);
    settle(display, list, 200);
    std::vector<double> ms;
    for (int i = 0; i < steps; ++i) {
        const std::vector<uint32_t> before = display.grab(list);
        const Clock::time_point t0 = Clock::now();
        // With 20 steps, steps 0 to 9 go down and 10 to 19 go up; with an odd count such as 5, 2
        // go down and 3 up.
        display.button(i < steps / 2 ? 5 : 4);
        std::optional<double> changed;
        while (!changed && msSince(t0) < 5000)
            if (display.grab(list) != before)
                changed = msSince(t0);
        // A step that changed nothing within 5 s leaves no time behind.
        if (changed)
            ms.push_back(*changed);
        // The scroll must end before the next step's frame is taken.
        settle(display, list, 150);
    }
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    auto option = [&](const char* name, const QString& fallback) {
        // The value is the argument after the flag; a flag that is missing or comes last gives the
        // fallback.
        const int i = args.indexOf(QLatin1String(name));
        return i >= 0 && i + 1 < args.size() ? args[i + 1] : fallback;
    };
    const int rounds = option("--rounds", QStringLiteral("6")).toInt();
    const int keys = option("--keys", QStringLiteral("8")).toInt();
    const int wheel = option("--wheel-steps", QStringLiteral("20")).toInt();
    struct Program {
        QString label;
        QString path;
        QString variant;
    };
    std::vector<Program> programs{{QStringLiteral("after"), QStringLiteral(BRIMVALE_HOST_PROGRAM), {}}};
    // Put in front, so when --before is given the data folders below are made by the older build.
    if (const QString before = option("--before", {}); !before.isEmpty())
        programs.insert(programs.begin(), {QStringLiteral("before"), before, {}});
    if (const QString variant = option("--variant", {}); !variant.isEmpty())
        programs.push_back({QStringLiteral("after ") + variant, QStringLiteral(BRIMVALE_HOST_PROGRAM), variant});

    Display display;
    if (!display.open()) {
        std::fprintf(stderr, "window_bench: no X display with XTest and shared memory (run bench/window.sh)\n");
        return 1;
    }
    // The data folders, made by a first start as a user's second start finds them.
    QTemporaryDir noRows, tenThousand;
    // Each folder gets one first start with its window shown and still, then Shown's destructor
    // stops it; the window's place from the last start is kept for the floor.
    Box window;
    for (QTemporaryDir* home : {&noRows, &tenThousand}) {
        Shown first;
        if (!first.start(display, programs.front().path, {}, home->path())) {
            std::fprintf(stderr, "window_bench: the program's window did not come up\n");
            return 1;
        }
        window = first.window;
    }
    // The rows go only into the second folder, after its first start has made the database.
    if (!addCalculations(tenThousand.path(), 10000)) {
        std::fprintf(stderr, "window_bench: no database to add the rows to\n");
        return 1;
    }

    // A floor block runs the key floor with the boxes as arguments; a wheel block does wheel steps
    // in the folder with 10 000 rows, any other block keystrokes in the empty folder.
    struct Block {
        QString name;
        QString program;
        QString variant;
        bool floor = false;
        bool wheel = false;
    };
    std::vector<Block> blocks;
    for (const Program& p : programs) {
        blocks.push_back({p.label + QStringLiteral(" keystroke"), p.path, p.variant});
        blocks.push_back({p.label + QStringLiteral(" wheel, 10000 rows"), p.path, p.variant, false, true});
    }
    blocks.push_back({QStringLiteral("floor keystroke"), QStringLiteral(BRIMVALE_KEY_FLOOR_PROGRAM), {}, true});

    const QString loadBefore = loadAverage();
    // Per block, every time over all rounds: keystrokes to three cards or wheel steps in `first`,
    // charts final in `final`.
    std::map<QString, std::vector<double>> first, final;
    std::map<QString, std::vector<double>> ratios; // per round, of the medians
    for (int round = 0; round < rounds; ++round) {
        std::vector<Block> order = blocks;
        std::shuffle(order.begin(), order.end(), *QRandomGenerator::global());
        // This round's medians per block; wheel medians go into `cards` too, so the wheel ratio
        // below reads them from there.
        std::map<QString, double> cards, charts;
        for (const Block& b : order) {
            Shown shown;
            bool up = false;
            if (b.floor) {
                // The floor's window where the program's is, its parts where the program's are.
                up = shown.start(display, b.program,
                                 {window.text(), kInitialDeposit.text(), kDistributionCard.text(),
                                  kEvolutionCard.text(), kYearTable.text()},
                                 noRows.path());
            } else {
                up = shown.start(display, b.program, {}, b.wheel ? tenThousand.path() : noRows.path(), b.variant);
            }
            if (!up) {
                std::fprintf(stderr, "%s: no window\n", qPrintable(b.name));
                continue;
            }
            if (b.wheel) {
                const std::vector<double> ms = wheelSteps(display, shown, wheel);
                first[b.name].insert(first[b.name].end(), ms.begin(), ms.end());
                // The wheel block skips the keystroke timing and leaves `final` empty.
                cards[b.name] = median(ms);
                continue;
            }
            std::vector<double> c, f;
            for (const KeyStep& s : typeKeys(display, shown, kInitialDeposit, keys)) {
                c.push_back(s.cards);
                f.push_back(s.chartsFinal);
            }
            first[b.name].insert(first[b.name].end(), c.begin(), c.end());
            final[b.name].insert(final[b.name].end(), f.begin(), f.end());
            cards[b.name] = median(c);
            charts[b.name] = median(f);
        }
        // A round gives a ratio only when both blocks ran in it and the divisor is above zero: 20
        // ms after and 8 ms floor give 2.5.
        const auto pair = [&](const QString& ratio, const std::map<QString, double>& of, const QString& a,
                              const QString& b) {
            if (of.count(a) && of.count(b) && of.at(b) > 0)
                ratios[ratio].push_back(of.at(a) / of.at(b));
        };
        pair(QStringLiteral("after / floor, keystroke -> three cards"), cards, QStringLiteral("after keystroke"),
             QStringLiteral("floor keystroke"));
        for (const Program& p : programs) {
            // The other programs are the older build and the variant; the variant's label makes
            // its names "after / after NAME=VALUE".
            if (p.label == QStringLiteral("after"))
                continue;
            const QString vs = QStringLiteral("after / ") + p.label;
            pair(vs + QStringLiteral(", keystroke -> three cards"), cards, QStringLiteral("after keystroke"),
                 p.label + QStringLiteral(" keystroke"));
            pair(vs + QStringLiteral(", keystroke -> charts final"), charts, QStringLiteral("after keystroke"),
                 p.label + QStringLiteral(" keystroke"));
            pair(vs + QStringLiteral(", wheel step, 10000 rows"), cards, QStringLiteral("after wheel, 10000 rows"),
                 p.label + QStringLiteral(" wheel, 10000 rows"));
        }
        std::fprintf(stderr, "round %d of %d done (load %s)\n", round + 1, rounds, qPrintable(loadAverage()));
    }

    std::printf("the user's path under Xvfb, %d shuffled rounds, %d keystrokes and %d wheel steps a block; load "
                "average %s at the start, %s at the end\n",
                rounds, keys, wheel, qPrintable(loadBefore), qPrintable(loadAverage()));
    std::printf("%-28s %-36s %-30s %s\n", "what", "to the first frame, median [min-max]", "charts final", "n");
    for (const Block& b : blocks) {
        // n counts the pooled times of a block over all rounds; wheel rows leave the charts column
        // empty.
        std::printf("%-28s %-36s %-30s %zu\n", qPrintable(b.name), qPrintable(figure(first[b.name], "ms", 2)),
                    b.wheel ? "" : qPrintable(figure(final[b.name], "ms", 1)), first[b.name].size());
    }
    for (const auto& [name, v] : ratios)
        std::printf("paired ratio, %s: %s (n=%zu rounds)\n", qPrintable(name), qPrintable(figure(v, "x", 2)), v.size());
    return 0;
}
