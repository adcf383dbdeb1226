#pragma once
// The edit form's body: the title's initials, the title, the date, the four amounts in a
// two-by-two table and the comment. It edits its own copy of the row and hands the copy
// to its change callback after each change.
#include "application/items.h"
#include "components/inputlists.h"
#include "core/typedlists.h"

#include <QWidget>
#include <functional>
#include <memory>

class QLineEdit;

namespace brimvale {

class ItemFields;

class ItemEditWidget : public QWidget {
    Q_OBJECT
public:
    // `errors` is the edit object's, read at each refresh; it must outlive the form.
    ItemEditWidget(const itemModel& row, const varnhold::BoolStrucList* errors,
                   std::function<void(const itemModel& row)> onChanged, QWidget* parent = nullptr);
    ~ItemEditWidget() override;

    // Every field shows the row and the error flags again (a rebuild of all children).
    void refreshFields();
    const itemModel& row() const { return m_row; }
    const varnhold::FocusDataList& focusList() const;
    // The title's editor: the keyboard focus when the form opens.
    QWidget* titleEditor() const;
    QLineEdit* titleLine() const;

private:
    void dataChanged();

    itemModel m_row;
    const varnhold::BoolStrucList* m_errors;
    std::function<void(const itemModel&)> m_onChanged;
    // The fields, named for tests: picto, title, date, initialdeposit, regulardeposit,
    // interestrate, duration, comment (itemEditFields).
    std::unique_ptr<ItemFields> m_fields;
};

} // namespace brimvale
