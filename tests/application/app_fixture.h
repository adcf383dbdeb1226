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
