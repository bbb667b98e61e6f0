#include "data/core/user_only_file.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

UserOnlyFile::UserOnlyFile(QString path) : m_path(std::move(path))
{
    const QFileInfo target(m_path);
    m_file.setFileTemplate(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                           QStringLiteral(".XXXXXX"));
}

bool UserOnlyFile::open()
{
    m_error.clear();
    // A temporary file is created for its user only; asking its name gives it one in the folder.
    return m_file.open() && !m_file.fileName().isEmpty();
}

bool UserOnlyFile::write(const QByteArray& bytes)
{
    return m_file.write(bytes) == bytes.size();
}

bool UserOnlyFile::commit()
{
    const QString temporary = m_file.fileName();
    if (!m_file.flush())
        return false;
    m_file.close();
    // rename() replaces the target in one step (QFile::rename would refuse an existing one).
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(m_path).constData()) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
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
