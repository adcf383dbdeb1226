// Loaded into the real program with LD_PRELOAD by the end-of-program tests: a slow disk, and a
// user who changes something and ends the program at once.
//
//   BRIMVALE_TEST_SLOW_SYNC_MS  each fsync and fdatasync takes this much longer once the drive
//                               has started (the start-up itself runs at full speed)
//   BRIMVALE_TEST_DRIVE         "value END": types 7654321 into the initial deposit;
//                               "update END": types 2600 there and presses the save button;
//                               END is sigterm, quit ("Fichier" > "Quitter") or close (the
//                               window's close button), done right after the last key or click
//   BRIMVALE_TEST_DRIVE_GO      the drive starts once this file exists
//   BRIMVALE_TEST_DRIVE_TYPE_GO when set, the typing waits for this file once the field has
//                               the focus ("drive: ready to type" on stderr)
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <dlfcn.h>
#include <thread>
#include <utility>
#include <unistd.h>

namespace {

std::atomic<int> slowSyncMs{0};

int slowed(const char* name, int fd)
{
    using Sync = int (*)(int);
    static const Sync realFsync = reinterpret_cast<Sync>(dlsym(RTLD_NEXT, "fsync"));
    static const Sync realFdatasync = reinterpret_cast<Sync>(dlsym(RTLD_NEXT, "fdatasync"));
    if (const int ms = slowSyncMs.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    const Sync real = name[1] == 's' ? realFsync : realFdatasync;
    return real ? real(fd) : 0;
}

class Driver : public QObject {
public:
    Driver(QString mode, QString end, QString goFile)
        : QObject(QCoreApplication::instance()), m_mode(std::move(mode)), m_end(std::move(end)),
          m_goFile(std::move(goFile))
    {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] { step(); });
        timer->start(20);
    }

private:
    static QWidget* page()
    {
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == QLatin1String("mainwindows") && w->isVisible())
                return w;
        return nullptr;
    }

    void say(const char* what)
    {
        if (m_said != what && std::strcmp(what, "waiting for the go") != 0 && qEnvironmentVariableIsSet("BRIMVALE_TEST_DRIVE_TRACE"))
            std::fprintf(stderr, "drive: %s\n", what);
        m_said = what;
    }

    void step()
    {
        if (m_done)
            return;
        say("waiting for the go");
        if (!m_go) {
            m_go = QFile::exists(m_goFile);
            return;
        }
        QWidget* main = page();
        QWidget* cell = nullptr;
        QLineEdit* line = nullptr;
        for (QWidget* w : main ? main->findChildren<QWidget*>(QStringLiteral("initialdeposit")) : QList<QWidget*>())
            if (auto* l = w->findChild<QLineEdit*>()) {
                cell = w;
                line = l;
            }
        say(!main ? "no main window" : !cell ? "no initial deposit" : !line ? "no line" : "line");
        if (!line || !line->isVisible())
            return;
        // The input section opens with an animation: click once it stands still.
        const QPoint at = line->mapTo(line->window(), line->rect().center());
        if (!m_clicked) {
            m_still = at == m_lastAt ? m_still + 1 : 0;
            m_lastAt = at;
            if (m_still < 3)
                return;
            slowSyncMs = qEnvironmentVariableIntValue("BRIMVALE_TEST_SLOW_SYNC_MS");
            QTest::mouseClick(line->window()->windowHandle(), Qt::LeftButton, {}, at);
            m_clicked = true;
            return;
        }
        say("clicked");
        if (!line->hasFocus() || ++m_focusedPolls < 2) // the field's focus comes with a rebuild
            return;
        if (!m_typeGoFile.isEmpty() && !QFile::exists(m_typeGoFile)) {
            if (!std::exchange(m_saidReady, true))
                std::fprintf(stderr, "drive: ready to type\n");
            return;
        }
        m_done = true;
        QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : line;
        line->selectAll();
        QTest::keyClick(keys, Qt::Key_Backspace);
        QTest::keyClicks(keys, m_mode == QLatin1String("update") ? QStringLiteral("2600") : QStringLiteral("7654321"));
        if (m_mode == QLatin1String("update")) {
            QWidget* fab = main->findChild<QWidget*>(QStringLiteral("fab"));
            if (fab)
                QTest::mouseClick(fab, Qt::LeftButton);
        }
        std::fprintf(stderr, "drive: %s done, ending by %s\n", qPrintable(m_mode), qPrintable(m_end));
        end(line->window());
    }

    void end(QWidget* window)
    {
        if (m_end == QLatin1String("sigterm")) {
            ::kill(::getpid(), SIGTERM);
        } else if (m_end == QLatin1String("close")) {
            window->close();
        } else {
            for (QWidget* w : QApplication::allWidgets())
                if (auto* menu = qobject_cast<QMenu*>(w))
                    for (QAction* a : menu->actions())
                        if (a->text() == QLatin1String("&Quitter")) {
                            a->trigger();
                            return;
                        }
            std::fprintf(stderr, "drive: no \"&Quitter\" entry\n");
        }
    }

    QString m_mode, m_end, m_goFile;
    QString m_typeGoFile = qEnvironmentVariable("BRIMVALE_TEST_DRIVE_TYPE_GO");
    bool m_saidReady = false;
    bool m_go = false;
    bool m_clicked = false;
    bool m_done = false;
    int m_still = 0;
    int m_focusedPolls = 0;
    const char* m_said = nullptr;
    QPoint m_lastAt{-1, -1};
};

void startDriver()
{
    const QStringList drive = qEnvironmentVariable("BRIMVALE_TEST_DRIVE").split(u' ', Qt::SkipEmptyParts);
    if (drive.size() != 2)
        return;
    // The application object is still being made here: start once its loop runs.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [drive] { new Driver(drive[0], drive[1], qEnvironmentVariable("BRIMVALE_TEST_DRIVE_GO")); },
        Qt::QueuedConnection);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startDriver)

extern "C" __attribute__((visibility("default"))) int fsync(int fd) { return slowed("fsync", fd); }
extern "C" __attribute__((visibility("default"))) int fdatasync(int fd) { return slowed("fdatasync", fd); }
