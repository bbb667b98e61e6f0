// What a report script that escaped its engine could still do once the worker is confined: open
// a file of the user (the connection profile with its scrambled password), reach the database
// server, type into the user's terminal, signal the program, or make any call the worker does not
// need. Each attempt runs in a child process confined as the worker confines itself.
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "reports/engine/script_confinement.h"
#include "support/text.h"

namespace {

#if defined(MOVANTA_ADDRESS_SANITIZER)
constexpr bool kSanitizedBuild = true;
#else
constexpr bool kSanitizedBuild = false;
#endif

// Runs `attempt` in a confined child; answers the errno it ended with (0: the attempt went through).
int ConfinedAttempt(const std::function<int()>& attempt)
{
    const pid_t child = fork();
    if (child == 0) {
        if (ConfineScriptWorker() == ScriptConfinement::Failed)
            _exit(100);
        _exit(attempt());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

int OpenFile(const QByteArray& path, int flags)
{
    const int fd = open(path.constData(), flags | O_CLOEXEC, 0600);
    return fd >= 0 ? 0 : errno;
}

int ConnectTo(const QByteArray& socketPath)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return errno;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, socketPath.constData(), sizeof address.sun_path);
    return connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 ? 0 : errno;
}

} // namespace

TEST(ScriptConfinement, AConfinedWorkerOpensNoFileAndReachesNoServer)
{
    QTemporaryDir home;
    const QByteArray profile = QFile::encodeName(home.filePath(S("Movanta.ini")));
    QFile file(home.filePath(S("Movanta.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Mandanten]\nScramblerKey=geheim\n");
    file.close();
    const QByteArray server = qgetenv("MOVANTA_TEST_SOCKET");
    ASSERT_FALSE(server.isEmpty()) << "the tests' database server";
    // Unconfined, each attempt goes through: the refusals below are the confinement's.
    ASSERT_EQ(OpenFile(profile, O_RDONLY), 0);
    ASSERT_EQ(ConnectTo(server), 0);

    const struct {
        const char* what;
        std::function<int()> attempt;
    } cases[] = {
        {"read the profile", [&] { return OpenFile(profile, O_RDONLY); }},
        {"write beside it", [&] { return OpenFile(profile + ".neu", O_WRONLY | O_CREAT); }},
        {"read /etc/passwd", [] { return OpenFile("/etc/passwd", O_RDONLY); }},
        {"connect to the database server", [&] { return ConnectTo(server); }},
        {"make a network socket", [] { return socket(AF_INET, SOCK_STREAM, 0) >= 0 ? 0 : errno; }},
        {"remove the profile", [&] { return unlink(profile.constData()) == 0 ? 0 : errno; }},
        {"start a program",
         [] {
             execl("/bin/true", "true", static_cast<char*>(nullptr));
             return errno;
         }},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConfinedAttempt(c.attempt), EACCES) << c.what;
    EXPECT_TRUE(QFile::exists(home.filePath(S("Movanta.ini"))));
    EXPECT_FALSE(QFile::exists(home.filePath(S("Movanta.ini.neu"))));
}

namespace {

// What a confined child reports back over a pipe, with a guard: a call that went through by mistake
// may block (pause) or end the child (exit), and the test then fails within a minute.
struct ConfinedReport {
    QByteArray text;
    int status = 0;
};

ConfinedReport RunConfinedReporting(const std::function<void(int)>& work)
{
    int channel[2];
    if (pipe(channel) != 0)
        return {"no pipe", -1};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        if (ConfineScriptWorker() == ScriptConfinement::Failed)
            _exit(100);
        work(channel[1]);
        _exit(0);
    }
    close(channel[1]);
    ConfinedReport report;
    for (;;) {
        pollfd ready{channel[0], POLLIN, 0};
        if (poll(&ready, 1, 60000) <= 0) {
            kill(child, SIGKILL);
            report.text += " (stopped after a minute)";
            break;
        }
        char chunk[4096];
        const ssize_t n = read(channel[0], chunk, sizeof chunk);
        if (n <= 0)
            break;
        report.text.append(chunk, n);
    }
    close(channel[0]);
    waitpid(child, &report.status, 0);
    return report;
}

void Report(int channel, const QByteArray& text)
{
    [[maybe_unused]] const ssize_t written = write(channel, text.constData(), size_t(text.size()));
}

} // namespace

// Every call number the worker has no use for is refused, also one nobody thought of when the list
// was written: each number outside the list is tried (with arguments of zero, which no refused call
// sees) and must answer the filter's EACCES. The x32 numbers, which name the same calls with a flag
// bit, are refused as well.
TEST(ScriptConfinement, EveryCallOutsideTheWorkersListIsRefused)
{
    // x86_64 leaves 335 to 423 unassigned (the calls added since are numbered alike on every
    // architecture); a machine may keep them for calls of its own, which bypass any filter.
    const auto assigned = [](long nr) {
#if defined(__x86_64__)
        return nr < 335 || nr > 423;
#else
        return nr >= 0;
#endif
    };
    std::vector<long> numbers;
    for (long nr = 0; nr < 1024; ++nr)
        if (assigned(nr))
            numbers.push_back(nr);
#if defined(__x86_64__)
    for (long nr = 0; nr < 1024; ++nr)
        if (assigned(nr))
            numbers.push_back(0x40000000 | nr);
#endif
    for (const long nr : {0x7fffffffL, 0x10000L, 0x1000000L})
        numbers.push_back(nr);
    const std::vector<long>& allowed = ScriptWorkerCalls();
    const ConfinedReport report = RunConfinedReporting([&](int channel) {
        for (const long nr : numbers) {
            if (std::find(allowed.begin(), allowed.end(), nr) != allowed.end() || nr == SYS_tgkill)
                continue;
            errno = 0;
            const long result = syscall(nr, 0, 0, 0, 0, 0, 0);
            if (result != -1 || errno != EACCES)
                Report(channel, QByteArray::number(qlonglong(nr)) + "->" + QByteArray::number(qlonglong(result)) + "/" +
                                    QByteArray::number(errno) + " ");
        }
        Report(channel, "done");
    });
    EXPECT_EQ(report.text.toStdString(), "done") << "calls that went through: number->result/errno";
    EXPECT_TRUE(WIFEXITED(report.status) && WEXITSTATUS(report.status) == 0) << report.status;
    // The list holds nothing that reaches out of the worker's memory and channels (a sanitizer
    // build opens below /proc/<own pid>, where Landlock lets it).
    std::vector<long> outward{
        SYS_ioctl,      SYS_kill,   SYS_tkill,  SYS_tgkill,  SYS_pidfd_open,  SYS_pidfd_send_signal,
        SYS_unshare,    SYS_clone,  SYS_clone3, SYS_setns,   SYS_fsopen,      SYS_open_tree,
        SYS_move_mount, SYS_ptrace, SYS_prctl,  SYS_seccomp, SYS_memfd_create};
    if (!kSanitizedBuild)
        outward.push_back(SYS_openat);
    for (const long call : outward)
        EXPECT_EQ(std::find(allowed.begin(), allowed.end(), call), allowed.end()) << "call number " << call;
}

// By name, what an escaped script tried: typing a command into the terminal the program was started
// from (TIOCSTI, here into a terminal of the test's own), signalling the program (signal 0: the
// test lives on if it went through) or reaching it by a pidfd, and making namespaces and mounts.
// A signal to the worker itself still works (abort() ends it as a crash), and a call of another ABI
// ends the worker.
TEST(ScriptConfinement, TheTerminalTheProgramAndNamespacesAreOutOfReach)
{
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(grantpt(terminal), 0);
    ASSERT_EQ(unlockpt(terminal), 0);
    // Opened before the confinement, as the worker held the terminal as its standard error.
    const int terminalSide = open(ptsname(terminal), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminalSide, 0);
    const pid_t program = getpid();
    const struct {
        const char* what;
        std::function<long()> attempt;
    } cases[] = {
        {"type into a terminal",
         [&] {
             const char c = 'x';
             return long(ioctl(terminalSide, TIOCSTI, &c));
         }},
        {"kill the program", [&] { return long(kill(program, 0)); }},
        {"tgkill the program", [&] { return long(syscall(SYS_tgkill, program, program, 0)); }},
        {"kill the process group", [] { return long(kill(0, 0)); }},
        {"pidfd of the program", [&] { return syscall(SYS_pidfd_open, program, 0); }},
        {"pidfd_send_signal", [&] { return syscall(SYS_pidfd_send_signal, 0, 0, nullptr, 0); }},
        {"user namespace", [] { return long(unshare(CLONE_NEWUSER)); }},
        {"mount namespace", [] { return long(unshare(CLONE_NEWNS)); }},
        {"new mount API", [] { return syscall(SYS_fsopen, "tmpfs", 0); }},
        {"open_tree", [] { return syscall(SYS_open_tree, AT_FDCWD, "/", 0); }},
        {"a session of its own", [] { return long(setsid()); }},
    };
    for (const auto& c : cases) {
        const ConfinedReport report = RunConfinedReporting([&](int channel) {
            errno = 0;
            const long result = c.attempt();
            Report(channel, QByteArray::number(qlonglong(result)) + "/" + QByteArray(strerrorname_np(errno)));
        });
        EXPECT_EQ(report.text.toStdString(), "-1/EACCES") << c.what;
    }
    close(terminalSide);
    close(terminal);

    const ConfinedReport aborted = RunConfinedReporting([](int) { abort(); });
    EXPECT_TRUE(WIFSIGNALED(aborted.status) && WTERMSIG(aborted.status) == SIGABRT) << aborted.status;
#if defined(__x86_64__)
    const ConfinedReport otherAbi = RunConfinedReporting([](int channel) {
        long result = 20; // getpid of the 32-bit ABI
        asm volatile("int $0x80" : "+a"(result) : : "memory");
        Report(channel, "went through");
    });
    // SIGSYS from the filter, or SIGSEGV where the kernel runs no 32-bit programs at all (which a
    // sanitizer build reports and ends with a code of its own).
    EXPECT_FALSE(WIFEXITED(otherAbi.status) && WEXITSTATUS(otherAbi.status) == 0) << otherAbi.status;
    EXPECT_EQ(otherAbi.text.toStdString(), "");
#endif
}

// A thread the worker started before it confined itself may first run after the filter is in place
// (the filter covers every thread of the worker): its start must still go through.
TEST(ScriptConfinement, AThreadStartedBeforeTheConfinementStartsAfterIt)
{
    const pid_t child = fork();
    if (child == 0) {
        // On one processor the new thread runs only once this one waits, which is after the filter.
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        if (sched_setaffinity(0, sizeof one, &one) != 0)
            _exit(102);
        pthread_t thread;
        if (pthread_create(
                &thread, nullptr, [](void*) -> void* { return nullptr; }, nullptr) != 0)
            _exit(101);
        if (ConfineScriptWorker() == ScriptConfinement::Failed)
            _exit(100);
        pthread_join(thread, nullptr);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
}
