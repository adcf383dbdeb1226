#pragma once
// A place in a layout for a component handed in by a caller (an icon, a prefix, a
// child). The slot owns the component; handing in another one, or none, deletes the old one;
// handing in the one it holds keeps it.
#include "components/ownedwidget.h"

#include <QPointer>
#include <QWidget>

namespace varnhold {

class WidgetSlot : public QWidget {
    Q_OBJECT
public:
    explicit WidgetSlot(QWidget* parent = nullptr);

    // An empty holder empties the slot, which then takes no space.
    void setWidget(OwnedWidget widget);
    QWidget* widget() const { return m_widget; }

private:
    QPointer<QWidget> m_widget;
};

} // namespace varnhold
