#include "application/root.h"

#include "application/appinit.h"
#include "application/applog.h"
#include "application/loadingpage.h"
#include "application/mainwindows.h"
#include "application/maintimers.h"
#include "application/phone/calcpage.h"
#include "application/phone/consentpage.h"
#include "application/phone/legal.h"
#include "application/schema.h"
#include "calculator/ads/adsdata.h"
#include "components/appbuilder.h"
#include "components/desktopstatebar.h"
#include "components/kit.h"
#include "components/showaboutform.h"
#include "core/async.h"
#include "core/copyright.h"
#include "core/culture.h"
#include "core/dateformat.h"
#include "core/debuglog.h"
#include "core/device.h"
#include "core/globalstate.h"
#include "core/typedlists.h"
#include "core/ui/screen.h"
#include "core/ui/navigator.h"
#include "core/storage/dberror.h"
#include "core/storage/pendingsaves.h"
#include "core/storage/sqlite.h"
#include "core/storage/sqliteconnection.h"
#include "core/translations.h"
#include "platform/plugins/window_control/desktop_window_shell.h"
#include "platform/services/phone/phoneservices.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <future>
#include <iostream>
#include <utility>
#include <qcoro/qcorotimer.h>

namespace brimvale {

using varnhold::Device;
using varnhold::globalVar;

namespace {
std::future<bool>& iconFontsLoad()
{
    static std::future<bool> load;
    return load;
}

std::future<void>& datesPrepared()
{
    static std::future<void> prepared;
    return prepared;
}
} // namespace

void startKitOffThread()
{
    if (std::future<bool>& load = iconFontsLoad(); !load.valid())
        load = std::async(std::launch::async, [] { return varnhold::initKitIconFonts(QString()); });
    // The list writes a date in every row: its first would open ICU's pattern generator on
    // the UI thread, on the way to the main window's first frame. The menu bar's first icon
    // would load every image plugin there too (the toolkit asks each whether it reads the
    // file): loaded here, the UI thread finds them made.
    if (std::future<void>& prepared = datesPrepared(); !prepared.valid()) {
        prepared = std::async(std::launch::async, [locale = varnhold::Culture::localCode()] {
            varnhold::Date::prepareFormats(locale);
            QImageReader::supportedImageFormats();
        });
        // The plugins are found through the application object: the toolkit's end waits for
        // the thread before it takes the application apart, at the program's end as in a test
        // that just leaves.
        qAddPostRoutine([] { datesPrepared().wait(); });
    }
}

void endProgram()
{
    static bool done = false;
    if (std::exchange(done, true))
        return;
    using namespace std::chrono_literals;
    // 1. The saves on their way (a value just typed, an update just pressed) go on through the
    //    event loop, each handed to the storage as soon as it can be, and the end waits while
    //    the storage works on them, however slow the disk. Another program's lock is waited
    //    for five seconds from now at the most; what it keeps out is lost, and said.
    constexpr auto kLimit = 5s;
    varnhold::SqliteConnection::limitLockWaits(std::chrono::steady_clock::now() + kLimit);
    const auto saves = varnhold::PendingSaves::finish(kLimit, [] {
        return varnhold::sqlite::db && varnhold::sqlite::db->isWorking();
    });
    if (saves.unfinished > 0 || saves.lost > 0)
        logFailure(QStringLiteral("Finishing the saves at the end of the program"),
                   QStringLiteral("%1 save(s) lost: %2 refused by the storage, %3 still waiting after it had been "
                                  "idle for %4 s")
                       .arg(saves.lost + saves.unfinished)
                       .arg(saves.lost)
                       .arg(saves.unfinished)
                       .arg(kLimit.count()));
    // 2. The storage worker runs what it was handed, then closes the file.
    varnhold::sqlite::shutdown();
    // 3. The start-up threads: nothing of theirs is still at work when the toolkit goes.
    if (std::future<bool>& load = iconFontsLoad(); load.valid())
        load.wait();
    if (std::future<void>& prepared = datesPrepared(); prepared.valid())
        prepared.wait();
}

void registerIconFonts()
{
    static bool done = false;
    if (std::exchange(done, true))
        return;
    startKitOffThread();
    if (!iconFontsLoad().get())
        varnhold::DevUtils::myDebugWriteLine(QStringLiteral("the icon fonts could not be loaded"));
}

StartupSteps StartupSteps::standard()
{
    StartupSteps steps;
    steps.translations = [] { return varnhold::lingua().init({QStringLiteral("fr"), QStringLiteral("en")}); };
    steps.consent = []() -> QCoro::Task<> { co_await legal::loadPrivacyConsent(); };
    steps.appInit = [] { return app::init(); };
    steps.dbInitialise = [] { return varnhold::sqlite::dbInitialise(); };
    steps.checkTable = [] { return database::checkTable(); };
    steps.updateTable = [] { return database::updateTable(); };
    return steps;
}

myApp::myApp() : myApp(Options{}) {}

myApp::myApp(Options options) : m_options(std::move(options))
{
    const StartupSteps standard = StartupSteps::standard();
    for (auto [step, fallback] : {std::pair{&m_options.steps.translations, &standard.translations},
                                  std::pair{&m_options.steps.consent, &standard.consent},
                                  std::pair{&m_options.steps.appInit, &standard.appInit},
                                  std::pair{&m_options.steps.dbInitialise, &standard.dbInitialise},
                                  std::pair{&m_options.steps.checkTable, &standard.checkTable},
                                  std::pair{&m_options.steps.updateTable, &standard.updateTable}})
        if (!*step)
            *step = *fallback;
    setObjectName(QStringLiteral("root"));
    varnhold::settleLayoutsBeforePaint();
    if (!m_options.menuChannel)
        m_options.menuChannel = std::make_shared<EngineMenuBarChannel>();
    if (!m_options.windowShell)
        m_options.windowShell = std::make_shared<HostWindowShell>();
    if (!m_options.currentYear)
        m_options.currentYear = [] { return QDate::currentDate().year(); };
    if (!m_options.exitProcess)
        m_options.exitProcess = [](int code) {
            // The host's loop ends the program; the storage worker drains on the way out.
            if (DesktopWindowShell::hasHost())
                PostQuitMessage(code);
            else
                QCoreApplication::exit(code);
        };
    if (!m_options.makeMainPage)
        m_options.makeMainPage = []() -> QWidget* {
            if (!Device::isPhone())
                return new mainwindows();
            if (legal::privacyConsent)
                return new calcpage();
            return new privacyconsentpage([] { return new calcpage(); });
        };
    m_menubar = std::make_unique<DesktopMenubar>(
        m_options.menuChannel,
        DesktopMenubar::Actions{.quit = [this] { m_options.exitProcess(0); },
                                .about = [this] {
                                    if (m_options.showAbout)
                                        m_options.showAbout();
                                    else
                                        varnhold::startDetached(
                                            varnhold::ShowAboutForm(varnhold::navigatorKey().currentContext()),
                                            QStringLiteral("about form"));
                                }});

    // The frame: the navigator's page filling the height and, on the desktop, the kit's
    // status bar under it. The builder hands back the same frame at every build (its
    // widgets keep their state) after it has refreshed the bar's year.
    m_frame = new QWidget;
    m_frame->setObjectName(QStringLiteral("frame"));
    auto* column = new QVBoxLayout(m_frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_navigator = new varnhold::Navigator(m_frame);
    varnhold::navigatorKey().attach(m_navigator);
    column->addWidget(m_navigator, 1);
    if (Device::isDesktop()) {
        m_status = new varnhold::DesktopStateBar(QString(), m_frame);
        m_status->setObjectName(QStringLiteral("statusbar"));
        column->addWidget(m_status);
    }
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    m_builder = new varnhold::AppBuilder(
        [this](QWidget*) -> QWidget* {
            if (m_status)
                m_status->setProps(varnhold::copyright::noticeWithYear(m_options.currentYear()));
            return m_frame;
        },
        this);
    m_builder->setObjectName(QStringLiteral("appBuilder"));
    fill->addWidget(m_builder);
    resize(Device::isPhone() ? phoneWindowSize : mainWindowsSize);

    // The timers live as long as the root.
    m_timer1 = new QTimer(this);
    m_timer1->setInterval(1000);
    connect(m_timer1, &QTimer::timeout, this, [this] { MainTimers::timer1([this] { build(); }); });
    m_timer1->start();
    if (Device::isPhone()) {
        m_timer5 = new QTimer(this);
        m_timer5->setInterval(5000);
        connect(m_timer5, &QTimer::timeout, this,
                [] { varnhold::startDetached(MainTimers::timer5CheckConnection(), QStringLiteral("connection check")); });
        m_timer5->start();
    }
}

myApp::~myApp() = default;

loadingPage* myApp::loading() const { return qobject_cast<loadingPage*>(m_home.data()); }

QString myApp::statusText() const { return m_status ? m_status->text() : QString(); }

QWidget* myApp::getHomePage()
{
    if (!globalVar::initAppPerform)
        return m_home && qobject_cast<loadingPage*>(m_home) ? m_home.data() : new loadingPage();
    // Once made, the main page is not made again: on a phone it may have been replaced by
    // the pages since (the consent page by the calculator), and the stack is theirs.
    if (m_mainPageMade)
        return m_home;
    m_mainPageMade = true;
    registerIconFonts(); // before the first glyph is drawn
    return m_options.makeMainPage();
}

void myApp::build()
{
    if (Device::isDesktop() && globalVar::initAppPerform)
        m_menubar->send();
    // The home page first, so the loading page reads the locale before the chain sets it.
    QWidget* home = getHomePage();
    if (home && home != m_home) {
        m_home = home;
        m_navigator->setHome(home);
    }
    // At every build: the window the ratio is measured on changes size after the first one.
    varnhold::Screen::init(this);
    m_built = true;
    m_builder->rebuild();
    if (loadingPage* page = loading())
        page->build();
    varnhold::startDetached(initApp(), QStringLiteral("start-up"));
}

void myApp::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_built)
        return;
    if (Device::isPhone())
        build();
    else // nothing on the desktop reads the ratio; the menu is not sent again at each resize
        varnhold::Screen::init(this);
}

