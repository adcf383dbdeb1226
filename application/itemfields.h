#pragma once
// The eight fields of a calculation as both edit forms show them: the title's initials,
// the title, the date, the four amounts in a two-by-two grid and the comment. One builder
// makes them, names them (itemEditFields) and refreshes them from the row, the error flags
// and the focus register; the desktop form and the phone edit page differ only in the
// options below.
#include "application/itemedit.h"
#include "application/items.h"
#include "calculator/view/calculatortexts.h"
#include "components/inputdecoration.h"
#include "components/inputlists.h"
#include "core/typedlists.h"

#include <QMarginsF>
#include <functional>

class QVBoxLayout;

namespace varnhold {
class VqCircleChar;
class VqInputCurrency;
class VqInputDate;
class VqInputDouble;
class VqInputNumericComboBox;
class VqInputText;
} // namespace varnhold

namespace brimvale {

struct ItemFieldsOptions {
    // The fields' decoration, read at each refresh.
    std::function<varnhold::InputDecorationTypes()> decoration{};
    // The error lines under the amounts and the rate (the title always has its own).
    bool errorTexts = false;
    // Around the initials.
    QMarginsF pictoMargins{};
    // The field that has the focus when the form opens; none when empty.
    QString focusedFirst{};
    // After the user changed a field, with the field's name (itemEditFields); the row
    // holds the new value already.
    std::function<void(const QString& field)> onChanged{};
    // After a field gained or lost the focus (the register holds it already).
    std::function<void()> onFocusChanged{};
};

class ItemFields {
public:
    static constexpr double initialDepositMax = 9999999;
    static constexpr double regularDepositMax = 99999;

    // The fields edit `*row`, which must outlive them; they are not placed yet.
    ItemFields(itemModel* row, ItemFieldsOptions options);
    ItemFields(const ItemFields&) = delete;
    ItemFields& operator=(const ItemFields&) = delete;

    // Places the fields in `column`, top to bottom; `betweenGridAndComment`, when given,
    // goes under the grid of the four amounts.
    void addTo(QVBoxLayout* column, QWidget* betweenGridAndComment = nullptr);
    // Every field shows the row, the error flags (none when null) and the focus again.
    void refresh(const varnhold::BoolStrucList* errors);

    const varnhold::FocusDataList& focus() const { return m_focus; }
    varnhold::VqInputText* titleField() const { return m_title; }

private:
    void setFocusFlag(const QString& name, bool focused);
    std::function<void(bool)> focusSetter(const QString& name);
    std::function<void(const QString&)> textSetter(QString itemModel::*field, const QString& name);
    void changed(const QString& name);

    itemModel* m_row;
    ItemFieldsOptions m_options;
    varnhold::ItemFieldTexts m_texts;
    varnhold::FocusDataList m_focus;
    varnhold::VqCircleChar* m_picto = nullptr;
    varnhold::VqInputText* m_title = nullptr;
    varnhold::VqInputDate* m_date = nullptr;
    varnhold::VqInputCurrency* m_initial = nullptr;
    varnhold::VqInputCurrency* m_regular = nullptr;
    varnhold::VqInputDouble* m_rate = nullptr;
    varnhold::VqInputNumericComboBox* m_duration = nullptr;
    varnhold::VqInputText* m_comment = nullptr;
};

} // namespace brimvale
