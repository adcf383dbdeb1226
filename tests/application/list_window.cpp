// Shows the saved-calculations list beside the calculator, as the main window lays them
// out, over a temporary database with a few saved rows, and writes two PNGs: the window,
// then the window with the edit form of the selected row open.
// list_window <list.png> <form.png> [<drag.png> <table1.png> <table2.png>]: with the last three,
// also a drag of the first row under way, then the calculator with one and two years.
#include "application/itemlistview.h"
#include "application/itemlistwidget.h"
#include "application/schema.h"
#include "application/showitemedit.h"
#include "calculator/view/compoundinterestview.h"
#include "components/kit.h"
#include "components/vqcardcontainer.h"
#include "core/assetloader.h"
#include "core/async.h"
#include "core/storage/pathutils.h"
#include "core/storage/sqlite.h"
#include "core/translations.h"
#include "core/ui/navigator.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

using namespace varnhold;
using namespace brimvale;

namespace {

// Pumps events for the given time in slices of at most 20 ms, so timers, coroutines and repaints
// run. A plain sleep would freeze them.
void settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The offscreen platform has no screen to grab, so the widget renders itself there; elsewhere the
// real screen contents of the window are taken. Prints the path on stdout on success and returns
// false if the PNG cannot be written.
bool shoot(QWidget* window, const QString& path)
{
    const QPixmap shot = QGuiApplication::platformName() == QLatin1String("offscreen")
                             ? window->grab()
                             : window->screen()->grabWindow(window->winId());
    if (!shot.save(path)) {
        std::fprintf(stderr, "list_window: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // args[0] is the program, so two output paths need at least three entries.
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: list_window <list.png> <form.png>\n");
        return 2;
    }
    initKit(QStringLiteral(BRIMVALE_DATA_DIR));
    AssetLoader::setRoot(QStringLiteral(BRIMVALE_ASSET_DIR));
    QTemporaryDir root;
    // The database goes into the temporary directory, which is removed when main returns.
    pathUtils::setRootOverride(root.path());
    testsupport::runTask(lingua().init({QStringLiteral("fr"), QStringLiteral("en")}));
    // Translations come first, then the database is opened and its tables checked, before any row
    // is inserted.
    testsupport::runTask(sqlite::dbInitialise());
    testsupport::runTask(database::checkTable());
    // amounts holds the initial deposit, the regular deposit, the duration and the rate, in that
    // order. month gives an ActionDate of the 12th of that month in 2024 at 14:30.
    const struct {
        const char* title;
        double amounts[4];
        int month;
    } saved[] = {{"Retraite", {3000, 1500, 20, 8}, 1},
                 {"Études des enfants", {10000, 2400, 15, 4.5}, 3},
                 {"Voiture", {500, 1200, 1, 2}, 6},
                 {"Appartement", {45000, 6000, 25, 3.25}, 9}};
    for (const auto& s : saved) {
        itemModel m = itemHelper::New();
        m.Title = QString::fromUtf8(s.title);
        m.InitialDeposit = s.amounts[0];
        m.RegularDeposit = s.amounts[1];
        m.Duration = s.amounts[2];
        m.InterestRate = s.amounts[3];
        m.ActionDate = LocalDateTime{2024, s.month, 12, 14, 30};
        testsupport::runTask(itemDB::insertAsync(m));
    }

    QWidget window;
    window.resize(1280, 800);
    auto* column = new QHBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto* navigator = new Navigator(&window);
    column->addWidget(navigator);
    navigatorKey().attach(navigator);
    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    // One value block is shared: the list's onChangeData writes the selected row's amounts into
    // it, and the calculator reads from it.
    auto values = std::make_shared<dataCompoundInterestValues>();
    int64_t pageId = -1;
    // The calculator starts with no item (-1) and no-op callbacks. onSave always returns false, so
    // nothing is saved from here.
    auto* calculator = new CompoundInterest(values, true, [](dataCompoundInterestValues&) {}, [](bool) {}, [](bool) {},
                                            false, {.id = -1, .onNew = [] {}, .onSave = [](dataCompoundInterestValues) -> QCoro::Task<bool> { co_return false; }});
    ItemListWidget* list = nullptr;
    list = new ItemListWidget({.id = -1,
                               .reload = true,
                               .onSelect = [&](int64_t id) { pageId = id; },
                               .onChangeData =
                                   [&](const itemListEntry& r) {
                                       pageId = r.Id;
                                       values->update(dataCompoundInterestValues(r.InitialDeposit, r.RegularDeposit,
                                                                                 r.Duration, r.InterestRate));
                                   }});
    // An opaque white card holds the list. Stretch factors 1 and 2 give the list a third of the
    // row's width and the calculator two thirds.
    auto* card = new VqCardContainer(0xFFFFFFFF, QMarginsF(10, 5, 10, 5),
                                     {.child = OwnedWidget(list), .style = vqContainerStyle::radius6offset2});
    row->addWidget(card, 1);
    row->addWidget(calculator, 2);
    navigator->setHome(page);
    window.show();
    window.activateWindow(); // no window manager under Xvfb: the keyboard comes here
    settle(800);
    // By now the list's first load may have picked a row through its callbacks. Its pageId is
    // passed to both parts so that they show the same item; it stays -1 if no callback ran.
    list->setProps({.id = pageId});
    calculator->setProps(values, true, [](dataCompoundInterestValues&) {}, [](bool) {}, [](bool) {}, false,
                         {.id = int(pageId), .onNew = [] {}, .onSave = [](dataCompoundInterestValues) -> QCoro::Task<bool> { co_return false; }});
    settle(1500);
    if (!shoot(&window, args[1]))
        return 1;

    // The edit form runs detached: main does not wait for its result, only lets events run before
    // the shot.
    startDetached(ShowItemEdit(list, pageId), QStringLiteral("ShowItemEdit"));
    settle(800);
    bool ok = shoot(&window, args[2]);
    if (ok && args.size() >= 6) {
        // Escape closes the form, as "Annuler".
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Escape);
        settle(300);
        auto* view = list->findChild<ItemListView*>("list");
        QWidget* grip = view->rowWidget(0)->findChild<QWidget*>(QStringLiteral("contentMenu"));
        // Mouse events go to the window handle, so the press point inside the row's "contentMenu"
        // child is mapped to window coordinates.
        const QPoint from = grip->mapTo(&window, QPoint(60, 20));
        QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 6; ++step) {
            // Six moves cover 1.5 row heights in integer steps. With a 48 px row: 48*3/2 = 72, so
            // the moves are 12, 24, …, 72 px.
            QTest::mouseMove(window.windowHandle(), from + QPoint(0, view->rowHeight() * 3 / 2 * step / 6));
            settle(30);
        }
        // The shot is taken while the button is still held, so the drag is seen under way.
        ok = shoot(&window, args[3]);
        QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, from + QPoint(0, view->rowHeight() * 3 / 2));
        settle(300);
        for (int years : {1, 2}) {
            // The duration changes in the shared values, and setProps makes the calculator redraw.
            // Years 1 and 2 write args[4] and args[5].
            values->duration = years;
            calculator->setProps(values, true, [](dataCompoundInterestValues&) {}, [](bool) {}, [](bool) {}, false,
                                 {.id = int(pageId), .onNew = [] {}, .onSave = [](dataCompoundInterestValues) -> QCoro::Task<bool> { co_return false; }});
            settle(800);
            ok = ok && shoot(&window, args[3 + years]);
        }
    }
    // The database is closed before the temporary directory is removed.
    sqlite::shutdown();
    // Exit code 0 only if every requested shot was written.
    return ok ? 0 : 1;
}