void myApp::incProgress()
{
    globalVar::dataInitProgress().inc();
    if (loadingPage* page = loading())
        page->build();
}

namespace {

QString common(const char* key, const char* french)
{
    return varnhold::lingua().commontext(QString::fromLatin1(key), QString::fromUtf8(french));
}

// SQLite's primary result codes the page tells apart.
constexpr int kBusy = 5, kLocked = 6, kReadOnly = 8, kCorrupt = 11, kCantOpen = 14, kNotADb = 26;
constexpr int kReadOnlyDirectory = kReadOnly | (6 << 8);

bool isLocked(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const varnhold::DbError& e) {
        return (e.resultCode() & 0xff) == kBusy || (e.resultCode() & 0xff) == kLocked;
    } catch (...) {
    }
    return false;
}

} // namespace

QStringList startupFailureLines(const QString& stepKey, const char* stepFrench, const std::exception_ptr& error)
{
    QString path; // the file the start-up was about
    QString reason;
    try {
        std::rethrow_exception(error);
    } catch (const varnhold::DbError& e) {
        // The database file, once its path is known; a folder that cannot be made names itself.
        path = e.code() == u"FOLDER_CREATE_FAILED" ? e.details() : varnhold::sqlite::dbPath;
        const int code = e.resultCode();
        static const QString inTheWay = QStringLiteral(": a file is in the way at ");
        if (code == kReadOnlyDirectory) {
            reason = common("startup.reasons.readonlyfolder", "Le dossier de la base de données est en lecture seule.");
            path = e.details();
        } else if ((code & 0xff) == kReadOnly) {
            reason = common("startup.reasons.readonlyfile", "Le fichier de la base de données est en lecture seule.");
        } else if ((code & 0xff) == kNotADb) {
            reason = common("startup.reasons.notadb", "Ce fichier n'est pas une base de données.");
        } else if ((code & 0xff) == kCorrupt) {
            reason = common("startup.reasons.corrupt", "La base de données est endommagée ou tronquée.");
        } else if ((code & 0xff) == kBusy || (code & 0xff) == kLocked) {
            reason = common("startup.reasons.locked", "La base de données est verrouillée par un autre programme.");
        } else if ((code & 0xff) == kCantOpen && !path.isEmpty() && QFileInfo(path).isDir()) {
            reason = common("startup.reasons.folder", "Un dossier porte le nom du fichier de la base de données.");
        } else if ((code & 0xff) == kCantOpen) {
            reason = common("startup.reasons.cantopen", "La base de données ne peut pas être ouverte.");
        } else if (e.details().contains(inTheWay)) {
            const QString details = e.details();
            reason = common("startup.reasons.intheway", "Un fichier empêche de créer le dossier des données :");
            path = details.mid(details.indexOf(inTheWay) + inTheWay.size());
        } else {
            reason = common("startup.reasons.other", "Erreur :") + u' ' + e.message();
        }
    } catch (const std::exception& e) {
        reason = common("startup.reasons.other", "Erreur :") + u' ' + QString::fromUtf8(e.what());
    } catch (...) {
        reason = common("startup.reasons.other", "Erreur :") + QStringLiteral(" unknown error");
    }
    QStringList lines{common("startup.failed", "Le démarrage a échoué"),
                      common("startup.step", "Étape :") + u' ' +
                          varnhold::lingua().commontext(stepKey, QString::fromUtf8(stepFrench)),
                      reason};
    if (!path.isEmpty())
        lines << common("startup.file", "Fichier :") + u' ' + QDir::toNativeSeparators(path);
    return lines;
}

