#pragma once
// The edit object behind the edit form: it loads the one row being created or changed,
// checks it and stores it.
#include "application/items.h"
#include "core/typedlists.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <qcoro/qcorotask.h>

namespace brimvale {

// The calculation's field names, shared by the edit object, the desktop form and the phone
// edit page: the keys of the error flags and the object names of the fields.
namespace itemEditFields {
inline const QString picto = QStringLiteral("picto");
inline const QString title = QStringLiteral("title");
inline const QString date = QStringLiteral("date");
inline const QString initialdeposit = QStringLiteral("initialdeposit");
inline const QString regulardeposit = QStringLiteral("regulardeposit");
inline const QString interestrate = QStringLiteral("interestrate");
inline const QString duration = QStringLiteral("duration");
inline const QString comment = QStringLiteral("comment");
// The eight in the forms' order (their focus order too), and the five that are checked.
inline const QStringList all{picto, title, date, initialdeposit, regulardeposit, interestrate, duration, comment};
inline const QStringList checked{title, initialdeposit, regulardeposit, interestrate, duration};
} // namespace itemEditFields

class ItemEdit {
public:
    // -1: a new calculation; else the Id of a stored row.
    explicit ItemEdit(int64_t id);

    int64_t id() const { return m_id; }
    itemDataSet& dataset() { return m_dataset; }
    // The row being edited; null when none could be loaded.
    itemModel* row() { return m_dataset.datarow(); }

    // Off until the first "Ok": while off, checkData reports valid and marks nothing.
    bool validation = false;
    // title, initialdeposit, regulardeposit, interestrate and duration (itemEditFields).
    varnhold::BoolStrucList errors;

    // A new calculation for -1, else the stored row. False when the row cannot be loaded
    // (deleted meanwhile, or never there): then there is nothing to edit.
    QCoro::Task<bool> load();
    // Sets the error flags of the current row (exact comparisons with 0, no trimming);
    // true when none is set.
    bool checkData();
    // When the data are valid: stores the row (an insert for a new one, else an update)
    // and keeps its Id. The identifier either way; storage errors are passed on.
    QCoro::Task<int64_t> save();

private:
    int64_t m_id;
    itemDataSet m_dataset;
    // Expires with the object: a save whose form went away meanwhile keeps its hands off.
    std::shared_ptr<const int> m_life = std::make_shared<const int>(0);
};

} // namespace brimvale
