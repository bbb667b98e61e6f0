// A program the program starts gets standard input, output and error only: what the desktop opens
// for it (a mail program here) never gets the logged-in database connection or another file.
#include <QDesktopServices>
#include <QObject>
#include <QProcess>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "data/core/child_process.h"
#include "data/core/questions.h"
#include "support/child_processes.h"
#include "support/descriptors.h"
#include "support/test_database.h"
#include "support/text.h"
#include "support/waiting.h"

namespace {

// Offscreen there is no desktop: this one starts its program for a link as Qt's desktop services
// start theirs (detached, from inside QDesktopServices::openUrl).
class ProbeDesktop : public QObject {
    Q_OBJECT
public Q_SLOTS:
    void open(const QUrl& url)
    {
        opened << url.toString();
        QProcess::startDetached(DescriptorProbe::program(), {});
    }

public:
    QStringList opened;
};

class ChildProcess : public DbTest {};

TEST_F(ChildProcess, WhatTheDesktopOpensHoldsOnlyItsStandardChannels)
{
    const InheritableDescriptor file;
    DescriptorProbe probe;
    ProbeDesktop desktop;
    QDesktopServices::setUrlHandler(S("mailto"), &desktop, "open");
    ASSERT_TRUE(db().isOpen());
    EXPECT_TRUE(StartMailTo(S("info@reha-beispiel.de"), false));
    QDesktopServices::unsetUrlHandler(S("mailto"));
    EXPECT_EQ(desktop.opened, QStringList{S("mailto:info@reha-beispiel.de")});
    ASSERT_TRUE(WaitUntil([&] { return !probe.lines().isEmpty(); }, 10000));
    EXPECT_EQ(probe.lines(), QStringList{S("movanta-fd-probe: 0 1 2")});
}

// The descriptors close when the child's program begins, not before: a program that cannot start is
// still reported as one, and the child's channels work.
TEST_F(ChildProcess, StandardChannelsWorkAndAProgramThatCannotStartIsReported)
{
    const InheritableDescriptor file;
    QProcess missing;
    KeepStandardChannelsOnly(missing);
    missing.start(S("/nonexistent/movanta-tool"), {});
    EXPECT_FALSE(missing.waitForStarted(10000));
    EXPECT_EQ(missing.error(), QProcess::FailedToStart);

    QProcess echo;
    KeepStandardChannelsOnly(echo);
    echo.start(S("/bin/sh"), {S("-c"), S("read line; echo \"$line\"; echo Fehler >&2")});
    ASSERT_TRUE(echo.waitForStarted(10000));
    echo.write("Hallo\n");
    echo.closeWriteChannel();
    ASSERT_TRUE(echo.waitForFinished(10000));
    EXPECT_EQ(echo.readAllStandardOutput(), QByteArray("Hallo\n"));
    EXPECT_EQ(echo.readAllStandardError(), QByteArray("Fehler\n"));
}

// Stands for the program: marks itself as the program's start-up does (child 1) or not (child 0),
// says so and holds its descriptors until its standard input closes.
TEST(ChildProcessProgram, HoldsItsDescriptorsForAProbe)
{
    if (!IsChildRun())
        GTEST_SKIP();
    if (ChildIndex() == 1)
        ASSERT_TRUE(KeepOtherProcessesOut());
    std::fputs("bereit\n", stdout);
    std::fflush(stdout);
    char c = 0;
    while (read(STDIN_FILENO, &c, 1) > 0) {
    }
}

// Tests run as root, whose CAP_SYS_PTRACE passes every ptrace check of the kernel: without it in
// its effective set the calling thread acts as an ordinary process of the same user.
class WithoutPtraceCapability {
public:
    WithoutPtraceCapability()
    {
        m_ok = syscall(SYS_capget, &m_header, m_saved) == 0;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[CAP_TO_INDEX(CAP_SYS_PTRACE)].effective &= ~CAP_TO_MASK(CAP_SYS_PTRACE);
        m_ok = m_ok && syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~WithoutPtraceCapability() { syscall(SYS_capset, &m_header, m_saved); }
    WithoutPtraceCapability(const WithoutPtraceCapability&) = delete;
    WithoutPtraceCapability& operator=(const WithoutPtraceCapability&) = delete;
    bool ok() const { return m_ok; }

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2] = {};
    bool m_ok = false;
};

// A process of the program's user takes a descriptor of the program (its database connection, say)
// with pidfd_getfd, unless the program marked itself at its start.
TEST(ChildProcessReach, AProcessOfTheSameUserCannotTakeTheProgramsDescriptors)
{
    for (const bool marked : {false, true}) {
        SCOPED_TRACE(marked ? "marked" : "unmarked");
        const std::unique_ptr<QProcess> program =
            StartChildTest(S("ChildProcessProgram.HoldsItsDescriptorsForAProbe"), marked ? 1 : 0);
        QByteArray said;
        ASSERT_TRUE(WaitUntil(
            [&] {
                said += program->readAll();
                return said.contains("bereit\n") || program->state() == QProcess::NotRunning;
            },
            20000));
        ASSERT_TRUE(said.contains("bereit\n")) << said.toStdString();
        const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, program->processId(), 0));
        ASSERT_GE(pidfd, 0) << std::strerror(errno);
        int taken = -1;
        int error = 0;
        {
            const WithoutPtraceCapability ordinary;
            ASSERT_TRUE(ordinary.ok()) << std::strerror(errno);
            taken = static_cast<int>(syscall(SYS_pidfd_getfd, pidfd, STDIN_FILENO, 0));
            error = errno;
        }
        if (marked) {
            EXPECT_EQ(taken, -1);
            EXPECT_EQ(error, EPERM);
        } else {
            EXPECT_GE(taken, 0) << "the probe reaches an unmarked process: " << std::strerror(error);
        }
        if (taken >= 0)
            close(taken);
        close(pidfd);
        program->closeWriteChannel();
        EXPECT_TRUE(program->waitForFinished(20000));
    }
}

} // namespace

#include "child_process_test.moc"
