#include "data/core/user_only_file.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

#include "data/core/file_errors.h"

namespace {

constexpr int UserOnlyMode = 0600;
constexpr int TemporarySuffixLength = 6;

QString temporaryPrefix(const QFileInfo& target)
{
    return QStringLiteral(".") + target.fileName() + QStringLiteral(".");
}

// ".<name>.XXXXXX" in the target's folder, the Xs random.
QString temporaryName(const QFileInfo& target)
{
    static constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString name = target.absolutePath() + u'/' + temporaryPrefix(target);
    for (int i = 0; i < TemporarySuffixLength; ++i)
        name += QLatin1Char(Letters[QRandomGenerator::global()->bounded(int(sizeof(Letters) - 1))]);
    return name;
}

// What a write of the target killed before its end left in the folder (the user's own files).
void removeLeftovers(const QFileInfo& target)
{
    const QString prefix = temporaryPrefix(target);
    const QDir folder(target.absolutePath());
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (entry.fileName().size() == prefix.size() + TemporarySuffixLength && entry.fileName().startsWith(prefix) &&
            entry.ownerId() == ::geteuid())
            QFile::remove(entry.absoluteFilePath());
    }
}

} // namespace

UserOnlyFile::UserOnlyFile(QString path) : m_path(std::move(path)) {}

UserOnlyFile::~UserOnlyFile()
{
    m_file.close();
    if (!m_temporary.isEmpty())
        QFile::remove(m_temporary);
}

bool UserOnlyFile::failed(int errorNumber)
{
    m_error = GermanFileError(errorNumber);
    return false;
}

int UserOnlyFile::openUnnamedOrTemporary()
{
    const QFileInfo target(m_path);
    const QByteArray folder = QFile::encodeName(target.absolutePath());
    const int unnamed = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, UserOnlyMode);
    if (unnamed >= 0)
        return unnamed;
    // Only a file system without unnamed files falls back to a named one.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        failed(errno);
        return -1;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = temporaryName(target);
        const int fd =
            ::open(QFile::encodeName(name).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, UserOnlyMode);
        if (fd >= 0) {
            m_temporary = name;
            return fd;
        }
        if (errno != EEXIST)
            break;
    }
    failed(errno);
    return -1;
}

bool UserOnlyFile::open()
{
    m_error.clear();
    removeLeftovers(QFileInfo(m_path));
    const int fd = openUnnamedOrTemporary();
    if (fd < 0)
        return false;
    if (!m_file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        const int reason = errno;
        ::close(fd);
        return failed(reason);
    }
    return true;
}

bool UserOnlyFile::write(const QByteArray& bytes)
{
    errno = 0;
    return m_file.write(bytes) == bytes.size() || failed(errno);
}

QString UserOnlyFile::linkUnnamed()
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_file.handle());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = temporaryName(QFileInfo(m_path));
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, QFile::encodeName(name).constData(), AT_SYMLINK_FOLLOW) == 0)
            return name;
        if (errno != EEXIST)
            break;
    }
    failed(errno);
    return {};
}

bool UserOnlyFile::commit()
{
    if (!m_file.isOpen())
        return failed(EBADF);
    // A write through device() that failed before (a PDF writer does not look) left its error;
    // Qt tells a full disk apart only so.
    if (m_file.error() != QFileDevice::NoError)
        return failed(m_file.error() == QFileDevice::ResourceError ? ENOSPC : EIO);
    errno = 0;
    if (!m_file.flush())
        return failed(errno);
    // The unnamed file gets a name beside the target only now, whole.
    if (m_temporary.isEmpty()) {
        m_temporary = linkUnnamed();
        if (m_temporary.isEmpty())
            return false;
    }
    m_file.close();
    // rename() replaces the target in one step (QFile::rename would refuse an existing one).
    if (std::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_path).constData()) != 0)
        return failed(errno);
    m_temporary.clear();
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
