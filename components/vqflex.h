#pragma once
// A row or a column of components, each at its own size or each taking an equal share of
// the main axis; centred across.
#include "components/ownedwidget.h"

#include <QPointer>
#include <QWidget>
#include <vector>

class QBoxLayout;

namespace varnhold {

class VqFlex : public QWidget {
    Q_OBJECT
public:
    // The children become the flex's, in order. As with every container, a rebuild that
    // hands none keeps the ones it has; handing others deletes the old ones.
    VqFlex(bool expanded, std::vector<OwnedWidget> children, Qt::Orientation direction, QWidget* parent = nullptr);

    void setProps(bool expanded, std::vector<OwnedWidget> children, Qt::Orientation direction);
    bool expanded() const { return m_expanded; }
    Qt::Orientation direction() const { return m_direction; }
    // The children, in order.
    std::vector<QWidget*> items() const;

private:
    void apply(bool expanded, std::vector<OwnedWidget> children, Qt::Orientation direction);
    void layOut();

    bool m_expanded = false;
    Qt::Orientation m_direction = Qt::Horizontal;
    std::vector<QPointer<QWidget>> m_children;
    // Parts: a "share" around each child while expanded.
    std::vector<QPointer<QWidget>> m_shares;
    QBoxLayout* m_layout = nullptr;
};

} // namespace varnhold
