/*
 * Makes file writes fail for want of space in one of two ways, which the constructor settles once.
 * If it can mount a 64 KB tmpfs over the temporary folder, it fills that; otherwise run() sets the
 * process's file size limit to zero around the work. m_mounted records the choice, and reason(),
 * run() and the destructor follow it.
 */
#include "support/full_disk.h"

#include <QFile>
#include <QScopeGuard>

#include <csignal>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

FullDisk::FullDisk()
{
    const QByteArray path = QFile::encodeName(m_dir.path());
    m_mounted = ::mount("movanta-full-disk", path.constData(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
                        "size=64k,mode=0700") == 0;
    if (!m_mounted)
        return;
    const int fd = ::open(QFile::encodeName(m_dir.filePath(QStringLiteral("voll"))).constData(),
                          O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const QByteArray block(4096, 'x');
    // Ends at the first write that stores nothing; the file stays, so its pages remain in use.
    while (fd >= 0 && ::write(fd, block.constData(), block.size()) > 0) {
    }
    if (fd >= 0)
        ::close(fd);
}

FullDisk::~FullDisk()
{
    // Unmounted here, before the member m_dir is destroyed and removes the folder.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

QString FullDisk::reason() const
{
    return m_mounted ? QStringLiteral("Kein Platz mehr auf dem Datenträger") : QStringLiteral("Die Datei ist zu groß");
}

void FullDisk::run(const std::function<void()>& work) const
{
    if (m_mounted) {
        work();
        return;
    }
    rlimit usual{};
    ::getrlimit(RLIMIT_FSIZE, &usual);
    rlimit none = usual;
    // Only the soft limit drops; the hard limit stays, so the process may raise the soft one again
    // without privileges.
    none.rlim_cur = 0;
    // Past the limit the system sends SIGXFSZ, which would end the process, before it refuses.
    const auto signalBefore = std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &none);
    // Runs even if the work throws, and lifts the limit before SIGXFSZ gets its former handling
    // back.
    const auto restore = qScopeGuard([&] {
        ::setrlimit(RLIMIT_FSIZE, &usual);
        std::signal(SIGXFSZ, signalBefore);
    });
    work();
}
