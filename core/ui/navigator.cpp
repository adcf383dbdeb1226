#include "core/ui/navigator.h"

#include "core/device.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>
#include <coroutine>
#include <stdexcept>
#include <utility>
#include <vector>

namespace varnhold {

class RouteHost;

namespace detail {

struct RouteState {
    RouteKind kind = RouteKind::page;
    PopupRouteOptions popup;
    QRgb barrier = 0;
    pageTransitions transition = pageTransitions::no;
    QPointer<Navigator> navigator;
    QPointer<RouteHost> host;
    QPointer<QWidget> content;
    QPointer<QWidget> focusBefore;
    QPointer<QPropertyAnimation> enterAnimation;
    bool open = false;
    bool settled = false; // the enter transition has ended
    QVariant result;
    std::vector<std::coroutine_handle<>> waiters;
    // Routes closed by a removal whose widgets stay under this one until it has settled.
    QList<QPointer<RouteHost>> retiring;
    // While a popup covers the route: the shortcuts and actions of its widgets that were
    // live and that the navigator switched off, to switch on again when it is uncovered.
    bool covered = false;
    QList<QPointer<QShortcut>> mutedShortcuts;
    QList<QPointer<QAction>> mutedActions;
};

// Marks the route closed and lets its awaiting coroutines go on from the event loop:
// resuming them here would run their code inside whatever called close().
void completeRoute(RouteState& state, const QVariant& result)
{
    if (!state.open)
        return;
    state.open = false;
    state.result = result;
    std::vector<std::coroutine_handle<>> waiters;
    waiters.swap(state.waiters);
    for (std::coroutine_handle<> h : waiters)
        QMetaObject::invokeMethod(qApp, [h] { h.resume(); }, Qt::QueuedConnection);
}

} // namespace detail

using detail::RouteState;

namespace {
int g_transitionMs = 300;
} // namespace

namespace {

// The toolkit's own popup window open over this navigator's window (a drop-down list, a
// menu), closed as its Escape would close it.
bool closeToolkitPopupOver(const QWidget* window)
{
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup)
        return false;
    const QWidget* anchor = popup->parentWidget();
    while (anchor && anchor->window() != window)
        anchor = anchor->parentWidget();
    if (!anchor)
        return false;
    for (QWidget* w = popup; w; w = w->parentWidget())
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            combo->hidePopup();
            return true;
        }
    popup->close();
    return true;
}

// Whether a popup window of the toolkit was open when the key being handled arrived. The
// drop-down list closes itself on Escape before the page's back shortcut fires (the
// shortcut's override goes to the list first, then again to the field under it), so the
// shortcut alone cannot tell a back meant for the list from one meant for the page.
class PopupAtKey final : public QObject {
public:
    static PopupAtKey& instance()
    {
        static PopupAtKey* watch = [] {
            auto* w = new PopupAtKey;
            w->setParent(qApp);
            qApp->installEventFilter(w);
            return w;
        }();
        return *watch;
    }
    // Whether the key that fired the shortcut found a popup open; asked once per key.
    bool takePopupWasOpen()
    {
        m_altFoundPopup = false;
        return std::exchange(m_open, false);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The filters of the application see the key before the popup does, and again at
        // each widget it is handed up to.
        switch (event->type()) {
        case QEvent::ShortcutOverride: {
            // A menu closes on the Alt press that begins an Alt+Left, before the Left
            // arrives: that back is still meant for the menu.
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (QApplication::activePopupWidget() || (m_altFoundPopup && key != Qt::Key_Alt))
                m_open = true;
            break;
        }
        case QEvent::KeyPress: // a key no shortcut took
            m_open = false;
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt)
                m_altFoundPopup = m_altFoundPopup || QApplication::activePopupWidget();
            else
                m_altFoundPopup = false;
            break;
        case QEvent::KeyRelease:
            m_open = false;
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt)
                m_altFoundPopup = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool m_open = false;
    bool m_altFoundPopup = false;
};

} // namespace

