/*
 * Keeps small typed values in SQLite tables, keyed by class, attribute and file. checkTable
 * creates a fixed schema, built by tables() and createStatements(). The lookup helpers find or add
 * the class, attribute and value rows on the worker's connection, and each public call wraps them
 * in one Database::run request, inside a write transaction wherever rows may be made. Sets all
 * pass through setValues and report failure as false. Gets pass through getValueText, which makes
 * a missing value row from the default, reads its text back in a second request, and parses it
 * with the caller's default as fallback.
 */
#include "core/storage/dbobject.h"

#include "core/dateformat.h"
#include "core/validator.h"
#include "core/storage/sqlite.h"

#include <vector>

namespace varnhold {

QString toString(dbValueTypes kind)
{
    // A value outside the enumerators falls through the switch and gives an empty string.
    switch (kind) {
    case dbValueTypes::integer:
        return QStringLiteral("dbValueTypes.integer");
    case dbValueTypes::float_:
        return QStringLiteral("dbValueTypes.float");
    case dbValueTypes::string:
        return QStringLiteral("dbValueTypes.string");
    case dbValueTypes::datetime:
        return QStringLiteral("dbValueTypes.datetime");
    case dbValueTypes::binary:
        return QStringLiteral("dbValueTypes.binary");
    case dbValueTypes::boolean:
        return QStringLiteral("dbValueTypes.boolean");
    }
    return QString();
}

namespace {

struct TableDef {
    QString name;
    QString columns;
    QStringList indexed;
};

const std::vector<TableDef>& tables()
{
    // Built once, on the first call, as a function-local static; the value tables share the same
    // columns and index list and differ only in the type written after [Value], so
    // OBJECT_VAL_FLOAT ends with "[Value] FLOAT DEFAULT 0".
    static const std::vector<TableDef> defs = [] {
        const QString head = QStringLiteral("[Id] INTEGER PRIMARY KEY AUTOINCREMENT, [IdKey] TEXT, ");
        const QString flags = QStringLiteral("[AddDate] DATETIME, [ModDate] DATETIME, [Deleted] BOOLEAN, "
                                             "[DeletedDate] DATETIME");
        const QString valueHead = head + QStringLiteral("[IdFile] INTEGER, [IdRef] INTEGER, [IdClass] INTEGER, "
                                                        "[IdAttribute] INTEGER, ") +
                                  flags + QStringLiteral(", [Value] ");
        const QStringList valueIndexes = {QStringLiteral("IdKey"),   QStringLiteral("Deleted"),
                                          QStringLiteral("DeletedDate"), QStringLiteral("IdFile"),
                                          QStringLiteral("IdRef"),   QStringLiteral("IdClass"),
                                          QStringLiteral("IdAttribute"), QStringLiteral("Value")};
        auto value = [&](const char* name, const char* type) {
            return TableDef{QString::fromLatin1(name), valueHead + QLatin1String(type), valueIndexes};
        };
        return std::vector<TableDef>{
            {QStringLiteral("OBJECT_ATTRIBUTE"), head + flags + QStringLiteral(", [Name] TEXT, [TypeOfValue] INTEGER"),
             {QStringLiteral("IdKey"), QStringLiteral("Deleted"), QStringLiteral("DeletedDate"), QStringLiteral("Name"),
              QStringLiteral("TypeOfValue")}},
            {QStringLiteral("OBJECT_CLASS"), head + flags + QStringLiteral(", [Name] TEXT"),
             {QStringLiteral("IdKey"), QStringLiteral("Deleted"), QStringLiteral("DeletedDate"),
              QStringLiteral("Name")}},
            value("OBJECT_VAL_BINARY", "BINARY"),
            value("OBJECT_VAL_BOOLEAN", "BOOLEAN"),
            value("OBJECT_VAL_DATETIME", "DATETIME"),
            value("OBJECT_VAL_FLOAT", "FLOAT DEFAULT 0"),
            value("OBJECT_VAL_INTEGER", "INTEGER DEFAULT 0"),
            value("OBJECT_VAL_MEMO", "MEMO"),
            value("OBJECT_VAL_STRING", "TEXT"),
            value("OBJECT_VAL_COLOR", "TEXT"),
        };
    }();
    return defs;
}

QStringList createStatements(const TableDef& t)
{
    // One CREATE TABLE, then one CREATE INDEX per indexed column, in that order: OBJECT_CLASS
    // gives five statements, the last being CREATE INDEX [OBJECT_CLASS_Name] ON
    // [OBJECT_CLASS]([Name]).
    QStringList s{QStringLiteral("CREATE TABLE[") + t.name + QStringLiteral("](") + t.columns + u')'};
    for (const QString& c : t.indexed)
        s << QStringLiteral("CREATE INDEX [") + t.name + u'_' + c + QStringLiteral("] ON [") + t.name +
                 QStringLiteral("]([") + c + QStringLiteral("])");
    return s;
}

QString valueTable(dbValueTypes kind)
{
    // Only integer, float and boolean map to a table; every other kind throws UNSUPPORTED_KIND
    // with the kind's text form, such as "dbValueTypes.string", as its details, so setValues gives
    // false for it.
    switch (kind) {
    case dbValueTypes::integer:
        return QStringLiteral("OBJECT_VAL_INTEGER");
    case dbValueTypes::float_:
        return QStringLiteral("OBJECT_VAL_FLOAT");
    case dbValueTypes::boolean:
        return QStringLiteral("OBJECT_VAL_BOOLEAN");
    default:
        break;
    }
    throw DbError(QStringLiteral("UNSUPPORTED_KIND"), QStringLiteral("The object store keeps no value of this kind"),
                  toString(kind));
}

// Names go between apostrophes in the lookup conditions. SQLite ends a statement's text
// at a NUL, so a name holding one is refused before anything is written.
QString quoted(const QString& name)
{
    if (name.contains(QChar(u'\0'))) {
        QString shown = name;
        shown.replace(QChar(u'\0'), QStringLiteral("\\0"));
        throw DbError(QStringLiteral("INVALID_NAME"), QStringLiteral("An object-store name cannot hold a NUL character"),
                      shown);
    }
    QString n = name;
    // Apostrophes are doubled, which is how SQL escapes them: O'Brien becomes 'O''Brien'.
    n.replace(u'\'', QStringLiteral("''"));
    return u'\'' + n + u'\'';
}

// The steps of an operation run on the worker's connection, as one request, and each
// lookup-then-create inside a write transaction: the worker runs one request at a time, so
// no chain of this process can come between them, and the write lock taken at its start
// keeps another process from creating the same key between the lookup and the insert.
int64_t classId(SqliteConnection& c, const QString& name)
{
    // Any id above zero counts as found; otherwise a blank row is inserted and its Name is set
    // through a bound parameter, so the UPDATE's SQL text never holds the name.
    const int64_t found = sqlite::getId(c, QStringLiteral("OBJECT_CLASS"), QStringLiteral("[Name]=") + quoted(name));
    if (found > 0)
        return found;
    const int64_t id = sqlite::insertRow(c, QStringLiteral("OBJECT_CLASS"));
    c.execute(QStringLiteral("UPDATE [OBJECT_CLASS] SET [Name]=? WHERE [Id]=") + QString::number(id), {Value(name)});
    return id;
}

int64_t attributeId(SqliteConnection& c, const QString& name, dbValueTypes kind)
{
    // The kind's enum number is part of the key, so the same name with kind boolean (5) and with
    // kind integer (0) gets two attribute rows.
    const int64_t number = int64_t(kind);
    const int64_t found = sqlite::getId(
        c, QStringLiteral("OBJECT_ATTRIBUTE"),
        QStringLiteral("[Name]=") + quoted(name) + QStringLiteral(" AND [TypeOfValue]=") + QString::number(number));
    if (found > 0)
        return found;
    const int64_t id = sqlite::insertRow(c, QStringLiteral("OBJECT_ATTRIBUTE"));
    c.execute(QStringLiteral("UPDATE [OBJECT_ATTRIBUTE] SET [Name]=?, [TypeOfValue]=? WHERE [Id]=") +
                  QString::number(id),
              {Value(name), Value(number)});
    return id;
}

struct ValueKey {
    QString table;
    int64_t classId;
    int64_t attributeId;
    int64_t valueId; // -1: no row yet
};

ValueKey findValue(SqliteConnection& c, const QString& className, const QString& attributeName, dbValueTypes kind,
                   int64_t idFile)
{
    // Looking up the class and the attribute creates their rows when they are missing, so even a
    // read adds them; only the value row may be left absent, and its valueId is then -1.
    ValueKey k;
    k.table = valueTable(kind);
    k.classId = classId(c, className);
    k.attributeId = attributeId(c, attributeName, kind);
    k.valueId = sqlite::getId(c, k.table,
                              QStringLiteral("[IdClass]=") + QString::number(k.classId) +
                                  QStringLiteral(" AND [IdAttribute]=") + QString::number(k.attributeId) +
                                  QStringLiteral(" AND [IdFile]=") + QString::number(idFile));
    return k;
}

int64_t createValue(SqliteConnection& c, const ValueKey& k, int64_t idFile, const Value& value)
{
    // The same two steps as classId: insertRow makes the row, then one UPDATE fills its keys and
    // value through bound parameters; ModDate is not written here.
    const int64_t id = sqlite::insertRow(c, k.table);
    c.execute(QStringLiteral("UPDATE [") + k.table +
                  QStringLiteral("] SET [IdFile]=?, [IdClass]=?, [IdAttribute]=?, [Value]=? WHERE [Id]=") +
                  QString::number(id),
              {Value(idFile), Value(k.classId), Value(k.attributeId), value});
    return id;
}

void writeValue(SqliteConnection& c, const QString& className, const dbObjectValue& v, int64_t idFile)
{
    // An existing row keeps its IdFile, IdClass and IdAttribute; only Value changes, along with
    // ModDate, set to LocalDateTime::now() passed through Date::toUniversalString.
    const ValueKey k = findValue(c, className, v.attributeName, v.kind, idFile);
    if (k.valueId == -1) {
        createValue(c, k, idFile, v.value);
        return;
    }
    c.execute(QStringLiteral("UPDATE [") + k.table + QStringLiteral("] SET [ModDate]=?, [Value]=? WHERE [Id]=") +
                  QString::number(k.valueId),
              {Value(Date::toUniversalString(LocalDateTime::now())), v.value});
}

QCoro::Task<bool> setValue(QString className, QString attributeName, dbValueTypes kind, Value value, int64_t idFile)
{
    // A single value goes through setValues, so it gets the same transaction and the same false on
    // any error.
    QList<dbObjectValue> values{dbObjectValue{std::move(attributeName), kind, std::move(value)}};
    co_return co_await dbObject::setValues(std::move(className), std::move(values), idFile);
}

// The stored text, or nullopt when there is none to read (the row was not read back).
QCoro::Task<std::optional<QString>> getValueText(QString className, QString attributeName, dbValueTypes kind,
                                                 Value defaultValue, int64_t idFile)
{
    // Captured by copy because the job runs on the worker after this coroutine has suspended; the
    // lookup and any row made from defaultValue share one write transaction.
    auto job = [=](SqliteConnection& c) {
        try {
            return c.inWriteTransaction([&] {
                ValueKey k = findValue(c, className, attributeName, kind, idFile);
                if (k.valueId == -1)
                    k.valueId = createValue(c, k, idFile, defaultValue);
                return k;
            });
        } catch (const DbError&) {
            // A file the connection no longer writes to: what is stored reads, the rest is
            // the default, and nothing is made for it.
            if (!c.writesRefused())
                throw;
            return ValueKey{QString(), -1, -1, -1};
        }
    };
    const ValueKey k = co_await sqlite::database()->run(std::move(job));
    if (k.valueId == -1)
        co_return std::nullopt;
    // The read is a second request, made after the transaction's request has finished; its text is
    // what the getters parse.
    co_return co_await sqlite::getDataAsync(k.table, k.valueId);
}

} // namespace

QCoro::Task<void> dbObject::checkTable()
{
    // Every table in one request (one trip to the storage thread, not one per table, on the
    // start-up's path), each with its indexes in one transaction of its own, so a failure
    // never leaves a table whose indexes are missing for good.
    auto job = [](SqliteConnection& c) {
        // Tables are handled in the fixed order of tables(), and createTableIfMissing is given
        // every statement of a table, its indexes included.
        for (const TableDef& t : tables())
            sqlite::createTableIfMissing(c, t.name, createStatements(t));
    };
    co_await sqlite::database()->run(std::move(job));
}

QCoro::Task<int64_t> dbObject::getClassIdAsync(QString name)
{
    auto job = [name = std::move(name)](SqliteConnection& c) {
        // Gives the id that was found or the one just made; an error inside the transaction comes
        // back through the awaited run.
        return c.inWriteTransaction([&] { return classId(c, name); });
    };
    co_return co_await sqlite::database()->run(std::move(job));
}

QCoro::Task<int64_t> dbObject::GetAttributeIdAsync(QString name, dbValueTypes kind)
{
    auto job = [name = std::move(name), kind](SqliteConnection& c) {
        return c.inWriteTransaction([&] { return attributeId(c, name, kind); });
    };
    co_return co_await sqlite::database()->run(std::move(job));
}

QCoro::Task<bool> dbObject::setValues(QString className, QList<dbObjectValue> values, int64_t idFile)
{
    try {
        // One value or several: the lookups, the rows made and the values written are kept
        // together.
        auto job = [className = std::move(className), values = std::move(values), idFile](SqliteConnection& c) {
            // The loop stops at the first value that throws; the exception leaves the transaction
            // and the request, is rethrown by the co_await and lands in the catch below.
            c.inWriteTransaction([&] {
                for (const dbObjectValue& v : values)
                    writeValue(c, className, v, idFile);
            });
        };
        co_await sqlite::database()->run(std::move(job));
        co_return true;
    } catch (...) {
        // catch (...) takes every exception, DbError or not, CLOSED and UNSUPPORTED_KIND included,
        // and reports it only as false.
        co_return false;
    }
}

QCoro::Task<bool> dbObject::setIntValue(QString className, QString attributeName, int64_t value, int64_t idFile)
{
    return setValue(std::move(className), std::move(attributeName), dbValueTypes::integer, Value(value), idFile);
}

QCoro::Task<bool> dbObject::setDoubleValue(QString className, QString attributeName, double value, int64_t idFile)
{
    return setValue(std::move(className), std::move(attributeName), dbValueTypes::float_, Value(value), idFile);
}

QCoro::Task<bool> dbObject::setBoolValue(QString className, QString attributeName, bool value, int64_t idFile)
{
    // Booleans are stored as the integers 1 and 0 in OBJECT_VAL_BOOLEAN.
    return setValue(std::move(className), std::move(attributeName), dbValueTypes::boolean,
                    Value(int64_t(value ? 1 : 0)), idFile);
}

// A read that failed gives "" and a missing value "null": neither reads, so the caller's
// default stands in for them.
QCoro::Task<int64_t> dbObject::getIntValue(QString className, QString attributeName, int64_t defaultValue,
                                           int64_t idFile)
{
    const auto text = co_await getValueText(std::move(className), std::move(attributeName), dbValueTypes::integer,
                                            Value(defaultValue), idFile);
    // A text that intFromString cannot read gives defaultValue, as does nullopt from getValueText.
    co_return text ? Validator::intFromString(*text, defaultValue) : defaultValue;
}

QCoro::Task<double> dbObject::getDoubleValue(QString className, QString attributeName, double defaultValue,
                                             int64_t idFile)
{
    const auto text = co_await getValueText(std::move(className), std::move(attributeName), dbValueTypes::float_,
                                            Value(defaultValue), idFile);
    co_return text ? Validator::doubleFromString(*text, defaultValue) : defaultValue;
}

QCoro::Task<bool> dbObject::getBoolValue(QString className, QString attributeName, bool defaultValue,
                                         int64_t idFile)
{
    // The default goes in as 1 or 0, the same form setBoolValue writes, when a missing row is
    // made.
    const auto text = co_await getValueText(std::move(className), std::move(attributeName), dbValueTypes::boolean,
                                            Value(int64_t(defaultValue ? 1 : 0)), idFile);
    if (!text)
        co_return defaultValue;
    if (Validator::boolFromString(*text))
        co_return true;
    // A text that boolFromString does not take as true is trimmed, upper-cased and matched against
    // four false spellings: " faux " gives false, while "maybe" gives defaultValue.
    const QString t = text->trimmed().toUpper();
    if (t == u"0" || t == u"FALSE" || t == u"NON" || t == u"FAUX")
        co_return false;
    co_return defaultValue;
}

} // namespace varnhold
