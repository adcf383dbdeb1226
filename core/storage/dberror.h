#pragma once
// The one error of the storage layer: it crosses from the database worker to the
// awaiting thread through QFuture, hence QException with clone/raise.
#include <QException>
#include <QString>
#include <string>

namespace varnhold {

class DbError : public QException {
public:
    // resultCode is SQLite's (extended) result code, or NoResultCode when the error
    // does not come from SQLite (missing library, folder, call before opening...).
    static constexpr int NoResultCode = -1;

    DbError(QString code, QString message, QString details = QString(), int resultCode = NoResultCode);

    const QString& code() const { return m_code; }
    const QString& message() const { return m_message; }
    const QString& details() const { return m_details; }
    int resultCode() const { return m_resultCode; }
    // SQLite's SQLITE_ERROR: a statement the file's tables do not fit (no such table or
    // column) when the program's own statement fails so.
    bool isStatementError() const { return m_resultCode >= 0 && (m_resultCode & 0xff) == 1; }

    // "message (details)": what the uncaught-error sink and logs show.
    const char* what() const noexcept override { return m_what.c_str(); }
    void raise() const override { throw *this; }
    DbError* clone() const override { return new DbError(*this); }

    // The errors the layer itself raises.
    static DbError notInitialised();
    static DbError closed();
    static DbError libraryMissing(const QString& libraryName, const QString& reason);

    // The stable name of a primary SQLite result code ("SQLITE_NOTADB"), "SQLITE_UNKNOWN"
    // for a code outside the table.
    static QString sqliteCodeName(int resultCode);

private:
    QString m_code;
    QString m_message;
    QString m_details;
    int m_resultCode;
    std::string m_what;
};

} // namespace varnhold
