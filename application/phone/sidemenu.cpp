/*
 * Shows the phone side menu as a popup route that sizes and slides itself over the page. open
 * pushes the drawer, makes it filter the host's events so that it is placed again on each resize,
 * and animates it in from the left. The constructor builds a blue header, a scrolling middle with
 * the two page buttons, the banner and the rows, and a blue footer; DrawerBar and BarShadow paint
 * the bars and the shadows they cast on the middle. The pages it opens come from one shared
 * mainDrawerPages set by setPages. The page actions pop the drawer first and then start tasks that
 * hold only a guarded navigator.
 */
#include "application/phone/sidemenu.h"

#include "application/phone/diagnostics.h"
#include "application/phone/menurow.h"
#include "calculator/ads/banneradwidget.h"
#include "components/accessibility.h"
#include "components/assetpicture.h"
#include "components/dialogs.h"
#include "components/iconfont.h"
#include "components/imagebutton.h"
#include "components/imageflatbutton.h"
#include "components/vqgesturedetector.h"
#include "components/vqtext.h"
#include "core/async.h"
#include "core/copyright.h"
#include "core/product.h"
#include "core/translations.h"
#include "core/ui/navigator.h"
#include "core/ui/screen.h"

#include <QEvent>
#include <QGridLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace brimvale {

using namespace varnhold;

namespace {

// This is a function-local static built on first use and shared by every drawer. setPages replaces
// it whole.
mainDrawerPages& drawerPages()
{
    static mainDrawerPages pages;
    return pages;
}

// The soft shadow a bar casts on the list beside it: over the list's rows, outside the bar.
class BarShadow : public QWidget {
public:
    static constexpr int depth = 4;

    // It ignores the mouse and takes no focus, so taps on the rows beneath it still reach them.
    BarShadow(bool below, QWidget* parent) : QWidget(parent), m_below(below)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The gradient runs top to bottom. Below a bar, it is darkest at its top edge, the one
        // touching the bar. Above a bar, it is darkest at its bottom edge. Either way, it fades to
        // transparent away from the bar.
        QLinearGradient shade(0, 0, 0, height());
        shade.setColorAt(m_below ? 0 : 1, QColor(0, 0, 0, 60));
        shade.setColorAt(m_below ? 1 : 0, QColor(0, 0, 0, 0));
        p.fillRect(rect(), shade);
    }

private:
    bool m_below;
};

// A blue bar with a soft shadow on the side that faces the list, drawn beside the bar.
class DrawerBar : public QWidget {
public:
    // The shadow is a child of the bar's parent, not of the bar, so it can lie outside the bar's
    // rectangle without being clipped.
    DrawerBar(bool shadowBelow, QWidget* parent)
        : QWidget(parent), m_shadowBelow(shadowBelow), m_shadow(new BarShadow(shadowBelow, parent))
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(mainDrawer::background));
    }
    void moveEvent(QMoveEvent* event) override
    {
        QWidget::moveEvent(event);
        placeShadow();
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        placeShadow();
    }

private:
    void placeShadow()
    {
        // QRect::bottom is inclusive, hence the +1. For a header at y 0 that is 160 high, bottom()
        // is 159, so the shadow covers y 160 to 163. For a footer whose top is 500, the shadow
        // covers 496 to 499.
        const int y = m_shadowBelow ? geometry().bottom() + 1 : geometry().top() - BarShadow::depth;
        m_shadow->setGeometry(x(), y, width(), BarShadow::depth);
        m_shadow->show();
        // Widgets added after the bar, such as the scroll area, would paint over the shadow.
        // Raising it on each move and resize keeps it on top.
        m_shadow->raise();
    }

    bool m_shadowBelow;
    BarShadow* m_shadow;
};

VqTextProps lightText(double size, TextAlign align)
{
    return {.textAlign = align,
            .textColor = mainDrawer::lightGrey,
            .textFontSize = size,
            .textShadow = true,
            .textShadowBlurRadius = 10,
            .textShadowOffset = {0, 0}};
}

} // namespace

void mainDrawer::setPages(mainDrawerPages pages) { drawerPages() = std::move(pages); }
const mainDrawerPages& mainDrawer::pages() { return drawerPages(); }

// 160 is scaled by rh and rounded to the nearest whole pixel.
int mainDrawer::headerHeight() { return int(std::lround(SizeExtension::rh(160))); }

