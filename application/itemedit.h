#pragma once
// The edit object behind the edit form: it loads the one row being created or changed,
// checks it and stores it.
#include "application/items.h"
#include "core/typedlists.h"

#include <cstdint>
#include <memory>
#include <qcoro/qcorotask.h>

namespace brimvale {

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
    // "title", "initialdeposit", "regulardeposit", "interestrate", "duration".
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
