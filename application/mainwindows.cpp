#include "application/mainwindows.h"

#include "application/root.h"

#include <QPainter>

namespace brimvale {

mainwindows::mainwindows(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mainwindows"));
}

void mainwindows::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(0xFFEEEEEE));
    traceStartup("main window");
}

} // namespace brimvale