// The widget of one route: for a page, the page filling it over the window colour;
// for a popup, the barrier over the whole navigator with the content placed on it.
class RouteHost : public QWidget {
public:
    RouteHost(Navigator* navigator, std::shared_ptr<RouteState> state, QWidget* content)
        : QWidget(navigator), m_state(std::move(state))
    {
        // Focus is put here when the route opens, never taken by a click: a press on a
        // page's empty area must not pull the focus out of its fields.
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_NoMousePropagation);
        setContent(content);
        if (m_state->kind == RouteKind::page)
            setAutoFillBackground(true);
    }

    ~RouteHost() override
    {
        disconnect(m_contentGone);
        // Deleted by someone else while open: the route is over, and the routes under it
        // come back to life. (The navigator's own destructor has already closed its
        // routes, so it is not touched then.)
        Navigator* navigator = m_state->open ? m_state->navigator.data() : nullptr;
        const bool wasTop = navigator && navigator->topState() == m_state;
        if (navigator)
            navigator->m_routes.removeAll(m_state);
        detail::completeRoute(*m_state, QVariant());
        if (navigator) {
            navigator->updateHosts();
            if (wasTop)
                navigator->focusTop(m_state);
        }
    }

    std::shared_ptr<RouteState> state() const { return m_state; }

    void setContent(QWidget* content)
    {
        if (m_content) {
            m_content->removeEventFilter(this);
            disconnect(m_contentGone);
            if (layout())
                layout()->removeWidget(m_content);
            m_content->hide();
            m_content->deleteLater();
        }
        m_content = content;
        m_state->content = content;
        if (!content)
            return;
        content->setParent(this);
        content->installEventFilter(this);
        // A content widget deleted by someone else ends its route.
        m_contentGone = connect(content, &QObject::destroyed, this, [this] {
            if (m_state->open && m_state->navigator)
                m_state->navigator->closeRoute(m_state, QVariant());
        });
        if (m_state->kind == RouteKind::page) {
            if (!layout()) {
                auto* box = new QVBoxLayout(this);
                box->setContentsMargins(0, 0, 0, 0);
                box->setSpacing(0);
            }
            layout()->addWidget(content);
        }
        content->show();
        placeContent();
    }

    // Where the focus goes when the route opens: the control the options name while it
    // is part of the content, else the first control that takes Tab focus, else none.
    QWidget* initialFocus() const
    {
        const auto usable = [this](QWidget* w) {
            return w && isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(this);
        };
        if (QWidget* named = m_state->popup.initialFocus; usable(named))
            return named;
        for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
            if (usable(w) && (w->focusPolicy() & Qt::TabFocus))
                return w;
        return nullptr;
    }

    // Where the focus goes when a page opens: its first button that takes Tab focus (its
    // back arrow, say), so that a screen reader tells where the user is; its fields keep
    // their own focus state, so none of them is chosen.
    QWidget* firstButton() const
    {
        for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
            if (!isAncestorOf(w) || !w->isEnabled() || !w->isVisibleTo(this) || !(w->focusPolicy() & Qt::TabFocus))
                continue;
            const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(w);
            if (accessible && accessible->role() == QAccessible::Button)
                return w;
        }
        return nullptr;
    }

    void placeContent()
    {
        if (!m_content || m_state->kind != RouteKind::popup)
            return;
        const QRect area = rect().marginsRemoved(m_state->popup.insets);
        switch (m_state->popup.placement) {
        case PopupPlacement::fill:
            m_content->setGeometry(rect());
            break;
        case PopupPlacement::manual:
            break;
        case PopupPlacement::center: {
            const QSize hint = m_content->sizeHint().expandedTo(m_content->minimumSizeHint());
            const QSizePolicy policy = m_content->sizePolicy();
            int w = (policy.horizontalPolicy() & QSizePolicy::ExpandFlag) ? area.width() : hint.width();
            w = std::clamp(w, m_content->minimumWidth(), m_content->maximumWidth());
            w = std::max(0, std::min(w, area.width()));
            int h = m_content->hasHeightForWidth() ? m_content->heightForWidth(w) : hint.height();
            if (policy.verticalPolicy() & QSizePolicy::ExpandFlag)
                h = area.height();
            h = std::clamp(h, m_content->minimumHeight(), m_content->maximumHeight());
            h = std::max(0, std::min(h, area.height()));
            m_content->setGeometry(QRect(area.x() + (area.width() - w) / 2, area.y() + (area.height() - h) / 2, w, h));
            break;
        }
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_content && event->type() == QEvent::LayoutRequest)
            placeContent();
        return QWidget::eventFilter(watched, event);
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        placeContent();
    }

    void paintEvent(QPaintEvent*) override
    {
        if (m_state->kind != RouteKind::popup || qAlpha(m_state->barrier) == 0)
            return;
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(m_state->barrier));
    }

    bool outsideContent(const QPoint& pos) const
    {
        return m_state->kind == RouteKind::popup && !(m_content && m_content->geometry().contains(pos));
    }

    // Presses that reach the route's own widget never reach what lies below it.
    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        m_pressedOutside = event->button() == Qt::LeftButton && outsideContent(event->position().toPoint());
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        event->accept();
        const bool tapOutside = m_pressedOutside && event->button() == Qt::LeftButton
                                && outsideContent(event->position().toPoint());
        m_pressedOutside = false;
        if (tapOutside && m_state->popup.barrierDismissible && m_state->open && m_state->navigator)
            m_state->navigator->closeRoute(m_state, QVariant());
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
    void mouseMoveEvent(QMouseEvent* event) override { event->accept(); }
    void wheelEvent(QWheelEvent* event) override { event->accept(); }
    void contextMenuEvent(QContextMenuEvent* event) override { event->accept(); }

    // Escape does what a tap on the barrier does: it closes a dismissible popup, and is
    // swallowed by one that is not. On phones Alt+Left, the system back, does the same.
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool back = event->key() == Qt::Key_Escape
                          || (Device::isPhone() && event->key() == Qt::Key_Left && event->modifiers() == Qt::AltModifier);
        if (back && m_state->kind == RouteKind::popup) {
            event->accept();
            if (m_state->popup.barrierDismissible && m_state->open && m_state->navigator)
                m_state->navigator->closeRoute(m_state, QVariant());
            return;
        }
        QWidget::keyPressEvent(event);
    }

    // The focus trap: Tab and Backtab go round the route's own focusable widgets.
    bool focusNextPrevChild(bool next) override
    {
        QWidget* current = window()->focusWidget();
        QWidget* start = current && (current == this || isAncestorOf(current)) ? current : this;
        QWidget* w = start;
        for (;;) {
            w = next ? w->nextInFocusChain() : w->previousInFocusChain();
            if (!w || w == start)
                break;
            if (w != this && isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                return true;
            }
        }
        if (!current || !(current == this || isAncestorOf(current)))
            setFocus(Qt::OtherFocusReason);
        return true;
    }

