#pragma once
// The state of a page kept between runs in the object store: the calculator page's
// shown calculation, section and four inputs, and the phone list's sort column.
//
// A record belongs to its page and may go away while one of its loads or saves waits on
// the database: the fields and the queue of a record live in a state shared with those
// coroutines, so none of them touches the record after a suspension.
#include "calculator/compoundinterest.h"
#include "core/storage/asyncmutex.h"
#include "core/storage/pendingsaves.h"

#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <qcoro/qcorotask.h>

namespace brimvale {

// Loads and saves of one record run one at a time, in the order they were called. A save
// stores the values the record held when it was called; saves called while another one
// waits collapse into that one, which stores the newest values. It completes once its
// values (or newer ones) are stored, or the attempt failed (logged).
template <typename Values>
class PersistentRecord {
public:
    // Set when the first load completes.
    bool loaded() const { return m_shared->loaded; }

protected:
    struct Shared {
        Values values;
        bool loaded = false;
        varnhold::AsyncFifoMutex lock;
        std::map<int64_t, Values> pending; // per file id: the newest values not yet stored
    };

    Values& values() { return m_shared->values; }
    const Values& values() const { return m_shared->values; }

    // store(values, idfile) writes and gives false on failure.
    template <typename Store>
    static QCoro::Task<void> queueSave(std::shared_ptr<Shared> s, int64_t idfile, Store store)
    {
        s->pending[idfile] = s->values;
        auto guard = co_await s->lock.lock();
        const auto it = s->pending.find(idfile);
        if (it == s->pending.end())
            co_return; // an earlier save in the queue stored these values
        const Values snapshot = it->second;
        s->pending.erase(it);
        if (!co_await store(snapshot, idfile) && !s->pending.count(idfile)) {
            s->pending[idfile] = snapshot; // the next save in the queue tries again
            if (!s->lock.hasWaiters())
                varnhold::PendingSaves::noteLost(); // none comes: given up for now
        }
    }

    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
};

struct CalcPageValues {
    int64_t id = -1;
    bool expanded = true;
    // Until something is stored, the calculator's own defaults.
    double initialdeposit = varnhold::dataCompoundInterestValues().initialdeposit;
    double regulardeposit = varnhold::dataCompoundInterestValues().regulardeposit;
    double duration = varnhold::dataCompoundInterestValues().duration;
    double interestrate = varnhold::dataCompoundInterestValues().interestrate;
    bool operator==(const CalcPageValues&) const = default;
};

// Stored under the class "calcpagedatas".
class calcpagePersistentData : public PersistentRecord<CalcPageValues> {
public:
    static inline const QString className = QStringLiteral("calcpagedatas");

    int64_t id() const { return values().id; }
    bool expanded() const { return values().expanded; }
    double initialdeposit() const { return values().initialdeposit; }
    double regulardeposit() const { return values().regulardeposit; }
    double duration() const { return values().duration; }
    double interestrate() const { return values().interestrate; }
    void setId(int64_t v) { values().id = v; }
    void setExpanded(bool v) { values().expanded = v; }
    void setInitialdeposit(double v) { values().initialdeposit = v; }
    void setRegulardeposit(double v) { values().regulardeposit = v; }
    void setDuration(double v) { values().duration = v; }
    void setInterestrate(double v) { values().interestrate = v; }
    // The four values as the calculator's record, and back.
    varnhold::dataCompoundInterestValues calculation() const
    {
        return {initialdeposit(), regulardeposit(), duration(), interestrate()};
    }
    void setCalculation(const varnhold::dataCompoundInterestValues& v)
    {
        setInitialdeposit(v.initialdeposit);
        setRegulardeposit(v.regulardeposit);
        setDuration(v.duration);
        setInterestrate(v.interestrate);
    }

    // Prints "PERSISTENTDATAS.SAVE => expanded=<true|false>" and stores the six values in
    // one transaction; a failure is logged, not passed on.
    QCoro::Task<void> save(int64_t idfile = -1);
    // Reads the six values, creating the missing ones with their defaults; true. A read
    // error is passed on, and the fields read before it keep their new values.
    QCoro::Task<bool> load(int64_t idfile = -1);
};

struct ListPageValues {
    int64_t sort = -1; // an itemSortColumns index; -1: none stored
    bool operator==(const ListPageValues&) const = default;
};

// Stored under the class "listpagedatas".
class listpagePersistentData : public PersistentRecord<ListPageValues> {
public:
    static inline const QString className = QStringLiteral("listpagedatas");

    int64_t sort() const { return values().sort; }
    void setSort(int64_t v) { values().sort = v; }

    QCoro::Task<void> save(int64_t idfile = -1);
    QCoro::Task<bool> load(int64_t idfile = -1);
};

} // namespace brimvale
