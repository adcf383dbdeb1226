#pragma once
// Page navigation and dialog routes: an in-window route stack owned by the root frame.
//
// The root frame puts one Navigator where the pages go (above the desktop status bar)
// and binds it to navigatorKey(). Every page, dialog, menu and modal form is a route of
// it: page routes fill the navigator and slide in; popup routes lay a barrier over
// everything below (transparent on the desktop, dimmed on phones) and show their
// content over it. Only the top route gets keyboard focus and pointer presses.
//
// A popup is modal: while it is open the shortcuts and actions of the routes under it are
// switched off, so they do not fire (whatever their context) and its own ones do, without
// ambiguity. The widgets there stay enabled and keep their look. What lies outside the
// navigator, such as the window's menu bar, stays live.
// A popup opens with the focus on its `initialFocus`, else on its first control that
// takes Tab focus; Escape closes it when its barrier is dismissible and goes no further.
//
// Each push gives a RouteHandle. A route is closed through its own handle (closing
// twice does nothing) and its result is awaited as a task:
//
//     RouteHandle route = navigator->pushPopup(panel, {.barrierDismissible = true});
//     QPointer<Page> self(this);
//     QVariant result = co_await route.result(); // empty when dismissed or after a back
//     if (!self) co_return;                      // the page may be gone by now
//
// No nested event loop runs: the awaiting coroutine resumes from the event loop after
// the route has closed.
#include "core/enums.h"

#include <QMargins>
#include <QPointF>
#include <QPointer>
#include <QRgb>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace varnhold {

class Navigator;

namespace detail {
struct RouteState;
}

enum class RouteKind { page, popup };

// Where a popup route puts its content.
enum class PopupPlacement {
    center, // at its size hint (full width when it expands horizontally), centred inside the insets
    fill,   // over the whole route: the content handles every press itself
    manual, // where the caller puts it (route coordinates = navigator coordinates)
};

struct PopupRouteOptions {
    bool barrierDismissible = true;       // a tap outside the content closes the route; else it is swallowed
    std::optional<QRgb> barrierColor{};   // none: transparent on the desktop, 0x8A000000 on phones
    PopupPlacement placement = PopupPlacement::center;
    QMargins insets{};                    // room kept free around centred content
    QPointer<QWidget> initialFocus{};     // a control of the content to focus on open; none: the first one
};

// A page with the slide it enters with.
struct PageRoute {
    QWidget* page = nullptr;
    pageTransitions transition = pageTransitions::none;
};

// The start offset of a transition in page widths and heights; none for `no`.
std::optional<QPointF> pageTransitionOffset(pageTransitions transition);

class RouteHandle {
public:
    RouteHandle() = default;

    bool isValid() const { return bool(m_state); }
    bool isOpen() const;     // pushed and not yet closed
    bool isCurrent() const;  // open and the top route of its navigator
    RouteKind kind() const;
    QWidget* content() const; // the page or the popup content, while it exists
    QWidget* widget() const;  // the route's own widget (barrier and content holder)

    // Closes the route with the result. Does nothing when it is already closed.
    void close(const QVariant& result = QVariant()) const;
    // Completes with the result once the route has closed (at once when it already has).
    // A route closed by a back, by its barrier or by its navigator going away gives an
    // empty QVariant.
    QCoro::Task<QVariant> result() const;

    bool operator==(const RouteHandle& other) const { return m_state == other.m_state; }

private:
    friend class Navigator;
    explicit RouteHandle(std::shared_ptr<detail::RouteState> state) : m_state(std::move(state)) {}
    std::shared_ptr<detail::RouteState> m_state;
};

class Navigator : public QWidget {
    Q_OBJECT
public:
    explicit Navigator(QWidget* parent = nullptr);
    ~Navigator() override;

    // The navigator a widget lives in, else the one bound to navigatorKey().
    static Navigator* of(const QWidget* context);

