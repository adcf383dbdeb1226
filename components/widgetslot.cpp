#include "components/widgetslot.h"

#include <QVBoxLayout>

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

} // namespace varnhold
