/*
 * Loads, checks and stores the one row being edited. A shared token dies with the object, and the
 * coroutines check it after each await before touching members.
 */
#include "application/itemedit.h"

#include "core/async.h"

namespace brimvale {

ItemEdit::ItemEdit(int64_t id) : m_id(id)
{
    for (const QString& name : itemEditFields::checked)
        errors.add(name);
}

QCoro::Task<bool> ItemEdit::load()
{
    if (m_id == -1) {
        m_dataset.addRow(itemHelper::New());
        co_return true;
    }
    const std::weak_ptr<const void> life = m_life;
    auto fill = varnhold::whileAlive(life, m_dataset.fill(m_id));
    const std::optional<int64_t> loaded = co_await std::move(fill);
    // The fill must report exactly one row. The object must still be alive before datarow is read;
    // the short-circuit keeps that order.
    co_return loaded && *loaded == 1 && !life.expired() && m_dataset.datarow() != nullptr;
}

bool ItemEdit::checkData()
{
    if (!validation)
        return true;
    const itemModel* r = m_dataset.datarow();
    if (!r)
        return false;
    namespace fields = itemEditFields;
    errors.set(fields::title, r->Title.isEmpty());
    // When both deposits are zero, both deposit fields are flagged; one non-zero deposit clears
    // both.
    const bool noDeposit = r->InitialDeposit == 0 && r->RegularDeposit == 0;
    errors.set(fields::initialdeposit, noDeposit);
    errors.set(fields::regulardeposit, noDeposit);
    errors.set(fields::interestrate, r->InterestRate == 0);
    errors.set(fields::duration, r->Duration == 0);
    return errors.allIsFalse();
}

QCoro::Task<int64_t> ItemEdit::save()
{
    if (!checkData())
        co_return m_id;
    const std::weak_ptr<const void> life = m_life;
    const int64_t id = co_await m_dataset.sqlUpdateCurrent();
    if (!life.expired())
        m_id = id;
    co_return id;
}

} // namespace brimvale