private:
    std::shared_ptr<RouteState> m_state;
    QPointer<QWidget> m_content;
    QMetaObject::Connection m_contentGone;
    bool m_pressedOutside = false;
};

// Over the whole navigator while a closed page slides out: it takes every press, so
// nothing under it does.
class TapShield final : public QWidget {
public:
    explicit TapShield(Navigator* navigator) : QWidget(navigator)
    {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_NoMousePropagation);
        setGeometry(navigator->rect());
        show();
        raise();
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
    void wheelEvent(QWheelEvent* event) override { event->accept(); }
};

// --- transitions ----------------------------------------------------------------------

std::optional<QPointF> pageTransitionOffset(pageTransitions transition)
{
    switch (transition) {
    case pageTransitions::no:
        return std::nullopt;
    case pageTransitions::none:
        return QPointF(-1, 0);
    case pageTransitions::slideleft:
        return QPointF(1, 0);
    case pageTransitions::slideright:
        return QPointF(-1, 0);
    case pageTransitions::slidetop:
        return QPointF(0, 1);
    case pageTransitions::slidebottom:
        return QPointF(0, -1);
    }
    return std::nullopt;
}

// --- RouteHandle ----------------------------------------------------------------------

bool RouteHandle::isOpen() const { return m_state && m_state->open; }

bool RouteHandle::isCurrent() const
{
    return isOpen() && m_state->navigator && m_state->navigator->topState() == m_state;
}

RouteKind RouteHandle::kind() const { return m_state ? m_state->kind : RouteKind::page; }

QWidget* RouteHandle::content() const { return m_state ? m_state->content.data() : nullptr; }