void myApp::failStartup(const QString& step, const QStringList& lines, const QString& error)
{
    std::fprintf(stderr, "start-up: %s failed: %s\n", qPrintable(step), qPrintable(error));
    std::fflush(stderr);
    if (loadingPage* page = loading())
        page->setFailure(lines);
}

QCoro::Task<> myApp::initApp()
{
    if (globalVar::initApp)
        co_return;
    globalVar::initApp = true;
    globalVar::dataInitProgress().setMax(9);
    globalVar::dataInitProgress().setValue(0);
    const bool desktop = Device::isDesktop();
    std::shared_ptr<WindowShell> shell = m_options.windowShell;
    if (desktop)
        shell->whenReady([shell] { setUpDesktopWindow(*shell); });
    else { // the phone layout on this machine: no desktop set-up, a phone-sized window
        // Sized now, before the first frame is drawn at the host's desktop size, and again
        // once the window shows.
        shell->setSize(phoneWindowSize);
        shell->whenReady([shell] { shell->setSize(phoneWindowSize); });
    }

    // The root outlives the chain (it is the engine's content until the process ends), but
    // a test may delete it mid-way: every step checks it is still there.
    QPointer<myApp> self(this);
    const StartupSteps steps = m_options.steps;
    struct Stage {
        const char* name;   // for the log
        const char* key;    // of the step's name on the page, in the shared table
        const char* french; // its French default
        const StartupSteps::Step* step;
        int advances;
    };
    const Stage stages[] = {
        {"translations", "startup.steps.translations", "traductions", &steps.translations, 0},
        {"privacy consent", "startup.steps.consent", "consentement", &steps.consent, 0},
        {"product", "startup.steps.product", "produit", &steps.appInit, 1},
        {"database", "startup.steps.database", "base de données", &steps.dbInitialise, 1},
        {"schema", "startup.steps.schema", "tables", &steps.checkTable, 1},
        {"schema upgrade", "startup.steps.upgrade", "mise à jour des tables", &steps.updateTable, 6}};
    const int retries = std::max(0, m_options.lockedRetries);
    for (const Stage& stage : stages) {
        std::exception_ptr failure;
        // A file another program holds locked is tried again a few times.
        for (int attempt = 0;; ++attempt) {
            failure = nullptr;
            try {
                co_await (*stage.step)();
            } catch (...) {
                failure = std::current_exception();
            }
            if (!self)
                co_return;
            if (!failure || !isLocked(failure) || attempt >= retries)
                break;
            QStringList lines = startupFailureLines(QString::fromLatin1(stage.key), stage.french, failure);
            lines << common("startup.retrying", "Nouvel essai %1 sur %2…").arg(attempt + 1).arg(retries);
            failStartup(QString::fromLatin1(stage.name), lines, describe(failure));
            co_await QCoro::sleepFor(m_options.lockedRetryDelay);
            if (!self)
                co_return;
        }
        if (failure) {
            failStartup(QString::fromLatin1(stage.name),
                        startupFailureLines(QString::fromLatin1(stage.key), stage.french, failure), describe(failure));
            co_return;
        }
        if (loadingPage* page = loading())
            page->setFailure({});
        traceStartup(stage.name);
        if (stage.step == &steps.translations)
            varnhold::DevUtils::myDebugWriteLine(
                QStringLiteral("***********************  INITAPP  ***********************"));
        for (int i = 0; i < stage.advances; ++i)
            incProgress();
    }
    globalVar::initAppPerform = true;
    if (desktop)
        shell->whenReady([shell] { setUpDesktopWindow(*shell); });
    build();
}

} // namespace brimvale
