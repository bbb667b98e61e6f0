#include "data/core/child_process.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Standard input, output and error are 0, 1 and 2; everything from here on is the program's own.
constexpr unsigned int FirstOwnDescriptor = 3;

// One past the highest descriptor the process may hold, for the walk without close_range.
int descriptorEnd()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 65536;
    return static_cast<int>(std::min<rlim_t>(limit.rlim_cur, INT_MAX));
}

// Marks every descriptor from FirstOwnDescriptor on to close when a program starts. Only system
// calls: it also runs in the child between fork and exec. Marked rather than closed there, so that
// QProcess still learns of a program that cannot start (its report channel closes at exec anyway).
void closeOwnDescriptorsOnExec(int end)
{
    if (syscall(SYS_close_range, FirstOwnDescriptor, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
    // Kernels before 5.11 have no close_range: one descriptor at a time.
    for (int fd = static_cast<int>(FirstOwnDescriptor); fd < end; ++fd) {
        const int flags = fcntl(fd, F_GETFD);
        if (flags >= 0 && (flags & FD_CLOEXEC) == 0)
            fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    }
}

} // namespace

bool KeepOtherProcessesOut()
{
    // Without the dumpable mark only a holder of CAP_SYS_PTRACE gets past the kernel's ptrace check.
    return prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
}

void KeepStandardChannelsOnly(QProcess& process)
{
    const int end = descriptorEnd();
    process.setChildProcessModifier([end] { closeOwnDescriptorsOnExec(end); });
}

bool StartDetachedWithStandardChannelsOnly(QProcess& process, qint64* pid)
{
    closeOwnDescriptorsOnExec(descriptorEnd());
    return process.startDetached(pid);
}

bool OpenUrlWithStandardChannelsOnly(const QUrl& url)
{
    closeOwnDescriptorsOnExec(descriptorEnd());
    return QDesktopServices::openUrl(url);
}