QWidget* RouteHandle::widget() const { return m_state ? static_cast<QWidget*>(m_state->host.data()) : nullptr; }

void RouteHandle::close(const QVariant& result) const
{
    if (!isOpen())
        return;
    if (m_state->navigator)
        m_state->navigator->closeRoute(m_state, result);
    else
        detail::completeRoute(*m_state, result);
}

namespace {
// Holds a plain pointer: the awaiting frame keeps the state alive, and a temporary with
// an owning member inside co_await is not destroyed reliably by every compiler.
struct RouteClosedAwaiter {
    RouteState* state;
    bool await_ready() const noexcept { return !state->open; }
    void await_suspend(std::coroutine_handle<> h) { state->waiters.push_back(h); }
    void await_resume() const noexcept {}
};
} // namespace

QCoro::Task<QVariant> RouteHandle::result() const
{
    std::shared_ptr<RouteState> state = m_state; // the frame keeps the state alive
    if (!state)
        co_return QVariant();
    co_await RouteClosedAwaiter{state.get()};
    // A copy: QCoro moves from an lvalue handed to co_return, and the result must stay
    // for every later await.
    co_return QVariant(state->result);
}

// --- Navigator ------------------------------------------------------------------------

Navigator::Navigator(QWidget* parent) : QWidget(parent)
{
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { onFocusChanged(now); });
}

Navigator::~Navigator()
{
    disconnect(m_focusWatch);
    for (const auto& state : m_routes)
        detail::completeRoute(*state, QVariant());
    m_routes.clear();
}

Navigator* Navigator::of(const QWidget* context)
{
    for (const QWidget* w = context; w; w = w->parentWidget()) {
        if (auto* nav = qobject_cast<Navigator*>(const_cast<QWidget*>(w)))
            return nav;
    }
    return navigatorKey().currentState();
}

void Navigator::setTransitionDuration(int ms) { g_transitionMs = std::max(0, ms); }
int Navigator::transitionDuration() { return g_transitionMs; }

QRgb Navigator::defaultBarrierColor() { return Device::isDesktop() ? 0x00000000u : 0x8A000000u; }

std::shared_ptr<RouteState> Navigator::topState() const { return m_routes.isEmpty() ? nullptr : m_routes.last(); }

RouteHandle Navigator::setHome(QWidget* page)
{
    if (auto home = m_home.lock(); home && home->open && home->host) {
        home->host->setContent(page);
        return RouteHandle(home);
    }
    RouteHandle handle = pushPage(page, pageTransitions::no);
    m_home = handle.m_state;
    return handle;
}

RouteHandle Navigator::pushPage(const PageRoute& route) { return pushPage(route.page, route.transition); }

RouteHandle Navigator::pushPage(QWidget* page, pageTransitions transition)
{
    auto state = std::make_shared<RouteState>();
    state->kind = RouteKind::page;
    state->transition = transition;
    return pushRoute(std::move(state), page);
}

RouteHandle Navigator::pushPopup(QWidget* content, const PopupRouteOptions& options)
{
    auto state = std::make_shared<RouteState>();
    state->kind = RouteKind::popup;
    state->popup = options;
    state->barrier = options.barrierColor.value_or(defaultBarrierColor());
    return pushRoute(std::move(state), content);
}