RouteHandle mainDrawer::open(QWidget* context)
{
    Navigator* navigator = Navigator::of(context);
    // Without a navigator, no drawer is created and an empty handle is returned.
    if (!navigator)
        return {};
    auto* drawer = new mainDrawer;
    // With manual placement, the drawer sets its own geometry through place().
    RouteHandle route = navigator->pushPopup(drawer, {.barrierDismissible = true, .placement = PopupPlacement::manual});
    // Resizes of the host now reach eventFilter. It places the drawer again when the watched
    // object is the drawer's parent.
    if (QWidget* host = route.widget())
        host->installEventFilter(drawer);
    drawer->place();
    // It slides in from the left edge, as fast as the pages do.
    if (const int ms = Navigator::transitionDuration(); ms > 0) {
        auto* slide = new QPropertyAnimation(drawer, "pos", drawer);
        slide->setDuration(ms);
        slide->setStartValue(QPoint(-drawer->width(), 0));
        slide->setEndValue(QPoint(0, 0));
        // The drawer is moved off-screen before the animation starts, so it never shows a frame at
        // its final position first. The animation is parented to the drawer and deletes itself
        // when it stops.
        drawer->move(-drawer->width(), 0);
        slide->start(QAbstractAnimation::DeleteWhenStopped);
    }
    return route;
}

mainDrawer::mainDrawer(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mainDrawer"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(background));
    setPalette(pal);
    GlobalTranslations& tr = lingua();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The header: name and version at the top right, the picture that counts taps at the
    // bottom left, the about and home icons at the bottom right.
    auto* header = new DrawerBar(true, this);
    header->setObjectName(QStringLiteral("header"));
    header->setFixedHeight(headerHeight());
    auto* grid = new QGridLayout(header);
    grid->setContentsMargins(10, 10, 10, 10);
    VqTextProps nameProps = lightText(22, TextAlign::right);
    nameProps.multiLines = true;
    nameProps.textAbove = QStringLiteral("Velqor\u00AE");
    nameProps.textAboveColor = lightGrey;
    nameProps.textAboveFontSize = 10;
    nameProps.textBelow = product::versionString();
    nameProps.textBelowAlign = TextAlign::right;
    nameProps.textBelowColor = lightGrey;
    nameProps.textBelowFontSize = 12;
    // An empty mainmenuname falls back to product::name. The picture's accessible name uses the
    // same choice.
    auto* name = new VqText(product::mainmenuname.isEmpty() ? product::name : product::mainmenuname,
                            std::move(nameProps), header);
    name->setObjectName(QStringLiteral("productName"));
    grid->addWidget(name, 0, 1, Qt::AlignTop | Qt::AlignRight);

    auto* picture = new VqGestureDetector(assetPicture(QStringLiteral("assets/images/splash.png"), {.height = 80}),
                                          {.circleVisible = false, .onTap = [this] { tapHeaderPicture(); }}, header);
    picture->setObjectName(QStringLiteral("headerPicture"));
    setAccessible(picture, {.role = QAccessible::Button, .name = product::mainmenuname.isEmpty() ? product::name : product::mainmenuname});
    grid->addWidget(picture, 0, 0, 2, 1, Qt::AlignBottom | Qt::AlignLeft);

    auto* icons = new QWidget(header);
    auto* iconRow = new QHBoxLayout(icons);
    iconRow->setContentsMargins(0, 0, 0, 0);
    QPointer<mainDrawer> self(this);
    // The dialog starts only while the drawer still exists.
    auto* about = new ImageButton(IconFonts::solid(0xF129), 0xFFFFFFFF, 24, [self] {
        if (self)
            startDetached(Dialogs::showAbout(self), QStringLiteral("the about dialog"));
    }, {}, icons);
    about->setObjectName(QStringLiteral("about"));
    // The home icon's tap does nothing.
    auto* home = new ImageButton(IconFonts::solid(0xF015), 0xFFFFFFFF, 24, [] {}, {}, icons);
    home->setObjectName(QStringLiteral("home"));
    iconRow->addWidget(about);
    iconRow->addWidget(home);
    grid->addWidget(icons, 1, 1, Qt::AlignBottom | Qt::AlignRight);
    // Column 1 takes the spare width, which pushes the name and icons to the right. The picture
    // spans both rows of column 0.
    grid->setColumnStretch(1, 1);
    column->addWidget(header);

    // Between header and footer: the two big buttons, the ad slot and the rows.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus); // Tab goes to what it holds, not to a stop of its own
    // Neither the viewport nor the list fills its background, so the drawer's blue shows through
    // behind the rows.
    scroll->viewport()->setAutoFillBackground(false);
    auto* list = new QWidget(scroll);
    list->setAutoFillBackground(false);
    auto* items = new QVBoxLayout(list);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(0);

    auto* table = new QWidget(list);
    auto* tableRow = new QHBoxLayout(table);
    tableRow->setContentsMargins(0, 0, 0, 0);
    tableRow->setSpacing(0);
    auto* calculator = new ImageFlatButton(IconFonts::solid(0xF1EC), mainmenu::glyphColor, [this] { openCalculator(); },
                                           tr.text(QStringLiteral("pages.calc.title")), table);
    calculator->setObjectName(QStringLiteral("calculator"));
    auto* listButton = new ImageFlatButton(IconFonts::solid(0xF03A), mainmenu::glyphColor, [this] { openList(); },
                                           tr.text(QStringLiteral("pages.calc.menus.list")), table);
    listButton->setObjectName(QStringLiteral("list"));
    tableRow->addWidget(calculator, 1);
    tableRow->addWidget(mainmenu::tableColumnSeparator());
    tableRow->addWidget(listButton, 1);
    items->addWidget(table);
    items->addWidget(mainmenu::tableRowSeparator());

    BannerAdWidgetNAF* banner = AdBanner::ShowBanner({}, AdsBannerSize::leaderboard, list);
    banner->setObjectName(QStringLiteral("banner"));
    items->addWidget(banner);

    // The Android-only row is added everywhere. It is hidden on other platforms.
    const std::pair<QWidget*, const char*> rows[] = {{mainmenu::getTermsOfUse(this), "termsOfUse"},
                                                     {mainmenu::getPrivacyPolicy(this), "privacyPolicy"},
                                                     {mainmenu::getOurApps(), "ourApps"},
                                                     {mainmenu::getAboutApps(this), "aboutApps"}};
    for (const auto& [row, rowName] : rows) {
        row->setObjectName(QString::fromLatin1(rowName));
        items->addWidget(row);
    }
    // The stretch keeps the rows at the top when they are shorter than the visible area.
    items->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);

    auto* footer = new DrawerBar(false, this);
    footer->setObjectName(QStringLiteral("footer"));
    footer->setFixedHeight(30);
    auto* footerBox = new QHBoxLayout(footer);
    footerBox->setContentsMargins(5, 0, 5, 0);
    footerBox->addWidget(new VqText(copyright::getString(), lightText(12, TextAlign::center), footer), 1,
                         Qt::AlignCenter);
    column->addWidget(footer);
}

