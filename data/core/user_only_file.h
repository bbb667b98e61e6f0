#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A file with insured persons' or bank data: only its user may read or write it, whatever the
// umask. It is written as a file of the target's folder that is created so (never opened wider and
// narrowed later, when another user could already hold it open) and moved over the target by
// commit(); until then an existing file stays as it was. The file has no name until commit()
// (O_TMPFILE), so that a program killed half way leaves nothing behind; where the folder's file
// system has no such files it is a hidden ".<name>.XXXXXX", removed when the object goes and by the
// next write of the same target, should a kill have left it.
class UserOnlyFile {
public:
    explicit UserOnlyFile(QString path);
    ~UserOnlyFile();
    UserOnlyFile(const UserOnlyFile&) = delete;
    UserOnlyFile& operator=(const UserOnlyFile&) = delete;

    [[nodiscard]] bool open();
    // The device to write to between open() and commit().
    QIODevice& device() { return m_file; }
    [[nodiscard]] bool write(const QByteArray& bytes);
    [[nodiscard]] bool commit();
    // Why the last step failed, in German.
    QString errorString() const { return m_error; }

private:
    // The descriptor of a new file in the target's folder, unnamed where the file system allows
    // (m_temporary stays empty then); -1 with m_error on failure.
    int openUnnamedOrTemporary();
    // A name in the folder for the unnamed file; empty with m_error on failure.
    QString linkUnnamed();
    // Keeps the German reason of the system's error number.
    bool failed(int errorNumber);

    QString m_path;
    QFile m_file;
    // The named temporary file, if one was needed.
    QString m_temporary;
    QString m_error;
};

// The whole file at once; `error` gets the reason of a failure.
[[nodiscard]] bool WriteUserOnlyFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);
