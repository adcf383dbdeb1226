/*
 * Holds the SQL that makes the DATABASE and ITEMS tables and the start-up check that creates
 * whichever of them is missing. checkTable asks whether each table exists, then hands a missing
 * table's statement list to createTableIfMissing. Only when DATABASE was made by this run is its
 * bookkeeping check started, detached. The ITEMS columns come from itemColumns, so a column added
 * there shows up in a new ITEMS table but not in one that already exists.
 */
#include "application/schema.h"

#include "application/items.h"

#include "core/async.h"
#include "core/debuglog.h"
#include "core/localdatetime.h"
#include "core/storage/appdatabase.h"
#include "core/storage/sqlite.h"

namespace brimvale {

using namespace varnhold;

QStringList database::databaseTableStatements()
{
    // The table comes first and its IdKey index second, because the index needs the table.
    return {
        QStringLiteral("CREATE TABLE [DATABASE]([Id] INTEGER PRIMARY KEY AUTOINCREMENT, [IdKey] TEXT, "
                       "[AddDate] DATETIME, [ModDate] DATETIME )"),
        QStringLiteral("CREATE INDEX [DATABASE_IdKey] ON [DATABASE]([IdKey])"),
    };
}

QStringList database::itemsTableStatements()
{
    return {
        [] {
            QStringList columns;
            // Each entry becomes "[name] type": a column N of SQL type T gives "[N] T", and the
            // entries are joined with ", " inside the parentheses.
            for (const itemColumn& column : itemColumns)
                columns << u'[' + QString::fromLatin1(column.name) + QStringLiteral("] ") + QString::fromLatin1(column.sqlType);
            return QStringLiteral("CREATE TABLE [") + itemDB::tableName + QStringLiteral("](") + columns.join(QStringLiteral(", "))
                   + QStringLiteral(" )");
        }(),
        QStringLiteral("CREATE INDEX [ITEMS_IdKey] ON [ITEMS]([IdKey])"),
        QStringLiteral("CREATE INDEX [ITEMS_IdFile] ON [ITEMS] ([IdFile])"),
        QStringLiteral("CREATE INDEX [ITEMS_Title] ON [ITEMS]([Title])"),
        QStringLiteral("CREATE INDEX [ITEMS_ActionDate] ON [ITEMS]([ActionDate])"),
    };
}

QCoro::Task<void> database::checkTable()
{
    DevUtils::myDebugWriteLine(u'[' + LocalDateTime::now().toStandardString() +
                               QStringLiteral("] -=-=-=-=- RELEASE MODE -=-=-=-=-"));
    // Results are named before they are tested: gcc 12 mishandles a co_await inside a
    // condition.
    const QString databaseTable = QStringLiteral("DATABASE");
    const bool hasDatabase = co_await sqlite::tableExistAsync(databaseTable);
    if (!hasDatabase) {
        DevUtils::myDebugWriteLine(QStringLiteral("ADD TABLE => DATABASE"));
        // Another copy of the program starting on the same file may have made it meanwhile:
        // then its row is that copy's to add.
        const bool made = co_await sqlite::createTableIfMissing(databaseTable, databaseTableStatements());
        // If another copy made the table first, made is false and this run adds no row.
        if (made)
            startDetached(appDatabaseDB::check(), QStringLiteral("appDatabaseDB.check"));
    }
    const QString itemsTable = QStringLiteral("ITEMS");
    const bool hasItems = co_await sqlite::tableExistAsync(itemsTable);
    // An existing ITEMS table is left as it is; its columns are not compared with itemColumns.
    if (hasItems)
        co_return;
    DevUtils::myDebugWriteLine(QStringLiteral("ADD TABLE => ITEMS"));
    // The result is not checked: either way the table exists afterwards.
    co_await sqlite::createTableIfMissing(itemsTable, itemsTableStatements());
}

// It completes at once, so the start-up step runs with nothing to upgrade.
QCoro::Task<void> database::updateTable() { co_return; }

} // namespace brimvale
