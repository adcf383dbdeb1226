#include "core/storage/sqliteconnection.h"

#include "core/storage/dberror.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <atomic>
#include <iterator>
#include <limits>
#include <map>
#include <mutex>
#include <thread>
#include <sqlite3.h> // types and constants only: the functions come from the loaded library

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace varnhold {

QString defaultSqliteLibraryName()
{
#ifdef _WIN32
    return QStringLiteral("sqlite3.dll");
#elif defined(__APPLE__)
    return QStringLiteral("libsqlite3.dylib");
#else
    return QStringLiteral("libsqlite3.so.0");
#endif
}

struct SqliteApi {
    void* handle = nullptr;

    decltype(&::sqlite3_open_v2) open_v2 = nullptr;
    decltype(&::sqlite3_close_v2) close_v2 = nullptr;
    decltype(&::sqlite3_prepare_v2) prepare_v2 = nullptr;
    decltype(&::sqlite3_finalize) finalize = nullptr;
    decltype(&::sqlite3_step) step = nullptr;
    decltype(&::sqlite3_bind_int64) bind_int64 = nullptr;
    decltype(&::sqlite3_bind_double) bind_double = nullptr;
    decltype(&::sqlite3_bind_text) bind_text = nullptr;
    decltype(&::sqlite3_bind_null) bind_null = nullptr;
    decltype(&::sqlite3_bind_parameter_count) bind_parameter_count = nullptr;
    decltype(&::sqlite3_column_count) column_count = nullptr;
    decltype(&::sqlite3_column_name) column_name = nullptr;
    decltype(&::sqlite3_column_type) column_type = nullptr;
    decltype(&::sqlite3_column_int64) column_int64 = nullptr;
    decltype(&::sqlite3_column_double) column_double = nullptr;
    decltype(&::sqlite3_column_text) column_text = nullptr;
    decltype(&::sqlite3_column_blob) column_blob = nullptr;
    decltype(&::sqlite3_column_bytes) column_bytes = nullptr;
    decltype(&::sqlite3_column_value) column_value = nullptr;
    decltype(&::sqlite3_value_dup) value_dup = nullptr;
    decltype(&::sqlite3_value_free) value_free = nullptr;
    decltype(&::sqlite3_bind_value) bind_value = nullptr;
    decltype(&::sqlite3_errmsg) errmsg = nullptr;
    decltype(&::sqlite3_errstr) errstr = nullptr;
    decltype(&::sqlite3_extended_errcode) extended_errcode = nullptr;
    decltype(&::sqlite3_changes) changes = nullptr;
    decltype(&::sqlite3_last_insert_rowid) last_insert_rowid = nullptr;
    decltype(&::sqlite3_db_readonly) db_readonly = nullptr;
    decltype(&::sqlite3_busy_handler) busy_handler = nullptr;
    decltype(&::sqlite3_get_autocommit) get_autocommit = nullptr;
    decltype(&::sqlite3_vfs_find) vfs_find = nullptr;

    SqliteApi() = default;
    SqliteApi(const SqliteApi&) = delete;
    SqliteApi& operator=(const SqliteApi&) = delete;
    ~SqliteApi()
    {
        if (!handle)
            return;
#ifdef _WIN32
        FreeLibrary(static_cast<HMODULE>(handle));
#else
        dlclose(handle);
#endif
    }
};

namespace {

void* resolveSymbol(void* handle, const char* name)
{
#ifdef _WIN32
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
#else
    return dlsym(handle, name);
#endif
}

template <typename Fn>
void resolve(const SqliteApi& api, Fn& slot, const char* name, const QString& libraryName)
{
    void* p = resolveSymbol(api.handle, name);
    if (!p)
        throw DbError::libraryMissing(libraryName,
                                      QStringLiteral("the function %1 is missing").arg(QLatin1String(name)));
    slot = reinterpret_cast<Fn>(p);
}

std::shared_ptr<const SqliteApi> loadLibrary(const QString& libraryName)
{
    static std::mutex mutex;
    static std::map<QString, std::weak_ptr<const SqliteApi>> loaded;
    std::lock_guard lock(mutex);
    if (auto api = loaded[libraryName].lock())
        return api;

    auto api = std::make_shared<SqliteApi>();
#ifdef _WIN32
    api->handle = LoadLibraryW(reinterpret_cast<LPCWSTR>(libraryName.utf16()));
    if (!api->handle)
        throw DbError::libraryMissing(libraryName,
                                      QStringLiteral("LoadLibrary error %1").arg(qulonglong(GetLastError())));
#else
    api->handle = dlopen(libraryName.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!api->handle) {
        const char* why = dlerror();
        throw DbError::libraryMissing(libraryName, why ? QString::fromLocal8Bit(why) : QString());
    }
#endif
#define VARNHOLD_RESOLVE(fn) resolve(*api, api->fn, "sqlite3_" #fn, libraryName)
    VARNHOLD_RESOLVE(open_v2);
    VARNHOLD_RESOLVE(close_v2);
    VARNHOLD_RESOLVE(prepare_v2);
    VARNHOLD_RESOLVE(finalize);
    VARNHOLD_RESOLVE(step);
    VARNHOLD_RESOLVE(bind_int64);
    VARNHOLD_RESOLVE(bind_double);
    VARNHOLD_RESOLVE(bind_text);
    VARNHOLD_RESOLVE(bind_null);
    VARNHOLD_RESOLVE(bind_parameter_count);
    VARNHOLD_RESOLVE(column_count);
    VARNHOLD_RESOLVE(column_name);
    VARNHOLD_RESOLVE(column_type);
    VARNHOLD_RESOLVE(column_int64);
    VARNHOLD_RESOLVE(column_double);
    VARNHOLD_RESOLVE(column_text);
    VARNHOLD_RESOLVE(column_blob);
    VARNHOLD_RESOLVE(column_bytes);
    VARNHOLD_RESOLVE(column_value);
    VARNHOLD_RESOLVE(value_dup);
    VARNHOLD_RESOLVE(value_free);
    VARNHOLD_RESOLVE(bind_value);
    VARNHOLD_RESOLVE(errmsg);
    VARNHOLD_RESOLVE(errstr);
    VARNHOLD_RESOLVE(extended_errcode);
    VARNHOLD_RESOLVE(changes);
    VARNHOLD_RESOLVE(last_insert_rowid);
    VARNHOLD_RESOLVE(db_readonly);
    VARNHOLD_RESOLVE(busy_handler);
    VARNHOLD_RESOLVE(get_autocommit);
    VARNHOLD_RESOLVE(vfs_find);
#undef VARNHOLD_RESOLVE
    loaded[libraryName] = api;
    return api;
}

std::mutex g_spyMutex;
SqliteConnection::StatementSpy g_spy;

// How long a statement waits for another program's lock, and the moment past which no wait
// goes on (the program's end); nanoseconds of the steady clock, the largest value for none.
constexpr std::chrono::milliseconds kLockWait{5000};
std::atomic<int64_t> g_lockWaitsEnd{std::numeric_limits<int64_t>::max()};

void notifySpy(const QString& sql)
{
    std::lock_guard lock(g_spyMutex);
    if (g_spy)
        g_spy(sql);
}

// UTF-8 of a text to store; a lone surrogate would become "?" there, changing the
// user's text without a word, so it is refused.
QByteArray utf8Of(const QString& text, const QString& sql, int argument)
{
    if (!text.isValidUtf16())
        throw DbError(QStringLiteral("INVALID_TEXT"),
                      QStringLiteral("The text is not valid UTF-16 (a lone surrogate) and cannot be stored unchanged"),
                      argument == 0 ? sql : QStringLiteral("argument %1 of %2").arg(argument).arg(sql));
    return text.toUtf8();
}

// Tried, not guessed from permission bits: the owner may be another user, the folder may
// be immutable or on a read-only mount, and root passes the bits anyway.
bool canCreateFileIn(const QString& folder)
{
    QTemporaryFile probe(folder + QStringLiteral("/.brimvale-write-test-XXXXXX"));
    return probe.open();
}

bool isBlank(const char* text)
{
    for (; text && *text; ++text)
        if (!(*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == ';'))
            return false;
    return true;
}

} // namespace

void SqliteConnection::setStatementSpy(StatementSpy spy)
{
    std::lock_guard lock(g_spyMutex);
    g_spy = std::move(spy);
}

QString SqliteConnection::quoteIdentifier(const QString& name)
{
    QString n = name;
    n.replace(u'"', QStringLiteral("\"\""));
    return u'"' + n + u'"';
}

SqliteConnection::SqliteConnection(std::shared_ptr<const SqliteApi> api, sqlite3* db, QString path)
    : m_api(std::move(api)), m_db(db), m_path(std::move(path))
{
}

SqliteConnection::~SqliteConnection()
{
    if (m_db)
        m_api->close_v2(m_db);
}

std::unique_ptr<SqliteConnection> SqliteConnection::open(const QString& path, const QString& libraryName)
{
    auto api = loadLibrary(libraryName);
    // An absolute path is a file name whatever the library's URI setting: a path that begins
    // with "file:" is never read as a URI.
    const QByteArray file = QFileInfo(path).absoluteFilePath().toUtf8();
    // SQLite cannot open a file whose journal's path ("-journal" appended) would be longer
    // than its system layer allows, and says only "unable to open database file".
    const sqlite3_vfs* vfs = api->vfs_find(nullptr);
    const qsizetype fullLength = QFileInfo(path).absoluteFilePath().toUtf8().size();
    if (vfs && fullLength + qsizetype(sizeof("-journal") - 1) > vfs->mxPathname)
        throw DbError(DbError::sqliteCodeName(SQLITE_CANTOPEN_FULLPATH),
                      QStringLiteral("The path of the database is too long for the system (%1 bytes, at most %2)")
                          .arg(fullLength)
                          .arg(vfs->mxPathname - qsizetype(sizeof("-journal") - 1)),
                      path, SQLITE_CANTOPEN_FULLPATH);
    // The journal is made beside the file at each write: a folder that cannot be written
    // would let every save fail one by one (or fail the open with a vague error).
    const QString folder = QFileInfo(path).absolutePath();
    if (QFileInfo(folder).isDir() && !canCreateFileIn(folder))
        throw DbError(DbError::sqliteCodeName(SQLITE_READONLY_DIRECTORY),
                      QStringLiteral("The folder of the database cannot be written"),
                      QDir::toNativeSeparators(folder), SQLITE_READONLY_DIRECTORY);
    sqlite3* db = nullptr;
    const int rc = api->open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const int code = db ? api->extended_errcode(db) : rc;
        const QString msg = QString::fromUtf8(db ? api->errmsg(db) : api->errstr(rc));
        if (db)
            api->close_v2(db);
        throw DbError(DbError::sqliteCodeName(code), msg, path, code);
    }
    std::unique_ptr<SqliteConnection> conn(new SqliteConnection(api, db, path));
    api->busy_handler(db, &SqliteConnection::onBusy, conn.get());
    // Reading the schema reads the file header: a file that is not a database fails here.
    try {
        conn->run(QStringLiteral("SELECT count(*) FROM sqlite_master"), {}, true);
    } catch (const DbError& e) {
        throw DbError(e.code(), e.message(), path, e.resultCode());
    }
    // SQLite falls back to read-only when the file cannot be written; every save would
    // then fail one by one, so refuse the file at once.
    if (api->db_readonly(db, "main") == 1)
        throw DbError(DbError::sqliteCodeName(SQLITE_READONLY),
                      QStringLiteral("The database file is read-only"), path, SQLITE_READONLY);
    // A list's SELECT sorts every row through temporary trees: kept in memory, they are
    // not written to and read back from a temporary file.
    conn->run(QStringLiteral("PRAGMA temp_store = MEMORY"), {}, false);
    // A commit appends to the log and syncs it once (the rollback journal took four syncs);
    // FULL keeps each commit durable once it returns. The log goes back into the file when
    // the last connection closes, so the file alone holds everything once the program ends.
    // Turning a file to the log takes it whole for a moment: SQLite does not wait for a second
    // connection doing the same (two copies on a fresh file), so the switch is tried again.
    for (const auto start = std::chrono::steady_clock::now();;) {
        try {
            conn->run(QStringLiteral("PRAGMA journal_mode = WAL"), {}, true);
            break;
        } catch (const DbError& e) {
            if ((e.resultCode() & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() - start >= kLockWait)
                throw DbError(e.code(), e.message(), path, e.resultCode());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    conn->run(QStringLiteral("PRAGMA synchronous = FULL"), {}, false);
    return conn;
}

void SqliteConnection::limitLockWaits(std::chrono::steady_clock::time_point until)
{
    g_lockWaitsEnd = until == std::chrono::steady_clock::time_point::max()
                         ? std::numeric_limits<int64_t>::max()
                         : int64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(until.time_since_epoch()).count());
}

int SqliteConnection::onBusy(void* connection, int tries)
{
    auto* self = static_cast<SqliteConnection*>(connection);
    const auto now = std::chrono::steady_clock::now();
    if (tries == 0)
        self->m_lockWaitStart = now;
    const auto end = std::chrono::steady_clock::time_point(std::chrono::nanoseconds(g_lockWaitsEnd.load()));
    const auto until = std::min(self->m_lockWaitStart + kLockWait, end);
    if (now >= until)
        return 0;
    // Short steps first: most locks are another statement's and end within milliseconds.
    constexpr int steps[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    const std::chrono::milliseconds step{steps[std::min(tries, int(std::size(steps)) - 1)]};
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(step, until - now));
    return 1;
}

void SqliteConnection::refuseWrites() noexcept
{
    if (m_writesRefused)
        return;
    m_writesRefused = true;
    // SQLite's own switch: no statement changes the file from now on, whatever it is.
    sqlite3_stmt* stmt = nullptr;
    if (m_api->prepare_v2(m_db, "PRAGMA query_only = 1", -1, &stmt, nullptr) == SQLITE_OK && stmt)
        m_api->step(stmt);
    if (stmt)
        m_api->finalize(stmt);
}

void SqliteConnection::fail(int rc, const QString& details)
{
    const int code = m_api->extended_errcode(m_db);
    const int used = (code & 0xff) == (rc & 0xff) ? code : rc;
    QString msg = QString::fromUtf8(m_api->errmsg(m_db));
    if (msg.isEmpty())
        msg = QString::fromUtf8(m_api->errstr(used));
    // Writing into a file SQLite found damaged could spread the damage.
    if ((used & 0xff) == SQLITE_CORRUPT || (used & 0xff) == SQLITE_NOTADB)
        refuseWrites();
    throw DbError(DbError::sqliteCodeName(used), msg, details, used);
}

struct SqliteConnection::Statement {
    const SqliteApi& api;
    sqlite3_stmt* stmt = nullptr;
    ~Statement()
    {
        if (stmt)
            api.finalize(stmt);
    }
};

SqliteConnection::Rows SqliteConnection::run(const QString& sql, const QList<Value>& args, bool wantRows)
{
    Rows rows;
    const std::function<void(ColumnMap&&)> keep = [&rows](ColumnMap&& row) { rows.push_back(std::move(row)); };
    run(sql, args, wantRows ? &keep : nullptr);
    return rows;
}

// Values copied out of a row as SQLite holds them (type and bytes), freed with the holder.
struct SqliteConnection::StoredValues {
    const SqliteApi& api;
    std::vector<sqlite3_value*> values;
    ~StoredValues()
    {
        for (sqlite3_value* v : values)
            if (v)
                api.value_free(v);
    }
};

void SqliteConnection::queryEach(const QString& sql, const QList<Value>& args,
                                 const std::function<void(ColumnMap&&)>& onRow)
{
    run(sql, args, &onRow);
}

void SqliteConnection::run(const QString& sql, const QList<Value>& args, const std::function<void(ColumnMap&&)>* onRow,
                           const std::vector<sqlite3_value*>* stored,
                           const std::function<void(sqlite3_stmt*)>* onStoredRow)
{
    notifySpy(sql);
    const QByteArray text = utf8Of(sql, sql, 0);
    Statement st{*m_api};
    const char* tail = nullptr;
    int rc = m_api->prepare_v2(m_db, text.constData(), int(text.size()), &st.stmt, &tail);
    if (rc != SQLITE_OK)
        fail(rc, sql);
    if (!st.stmt) // only white space or a comment
        return;
    if (!isBlank(tail))
        throw DbError(DbError::sqliteCodeName(SQLITE_MISUSE), QStringLiteral("Only one statement is allowed"),
                      sql, SQLITE_MISUSE);
    if (m_api->bind_parameter_count(st.stmt) != int(args.size()))
        throw DbError(DbError::sqliteCodeName(SQLITE_RANGE),
                      QStringLiteral("The statement takes %1 arguments, %2 given")
                          .arg(m_api->bind_parameter_count(st.stmt))
                          .arg(args.size()),
                      sql, SQLITE_RANGE);

    // The texts stay alive until the statement is finalised, so SQLite need not copy them.
    std::vector<QByteArray> texts;
    texts.reserve(size_t(args.size()));
    for (int i = 0; i < int(args.size()); ++i) {
        const Value& v = args[i];
        const int pos = i + 1;
        if (stored && size_t(i) < stored->size() && (*stored)[size_t(i)]) {
            rc = m_api->bind_value(st.stmt, pos, (*stored)[size_t(i)]);
            if (rc != SQLITE_OK)
                fail(rc, sql);
            continue;
        }
        switch (v.kind()) {
        case Value::Kind::Null:
            rc = m_api->bind_null(st.stmt, pos);
            break;
        case Value::Kind::Bool:
            rc = m_api->bind_int64(st.stmt, pos, *v.ifBool() ? 1 : 0);
            break;
        case Value::Kind::Int:
            rc = m_api->bind_int64(st.stmt, pos, *v.ifInt());
            break;
        case Value::Kind::Double:
            rc = m_api->bind_double(st.stmt, pos, *v.ifDouble());
            break;
        case Value::Kind::Text:
            texts.push_back(utf8Of(*v.ifText(), sql, pos));
            rc = m_api->bind_text(st.stmt, pos, texts.back().constData(), int(texts.back().size()), SQLITE_STATIC);
            break;
        case Value::Kind::DateTime:
            texts.push_back(v.ifDateTime()->toStandardString().toUtf8());
            rc = m_api->bind_text(st.stmt, pos, texts.back().constData(), int(texts.back().size()), SQLITE_STATIC);
            break;
        }
        if (rc != SQLITE_OK)
            fail(rc, sql);
    }

    const int columns = m_api->column_count(st.stmt);
    QStringList names;
    for (int c = 0; c < columns; ++c)
        names << QString::fromUtf8(m_api->column_name(st.stmt, c));
    for (;;) {
        rc = m_api->step(st.stmt);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            fail(rc, sql);
        if (onStoredRow) {
            (*onStoredRow)(st.stmt);
            continue;
        }
        if (!onRow)
            continue;
        ColumnMap row;
        row.reserve(columns); // one allocation a row: a list of thousands of rows is read at once
        for (int c = 0; c < columns; ++c) {
            switch (m_api->column_type(st.stmt, c)) {
            case SQLITE_INTEGER:
                row.set(names[c], Value(int64_t(m_api->column_int64(st.stmt, c))));
                break;
            case SQLITE_FLOAT:
                row.set(names[c], Value(m_api->column_double(st.stmt, c)));
                break;
            case SQLITE_TEXT: {
                const auto* p = reinterpret_cast<const char*>(m_api->column_text(st.stmt, c));
                row.set(names[c], Value(QString::fromUtf8(p, m_api->column_bytes(st.stmt, c))));
                break;
            }
            case SQLITE_BLOB: {
                // Nothing stores blobs; read one as the text of its bytes.
                const auto* p = static_cast<const char*>(m_api->column_blob(st.stmt, c));
                row.set(names[c], Value(QString::fromUtf8(p, m_api->column_bytes(st.stmt, c))));
                break;
            }
            default:
                row.set(names[c], Value());
                break;
            }
        }
        (*onRow)(std::move(row));
    }
}

void SqliteConnection::execute(const QString& sql, const QList<Value>& args) { run(sql, args, false); }

SqliteConnection::Rows SqliteConnection::query(const QString& sql, const QList<Value>& args)
{
    return run(sql, args, true);
}

int64_t SqliteConnection::insertMap(const QString& table, const ColumnMap& map)
{
    QString sql = QStringLiteral("INSERT INTO ") + quoteIdentifier(table);
    QList<Value> args;
    if (map.isEmpty()) {
        sql += QStringLiteral(" DEFAULT VALUES");
    } else {
        QStringList columns, marks;
        for (const auto& [key, value] : map) {
            columns << quoteIdentifier(key);
            marks << QStringLiteral("?");
            args << value;
        }
        sql += QStringLiteral(" (") + columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
               marks.join(QStringLiteral(", ")) + u')';
    }
    execute(sql, args);
    return lastInsertRowid();
}

int64_t SqliteConnection::updateMap(const QString& table, const ColumnMap& map, const QString& where,
                                    const QList<Value>& whereArgs)
{
    return updateMapKeeping(table, map, {}, where, whereArgs);
}

int64_t SqliteConnection::updateMapKeeping(const QString& table, const ColumnMap& map, const QStringList& keep,
                                           const QString& where, const QList<Value>& whereArgs)
{
    if (map.isEmpty())
        throw DbError(DbError::sqliteCodeName(SQLITE_MISUSE), QStringLiteral("An update needs at least one column"),
                      table, SQLITE_MISUSE);
    QStringList sets;
    QList<Value> args;
    QStringList kept; // the columns of the map to write back as stored, in the map's order
    for (const auto& [key, value] : map) {
        sets << quoteIdentifier(key) + QStringLiteral(" = ?");
        args << value;
        if (keep.contains(key))
            kept << quoteIdentifier(key);
    }
    args << whereArgs;
    QString sql = QStringLiteral("UPDATE ") + quoteIdentifier(table) + QStringLiteral(" SET ") +
                  sets.join(QStringLiteral(", "));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    if (kept.isEmpty()) {
        execute(sql, args);
        return changes();
    }
    // The kept columns are read and written back in one transaction, so what they hold
    // cannot change between the two.
    return inWriteTransaction([&] {
        QString select = QStringLiteral("SELECT ") + kept.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                         quoteIdentifier(table);
        if (!where.isEmpty())
            select += QStringLiteral(" WHERE ") + where;
        StoredValues stored{*m_api, std::vector<sqlite3_value*>(size_t(args.size()), nullptr)};
        bool copied = false; // the condition names one row (its Id); the first is the one
        const std::function<void(sqlite3_stmt*)> copyRow = [&](sqlite3_stmt* row) {
            if (std::exchange(copied, true))
                return;
            int column = 0;
            int position = 0;
            for (const auto& entry : map) {
                if (keep.contains(entry.first))
                    stored.values[size_t(position)] = m_api->value_dup(m_api->column_value(row, column++));
                ++position;
            }
        };
        run(select, whereArgs, nullptr, nullptr, &copyRow);
        run(sql, args, nullptr, &stored.values);
        return changes();
    });
}

int64_t SqliteConnection::lastInsertRowid() const { return m_api->last_insert_rowid(m_db); }

int64_t SqliteConnection::changes() const { return m_api->changes(m_db); }

bool SqliteConnection::isAutocommit() const { return m_api->get_autocommit(m_db) != 0; }

void SqliteConnection::rollbackQuietly(bool outermost) noexcept
{
    try {
        if (outermost) {
            execute(QStringLiteral("ROLLBACK"));
        } else {
            execute(QStringLiteral("ROLLBACK TO varnhold_tx"));
            execute(QStringLiteral("RELEASE varnhold_tx"));
        }
    } catch (...) {
        // The failing statement may already have ended the transaction.
    }
}

} // namespace varnhold
