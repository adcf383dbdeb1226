#pragma once
// A place in a layout for a component handed in by a caller (an icon, a prefix, a
// child). The slot owns the component; handing in another one, or none, deletes the old one;
// handing in the one it holds keeps it.
#include "components/ownedwidget.h"

#include <QLayoutItem>
#include <QPointer>
#include <QWidget>
#include <memory>

class QWidgetItem;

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

// The same place as a layout item instead of a widget: the component lies on the slot's
// host widget, laid out where the slot stands in the host's layout.
class SlotItem : public QLayoutItem {
public:
    // `along`: the direction of the box layout the slot lies in.
    SlotItem(QWidget* host, Qt::Orientation along);
    ~SlotItem() override;

    // An empty holder empties the slot, which then takes no space.
    void setWidget(OwnedWidget widget);
    QWidget* widget() const override { return nullptr; }
    QWidget* component() const { return m_widget; }
    // A slot not shown hides its component (and shows it again when it is shown).
    void setShown(bool shown);
    bool isShown() const;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    Qt::Orientations expandingDirections() const override;
    bool isEmpty() const override;
    void setGeometry(const QRect& rect) override;
    QRect geometry() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    void invalidate() override;

private:
    // The component as its own layout item: a slot measures and places it as a layout
    // holding it would.
    QWidgetItem* held() const;
    void relayout();

    QWidget* m_host;
    Qt::Orientation m_along;
    QPointer<QWidget> m_widget;
    std::unique_ptr<QWidgetItem> m_item;
    bool m_shown = true;
    bool m_hiddenBySlot = false;
    QRect m_rect;
};

} // namespace varnhold