RouteHandle Navigator::pushRoute(std::shared_ptr<RouteState> state, QWidget* content)
{
    state->navigator = this;
    state->open = true;
    state->focusBefore = window()->focusWidget();
    auto* host = new RouteHost(this, state, content);
    state->host = host;
    host->setGeometry(rect());
    m_routes.append(state);

    const std::optional<QPointF> offset =
        state->kind == RouteKind::page ? pageTransitionOffset(state->transition) : std::nullopt;
    if (offset && g_transitionMs > 0 && !offset->isNull()) {
        const QPoint start(qRound(offset->x() * width()), qRound(offset->y() * height()));
        host->move(start);
        auto* animation = new QPropertyAnimation(host, "pos", host);
        animation->setDuration(g_transitionMs);
        animation->setEasingCurve(QEasingCurve::Linear);
        animation->setStartValue(start);
        animation->setEndValue(QPoint(0, 0));
        state->enterAnimation = animation;
        std::weak_ptr<RouteState> weak = state;
        connect(animation, &QAbstractAnimation::finished, this, [this, weak] {
            if (auto s = weak.lock()) {
                s->settled = true;
                for (const auto& r : std::as_const(s->retiring))
                    if (r)
                        r->deleteLater();
                s->retiring.clear();
                focusFirstButton(s);
            }
            updateHosts();
        });
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        state->settled = true;
    }
    // The system back of a phone: shortcuts, so that they win over a focused child that
    // would take the keys for itself (a text browser goes back on Alt+Left, a panel's
    // button moves the focus on Left). A popup's Escape stays with its key handler.
    if (Device::isPhone()) {
        PopupAtKey::instance(); // watching from now on
        std::weak_ptr<RouteState> weak = state;
        QList<QKeySequence> backKeys{QKeySequence(Qt::ALT | Qt::Key_Left)};
        if (state->kind == RouteKind::page)
            backKeys.prepend(QKeySequence(Qt::Key_Escape));
        for (const QKeySequence& keys : std::as_const(backKeys)) {
            auto* shortcut = new QShortcut(keys, host);
            shortcut->setContext(Qt::WidgetWithChildrenShortcut);
            connect(shortcut, &QShortcut::activated, this, [this, weak] {
                // A back pressed on a list or a menu closes it, and only it.
                if (PopupAtKey::instance().takePopupWasOpen()) {
                    closeToolkitPopupOver(window());
                    return;
                }
                const auto s = weak.lock();
                if (!s || s != topState())
                    return;
                if (s->kind == RouteKind::page)
                    systemBack();
                else if (s->popup.barrierDismissible)
                    closeRoute(s, QVariant());
            });
        }
    }
    host->show();
    host->raise();
    // A popup gives the focus to a control, as a window that opens does; a page to its
    // first button, else to its host, since its fields hold their own focus state.
    if (QWidget* control = state->kind == RouteKind::popup ? host->initialFocus() : host->firstButton())
        control->setFocus(Qt::TabFocusReason);
    else
        host->setFocus(Qt::OtherFocusReason);
    if (state->kind == RouteKind::page) {
        // A page whose first build is on its way has its buttons once it has run.
        std::weak_ptr<RouteState> weak = state;
        QMetaObject::invokeMethod(this, [this, weak] { focusFirstButton(weak.lock()); }, Qt::QueuedConnection);
    }
    updateHosts();
    return RouteHandle(state);
}

void Navigator::closeRoute(std::shared_ptr<RouteState> state, const QVariant& result)
{
    if (!state->open)
        return;
    const bool wasTop = topState() == state;
    m_routes.removeAll(state);
    detail::completeRoute(*state, result);
    RouteHost* host = state->host;
    updateHosts(); // the route below shows again before it takes the focus
    if (wasTop)
        focusTop(state);
    for (const auto& r : std::as_const(state->retiring))
        if (r)
            r->deleteLater();
    state->retiring.clear();
    if (!host)
        return;
    if (state->enterAnimation)
        state->enterAnimation->stop();
    const std::optional<QPointF> offset =
        state->kind == RouteKind::page ? pageTransitionOffset(state->transition) : std::nullopt;
    if (offset && g_transitionMs > 0 && !offset->isNull() && host->isVisible()) {
        // The page slides back the way it came; the route is already closed. Until it has
        // gone, taps land on a shield: a quick second tap meant for it must not reach the
        // page it uncovers.
        host->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* shield = new TapShield(this);
        auto* animation = new QPropertyAnimation(host, "pos", host);
        animation->setDuration(g_transitionMs);
        animation->setStartValue(host->pos());
        animation->setEndValue(QPoint(qRound(offset->x() * width()), qRound(offset->y() * height())));
        connect(animation, &QAbstractAnimation::finished, host, &QObject::deleteLater);
        connect(host, &QObject::destroyed, shield, &QObject::deleteLater);
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        host->hide();
        host->deleteLater();
    }
}

void Navigator::retire(std::shared_ptr<RouteState> state, const QVariant& result)
{
    m_routes.removeAll(state);
    detail::completeRoute(*state, result);
    for (const auto& r : std::as_const(state->retiring))
        if (r)
            r->deleteLater();
    state->retiring.clear();
}

