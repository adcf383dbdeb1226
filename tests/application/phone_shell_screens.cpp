// Grabs the side menu, the consent page, a legal text and the diagnostics page at phone
// size (360 x 640) to PNG files, with fixed runtime facts and a temporary database.
#include "application/phone/consentpage.h"
#include "application/phone/diagnostics.h"
#include "application/phone/legal.h"
#include "application/phone/sidemenu.h"
#include "application/schema.h"
#include "components/kit.h"
#include "components/velqtext.h"
#include "components/vqappbar.h"
#include "core/assetloader.h"
#include "core/culture.h"
#include "core/device.h"
#include "core/product.h"
#include "core/storage/pathutils.h"
#include "core/storage/sqlite.h"
#include "core/translations.h"
#include "core/ui/navigator.h"
#include "core/ui/screen.h"
#include "platform/services/phone/fakeservices.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <cstdio>
#include <qcoro/qcorotask.h>

using namespace varnhold;
using namespace brimvale;

namespace {

// Set once in main, from the first argument or else the build's gallery folder; every PNG path is
// built from it.
QString outDir;
// Counts exceptions caught by wait and failed saves in Phone::grab; main returns 1 when it is
// nonzero, but the run still goes on to the end.
int failures = 0;

template <typename T>
void wait(QCoro::Task<T>&& task)
{
    bool done = false;
    // The wrapper owns the task, and it sets the flag whether the task returned or threw.
    [](QCoro::Task<T> t, bool* flag) -> QCoro::Task<> {
        try {
            co_await std::move(t);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "screens: %s\n", e.what());
            ++failures;
        }
        *flag = true;
    }(std::move(task), &done);
    QElapsedTimer timer;
    timer.start();
    while (!done && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Pumps events for the whole period, even when nothing is pending, so queued work, layouts and
// paints run before a grab. The default period is 200 ms.
void settle(int ms = 200)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A top-level phone-sized window whose only child is a navigator. Each instance attaches its own
// navigator to the global key, so only one Phone should live at a time; main scopes each one in a
// block.
struct Phone {
    QWidget window;
    Navigator* navigator = nullptr;
    explicit Phone(QWidget* home)
    {
        auto* box = new QVBoxLayout(&window);
        box->setContentsMargins(0, 0, 0, 0);
        navigator = new Navigator(&window);
        box->addWidget(navigator);
        // Points the global navigator key at this navigator; main detaches it with nullptr before
        // shutdown.
        navigatorKey().attach(navigator);
        window.resize(360, 640);
        window.show();
        // Runs after resize and show, so it gets the window at 360 x 640.
        Screen::init(&window);
        navigator->setHome(home);
        settle();
    }
    // Settles first, then writes outDir/phone_<name>.png; for example "consent" gives
    // <outDir>/phone_consent.png. A failed save is counted, not fatal.
    void grab(const char* name)
    {
        settle();
        const QString path = outDir + QStringLiteral("/phone_") + QLatin1String(name) + QStringLiteral(".png");
        if (!window.grab().save(path)) {
            std::fprintf(stderr, "screens: cannot write %s\n", qPrintable(path));
            ++failures;
        }
    }
};

// A home page with only an app bar, whose title comes from the pages.calc.title key and whose
// drawer button opens the main drawer from this page.
QWidget* calculatorStandIn()
{
    auto* page = new QWidget;
    auto* box = new QVBoxLayout(page);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new VqAppBar(lingua().text(QStringLiteral("pages.calc.title")),
                                {.onOpenDrawer = [page] { mainDrawer::open(page); }}, page));
    box->addStretch(1);
    return page;
}

} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is built, because the platform plugin is chosen then; no display is
    // needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(BRIMVALE_GALLERY_DIR);
    QDir().mkpath(outDir);
    // A failure here is only reported, not counted in failures, so the grabs still happen without
    // the icon fonts.
    if (!initKit(QStringLiteral(BRIMVALE_DATA_DIR)))
        std::fprintf(stderr, "screens: icon fonts missing in %s/fonts\n", BRIMVALE_DATA_DIR);
    Device::setOverride(Device::Kind::android);
    // A zero duration means a grab never catches a page partway through a slide.
    Navigator::setTransitionDuration(0);
    PhoneServices::resetForTests(); // no real preferences, environment or launcher
    PhoneServices::setRuntimeFacts(fakes::fixedRuntimeFacts());
    AssetLoader::setRoot(QStringLiteral(BRIMVALE_TEST_ASSETS));
    Culture::setLocaleNameProvider([] { return QStringLiteral("fr_FR"); });
    wait(lingua().init({QStringLiteral("fr"), QStringLiteral("en")}));
    // Read only after the translations have loaded, since the text comes from lingua.
    product::mainmenuname = lingua().text(QStringLiteral("app.mainmenuname"));
    product::packageVersion = QStringLiteral("1.2.7");
    product::version = product::getPackageVersion();

    // The database lives under this folder, which is removed when main returns; it must exist
    // before the database is initialised.
    QTemporaryDir data;
    pathUtils::setRootOverride(data.path());
    wait(sqlite::dbInitialise());
    wait(database::checkTable());

    {
        Phone phone(calculatorStandIn());
        mainDrawer::open(phone.navigator);
        phone.grab("sidemenu");
    }
    {
        Phone phone(new privacyconsentpage([] { return new QWidget; }));
        phone.grab("consent");
        wait(legal::showPrivacyPolicyPage(phone.navigator));
        phone.grab("privacypolicy");
    }
    {
        // Waits up to 10 s for the page to report loaded(), then grabs whatever is shown.
        Phone phone(calculatorStandIn());
        auto* page = new zelkPage;
        Pages::push(phone.navigator, page);
        QElapsedTimer timer;
        timer.start();
        while (!page->loaded() && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        phone.grab("diagnostics");
        // Scrolls so the direct child of "items" that is a velqText reading "DEVICE" sits at the
        // top, for the second grab. With no scroll area, the second grab shows the same view as
        // the first.
        if (auto* scroll = page->findChild<QScrollArea*>()) {
            const QList<QWidget*> shown = page->findChild<QWidget*>(QStringLiteral("items"))->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            for (QWidget* w : shown)
                if (auto* t = qobject_cast<velqText*>(w); t && t->text() == QStringLiteral("DEVICE"))
                    scroll->verticalScrollBar()->setValue(t->y());
        }
        phone.grab("diagnostics_device");
    }
    // Detached before shutdown so the global key holds no navigator from a window already
    // destroyed.
    navigatorKey().attach(nullptr);
    sqlite::shutdown();
    std::printf("screens: PNG files in %s\n", qPrintable(outDir));
    return failures ? 1 : 0;
}
