#include "components/widgetslot.h"

#include <QVBoxLayout>
#include <QWidgetItem>

namespace varnhold {

WidgetSlot::WidgetSlot(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    hide();
}

void WidgetSlot::setWidget(OwnedWidget owned)
{
    QWidget* widget = owned.release();
    if (widget && widget == m_widget) {
        // Handed in again: it stays.
        setVisible(true);
        return;
    }
    if (m_widget) {
        // Later, not now: the old component may be the one whose event led here.
        m_widget->hide();
        layout()->removeWidget(m_widget);
        m_widget->deleteLater();
    }
    m_widget = widget;
    // The layout shows the component with the slot unless it was hidden on purpose.
    if (widget)
        layout()->addWidget(widget);
    setVisible(widget != nullptr);
}

SlotItem::SlotItem(QWidget* host, Qt::Orientation along)
    : m_host(host)
    , m_along(along)
{
}

SlotItem::~SlotItem() = default;

QWidgetItem* SlotItem::held() const
{
    return m_widget && m_item ? m_item.get() : nullptr;
}

void SlotItem::relayout()
{
    if (QLayout* layout = m_host->layout())
        layout->invalidate();
}

void SlotItem::setWidget(OwnedWidget owned)
{
    QWidget* widget = owned.release();
    if (widget == m_widget) {
        // Handed in again (or none again): it stays.
        return;
    }
    if (m_widget) {
        // Later, not now: the old component may be the one whose event led here.
        m_widget->hide();
        m_widget->deleteLater();
    }
    m_item.reset();
    m_widget = widget;
    m_hiddenBySlot = false;
    if (widget) {
        widget->setParent(m_host);
        m_item = std::make_unique<QWidgetItem>(widget);
        // Shown with the slot unless it was hidden on purpose.
        const bool hiddenOnPurpose = widget->testAttribute(Qt::WA_WState_ExplicitShowHide) &&
                                     widget->testAttribute(Qt::WA_WState_Hidden);
        if (!m_shown) {
            if (!hiddenOnPurpose) {
                m_hiddenBySlot = true;
                widget->hide();
            }
        } else if (!hiddenOnPurpose) {
            widget->show();
        }
    }
    relayout();
}

void SlotItem::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    if (m_widget) {
        if (!shown && !m_widget->isHidden()) {
            m_hiddenBySlot = true;
            m_widget->hide();
        } else if (shown && m_hiddenBySlot) {
            m_hiddenBySlot = false;
            m_widget->show();
        }
    }
    relayout();
}

bool SlotItem::isShown() const
{
    return m_shown && held() && !held()->isEmpty();
}

bool SlotItem::isEmpty() const
{
    return !isShown();
}

QSize SlotItem::sizeHint() const
{
    return isShown() ? held()->sizeHint() : QSize(0, 0);
}

QSize SlotItem::minimumSize() const
{
    return isShown() ? held()->minimumSize() : QSize(0, 0);
}

QSize SlotItem::maximumSize() const
{
    // Empty: nothing along the line, no limit across it, as if it were not there.
    if (!isShown())
        return m_along == Qt::Horizontal ? QSize(0, QLAYOUTSIZE_MAX) : QSize(QLAYOUTSIZE_MAX, 0);
    held()->setAlignment(alignment());
    return held()->maximumSize();
}

Qt::Orientations SlotItem::expandingDirections() const
{
    if (!isShown())
        return {};
    held()->setAlignment(alignment());
    return held()->expandingDirections();
}

void SlotItem::setGeometry(const QRect& rect)
{
    m_rect = rect;
    if (!isShown())
        return;
    held()->setAlignment(alignment());
    held()->setGeometry(rect);
}

QRect SlotItem::geometry() const
{
    return m_rect;
}

bool SlotItem::hasHeightForWidth() const
{
    return isShown() && held()->hasHeightForWidth();
}

int SlotItem::heightForWidth(int width) const
{
    return isShown() ? held()->heightForWidth(width) : -1;
}

void SlotItem::invalidate()
{
    if (held())
        held()->invalidate();
}

} // namespace varnhold
