#pragma once
// A temporary data root per test, the database opened there, and a second connection
// to look at what was stored.
#include "core/storage/dberror.h"
#include "core/storage/pathutils.h"
#include "core/storage/sqlite.h"
#include "core/storage/sqliteconnection.h"
#include "tests/support/test_support.h"

#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>
#include <mutex>
#include <source_location>

namespace storagetest {

using namespace varnhold;
using testsupport::runTask;

inline bool isVersion1Guid(const QString& s)
{
    static const QRegularExpression re(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-1[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    return re.match(s).hasMatch();
}

// The text or integer a test is about to use. A value of another kind fails the test at
// the caller's line (not a crash on a null pointer) and gives "" or 0.
inline QString textOf(const Value& v, std::source_location where = std::source_location::current())
{
    if (const QString* s = v.ifText())
        return *s;
    ADD_FAILURE_AT(where.file_name(), int(where.line())) << "expected a text, got " << v.debugString().toStdString();
    return QString();
}
inline int64_t intOf(const Value& v, std::source_location where = std::source_location::current())
{
    if (const int64_t* i = v.ifInt())
        return *i;
    ADD_FAILURE_AT(where.file_name(), int(where.line())) << "expected an integer, got " << v.debugString().toStdString();
    return 0;
}

// Records the statements of every connection while alive.
class StatementSpy {
public:
    StatementSpy()
    {
        SqliteConnection::setStatementSpy([this](const QString& sql) {
            std::lock_guard lock(m_mutex);
            m_statements << sql;
        });
    }
    ~StatementSpy() { SqliteConnection::setStatementSpy({}); }
    QStringList statements()
    {
        std::lock_guard lock(m_mutex);
        return m_statements;
    }
    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_statements.clear();
    }

private:
    std::mutex m_mutex;
    QStringList m_statements;
};

// A second connection to the file, opened fresh for each look.
class Inspector {
public:
    explicit Inspector(const QString& path) : m_conn(SqliteConnection::open(path, defaultSqliteLibraryName())) {}
    SqliteConnection::Rows rows(const QString& sql) { return m_conn->query(sql); }
    Value one(const QString& sql)
    {
        const auto r = rows(sql);
        return r.empty() || r.front().isEmpty() ? Value() : r.front().begin()->second;
    }
    int64_t count(const QString& table) { return intOf(one(QStringLiteral("SELECT COUNT(*) FROM ") + table)); }
    void exec(const QString& sql, const QList<Value>& args = {}) { m_conn->execute(sql, args); }

private:
    std::unique_ptr<SqliteConnection> m_conn;
};

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sqlite::shutdown();
        pathUtils::resetForTests();
        sqlite::setLibraryName(QString());
        root = testsupport::makeTempDir(QStringLiteral("store"));
        pathUtils::setRootOverride(root);
    }
    void TearDown() override
    {
        sqlite::shutdown();
        pathUtils::resetForTests();
        sqlite::setLibraryName(QString());
    }

    void init() { runTask(sqlite::dbInitialise()); }
    QString dbFile() const { return root + QStringLiteral("/appdatas/data/sqlite/brimvale.db"); }
    Inspector inspect() const { return Inspector(dbFile()); }

    // Runs the task and gives the DbError it fails with (a failure when it succeeds).
    template <typename T>
    DbError errorOf(QCoro::Task<T>&& task)
    {
        try {
            runTask(std::move(task));
        } catch (const DbError& e) {
            return e;
        }
        ADD_FAILURE() << "expected a DbError";
        return DbError(QString(), QString());
    }

    QString root;
};

} // namespace storagetest
