#include "components/appbuilder.h"

#include <QVBoxLayout>

namespace varnhold {

AppBuilder::AppBuilder(Builder builder, QWidget* parent)
    : QWidget(parent)
    , m_builder(std::move(builder))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    rebuild();
}

void AppBuilder::rebuild()
{
    QWidget* next = m_builder ? m_builder(this) : nullptr;
    if (next == m_child)
        return;
    if (m_child) {
        // Later, not now: the old component may be the one whose event led here.
        m_child->hide();
        layout()->removeWidget(m_child);
        m_child->deleteLater();
    }
    m_child = next;
    if (next) {
        layout()->addWidget(next);
        next->show();
    }
}

} // namespace varnhold
