// The one QApplication a bench process needs, made on first use on the offscreen platform.
#pragma once

#include <QApplication>

namespace benchsupport {

// `setUp` runs once, right after the application is made.
template <typename SetUp>
void ensureOffscreenApp(SetUp setUp)
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [&] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* a = new QApplication(argc, argv);
        setUp();
        return a;
    }();
    (void)app;
}

} // namespace benchsupport
