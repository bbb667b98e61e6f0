/*
 * Drives the OpenSSH tools to test a centre's server, fetch its login file, create the run's
 * folder and upload the files. Each remote step becomes a batch for sftp: runBatch checks the host
 * key once per object, sees that the password waits in a named pipe, writes the batch file and
 * starts sftp through runTool. The batches share one ssh connection, whose control socket lies in
 * the private work folder together with the known host key and the askpass script. RemoteFolder
 * and LocalFolder must be set before CreateRemoteFolder, which comes before UploadFolder.
 */
#include "billing/centres/sftp_trans.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "billing/centres/sftp_rules.h"
#include "billing/centres/upload_progress_form.h"
#include "data/core/bounded_reader.h"
#include "data/core/child_process.h"
#include "data/core/widget_helpers.h"

namespace {
const QString kUpload = QStringLiteral("upload");
const QString kLoginFile = QStringLiteral("logindata.xml");
// The script finds the pipe through this variable, whose name is put in for %1 below; runTool sets
// it to the pipe's path. The password itself appears neither in the script nor in the environment.
const char* const kAskpassVariable = "MOVANTA_ASKPASS_PIPE";
// ssh closes every inherited descriptor above stderr, so the pipe is a named one in the private folder.
const QString kAskpassScript =
    QStringLiteral("#!/bin/sh\nIFS= read -r secret < \"$%1\" && printf '%s\\n' \"$secret\"\n");

// The remote folder below "upload" with each of its components checked; empty when one is unsafe.
QString remotePath(const QString& relative)
{
    // Empty parts are kept by the split and fail the check, so "", "/a" and "a//b" are refused, as
    // is "a/../b". "12345" gives "upload/12345".
    const QStringList parts = relative.split(QLatin1Char('/'));
    for (const QString& part : parts) {
        if (!IsSafeFolderName(part))
            return {};
    }
    return kUpload + QLatin1Char('/') + parts.join(QLatin1Char('/'));
}

// "cmd" and its quoted arguments; empty when an argument cannot be quoted.
QString batchLine(const QString& command, const QStringList& arguments)
{
    // An empty result marks a line that must not run; runBatch looks for it and then starts
    // nothing, so callers can pass the result on without a test of their own.
    QString line = command;
    for (const QString& argument : arguments) {
        const auto quoted = SftpQuoted(argument);
        if (!quoted)
            return {};
        line += QLatin1Char(' ') + *quoted;
    }
    return line;
}

bool writePrivateFile(const QString& path, const QByteArray& content, QFileDevice::Permissions permissions)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        return false;
    file.close();
    return file.setPermissions(permissions);
}
} // namespace

