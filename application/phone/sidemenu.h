#pragma once
// The side menu of the phone calculator page: a route of its own over the page, so that
// closing it (Pages::pop from inside) leaves the page where it was.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>

namespace varnhold {
class Navigator;
class RouteHandle;
} // namespace varnhold

namespace brimvale {

// The pages the side menu opens; the calculator pages set them (they own those pages).
struct mainDrawerPages {
    std::function<QWidget*()> calcPage;                 // a new calculator page on the stored page state
    std::function<QWidget*(qint64 id)> calcPageShowing; // the same, then showing that calculation
    std::function<QWidget*()> listPage;
};

class mainDrawer : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb background = 0xFF2196F3; // blue
    static constexpr QRgb lightGrey = 0xFFDCDCDC;  // grey level 220
    static constexpr int tapsToDiagnostics = 10;
    static constexpr int maxWidth = 304;

    static void setPages(mainDrawerPages pages);
    static const mainDrawerPages& pages();

    // Opens a new side menu over the navigator of the context; each opening starts its
    // header counter at 0.
    static varnhold::RouteHandle open(QWidget* context);

    explicit mainDrawer(QWidget* parent = nullptr);

    int tapCount() const { return m_taps; }
    // The header's height: 160 scaled by the screen ratio (SizeExtension::rh).
    static int headerHeight();

    // What the parts do, as a tap on them.
    void tapHeaderPicture();
    void openCalculator();
    void openList();

private:
    // Parameters by value: the drawer is closed (and deleted) before they go on.
    static QCoro::Task<> _pageCalc(QPointer<varnhold::Navigator> navigator);
    static QCoro::Task<> _pageList(QPointer<varnhold::Navigator> navigator);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void place();

    int m_taps = 0;
    // Parts, named for tests: header, headerPicture, about, home, productName, calculator,
    // list, banner, footer (and the rows: termsOfUse, privacyPolicy, ourApps, aboutApps).
};

} // namespace brimvale
