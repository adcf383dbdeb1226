/*
 * Keeps popup windows inside the global rectangle of the top-level window of an anchor widget.
 * globalWindowRect finds that rectangle, insideWindowOf shrinks a global rectangle to fit it and
 * clamps its position, and keepInsideWindow applies the result to the popup only when it differs.
 * keepToolTipsInsideWindows installs one application-wide event filter that remembers the widget a
 * tooltip was last asked for and re-places the toolkit's tooltip label each time it is shown,
 * moved or resized.
 */
#include "components/popupplacement.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>

namespace varnhold {

QRect globalWindowRect(const QWidget* anchor)
{
    const QWidget* window = anchor ? anchor->window() : nullptr;
    if (!window)
        return {};
    return QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
}

QRect insideWindowOf(const QWidget* anchor, const QRect& rect)
{
    const QRect bounds = globalWindowRect(anchor);
    if (bounds.isEmpty() || rect.isEmpty())
        return rect;
    // The size is bounded first so that each clamp below has a lower bound no greater than its
    // upper bound, as std::clamp requires.
    QRect placed(rect.topLeft(), rect.size().boundedTo(bounds.size()));
    // QRect::right() is left + width - 1, so the largest left edge is right + 1 - width: bounds
    // 0..99 and a width of 30 give at most 70.
    placed.moveLeft(std::clamp(placed.left(), bounds.left(), bounds.right() + 1 - placed.width()));
    placed.moveTop(std::clamp(placed.top(), bounds.top(), bounds.bottom() + 1 - placed.height()));
    return placed;
}

void keepInsideWindow(QWidget* popup, const QWidget* anchor)
{
    if (!popup || !anchor)
        return;
    const QRect now = popup->geometry();
    const QRect placed = insideWindowOf(anchor, now);
    // An unchanged geometry is not set again, which sends no further Move or Resize event.
    if (placed != now)
        popup->setGeometry(placed);
}

namespace {

// Watches the tooltip asks and the tooltip label the toolkit shows for them.
class ToolTipPlacement final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ToolTip:
            // A ToolTip event reaches the widget under the pointer before the label appears; the
            // QPointer goes null if that widget is destroyed, and the active window is used
            // instead.
            if (watched->isWidgetType())
                m_owner = static_cast<QWidget*>(watched);
            break;
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
            if (watched->isWidgetType() && !m_placing) {
                auto* widget = static_cast<QWidget*>(watched);
                if (!widget->isWindow() || widget->objectName() != QLatin1String("qtooltip_label"))
                    break;
                const QWidget* owner = m_owner ? m_owner.data() : QApplication::activeWindow();
                // setGeometry on the label sends it Move and Resize events that come back through
                // this filter; the flag keeps them from re-entering the placement.
                m_placing = true;
                keepInsideWindow(widget, owner);
                m_placing = false;
            }
            break;
        default:
            break;
        }
        // Returning false lets every event go on to its target unchanged.
        return false;
    }

private:
    QPointer<QWidget> m_owner;
    bool m_placing = false;
};

} // namespace

void keepToolTipsInsideWindows()
{
    // The QPointer goes null if the filter is deleted with the application, so a later call with a
    // new application installs it again.
    static QPointer<ToolTipPlacement> placement;
    if (placement || !qApp)
        return;
    placement = new ToolTipPlacement;
    // Parented to the application, the filter is deleted along with it.
    placement->setParent(qApp);
    qApp->installEventFilter(placement);
}

} // namespace varnhold
