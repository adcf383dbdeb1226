/*
 * Stores and loads the two page-state records in the object store. Each save goes through
 * PersistentRecord's queue and is registered with PendingSaves. Each store builds the record's
 * named, typed fields and writes them with one setValues call. Loads take the record's FIFO lock,
 * so they wait behind saves queued earlier, then read each field with a default for an absent one
 * and mark the record loaded.
 */
#include "application/pagestate.h"

#include "application/applog.h"
#include "core/storage/dbobject.h"
#include "core/storage/pendingsaves.h"

#include <iostream>

namespace brimvale {

using varnhold::dbObject;
using varnhold::dbObjectValue;
using varnhold::dbValueTypes;
using varnhold::Value;

namespace {

QCoro::Task<bool> storeValues(QString className, QList<dbObjectValue> values, int64_t idfile)
{
    // setValues gives only a bool; it is logged here and still returned, so the queue sees false
    // and keeps the values for the next save to retry.
    const bool stored = co_await dbObject::setValues(className, std::move(values), idfile);
    if (!stored)
        logFailure(QStringLiteral("Saving the page state \"") + className + u'"',
                   QStringLiteral("the object store did not take the values"));
    co_return stored;
}

QCoro::Task<bool> storeCalcPage(CalcPageValues v, int64_t idfile)
{
    std::cout << "PERSISTENTDATAS.SAVE => expanded=" << (v.expanded ? "true" : "false") << std::endl;
    QList<dbObjectValue> values{
        {QStringLiteral("id"), dbValueTypes::integer, Value(v.id)},
        {QStringLiteral("expanded"), dbValueTypes::boolean, Value(int64_t(v.expanded ? 1 : 0))},
        {QStringLiteral("initialdeposit"), dbValueTypes::float_, Value(v.initialdeposit)},
        {QStringLiteral("regulardeposit"), dbValueTypes::float_, Value(v.regulardeposit)},
        {QStringLiteral("duration"), dbValueTypes::float_, Value(v.duration)},
        {QStringLiteral("interestrate"), dbValueTypes::float_, Value(v.interestrate)},
    };
    co_return co_await storeValues(calcpagePersistentData::className, std::move(values), idfile);
}

QCoro::Task<bool> storeListPage(ListPageValues v, int64_t idfile)
{
    QList<dbObjectValue> values{{QStringLiteral("sort"), dbValueTypes::integer, Value(v.sort)}};
    co_return co_await storeValues(listpagePersistentData::className, std::move(values), idfile);
}

template <typename Shared>
QCoro::Task<bool> loadCalcPage(std::shared_ptr<Shared> s, int64_t idfile)
{
    // The guard holds the lock across all six reads: a save queued before this load is stored
    // first, and one queued after it waits until every field is read.
    auto guard = co_await s->lock.lock();
    const QString c = calcpagePersistentData::className;
    // The id and expanded defaults match CalcPageValues; the four amounts fall back to the
    // literals given in these calls.
    s->values.id = co_await dbObject::getIntValue(c, QStringLiteral("id"), -1, idfile);
    s->values.expanded = co_await dbObject::getBoolValue(c, QStringLiteral("expanded"), true, idfile);
    s->values.initialdeposit = co_await dbObject::getDoubleValue(c, QStringLiteral("initialdeposit"), 3000, idfile);
    s->values.regulardeposit = co_await dbObject::getDoubleValue(c, QStringLiteral("regulardeposit"), 1500, idfile);
    s->values.duration = co_await dbObject::getDoubleValue(c, QStringLiteral("duration"), 20, idfile);
    s->values.interestrate = co_await dbObject::getDoubleValue(c, QStringLiteral("interestrate"), 8, idfile);
    // Set only after every read has returned, so loaded() stays false while any read is still
    // outstanding.
    s->loaded = true;
    co_return true;
}

template <typename Shared>
QCoro::Task<bool> loadListPage(std::shared_ptr<Shared> s, int64_t idfile)
{
    auto guard = co_await s->lock.lock();
    s->values.sort = co_await dbObject::getIntValue(listpagePersistentData::className, QStringLiteral("sort"), -1, idfile);
    s->loaded = true;
    co_return true;
}

} // namespace

// Counted as pending saves: the end of the program waits for the queue to empty.
QCoro::Task<void> calcpagePersistentData::save(int64_t idfile)
{
    // track counts the task until queueSave ends, including when it ends at once because an
    // earlier queued save already stored these values.
    return varnhold::PendingSaves::track(queueSave(m_shared, idfile, storeCalcPage));
}

QCoro::Task<bool> calcpagePersistentData::load(int64_t idfile) { return loadCalcPage(m_shared, idfile); }

QCoro::Task<void> listpagePersistentData::save(int64_t idfile)
{
    return varnhold::PendingSaves::track(queueSave(m_shared, idfile, storeListPage));
}

QCoro::Task<bool> listpagePersistentData::load(int64_t idfile) { return loadListPage(m_shared, idfile); }

} // namespace brimvale
