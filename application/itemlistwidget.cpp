#include "application/itemlistwidget.h"

namespace brimvale {

class ItemListView : public QWidget {};

ItemListWidget::ItemListWidget(ItemListParams params, QWidget* parent)
    : QWidget(parent), m_state(new ItemListWidgetState(this))
{
    m_state->refresh = [this] { refresh(); };
    setProps(std::move(params));
}

ItemListWidget::~ItemListWidget() = default;

void ItemListWidget::setProps(ItemListParams params) { m_state->build(std::move(params)); }

void ItemListWidget::refresh() { update(); }

void ItemListWidget::buildBar() {}

QCoro::Task<void> ItemListWidget::scrollTo(int) { co_return; }

} // namespace brimvale
