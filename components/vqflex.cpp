/*
 * Lays out components along one axis with a box layout. Not expanded, each child keeps its own
 * size and a trailing stretch takes what is left. Expanded, each child sits in a Share with
 * stretch 1, and the layout ignores the share's size on the main axis, so all shares get equal
 * lengths. apply decides whether anything changed, and layOut tears down and rebuilds the layout
 * items and shares. Children are held by QPointer, so any deleted elsewhere are skipped.
 */
#include "components/vqflex.h"

#include <QBoxLayout>
#include <QEvent>

namespace varnhold {

namespace {

// An equal share of the main axis: its child is given the whole share, whatever it would
// rather have, as a tight slot does.
class Share : public QWidget {
public:
    Share(QWidget* child, Qt::Orientation direction, QWidget* parent)
        : QWidget(parent)
        , m_child(child)
    {
        setObjectName(QStringLiteral("share"));
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // With Ignored on the main axis and equal stretch, three shares in a 300 px row get 100
        // each, whatever their children ask for.
        if (direction == Qt::Horizontal)
            policy.setHorizontalPolicy(QSizePolicy::Ignored);
        else
            policy.setVerticalPolicy(QSizePolicy::Ignored);
        // Copied so the layout asks this share for heightForWidth whenever the child depends on
        // it.
        policy.setHeightForWidth(child->sizePolicy().hasHeightForWidth());
        setSizePolicy(policy);
        child->setParent(this);
        // setParent hides a widget, so it is shown again here.
        child->show();
    }
    QWidget* child() const { return m_child; }

    QSize sizeHint() const override { return m_child ? m_child->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override { return m_child ? m_child->minimumSizeHint() : QSize(); }
    bool hasHeightForWidth() const override { return m_child && m_child->hasHeightForWidth(); }
    int heightForWidth(int width) const override { return m_child ? m_child->heightForWidth(width) : -1; }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        if (m_child)
            m_child->setGeometry(rect());
    }
    bool event(QEvent* event) override
    {
        // The child's wishes changed: the row lays out again.
        if (event->type() == QEvent::LayoutRequest) {
            updateGeometry();
            if (m_child)
                m_child->setGeometry(rect());
        }
        return QWidget::event(event);
    }

private:
    // Null once the child is deleted, so the hints fall back to an empty size and -1.
    QPointer<QWidget> m_child;
};

} // namespace

VqFlex::VqFlex(bool expanded, std::vector<OwnedWidget> children, Qt::Orientation direction, QWidget* parent)
    : QWidget(parent)
{
    m_layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    apply(expanded, std::move(children), direction);
}

void VqFlex::setProps(bool expanded, std::vector<OwnedWidget> children, Qt::Orientation direction)
{
    apply(expanded, std::move(children), direction);
}

std::vector<QWidget*> VqFlex::items() const
{
    std::vector<QWidget*> result;
    // Leaves out children that were deleted since they were handed over.
    for (const QPointer<QWidget>& c : m_children)
        if (c)
            result.push_back(c);
    return result;
}

void VqFlex::apply(bool expanded, std::vector<OwnedWidget> children, Qt::Orientation direction)
{
    // An empty layout means nothing was built yet, so the first call always lays out. New children
    // also force a rebuild, even if the flags are unchanged.
    const bool changed = expanded != m_expanded || direction != m_direction || !children.empty() ||
                         m_layout->count() == 0;
    m_expanded = expanded;
    m_direction = direction;
    if (!children.empty()) {
        for (const QPointer<QWidget>& old : m_children)
            if (old) {
                // Hidden at once because deleteLater deletes only on a later pass of the event
                // loop.
                old->hide();
                old->deleteLater();
            }
        m_children.clear();
        for (OwnedWidget& owned : children)
            if (QWidget* w = owned.release())
                m_children.emplace_back(w);
    }
    if (changed)
        layOut();
}

void VqFlex::layOut()
{
    // Take the children out of their shares before the shares go.
    for (const QPointer<QWidget>& c : m_children)
        if (c)
            c->setParent(this);
    while (QLayoutItem* item = m_layout->takeAt(0))
        delete item;
    // The children were taken out above, so the deferred deletion removes only the empty shares.
    for (const QPointer<QWidget>& share : m_shares)
        if (share)
            share->deleteLater();
    m_shares.clear();

    m_layout->setDirection(m_direction == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    const Qt::Alignment across = m_direction == Qt::Horizontal ? Qt::AlignVCenter : Qt::AlignHCenter;
    for (const QPointer<QWidget>& c : m_children) {
        if (!c)
            continue;
        if (m_expanded) {
            auto* share = new Share(c, m_direction, this);
            m_shares.emplace_back(share);
            m_layout->addWidget(share, 1, across);
        } else {
            // A child that asks for all the cross axis (a row that fills its width) gets it.
            const QSizePolicy::Policy crossPolicy = m_direction == Qt::Horizontal ? c->sizePolicy().verticalPolicy()
                                                                                  : c->sizePolicy().horizontalPolicy();
            // In a row, a child with an Expanding vertical policy gets no alignment and is
            // stretched to the full height. A Preferred one keeps its hinted height and is
            // centred.
            m_layout->addWidget(c, 0, crossPolicy & QSizePolicy::ExpandFlag ? Qt::Alignment() : across);
            // Needed after the setParent above, which hid the child.
            c->show();
        }
    }
    // Start alignment along the main axis: what is left over goes after the children.
    if (!m_expanded)
        m_layout->addStretch(1);
    // The size hints changed with the new arrangement, so the parent's layout is asked to lay out
    // again.
    updateGeometry();
}

} // namespace varnhold
