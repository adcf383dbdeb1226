#pragma once
// A fresh database per test with the application's tables, a second connection to look
// at it, and the debug log captured.
#include "application/items.h"
#include "application/schema.h"
#include "core/debuglog.h"
#include "tests/storage/storage_fixture.h"

#include <iostream>
#include <sstream>

namespace apptest {

// A page's part, found by its name (the pages name their parts for tests).
template <typename T>
T* part(const QObject* page, const char* name)
{
    return page->findChild<T*>(QLatin1String(name));
}

using namespace varnhold;
using namespace brimvale;
using storagetest::Inspector;
using storagetest::StatementSpy;
using testsupport::runTask;

// Captures the standard output while alive.
class CoutCapture {
public:
    CoutCapture() : m_old(std::cout.rdbuf(m_sink.rdbuf())) {}
    ~CoutCapture() { std::cout.rdbuf(m_old); }
    QStringList lines() const { return QString::fromStdString(m_sink.str()).split(u'\n', Qt::SkipEmptyParts); }

private:
    std::ostringstream m_sink;
    std::streambuf* m_old;
};

// A SELECT of every ITEMS column as its type and bytes ("text:48C3"), named as the column.
inline QString itemBytesQuery(Inspector& db)
{
    QStringList cells;
    for (const auto& c : db.rows(QStringLiteral("PRAGMA table_info(ITEMS)"))) {
        const QString name = *c.value(QStringLiteral("name")).ifText();
        cells << "typeof([" + name + "]) || ':' || hex([" + name + "]) AS [" + name + "]";
    }
    return "SELECT " + cells.join(", ") + " FROM ITEMS";
}

// A row another program wrote, with a title and a comment that are not valid UTF-8 and dates
// that do not read.
inline void insertForeignItem(Inspector& db)
{
    db.exec("INSERT INTO ITEMS (IdKey, IdFile, AddDate, ModDate, Deleted, DeletedDate, Tag, Title, ActionDate, "
            "InitialDeposit, RegularDeposit, Duration, InterestRate, Comment) VALUES ('k', -1, "
            "'2024-02-30 25:61:61', '2024-13-45', 0, NULL, 't', CAST(X'48C328FFFE41' AS TEXT), 'garbage', "
            "1000, 100, 10, 5, CAST(X'00C3' AS TEXT))");
}

class AppTest : public storagetest::StorageTest {
protected:
    void SetUp() override
    {
        StorageTest::SetUp();
        DevUtils::debugStrings().clear();
        DevUtils::addToDebugStrings = true;
        CoutCapture quiet; // the database path line
        init();
    }
    void TearDown() override
    {
        DevUtils::addToDebugStrings = false;
        DevUtils::debugStrings().clear();
        StorageTest::TearDown();
    }
    void makeSchema() { runTask(database::checkTable()); }
    QStringList debugLines(const QString& containing) const
    {
        return DevUtils::debugStrings().filter(containing);
    }
};

} // namespace apptest
