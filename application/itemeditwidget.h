#pragma once
// The edit form's body: the title's initials, the title, the date, the four amounts in a
// two-by-two table and the comment. It edits its own copy of the row and hands the copy
// to its change callback after each change.
#include "application/itemedit.h"
#include "application/items.h"
#include "components/inputlists.h"
#include "core/typedlists.h"

#include <QWidget>

class QLineEdit;
#include <functional>

namespace varnhold {
class VqCircleChar;
class VqInputCurrency;
class VqInputDate;
class VqInputDouble;
class VqInputNumericComboBox;
class VqInputText;
} // namespace varnhold

namespace brimvale {

class ItemEditWidget : public QWidget {
    Q_OBJECT
public:
    // `errors` is the edit object's, read at each refresh; it must outlive the form.
    ItemEditWidget(const itemModel& row, const varnhold::BoolStrucList* errors,
                   std::function<void(const itemModel& row)> onChanged, QWidget* parent = nullptr);

    // Every field shows the row and the error flags again (a rebuild of all children).
    void refreshFields();
    const itemModel& row() const { return m_row; }
    const varnhold::FocusDataList& focusList() const { return m_focus; }
    // The title's editor: the keyboard focus when the form opens.
    QWidget* titleEditor() const;
    QLineEdit* titleLine() const;

private:
    void setFocusFlag(const QString& name, bool focused);
    void dataChanged();
    std::function<void(const QString&)> textSetter(QString* field);

    itemModel m_row;
    const varnhold::BoolStrucList* m_errors;
    std::function<void(const itemModel&)> m_onChanged;
    varnhold::FocusDataList m_focus;
    QString m_labelInitial, m_labelRegular, m_labelRate, m_labelDuration, m_valueWord;
    // Parts, named for tests: picto, title, date, initialdeposit, regulardeposit,
    // interestrate, duration, comment.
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
