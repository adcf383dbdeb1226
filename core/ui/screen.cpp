#include "core/ui/screen.h"

#include "core/systembars.h"

#include <QWidget>

namespace varnhold {

namespace {

QSizeF& ratioRef()
{
    static QSizeF ratio(1, 1);
    return ratio;
}

} // namespace

QSizeF Screen::ratio() { return ratioRef(); }

void Screen::init(const QWidget* context)
{
    if (!context) {
        initFromMediaSize(std::nullopt);
        return;
    }
    initFromMediaSize(QSizeF(context->window()->size()));
}

void Screen::initFromMediaSize(std::optional<QSizeF> mediaSize)
{
    ratioRef() = QSizeF(1, 1);
    // A window that has no size yet has no usable media size: a zero ratio would
    // collapse every scaled length.
    if (mediaSize && mediaSize->width() > 0 && mediaSize->height() > 0)
        ratioRef() = QSizeF(mediaSize->height() / 604.0, mediaSize->width() / 360.0);
}

void Screen::showStatusBar() { SystemBars::request(SystemBars::Request::showBoth); }
void Screen::hideStatusBar() { SystemBars::request(SystemBars::Request::showBottomOnly); }

double SizeExtension::rh(double n) { return n * Screen::ratio().height(); }

} // namespace varnhold
