#pragma once

#include <QFile>
#include <QString>

#include <sys/stat.h>

// The process's umask while it lives, so that a file's mode shows what the program asked for.
class Umask {
public:
    explicit Umask(mode_t mask) : m_before(::umask(mask)) {}
    ~Umask() { ::umask(m_before); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t m_before;
};

// A file's permission bits (0600); -1 when it is not there.
inline int FileMode(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return static_cast<int>(status.st_mode & 07777);
}
