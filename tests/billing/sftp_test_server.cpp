/*
 * Sets up a throwaway OpenSSH server that takes password logins for one freshly created system
 * account and confines it to a chroot below /run. The constructor runs the whole setup and leaves
 * a text behind when it fails, so a caller checks that text before using the rest. The steps build
 * on each other: folders, host key, account and ownership come first, then the fingerprints read
 * from the key, then the configuration that names them, and last the daemon. The destructor stops
 * the daemon before it removes the account; the folder goes with its QTemporaryDir member.
 */
#include "sftp_test_server.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>

#include <sys/stat.h>
#include <unistd.h>

#include "support/text.h"
#include "support/waiting.h"
#include "tool_runs.h"

namespace {
QString randomText(const QString& alphabet, int length)
{
    QString text;
    for (int i = 0; i < length; ++i)
        text += alphabet[QRandomGenerator::global()->bounded(int(alphabet.size()))];
    return text;
}

// Listening on port 0 lets the system pick an unused port; the probe closes on return, so that
// sshd can bind the number. Zero means that no port could be had, and start() gives up on it.
int freePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}
} // namespace

SftpTestServer::SftpTestServer()
{
    if (!start() && m_problem.isEmpty())
        m_problem = S("sshd startete nicht");
}

bool SftpTestServer::run(const QString& program, const QStringList& arguments, const QByteArray& input,
                         QByteArray* output)
{
    return RunTool(program, arguments, {input, output, {}, {}}, m_problem);
}

bool SftpTestServer::start()
{
    if (geteuid() != 0) {
        m_problem = S("sshd braucht root (wie in CI)");
        return false;
    }
    // The chroot and every folder above it belong to root and no one else may write them: not /tmp.
    m_base = std::make_unique<QTemporaryDir>(S("/run/movanta-sftp-XXXXXX"));
    // QTemporaryDir creates its folder for the owner alone. 0755 lets others pass through while
    // root stays the only one who may write, which sshd demands of a chroot's parents.
    if (!m_base->isValid() || ::chmod(QFile::encodeName(m_base->path()).constData(), 0755) != 0) {
        m_problem = S("kein Ordner unter /run");
        return false;
    }
    // sshd's privilege separation folder.
    ::mkdir("/run/sshd", 0755);
    const QString chroot = m_base->filePath(S("root"));
    const QString hostKey = m_base->filePath(S("host_rsa"));
    // The name is kept before useradd runs, so the destructor also removes the account when a
    // later step of the setup fails.
    m_account = S("mvsftp") + randomText(S("abcdefghijklmnopqrstuvwxyz"), 8);
    // A quote and a semicolon: the password must survive every layer untouched.
    m_password = randomText(S("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789"), 12) + S("\";'x");
    m_port = freePort();
    // The chain stops at the first failure, and its order counts: the account must exist before
    // chpasswd and chown name it. Only "upload" changes its owner, because sshd refuses a chroot
    // that does not belong to root.
    if (!QDir().mkpath(chroot + S("/upload/login")) || m_port == 0 ||
        !run(S("ssh-keygen"), {S("-q"), S("-t"), S("rsa"), S("-b"), S("2048"), S("-N"), QString(), S("-f"), hostKey}) ||
        !run(S("useradd"), {S("-M"), S("-N"), S("-s"), S("/bin/sh"), S("-d"), S("/"), m_account}) ||
        !run(S("chpasswd"), {}, (m_account + u':' + m_password + u'\n').toUtf8()) ||
        !run(S("chown"), {S("-R"), m_account, chroot + S("/upload")}))
        return false;
    QByteArray print;
    if (!run(S("ssh-keygen"), {S("-l"), S("-E"), S("md5"), S("-f"), hostKey + S(".pub")}, {}, &print))
        return false;
    // ssh-keygen prints "2048 MD5:xx:… comment (RSA)". Field 1 is "MD5:xx:…", and mid(4) cuts
    // "MD5:" off, which leaves "ssh-rsa 2048 xx:…".
    m_md5 = S("ssh-rsa 2048 ") + QString::fromLatin1(print.split(' ').value(1)).mid(4);
    if (!run(S("ssh-keygen"), {S("-l"), S("-E"), S("sha256"), S("-f"), hostKey + S(".pub")}, {}, &print))
        return false;
    // Here the prefix stays, so the text reads "SHA256:…" as ssh-keygen prints it.
    m_sha256 = QString::fromLatin1(print.split(' ').value(1));

    const QString config = m_base->filePath(S("sshd_config"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(S("Port %1\nListenAddress 127.0.0.1\nHostKey %2\nPidFile %3\nUsePAM no\nPasswordAuthentication yes\n"
                 "KbdInteractiveAuthentication no\nPermitRootLogin no\nAllowUsers %4\nSubsystem sftp internal-sftp\n"
                 "ForceCommand internal-sftp\nChrootDirectory %5\nLogLevel VERBOSE\n")
                   .arg(m_port)
                   .arg(hostKey, m_base->filePath(S("sshd.pid")), m_account, chroot)
                   .toUtf8());
    // Closing flushes the buffered text; sshd reads the file as soon as it starts.
    file.close();
    // With -D sshd stays in the foreground, so m_sshd is the daemon itself and terminate() in the
    // destructor reaches it.
    m_sshd.start(S("/usr/sbin/sshd"), {S("-D"), S("-f"), config, S("-E"), m_base->filePath(S("sshd.log"))});
    if (!m_sshd.waitForStarted()) {
        m_problem = S("/usr/sbin/sshd fehlt (openssh-server aus scripts/setup)");
        return false;
    }
    // sshd writes its pid file once it listens.
    return WaitUntil([&] { return QFile::exists(m_base->filePath(S("sshd.pid"))); }, 20000);
}

SftpTestServer::~SftpTestServer()
{
    if (m_sshd.state() != QProcess::NotRunning) {
        m_sshd.terminate();
        m_sshd.waitForFinished();
    }
    if (!m_account.isEmpty()) {
        QProcess userdel;
        userdel.start(S("userdel"), {m_account});
        userdel.waitForFinished();
    }
}

SftpCentreSettings SftpTestServer::settings() const
{
    return {S("127.0.0.1"), m_port, m_md5, m_account, m_password};
}

QString SftpTestServer::uploadFolder() const
{
    return m_base->filePath(S("root/upload"));
}

void SftpTestServer::writeLoginFile(const QByteArray& xml)
{
    // Opening for writing truncates the file, so each call replaces the content of the one before.
    QFile file(uploadFolder() + S("/login/logindata.xml"));
    if (file.open(QIODevice::WriteOnly))
        file.write(xml);
}

void SftpTestServer::refuseWrites(const QString& relativeFolder)
{
    ::chmod(QFile::encodeName(uploadFolder() + u'/' + relativeFolder).constData(), 0555);
}

QByteArray SftpTestServer::log() const
{
    QFile file(m_base->filePath(S("sshd.log")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