void Navigator::removeRoutesExcept(const RouteHandle& keep)
{
    const auto kept = keep.m_state;
    const QList<std::shared_ptr<RouteState>> others = [&] {
        QList<std::shared_ptr<RouteState>> list;
        for (const auto& s : std::as_const(m_routes))
            if (s != kept)
                list.append(s);
        return list;
    }();
    for (const auto& s : others) {
        retire(s, QVariant());
        if (!s->host)
            continue;
        s->host->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Shown under the new page until it has slid into place.
        if (kept && kept->open && !kept->settled)
            kept->retiring.append(s->host);
        else {
            s->host->hide();
            s->host->deleteLater();
        }
    }
    updateHosts();
}

bool Navigator::canPop(const QWidget* widget) const
{
    const RouteHandle route = routeOf(widget);
    return route.isOpen() && !m_routes.isEmpty() && m_routes.first() != route.m_state;
}

bool Navigator::systemBack()
{
    // The top-most thing open is closed, and only it: a list or menu over the page first.
    if (closeToolkitPopupOver(window()))
        return true;
    if (m_routes.size() <= 1)
        return false;
    closeRoute(m_routes.last(), QVariant());
    return true;
}

QList<RouteHandle> Navigator::routes() const
{
    QList<RouteHandle> list;
    for (const auto& s : m_routes)
        list.append(RouteHandle(s));
    return list;
}

RouteHandle Navigator::topRoute() const { return RouteHandle(topState()); }

RouteHandle Navigator::topPageRoute() const
{
    for (auto it = m_routes.crbegin(); it != m_routes.crend(); ++it)
        if ((*it)->kind == RouteKind::page)
            return RouteHandle(*it);
    return RouteHandle();
}

RouteHandle Navigator::routeOf(const QWidget* widget) const
{
    for (const QWidget* w = widget; w && w != this; w = w->parentWidget()) {
        if (auto* host = dynamic_cast<const RouteHost*>(w); host && host->parentWidget() == this)
            return RouteHandle(host->state());
    }
    return RouteHandle();
}

int Navigator::pageCount() const
{
    int n = 0;
    for (const auto& s : m_routes)
        n += s->kind == RouteKind::page ? 1 : 0;
    return n;
}

void Navigator::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (QObject* child : children()) {
        auto* host = dynamic_cast<RouteHost*>(child);
        if (!host)
            continue;
        const auto s = host->state();
        host->resize(size());
        if (s->open && s->settled)
            host->move(0, 0);
    }
}

// Open routes from the top-most settled page upwards are shown; the pages under it
// are hidden, so they take neither focus nor paint time. Everything under the top-most
// popup is covered: a hidden widget's shortcuts are off already, a covered one's would
// still fire, so they are switched off while it is covered. The widgets themselves stay
// enabled, so a covered page keeps its look under a transparent barrier.
void Navigator::updateHosts()
{
    qsizetype firstShown = 0;
    for (qsizetype i = m_routes.size() - 1; i >= 0; --i) {
        if (m_routes[i]->kind == RouteKind::page && m_routes[i]->settled) {
            firstShown = i;
            break;
        }
    }
    qsizetype firstLive = 0;
    for (qsizetype i = m_routes.size() - 1; i >= 0; --i) {
        if (m_routes[i]->kind == RouteKind::popup) {
            firstLive = i;
            break;
        }
    }
    for (qsizetype i = 0; i < m_routes.size(); ++i) {
        RouteState& state = *m_routes[i];
        if (RouteHost* host = state.host)
            host->setVisible(i >= firstShown);
        setCovered(state, i < firstLive);
    }
    emit routesChanged();
}

namespace {
bool insideWidget(const QObject* object, const QWidget* root)
{
    const auto* w = qobject_cast<const QWidget*>(object);
    return w && (w == root || root->isAncestorOf(w));
}
} // namespace

