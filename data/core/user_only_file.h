#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryFile>

// A file with insured persons' or bank data: only its user may read or write it, whatever the
// umask. It is written as a temporary file of the target's folder that is created so (never
// opened wider and narrowed later, when another user could already hold it open) and moved over
// the target by commit(); until then an existing file stays as it was, and an uncommitted
// temporary file is removed.
class UserOnlyFile {
public:
    explicit UserOnlyFile(QString path);

    [[nodiscard]] bool open();
    // The device to write to between open() and commit().
    QIODevice& device() { return m_file; }
    [[nodiscard]] bool write(const QByteArray& bytes);
    [[nodiscard]] bool commit();
    // Why the last step failed, in German.
    QString errorString() const { return m_error; }

private:
    // Keeps the German reason of the system's error number.
    bool failed(int errorNumber);

    QString m_path;
    QTemporaryFile m_file;
    QString m_error;
};

// The whole file at once; `error` gets the reason of a failure.
[[nodiscard]] bool WriteUserOnlyFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);
