#include "reports/engine/script_confinement.h"

#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/landlock.h>
#include <linux/seccomp.h>
#include <string>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

#if defined(__x86_64__)
constexpr unsigned kScriptAuditArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kScriptAuditArch = AUDIT_ARCH_AARCH64;
#else
constexpr unsigned kScriptAuditArch = 0;
#endif

// Refused in every build: sockets, programs, other processes, and io_uring, whose requests open
// files past the filter.
const std::vector<long>& AlwaysRefusedCalls()
{
    static const std::vector<long> calls
    {
        SYS_socket, SYS_socketpair, SYS_connect, SYS_bind, SYS_execve, SYS_execveat, SYS_process_vm_readv,
            SYS_process_vm_writev, SYS_pidfd_getfd, SYS_io_uring_setup, SYS_io_uring_enter, SYS_io_uring_register,
            SYS_open_by_handle_at, SYS_name_to_handle_at, SYS_mount, SYS_umount2,
#if !defined(MOVANTA_ADDRESS_SANITIZER)
            // The leak check stops the worker's threads by tracing them.
            SYS_ptrace,
#endif
    };
    return calls;
}

// Every call that opens, creates, changes or removes a file by its name. A sanitizer build leaves
// them to Landlock: its run-time reads /proc/self.
const std::vector<long>& FileCalls()
{
    static const std::vector<long> calls
    {
#if !defined(MOVANTA_ADDRESS_SANITIZER)
        SYS_openat, SYS_truncate, SYS_unlinkat, SYS_renameat2, SYS_mkdirat, SYS_linkat, SYS_symlinkat, SYS_mknodat,
            SYS_fchmodat, SYS_fchownat, SYS_utimensat, SYS_setxattr, SYS_lsetxattr, SYS_removexattr, SYS_lremovexattr,
#if defined(SYS_openat2)
            SYS_openat2,
#endif
#if defined(__x86_64__)
            SYS_open, SYS_creat, SYS_unlink, SYS_rename, SYS_renameat, SYS_mkdir, SYS_rmdir, SYS_link, SYS_symlink,
            SYS_mknod, SYS_chmod, SYS_chown, SYS_lchown, SYS_utime, SYS_utimes, SYS_futimesat, SYS_uselib,
#endif
#endif
    };
    return calls;
}

bool InstallSyscallFilter()
{
    if (kScriptAuditArch == 0)
        return false;
    std::vector<sock_filter> program;
    program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)));
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kScriptAuditArch, 1, 0));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
    program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
#if defined(__x86_64__)
    // The x32 numbers name the same calls with a flag bit: none of them is the worker's.
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, 0x40000000u, 0, 1));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EACCES));
#endif
    for (const std::vector<long>* calls : {&AlwaysRefusedCalls(), &FileCalls()})
        for (const long call : *calls) {
            program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, unsigned(call), 0, 1));
            program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EACCES));
        }
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    // Every thread of the worker, also one Qt may have started already.
    return syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_TSYNC, &filter) == 0;
}

// Every file access right the kernel's Landlock knows, for its version.
__u64 HandledFileAccess(int abi)
{
    __u64 access = LANDLOCK_ACCESS_FS_EXECUTE | LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_READ_FILE |
                   LANDLOCK_ACCESS_FS_READ_DIR | LANDLOCK_ACCESS_FS_REMOVE_DIR | LANDLOCK_ACCESS_FS_REMOVE_FILE |
                   LANDLOCK_ACCESS_FS_MAKE_CHAR | LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG |
                   LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_MAKE_FIFO | LANDLOCK_ACCESS_FS_MAKE_BLOCK |
                   LANDLOCK_ACCESS_FS_MAKE_SYM;
    if (abi >= 2)
        access |= 1ULL << 13; // refer
    if (abi >= 3)
        access |= 1ULL << 14; // truncate
    return access;
}

// False where the kernel has no Landlock; the filter then stands alone.
bool RestrictFiles()
{
    const long abi = syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    if (abi < 1)
        return false;
    landlock_ruleset_attr attr{};
    attr.handled_access_fs = HandledFileAccess(int(abi));
    const int ruleset = int(syscall(SYS_landlock_create_ruleset, &attr, sizeof attr, 0));
    if (ruleset < 0)
        return false;
#if defined(MOVANTA_ADDRESS_SANITIZER)
    // The sanitizer's resident-set watch and leak check read the worker's own /proc entries.
    const std::string own = "/proc/" + std::to_string(getpid());
    const int proc = open(own.c_str(), O_PATH | O_CLOEXEC);
    if (proc >= 0) {
        landlock_path_beneath_attr beneath{};
        beneath.allowed_access = LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_READ_DIR;
        beneath.parent_fd = proc;
        syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &beneath, 0);
        close(proc);
    }
#endif
    const bool restricted = syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
    close(ruleset);
    return restricted;
}

} // namespace

ScriptConfinement ConfineScriptWorker()
{
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return ScriptConfinement::Failed;
    // Landlock first: it needs open() for its rule, which the filter may refuse afterwards.
    const bool landlock = RestrictFiles();
    if (!InstallSyscallFilter())
        return ScriptConfinement::Failed;
    return landlock ? ScriptConfinement::Confined : ScriptConfinement::ConfinedNoLandlock;
}