// Covering switches off every live shortcut of the route's widgets and every live action
// with a shortcut that only they carry (an action also shown outside, in the menu bar say,
// stays on).
// Called again while covered, it catches what was made since. Uncovering switches on
// what it switched off.
void Navigator::setCovered(RouteState& state, bool covered)
{
    RouteHost* host = state.host;
    if (covered && host) {
        state.covered = true;
        for (QShortcut* shortcut : host->findChildren<QShortcut*>()) {
            if (shortcut->isEnabled()) {
                shortcut->setEnabled(false);
                state.mutedShortcuts.append(shortcut);
            }
        }
        QList<QAction*> actions = host->findChildren<QAction*>();
        actions += host->actions();
        for (QWidget* w : host->findChildren<QWidget*>())
            actions += w->actions();
        for (QAction* action : std::as_const(actions)) {
            // One without a shortcut fires from nothing but its widget: it keeps its look.
            if (!action->isEnabled() || action->shortcuts().isEmpty())
                continue;
            const QObjectList carriers = action->associatedObjects();
            const bool onlyHere = !carriers.isEmpty() && std::all_of(carriers.cbegin(), carriers.cend(), [host](QObject* o) {
                return insideWidget(o, host);
            });
            if (onlyHere) {
                action->setEnabled(false);
                state.mutedActions.append(action);
            }
        }
        return;
    }
    if (!state.covered)
        return;
    state.covered = false;
    for (const QPointer<QShortcut>& shortcut : std::as_const(state.mutedShortcuts))
        if (shortcut)
            shortcut->setEnabled(true);
    for (const QPointer<QAction>& action : std::as_const(state.mutedActions))
        if (action)
            action->setEnabled(true);
    state.mutedShortcuts.clear();
    state.mutedActions.clear();
}

void Navigator::focusTop(const std::shared_ptr<RouteState>& closing)
{
    const auto top = topState();
    if (!top || !top->host)
        return;
    QWidget* before = closing->focusBefore;
    if (before && (before == top->host || top->host->isAncestorOf(before)) && before->isVisible())
        before->setFocus(Qt::OtherFocusReason);
    else
        top->host->setFocus(Qt::OtherFocusReason);
}

// A page that opened with the focus on its host (it had no button yet) gives it to its
// first button, once that is there; focus the user moved elsewhere is left alone.
void Navigator::focusFirstButton(const std::shared_ptr<RouteState>& state)
{
    if (!state || state != topState() || !state->host || QApplication::focusWidget() != state->host)
        return;
    if (QWidget* button = state->host->firstButton())
        button->setFocus(Qt::OtherFocusReason);
}

// Keyboard focus stays in the top route, whatever tried to move it below.
void Navigator::onFocusChanged(QWidget* now)
{
    if (!now || !isAncestorOf(now))
        return;
    const auto top = topState();
    if (!top || !top->host)
        return;
    RouteHost* host = top->host;
    if (now == host || host->isAncestorOf(now))
        return;
    host->setFocus(Qt::OtherFocusReason);
}

// --- navigatorKey and Pages -----------------------------------------------------------

NavigatorKey& navigatorKey()
{
    static NavigatorKey key;
    return key;
}

PageRoute Pages::transitionRoute(QWidget* page, pageTransitions transition) { return PageRoute{page, transition}; }

RouteHandle Pages::push(QWidget* context, QWidget* page, PushOptions options)
{
    Navigator* nav = Navigator::of(context);
    if (!nav) {
        delete page;
        throw std::runtime_error("no navigator for this context");
    }
    pageTransitions transition = options.transition;
    if (transition == pageTransitions::none)
        transition = options.removeuntil ? pageTransitions::slidetop : pageTransitions::slideleft;
    RouteHandle handle = nav->pushPage(transitionRoute(page, transition));
    if (options.removeuntil)
        nav->removeRoutesExcept(handle);
    return handle;
}

QCoro::Task<QVariant> Pages::pushAsync(QWidget* context, QWidget* page)
{
    const RouteHandle handle = push(context, page, PushOptions{.removeuntil = false, .transition = pageTransitions::slideleft});
    co_return co_await handle.result();
}

void Pages::pop(QWidget* context, const QVariant& data)
{
    Navigator* nav = Navigator::of(context);
    if (!nav)
        return;
    RouteHandle route = nav->routeOf(context);
    if (!route.isValid())
        route = nav->topPageRoute();
    // Closing the last route would leave the window empty.
    if (!route.isOpen() || nav->routes().size() <= 1)
        return;
    route.close(data);
}

} // namespace varnhold
