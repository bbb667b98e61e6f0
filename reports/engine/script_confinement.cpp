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

// Every answer of the filter but "allowed" is this one: the engine and Qt see a plain "permission
// denied" and go their ways of failing (an exception, a script error), so a run ends with a message
// rather than with a worker that vanished.
constexpr unsigned kRefusedCall = SECCOMP_RET_ERRNO | EACCES;

} // namespace

const std::vector<long>& ScriptWorkerCalls()
{
    static const std::vector<long> calls
    {
        // Its channels and their end.
        SYS_read, SYS_write, SYS_readv, SYS_writev, SYS_close,
            // Its memory, the engine's collector and compiled code among it.
            SYS_mmap, SYS_munmap, SYS_mremap, SYS_mprotect, SYS_madvise, SYS_brk,
            // Waiting, the clock, its own ids and signal handling, and its end.
            SYS_futex, SYS_clock_gettime, SYS_clock_getres, SYS_gettimeofday, SYS_clock_nanosleep, SYS_nanosleep,
            SYS_sched_yield, SYS_getrandom, SYS_getpid, SYS_gettid, SYS_rt_sigprocmask, SYS_rt_sigaction,
            SYS_rt_sigreturn, SYS_sigaltstack, SYS_restart_syscall, SYS_exit, SYS_exit_group,
            // A thread started before the filter (the sanitizer's watch, say) may first run after it:
            // its start registers its restartable sequences, and glibc ends the process when that fails.
            SYS_rseq,
#if defined(MOVANTA_ADDRESS_SANITIZER)
            // The sanitizer's resident-set watch reads /proc/<own pid>/statm (Landlock bars every
            // other file) and else asks getrusage; a thread's start under the sanitizer reads its
            // attributes, the processors it may run on among them.
            SYS_openat, SYS_getrusage, SYS_sched_getaffinity,
#endif
    };
    return calls;
}

namespace {

void AppendAllowed(std::vector<sock_filter>& program, long call)
{
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, unsigned(call), 0, 1));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
}

// `call` only with `value` as its first argument; the accumulator holds the call's number.
void AppendAllowedForFirstArgument(std::vector<sock_filter>& program, long call, unsigned value)
{
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the low half of an argument comes first");
    const unsigned low = offsetof(seccomp_data, args);
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, unsigned(call), 0, 6));
    program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, low));
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, value, 0, 3));
    program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, low + 4));
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 0, 0, 1));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, kRefusedCall));
}

// Lets through what ScriptWorkerCalls() names and nothing else: a call nobody thought of is refused
// as well as one that opens a file, signals another process or types into a terminal (ioctl).
bool InstallSyscallFilter()
{
    if (kScriptAuditArch == 0)
        return false;
    std::vector<sock_filter> program;
    // Another ABI numbers its calls otherwise (int 0x80 on x86_64): the worker never uses one.
    program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)));
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kScriptAuditArch, 1, 0));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
    program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
#if defined(__x86_64__)
    // The x32 numbers name the same calls with a flag bit: none of them is the worker's.
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, 0x40000000u, 0, 1));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, kRefusedCall));
#endif
    for (const long call : ScriptWorkerCalls())
        AppendAllowed(program, call);
    // abort() signals its own process; any other process, the program among them, is out of reach.
    AppendAllowedForFirstArgument(program, SYS_tgkill, unsigned(getpid()));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, kRefusedCall));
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
