/*
 * Builds the storage layer's errors: the constructor composes the text that what() returns, three
 * factories make the layer's own errors with no SQLite result code, and sqliteCodeName turns a
 * result code into a stable name.
 */
#include "core/storage/dberror.h"

namespace varnhold {

DbError::DbError(QString code, QString message, QString details, int resultCode)
    : m_code(std::move(code)), m_message(std::move(message)), m_details(std::move(details)),
      m_resultCode(resultCode)
{
    // The text is kept in a std::string member so what() can hand out a pointer that lives as long
    // as the error; closed() gives "CLOSED: The database is closed (the request came after the
    // database worker stopped)".
    QString w = m_code + QStringLiteral(": ") + m_message;
    if (!m_details.isEmpty())
        w += QStringLiteral(" (") + m_details + u')';
    m_what = w.toStdString();
}

DbError DbError::notInitialised()
{
    return DbError(QStringLiteral("NOT_INITIALISED"), QStringLiteral("The database is not open"),
                   QStringLiteral("dbInitialise has not completed"));
}

DbError DbError::closed()
{
    return DbError(QStringLiteral("CLOSED"), QStringLiteral("The database is closed"),
                   QStringLiteral("the request came after the database worker stopped"));
}

DbError DbError::libraryMissing(const QString& libraryName, const QString& reason)
{
    return DbError(QStringLiteral("LIBRARY_MISSING"),
                   QStringLiteral("The SQLite library \"%1\" cannot be loaded").arg(libraryName), reason);
}

QString DbError::sqliteCodeName(int resultCode)
{
    static const char* const names[] = {
        "SQLITE_OK",       "SQLITE_ERROR",    "SQLITE_INTERNAL", "SQLITE_PERM",     "SQLITE_ABORT",
        "SQLITE_BUSY",     "SQLITE_LOCKED",   "SQLITE_NOMEM",    "SQLITE_READONLY", "SQLITE_INTERRUPT",
        "SQLITE_IOERR",    "SQLITE_CORRUPT",  "SQLITE_NOTFOUND", "SQLITE_FULL",     "SQLITE_CANTOPEN",
        "SQLITE_PROTOCOL", "SQLITE_EMPTY",    "SQLITE_SCHEMA",   "SQLITE_TOOBIG",   "SQLITE_CONSTRAINT",
        "SQLITE_MISMATCH", "SQLITE_MISUSE",   "SQLITE_NOLFS",    "SQLITE_AUTH",     "SQLITE_FORMAT",
        "SQLITE_RANGE",    "SQLITE_NOTADB",   "SQLITE_NOTICE",   "SQLITE_WARNING",
    };
    // Extended codes keep the primary code in the low byte, so 266 & 0xff = 10 gives SQLITE_IOERR;
    // a negative code such as NoResultCode, or a primary code of 29 or more, falls outside the
    // names.
    const int primary = resultCode & 0xff;
    if (resultCode < 0 || primary >= int(std::size(names)))
        return QStringLiteral("SQLITE_UNKNOWN");
    return QString::fromLatin1(names[primary]);
}

} // namespace varnhold
