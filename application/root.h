#pragma once
// The application's root: the periodic timers, the frame (navigator with the home page and,
// on the desktop, the status bar under it) and the one-time start-up chain.
#include "application/appmenubar.h"
#include "application/windowsetup.h"

#include <QPointer>
#include <QSize>
#include <QStringList>
#include <chrono>
#include <exception>
#include <QWidget>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

class QTimer;

namespace varnhold {
class AppBuilder;
class DesktopStateBar;
class Navigator;
}

namespace brimvale {

class loadingPage;

// What the loading page says when a start-up step failed: that it failed, the step, the
// reason in the interface language, and the file it is about.
QStringList startupFailureLines(const QString& stepKey, const char* stepFrench, const std::exception_ptr& error);

// On threads of their own while the start-up goes on, once: the icon fonts of data/fonts (the
// font database is thread-safe);
// and the date formats of the platform's locale (Date::prepareFormats) with the image
// plugins, which the application object's end waits for.
void startKitOffThread();
// Waits for them (starting them first if need be), once; a missing font goes to the debug
// log. Called before the first page that draws glyphs is made.
void registerIconFonts();

// The end of the program, once the host's loop has stopped, in this order: the saves on their
// way are finished (see the README), the storage worker drains and closes the file, the
// start-up threads are joined. Once; the storage's and the toolkit's own end hooks find
// nothing left to do.
void endProgram();

// The top level's size on a phone.
inline constexpr QSize phoneWindowSize{360, 640};

// The awaited steps of the start-up chain, in order. Tests replace some of them.
struct StartupSteps {
    using Step = std::function<QCoro::Task<>()>;
    Step translations;  // the translation tables, "fr" then "en"
    Step consent;       // the privacy consent from the preferences store
    Step appInit;       // the product record
    Step dbInitialise;  // data folders, database file, object store
    Step checkTable;    // the application's schema
    Step updateTable;   // schema upgrades (none yet)

    static StartupSteps standard();
};

class myApp : public QWidget {
    Q_OBJECT
public:
    struct Options {
        StartupSteps steps;                            // unset steps: the standard ones
        std::shared_ptr<MenuBarChannel> menuChannel;   // none: the engine's menu-bar channel
        std::shared_ptr<WindowShell> windowShell;      // none: the host's window shell
        std::function<int()> currentYear;              // none: the local clock
        std::function<void(int)> exitProcess;          // none: the host's loop (else Qt's) ends
        std::function<void()> showAbout;               // none: the about form over the navigator
        // The home page once the chain has finished; none: the main window, on a phone the
        // calculator page (behind the consent page until the consent is given).
        std::function<QWidget*()> makeMainPage;
        // A step that fails on a locked database is tried again this often, this far apart.
        int lockedRetries = 3;
        std::chrono::milliseconds lockedRetryDelay{1500};
    };

    myApp();
    explicit myApp(Options options);
    ~myApp() override;

    // Re-sends the menu once started, starts the chain (once), refreshes the frame.
    void build();
    // The chain; later calls complete at once.
    QCoro::Task<> initApp();
    void incProgress();

    QWidget* homePage() const { return m_home; }
    loadingPage* loading() const;
    QString statusText() const;
    varnhold::DesktopStateBar* statusBar() const { return m_status; }
    varnhold::Navigator* navigator() const { return m_navigator; }
    DesktopMenubar& menubar() { return *m_menubar; }

protected:
    // A phone window that changes size builds the root again, so that the screen ratio and
    // the loading page follow the new size (the phone set-up shrinks the host's window).
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* getHomePage();
    void failStartup(const QString& step, const QStringList& lines, const QString& error);

    Options m_options;
    std::unique_ptr<DesktopMenubar> m_menubar;
    varnhold::Navigator* m_navigator = nullptr;
    varnhold::AppBuilder* m_builder = nullptr;
    QWidget* m_frame = nullptr; // the navigator, and on the desktop the status bar under it
    varnhold::DesktopStateBar* m_status = nullptr;
    QPointer<QWidget> m_home;
    bool m_mainPageMade = false; // from then on the navigator's stack is the pages' own
    bool m_built = false;
    QTimer* m_timer1 = nullptr;
    QTimer* m_timer5 = nullptr;
};

} // namespace brimvale
