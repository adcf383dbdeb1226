#pragma once
// The application's tables: DATABASE (the bookkeeping row) and ITEMS (the saved
// calculations), made at start-up when they are missing.
#include <QStringList>
#include <qcoro/qcorotask.h>

namespace brimvale {

class database {
public:
    database() = delete;

    // Each missing table is made with its indexes in one transaction, so a failure never
    // leaves a table without some of them for good. A new DATABASE gets its bookkeeping
    // row from a check that is started, not awaited (its errors are logged).
    static QCoro::Task<void> checkTable();
    // The schema upgrade step: nothing to do yet.
    static QCoro::Task<void> updateTable();

    // The statements that make each table, in order.
    static QStringList databaseTableStatements();
    static QStringList itemsTableStatements();
};

} // namespace brimvale
