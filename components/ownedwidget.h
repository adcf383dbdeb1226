#pragma once
// A component handed to another one inside its Props (an icon, a prefix, a child). The
// holder owns the widget until the receiving component takes it over, so a Props value
// that carries one is move-only: using it for a second component does not compile, and
// each row of a list builds its own (a function that returns the Props, say).
//   VqText("Total", {.icon = OwnedWidget(new vqIcons(...))})
// A widget never taken over is deleted with the holder, from the event loop.
#include <QObject>
#include <QWidget>
#include <memory>

namespace varnhold {

struct DeleteLater {
    void operator()(QObject* object) const
    {
        if (object)
            object->deleteLater();
    }
};

using OwnedWidget = std::unique_ptr<QWidget, DeleteLater>;

} // namespace varnhold
