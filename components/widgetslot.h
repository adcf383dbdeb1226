#pragma once
// A place in a layout for a component handed in by a caller (an icon, a prefix, a
// child). The slot owns the component; handing in another one deletes the old one.
#include <QPointer>
#include <QWidget>

namespace varnhold {

class WidgetSlot : public QWidget {
    Q_OBJECT
public:
    explicit WidgetSlot(QWidget* parent = nullptr);

    // Null empties the slot, which then takes no space.
    void setWidget(QWidget* widget);
    QWidget* widget() const { return m_widget; }

private:
    QPointer<QWidget> m_widget;
};

} // namespace varnhold
