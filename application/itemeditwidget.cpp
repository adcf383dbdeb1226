#include "application/itemeditwidget.h"

#include "application/itemfields.h"
#include "application/setting.h"
#include "components/vqinputtext.h"

#include <QVBoxLayout>

namespace brimvale {

using namespace varnhold;

ItemEditWidget::ItemEditWidget(const itemModel& row, const BoolStrucList* errors,
                               std::function<void(const itemModel&)> onChanged, QWidget* parent)
    : QWidget(parent), m_row(row), m_errors(errors), m_onChanged(std::move(onChanged))
{
    // The desktop form: the user's decoration, error lines under the amounts, and the
    // title focused when it opens. Every change goes to the owner.
    m_fields = std::make_unique<ItemFields>(
        &m_row, ItemFieldsOptions{.decoration = [] { return setting::data().userInterface.inputDecorationType; },
                                  .errorTexts = true,
                                  .pictoMargins = QMarginsF(0, 0, 0, 10),
                                  .focusedFirst = itemEditFields::title,
                                  .onChanged = [this](const QString&) { dataChanged(); },
                                  .onFocusChanged = [this] { refreshFields(); }});
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_fields->addTo(column);
    refreshFields();
}

ItemEditWidget::~ItemEditWidget() = default;

void ItemEditWidget::refreshFields()
{
    if (m_fields)
        m_fields->refresh(m_errors);
}

const FocusDataList& ItemEditWidget::focusList() const { return m_fields->focus(); }

QWidget* ItemEditWidget::titleEditor() const { return m_fields->titleField()->editor(); }

QLineEdit* ItemEditWidget::titleLine() const { return m_fields->titleField()->lineEdit(); }

void ItemEditWidget::dataChanged()
{
    // The owner puts the row back into its data set, checks it and refreshes the fields.
    if (auto onChanged = m_onChanged)
        onChanged(m_row);
}

} // namespace brimvale