bool mainDrawer::eventFilter(QObject* watched, QEvent* event)
{
    // The event is always passed on, never consumed.
    if (event->type() == QEvent::Resize && watched == parentWidget())
        place();
    return QWidget::eventFilter(watched, event);
}

// Along the left edge, the full height, at most 304 wide and leaving 56 of the page.
void mainDrawer::place()
{
    const QWidget* host = parentWidget();
    if (!host)
        return;
    // For example, a host 400 wide gives 344, clamped to 304. A host 300 wide gives 244. A host 40
    // wide gives -16, clamped to 0.
    setGeometry(0, 0, std::clamp(host->width() - 56, 0, maxWidth), host->height());
}

void mainDrawer::tapHeaderPicture()
{
    // Taps 1 to 9 only count. The tenth resets the counter and pushes the diagnostics page, so ten
    // more taps open it again.
    if (++m_taps < tapsToDiagnostics)
        return;
    m_taps = 0;
    Pages::push(this, new zelkPage);
}

void mainDrawer::openCalculator()
{
    // The navigator is read before the pop, because after Pages::pop this drawer may be deleted.
    // From then on, only locals are used.
    QPointer<Navigator> navigator = Navigator::of(this);
    Pages::pop(this); // closes the side menu, not the page under it
    startDetached(_pageCalc(navigator), QStringLiteral("the calculator page"));
}

void mainDrawer::openList()
{
    QPointer<Navigator> navigator = Navigator::of(this);
    Pages::pop(this);
    startDetached(_pageList(navigator), QStringLiteral("the list page"));
}

QCoro::Task<> mainDrawer::_pageCalc(QPointer<Navigator> navigator)
{
    // Nothing opens if the navigator is gone or no calculator page was set.
    if (!navigator || !drawerPages().calcPage)
        co_return;
    co_await Pages::pushAsync(navigator, drawerPages().calcPage());
}

QCoro::Task<> mainDrawer::_pageList(QPointer<Navigator> navigator)
{
    if (!navigator || !drawerPages().listPage)
        co_return;
    // The navigator is checked again after the await, since it can be destroyed while the list
    // page is showing.
    const QVariant result = co_await Pages::pushAsync(navigator, drawerPages().listPage());
    // A null or invalid result means the list was closed without a choice.
    if (!navigator || result.isNull() || !result.isValid())
        co_return;
    bool ok = false;
    // For example, a result of 42 gives id 42 and then calcPageShowing(42). A result that is not a
    // number, or -1, opens nothing.
    const qint64 id = result.toLongLong(&ok);
    if (!ok || id == -1)
        co_return;
    // The chosen calculation, not the stored page state.
    if (drawerPages().calcPageShowing)
        co_await Pages::pushAsync(navigator, drawerPages().calcPageShowing(id));
    else if (drawerPages().calcPage)
        co_await Pages::pushAsync(navigator, drawerPages().calcPage());
}

} // namespace brimvale
