// What a report script that escaped its engine could still do once the worker is confined: open
// a file of the user (the connection profile with its scrambled password) or reach the database
// server. Each attempt runs in a child process confined as the worker confines itself.
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "reports/engine/script_confinement.h"
#include "support/text.h"

namespace {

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
