#include "data/core/user_only_file.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "data/core/file_errors.h"

UserOnlyFile::UserOnlyFile(QString path) : m_path(std::move(path))
{
    const QFileInfo target(m_path);
    m_file.setFileTemplate(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                           QStringLiteral(".XXXXXX"));
}

bool UserOnlyFile::failed(int errorNumber)
{
    m_error = GermanFileError(errorNumber);
    return false;
}

bool UserOnlyFile::open()
{
    m_error.clear();
    errno = 0;
    // A temporary file is created for its user only; asking its name gives it one in the folder.
    return (m_file.open() && !m_file.fileName().isEmpty()) || failed(errno);
}

bool UserOnlyFile::write(const QByteArray& bytes)
{
    errno = 0;
    return m_file.write(bytes) == bytes.size() || failed(errno);
}

bool UserOnlyFile::commit()
{
    const QString temporary = m_file.fileName();
    // A write through device() that failed before (a PDF writer does not look) left its error;
    // Qt tells a full disk apart only so.
    if (m_file.error() != QFileDevice::NoError)
        return failed(m_file.error() == QFileDevice::ResourceError ? ENOSPC : EIO);
    errno = 0;
    if (!m_file.flush())
        return failed(errno);
    m_file.close();
    // rename() replaces the target in one step (QFile::rename would refuse an existing one).
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(m_path).constData()) != 0)
        return failed(errno);
    m_file.setAutoRemove(false);
    return true;
}

bool WriteUserOnlyFile(const QString& path, const QByteArray& bytes, QString* error)
{
    UserOnlyFile file(path);
    if (file.open() && file.write(bytes) && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}
