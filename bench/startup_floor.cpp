// The floor of the start-up bench: a program that loads a library which shows a window with
// bare Qt, at the host's size, in the program's text font, with the page colour, two white
// cards and a few texts. Like the program it prints "startup: main window" once that first
// frame has been painted and flushed, so startup_bench times both the same way.
#include <QApplication>
#include <QFileInfo>

#include <cstdio>
#include <dlfcn.h>

int main(int argc, char** argv)
{
    // As the program does: no session-bus launch where none can be started.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") &&
        !QFileInfo::exists(qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus")) &&
        !QFileInfo::exists(QStringLiteral("/usr/bin/dbus-launch")))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    QApplication app(argc, argv);
    void* library = dlopen(BRIMVALE_FLOOR_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "startup_floor: %s\n", dlerror());
        return 1;
    }
    auto show = reinterpret_cast<void (*)()>(dlsym(library, "floor_show"));
    if (!show) {
        std::fprintf(stderr, "startup_floor: the library has no floor_show\n");
        return 1;
    }
    show();
    return app.exec();
}