// Prepares the work folder, the askpass script and the pipe, but makes no connection yet. A
// failure is not reported here: runBatch looks at the folder and the pipe before each batch.
TSFTPTrans::TSFTPTrans(const QString& host, const QString& userName, const QString& password, int port,
                       const QString& hostKey)
    : Host(host), UserName(userName), Port(port), HostKey(hostKey), m_password(password),
      m_work(std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/movanta-sftp-XXXXXX")))
{
    // QTemporaryDir makes the folder for its owner only.
    if (!m_work->isValid())
        return;
    const QString askpass = m_work->filePath(QStringLiteral("askpass"));
    const QString pipe = m_work->filePath(QStringLiteral("askpass.pipe"));
    if (!writePrivateFile(askpass, kAskpassScript.arg(QLatin1String(kAskpassVariable)).toUtf8(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner) ||
        mkfifo(QFile::encodeName(pipe).constData(), S_IRUSR | S_IWUSR) != 0)
        return;
    // Held open for reading and writing: writes never block, and the password waits in the pipe.
    m_askpassPipe = ::open(QFile::encodeName(pipe).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
}

TSFTPTrans::~TSFTPTrans()
{
    // Has to come before the folder is removed: the control socket through which ssh is told to
    // end lies in it.
    closeSharedConnection();
    if (m_askpassPipe >= 0)
        ::close(m_askpassPipe);
    m_work->remove();
}

QString TSFTPTrans::WorkFolder() const
{
    return m_work->path();
}

// Needs no remote change: the login, the "upload" folder and the right to list it are tested by
// one batch, and a failing line makes sftp end with an error.
bool TSFTPTrans::TestConnection()
{
    return runBatch({batchLine(QStringLiteral("cd"), {kUpload}), QStringLiteral("ls")});
}

// Null means either that the transfer failed or that the file's content was refused; in the second
// case m_refusal holds the message.
std::unique_ptr<QDomDocument> TSFTPTrans::FetchLoginData()
{
    m_refusal.clear();
    const QString local = m_work->filePath(kLoginFile);
    // The local name is relative, so sftp is run in the work folder to place the file where
    // `local` points.
    if (!runBatch({batchLine(QStringLiteral("get"), {kUpload + QStringLiteral("/login/") + kLoginFile, kLoginFile})},
                  m_work->path()))
        return nullptr;
    std::unique_ptr<QDomDocument> document;
    try {
        document = std::make_unique<QDomDocument>(ReadLoginData(local));
    } catch (const InputRefused& refused) {
        m_refusal = refused.message();
    }
    // The file holds every customer's access code: it stays only until read.
    QFile::remove(local);
    return document;
}

// Limits the file to 8 MiB and 200000 elements before it is used as a document. A refused file
// raises InputRefused, which FetchLoginData turns into a null document.
QDomDocument ReadLoginData(const QString& path)
{
    const QString what = QStringLiteral("Die Anmeldedatei „%1“ des Rechenzentrums").arg(kLoginFile);
    ReadBounds bounds;
    bounds.bytes = 8 * 1024 * 1024;
    bounds.elements = 200000;
    return ReadBoundedDom(ReadBoundedFile(path, what, bounds), what, bounds);
}

// Tries to enter the customer's folder and, if that fails, creates it and tries once more; then
// the run's folder is made inside it. The `cd` is only a test: each batch is a new sftp session,
// so the later paths start again at "upload".
bool TSFTPTrans::CreateRemoteFolder()
{
    const QString customer = remotePath(RemoteFolder);
    const QString runName = QDir(LocalFolder).dirName();
    if (customer.isEmpty() || !IsSafeFolderName(runName))
        return false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (runBatch({batchLine(QStringLiteral("cd"), {customer})}))
            return runBatch({batchLine(QStringLiteral("mkdir"), {customer + QLatin1Char('/') + runName})});
        // mkdir creates one level only, so with a nested RemoteFolder the parents must already
        // exist on the server.
        if (attempt == 0 && !runBatch({batchLine(QStringLiteral("mkdir"), {customer})}))
            return false;
    }
    return false;
}

// Expects the run's folder to exist on the server and checks this with a `cd` before the progress
// window opens. An empty local folder counts as a failure.
bool TSFTPTrans::UploadFolder(QWidget* parent)
{
    const QString customer = remotePath(RemoteFolder);
    const QString runName = QDir(LocalFolder).dirName();
    if (customer.isEmpty() || !IsSafeFolderName(runName))
        return false;
    const QString target = customer + QLatin1Char('/') + runName;
    QStringList files = QDir(LocalFolder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    // The XML names the confirmations: it goes last, so that an interrupted upload leaves none without them.
    std::stable_partition(files.begin(), files.end(),
                          [](const QString& f) { return !f.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive); });
    if (files.isEmpty() || !runBatch({batchLine(QStringLiteral("cd"), {target})}))
        return false;

    // One batch for every file (a process per file costs more than the file): sftp stops at the
    // first failing put and echoes each command as it starts it, which moves the progress on.
    QStringList puts;
    // A file name that cannot be quoted gives an empty line, and runBatch then refuses the whole
    // batch: no file is sent rather than all but one.
    for (const QString& file : files)
        puts << batchLine(QStringLiteral("put"), {file, target + QLatin1Char('/')});
    TForm_UploadProgress progress(parent);
    progress.show();
    int started = 0;
    // The echoed lines come in the order of `puts`, which is that of `files`, so counting them is
    // enough to know the file: the third echo sets `started` to 3 and shows files[2]. The count
    // tells which put has begun, not that it is complete.
    const auto onLine = [&](const QByteArray& line) {
        if (!line.startsWith("sftp> put ") || started >= files.size())
            return;
        ++started;
        ShowUploadProgress(progress, int(files.size()), started, files[started - 1]);
        Q_EMIT uploadProgress(started, int(files.size()), files[started - 1]);
    };
    return runBatch(puts, LocalFolder, onLine);
}

// Scans the server's keys and accepts the first whose fingerprint fits the setting; that key alone
// becomes the known_hosts file, which ssh then checks strictly. The scan itself proves nothing
// about the server, the comparison does.
bool TSFTPTrans::checkHostKey()
{
    // Any state but 0 is final, so a failed check is not repeated by later batches of the same
    // object.
    if (m_hostKeyState != 0)
        return m_hostKeyState > 0;
    // Set before the work starts, so that each early return below leaves the check as failed.
    m_hostKeyState = -1;
    const auto wanted = ParseHostKeyFingerprint(HostKey);
    if (!wanted || Host.isEmpty() || Host.startsWith(QLatin1Char('-')))
        return false;
    // With an "ssh-rsa" fingerprint only the RSA key is asked for; otherwise ssh-keyscan uses its
    // own choice of types.
    QStringList scan{QStringLiteral("-p"), QString::number(Port), QStringLiteral("-T"), QStringLiteral("20")};
    if (wanted->keyType == QLatin1String("ssh-rsa"))
        scan << QStringLiteral("-t") << QStringLiteral("rsa");
    QByteArray keys;
    if (!runTool(QStringLiteral("ssh-keyscan"), scan << QStringLiteral("--") << Host, m_work->path(), &keys))
        return false;
    const QString candidate = m_work->filePath(QStringLiteral("candidate_host"));
    bool offered = false;
    for (const QByteArray& line : keys.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // A key line has host, key type and key, so fewer than three fields is no key; lines with
        // "#" are the tool's remarks.
        if (line.startsWith('#') || fields.size() < 3)
            continue;
        offered = true;
        if (!writePrivateFile(candidate, line + '\n', QFile::ReadOwner | QFile::WriteOwner))
            continue;
        QByteArray print;
        const QStringList keygen{QStringLiteral("-l"), QStringLiteral("-E"),
                                 wanted->sha256 ? QStringLiteral("sha256") : QStringLiteral("md5"),
                                 QStringLiteral("-f"), candidate};
        if (runTool(QStringLiteral("ssh-keygen"), keygen, m_work->path(), &print) &&
            FingerprintMatches(*wanted, QString::fromLatin1(print.trimmed()), QString::fromLatin1(fields[1]))) {
            // sshOptions limits ssh to this key's algorithms; otherwise the server could present
            // another of its keys, which known_hosts does not hold.
            m_hostKeyAlgorithms = HostKeyAlgorithmsOf(QString::fromLatin1(fields[1]));
            if (!QFile::rename(candidate, m_work->filePath(QStringLiteral("known_hosts"))))
                return false;
            m_hostKeyState = 1;
            return true;
        }
    }
    QFile::remove(candidate);
    // Keeps two failures apart: the server listed keys but none was accepted, or no key came at
    // all, where the state stays -1.
    if (offered)
        m_hostKeyState = kHostKeyMismatch;
    return false;
}

// Looks at the error output of the tool run last, as runTool clears it for each one; ask before
// starting another step.
bool TSFTPTrans::LoginRefused() const
{
    // ssh's own words (not translated) when the password or the user is not taken.
    return m_toolErrors.contains("Permission denied");
}

// The one set of options for sftp and for the closing ssh call, so both find the same control
// socket. "-F /dev/null" keeps configuration files from adding to it. The algorithms come from
// checkHostKey, which must have succeeded before.
QStringList TSFTPTrans::sshOptions() const
{
    QStringList options{QStringLiteral("-F"), QStringLiteral("/dev/null")};
    const auto option = [&options](const QString& name, const QString& value) {
        options << QStringLiteral("-o") << name + QLatin1Char('=') + value;
    };
    QString controlPath = m_work->filePath(QStringLiteral("control"));
    option(QStringLiteral("User"), SshOptionQuoted(UserName));
    option(QStringLiteral("UserKnownHostsFile"), SshOptionQuoted(m_work->filePath(QStringLiteral("known_hosts"))));
    option(QStringLiteral("GlobalKnownHostsFile"), QStringLiteral("/dev/null"));
    option(QStringLiteral("StrictHostKeyChecking"), QStringLiteral("yes"));
    option(QStringLiteral("CheckHostIP"), QStringLiteral("no"));
    option(QStringLiteral("UpdateHostKeys"), QStringLiteral("no"));
    option(QStringLiteral("HostKeyAlgorithms"), m_hostKeyAlgorithms);
    option(QStringLiteral("PubkeyAuthentication"), QStringLiteral("no"));
    option(QStringLiteral("PreferredAuthentications"), QStringLiteral("password,keyboard-interactive"));
    // One prompt per login matches the single password line in the pipe; a second prompt would
    // find the pipe empty and wait.
    option(QStringLiteral("NumberOfPasswordPrompts"), QStringLiteral("1"));
    option(QStringLiteral("ConnectTimeout"), QStringLiteral("20"));
    option(QStringLiteral("ServerAliveInterval"), QStringLiteral("15"));
    option(QStringLiteral("ControlMaster"), QStringLiteral("auto"));
    // ssh expands "%" sequences in this path, so a "%" in the folder's name has to be doubled to
    // stay itself.
    option(QStringLiteral("ControlPath"), SshOptionQuoted(controlPath.replace(QLatin1Char('%'), QLatin1String("%%"))));
    // The shared connection ends with the run, or after idle minutes should the program end first.
    option(QStringLiteral("ControlPersist"), QStringLiteral("300"));
    return options;
}

bool TSFTPTrans::runBatch(const QStringList& lines, const QString& workingFolder,
                          const std::function<void(const QByteArray&)>& onLine)
{
    // The order matters: the password is put into the pipe only after the host key has matched,
    // and a batch with an empty line is dropped before the server is contacted at all.
    if (!m_work->isValid() || m_askpassPipe < 0 || lines.contains(QString()) || !checkHostKey() || !refillAskpassPipe())
        return false;
    const QString batch = m_work->filePath(QStringLiteral("batch"));
    if (!writePrivateFile(batch, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(),
                          QFile::ReadOwner | QFile::WriteOwner))
        return false;
    // "-o BatchMode=no" first: "-b" turns BatchMode on, and ssh keeps the first value it sees.
    QStringList arguments{QStringLiteral("-o"), QStringLiteral("BatchMode=no"), QStringLiteral("-b"), batch,
                          QStringLiteral("-P"), QString::number(Port)};
    arguments << sshOptions() << QStringLiteral("--") << Host;
    // Set before the run, because a batch that fails may still have left a shared connection open.
    m_connected = true;
    return runTool(QStringLiteral("sftp"), arguments, workingFolder.isEmpty() ? m_work->path() : workingFolder, nullptr,
                   onLine);
}

bool TSFTPTrans::refillAskpassPipe()
{
    // One line waits in the pipe for the next login; a shared connection leaves it there.
    int waiting = 0;
    if (ioctl(m_askpassPipe, FIONREAD, &waiting) != 0)
        return false;
    if (waiting > 0)
        return true;
    // The script reads up to the first line break, so a password containing one would arrive cut
    // off and leave its rest for the next login.
    if (m_password.contains(QLatin1Char('\n')))
        return false;
    const QByteArray line = m_password.toUtf8() + '\n';
    // The pipe is non-blocking, so a line that does not fit fails or is written short; both differ
    // from the full length and give false.
    return ::write(m_askpassPipe, line.constData(), size_t(line.size())) == line.size();
}

// Runs one tool to its end and gives true only for a normal exit with code 0. Standard output goes
// line by line to `onLine` when that is given, else into `output` if there is one; with `onLine`,
// `output` stays empty. The error output is kept in m_toolErrors either way.
bool TSFTPTrans::runTool(const QString& program, const QStringList& arguments, const QString& workingFolder,
                         QByteArray* output, const std::function<void(const QByteArray&)>& onLine)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return false;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without the agent's socket ssh cannot turn to keys of the user's agent; "force" below makes
    // it call the askpass script even where a terminal is present.
    environment.remove(QStringLiteral("SSH_AUTH_SOCK"));
    environment.insert(QStringLiteral("SSH_ASKPASS"), m_work->filePath(QStringLiteral("askpass")));
    environment.insert(QStringLiteral("SSH_ASKPASS_REQUIRE"), QStringLiteral("force"));
    environment.insert(QLatin1String(kAskpassVariable), m_work->filePath(QStringLiteral("askpass.pipe")));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    KeepStandardChannelsOnly(process);
    process.start(path, arguments);
    if (!process.waitForStarted())
        return false;
    // What the tool writes is read as it comes, within the bounds; past them the tool is ended.
    BoundedStream stream(QStringLiteral("Die Ausgabe von %1").arg(program), ToolBounds);
    // Output counts against the bounds even when nobody wants it, and reading it keeps the tool
    // from stalling on a full pipe.
    const auto readOutput = [&] {
        while (onLine && process.canReadLine()) {
            const QByteArray line = process.readLine();
            if (stream.take(line.size()))
                onLine(line);
        }
        // A line that does not end counts as it waits.
        const QByteArray piece = onLine ? QByteArray() : process.readAllStandardOutput();
        const QByteArray errors = process.readAllStandardError();
        if (stream.take(piece.size() + errors.size() + (onLine ? process.bytesAvailable() : 0)) && output)
            output->append(piece);
        m_toolErrors.append(errors);
    };
    m_toolErrors.clear();
    if (output)
        output->clear();
    // The window stays responsive while the tool works.
    while (process.state() != QProcess::NotRunning && !process.waitForFinished(50)) {
        readOutput();
        if (!stream.inTime() || stream.refused()) {
            process.kill();
            process.waitForFinished();
            break;
        }
        ProcessMessages();
    }
    // Takes what arrived between the last step and the tool's end; the limits are tested again
    // after it, as this last piece may be the one that exceeds them.
    readOutput();
    if (!stream.inTime() || stream.refused()) {
        m_refusal = stream.refusal();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void TSFTPTrans::closeSharedConnection()
{
    if (!m_connected)
        return;
    // Cleared first, so that a second call does nothing. ssh's "-O exit" only talks to the control
    // socket and needs no new login; its result is ignored, as the connection may already have
    // ended by itself.
    m_connected = false;
    QStringList arguments = sshOptions();
    arguments << QStringLiteral("-p") << QString::number(Port) << QStringLiteral("-O") << QStringLiteral("exit")
              << QStringLiteral("--") << Host;
    (void)runTool(QStringLiteral("ssh"), arguments, m_work->path());
}