    // The first page, without a transition. Later calls put the new page in place of
    // the home page's content while the home route is still there, else push it.
    RouteHandle setHome(QWidget* page);

    // The navigator takes ownership of the widgets it is given.
    RouteHandle pushPage(QWidget* page, pageTransitions transition = pageTransitions::slideleft);
    RouteHandle pushPage(const PageRoute& route);
    RouteHandle pushPopup(QWidget* content, const PopupRouteOptions& options = {});

    // Closes every route except `keep` (with empty results); their pages stay on screen
    // under the new page until its transition has ended.
    void removeRoutesExcept(const RouteHandle& keep);

    // The platform back: closes the top-most thing open and only it. A drop-down list or
    // a menu open over the window first; else the top route with an empty result, unless it
    // is the only one. Returns whether something was closed. On phones Escape and Alt+Left
    // do it on a page (a popup closes on them as on a tap on its barrier).
    bool systemBack();

    QList<RouteHandle> routes() const; // open routes, bottom first
    RouteHandle topRoute() const;
    RouteHandle topPageRoute() const;
    // The route a widget belongs to (open or already closed); invalid outside any route.
    RouteHandle routeOf(const QWidget* widget) const;
    int pageCount() const;

    // Tests: the slide duration (300 ms by default; 0 moves pages at once).
    static void setTransitionDuration(int ms);
    static int transitionDuration();

    // The barrier colour a popup gets when it names none.
    static QRgb defaultBarrierColor();

    // Whether the route of the widget has another route under it (so a back can close it).
    bool canPop(const QWidget* widget) const;

signals:
    // A route was opened or closed.
    void routesChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class RouteHandle;
    friend class RouteHost;

    RouteHandle pushRoute(std::shared_ptr<detail::RouteState> state, QWidget* content);
    void closeRoute(std::shared_ptr<detail::RouteState> state, const QVariant& result);
    void retire(std::shared_ptr<detail::RouteState> state, const QVariant& result);
    void updateHosts();
    void setCovered(detail::RouteState& state, bool covered);
    void focusTop(const std::shared_ptr<detail::RouteState>& closing);
    void focusFirstButton(const std::shared_ptr<detail::RouteState>& state);
    void onFocusChanged(QWidget* now);
    std::shared_ptr<detail::RouteState> topState() const;

    QList<std::shared_ptr<detail::RouteState>> m_routes;
    std::weak_ptr<detail::RouteState> m_home;
    QMetaObject::Connection m_focusWatch;
};

// The application's navigator key: code without a screen of its own (the native menu)
// reaches the current navigator through it.
class NavigatorKey {
public:
    void attach(Navigator* navigator) { m_navigator = navigator; }
    Navigator* currentState() const { return m_navigator.data(); }
    // A context to hand to Pages and dialogs: the navigator itself.
    QWidget* currentContext() const { return m_navigator.data(); }

private:
    QPointer<Navigator> m_navigator;
};

NavigatorKey& navigatorKey();

struct PushOptions {
    bool removeuntil = false;
    pageTransitions transition = pageTransitions::none;
};

class Pages {
public:
    Pages() = delete;
    static PageRoute transitionRoute(QWidget* page, pageTransitions transition);
    // Pushes the page (slideleft for `none`; slidetop for `none` with removeuntil, which
    // also closes every other route so the page is the only one) and returns at once.
    // Throws std::runtime_error when the context has no navigator (the page is deleted).
    static RouteHandle push(QWidget* context, QWidget* page, PushOptions options = {});
    // Pushes with slideleft and completes with the value the page is closed with.
    static QCoro::Task<QVariant> pushAsync(QWidget* context, QWidget* page);
    // Closes the route the context belongs to with the data; from a context outside any
    // route (the navigator key's), the top page route. The last route is never closed.
    static void pop(QWidget* context, const QVariant& data = QVariant());
};

} // namespace varnhold
