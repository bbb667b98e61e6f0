#pragma once

#include <QString>

#include <stdexcept>

// Errors of the data layer. The message starts with its tag (e.g. "Del_BV_Error:")
// so the screen boundary can show it to the user as it stands.
class DataError : public std::runtime_error {
public:
    explicit DataError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The server's code for a row whose key is taken (ER_DUP_ENTRY).
inline constexpr int kServerDuplicateKey = 1062;
// The server's code for text longer than its column (ER_DATA_TOO_LONG, strict mode).
inline constexpr int kServerDataTooLong = 1406;

// A statement the server rejected (or a lost connection): carries the server's own code.
class DbError : public DataError {
public:
    DbError(const QString& message, int nativeCode, const QString& statement = {})
        : DataError(message), m_nativeCode(nativeCode), m_statement(statement)
    {
    }
    int nativeCode() const { return m_nativeCode; }
    const QString& statement() const { return m_statement; }
    // MySQL client codes for "server has gone away" and "lost connection during query".
    bool isConnectionLost() const { return m_nativeCode == 2006 || m_nativeCode == 2013; }

private:
    int m_nativeCode = 0;
    QString m_statement;
};

// Silent cancellation: a hook throws it to stop an operation without a message.
class AbortOperation : public std::exception {
public:
    const char* what() const noexcept override { return "Operation abgebrochen"; }
};

[[noreturn]] inline void Abort()
{
    throw AbortOperation();
}
