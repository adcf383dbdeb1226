// Saved calculations for the benches: a fresh database in the current data folder with the
// schema and `rows` calculations of varied values.
#pragma once

#include "application/items.h"
#include "application/schema.h"
#include "core/storage/sqlite.h"
#include "tests/support/test_support.h"

#include <iostream>
#include <sstream>

namespace benchsupport {

// `rows` calculations of varied values, made as the edit form saves them, in one
// transaction of the connection.
inline void insertSampleItems(varnhold::SqliteConnection& c, int rows, bool withComment)
{
    using namespace brimvale;
    using namespace varnhold;
    c.inTransaction([&] {
        for (int i = 0; i < rows; ++i) {
            itemModel m = itemHelper::New();
            m.Title = QStringLiteral("Épargne %1").arg(i);
            if (withComment)
                m.Comment = QStringLiteral("un commentaire de quelques mots");
            m.ActionDate = LocalDateTime::fromFields(2000 + i % 25, 1 + i % 12, 1 + i % 28, i % 24, i % 60);
            m.InitialDeposit = 1000 + i;
            m.RegularDeposit = i % 500;
            m.Duration = 1 + i % 30;
            m.InterestRate = 1 + i % 9;
            ColumnMap map = m.toMap();
            map.set(QStringLiteral("Deleted"), Value(0));
            c.insertMap(QStringLiteral("ITEMS"), map);
        }
    });
}

inline void addSampleItems(int rows, bool withComment)
{
    using namespace brimvale;
    using namespace varnhold;
    std::ostringstream sink; // the layer prints the database path
    auto* old = std::cout.rdbuf(sink.rdbuf());
    testsupport::runTask(sqlite::dbInitialise());
    testsupport::runTask(database::checkTable());
    std::cout.rdbuf(old);
    testsupport::runTask(
        sqlite::database()->run([rows, withComment](SqliteConnection& c) { insertSampleItems(c, rows, withComment); }));
}

} // namespace benchsupport
