#include "shell/startup/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QUrl>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QByteArray kRestoreCommand = QByteArrayLiteral("SC_RESTORE\n");
constexpr int kConnectMs = 2000;
// Socket paths are short (108 bytes): a longer display name goes by its hash.
constexpr int kLongestKey = 48;

// A folder of this user's that no one else may enter: a real folder (no link), owned by the user,
// closed to group and others.
bool isPrivateFolder(const QString& folder)
{
    struct stat st {};
    return lstat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
           (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// Makes the folder (0700) or closes one of the user's own to others; false when it is no folder of
// the user's (a link, a file, someone else's).
bool makePrivateFolder(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    if (mkdir(path.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    if (lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid())
        return false;
    return (st.st_mode & (S_IRWXG | S_IRWXO)) == 0 || chmod(path.constData(), S_IRWXU) == 0;
}

// $XDG_RUNTIME_DIR belongs to the user who logged in on the desktop; after su or sudo it may be
// another user's, and a folder others can enter is no place for the lock either.
QString defaultFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && isPrivateFolder(runtime))
        return runtime;
    return QDir(QDir::tempPath()).filePath(QStringLiteral("movanta-%1").arg(getuid()));
}

QString displayName()
{
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland"))) {
        const QString name = qEnvironmentVariable("WAYLAND_DISPLAY");
        return name.isEmpty() ? QStringLiteral("wayland-0") : name;
    }
    // An X display without its screen: ":0.1" is the display of ":0".
    QString name = qEnvironmentVariable("DISPLAY");
    const qsizetype colon = name.lastIndexOf(u':');
    const qsizetype dot = name.indexOf(u'.', colon + 1);
    if (colon >= 0 && dot > colon)
        name.truncate(dot);
    return name;
}

QString fileKey()
{
    const QString key = QString::fromLatin1(QUrl::toPercentEncoding(SingleInstance::DisplayKey(), "-._"));
    if (key.size() <= kLongestKey)
        return key;
    return QString::fromLatin1(
        QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(kLongestKey));
}
} // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent), m_folder(folder.isEmpty() ? defaultFolder() : folder)
{
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

QString SingleInstance::DisplayKey()
{
    return QGuiApplication::platformName() + u'-' + displayName();
}

QString SingleInstance::lockFilePath() const
{
    return QDir(m_folder).filePath(QStringLiteral("MOVANTA-%1.lock").arg(fileKey()));
}

QString SingleInstance::serverName() const
{
    return QDir(m_folder).filePath(QStringLiteral("MOVANTA-%1.socket").arg(fileKey()));
}

bool SingleInstance::claim(int waitMs)
{
    if (m_primary)
        return true;
    m_refusal.clear();
    if (!makePrivateFolder(m_folder)) {
        m_refusal = QStringLiteral("Movanta startet nicht: Der Ordner „%1“ für die Sperrdatei ist kein eigener "
                                   "Ordner dieses Benutzers (er gehört einem anderen Benutzer oder ist ein Verweis).")
                        .arg(m_folder);
        return false;
    }
    m_lock = std::make_unique<QLockFile>(lockFilePath());
    // A lock left by a program that died is taken over (QLockFile checks the process).
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(waitMs)) {
        m_refusal = notifyRunning()
                        ? QStringLiteral("Movanta läuft für diesen Benutzer auf dieser Anzeige bereits; das laufende "
                                         "Programm wurde in den Vordergrund geholt.")
                        : QStringLiteral("Movanta läuft für diesen Benutzer auf dieser Anzeige bereits, antwortet aber "
                                         "nicht (Sperrdatei „%1“).")
                              .arg(lockFilePath());
        m_lock.reset();
        return false;
    }
    m_primary = true;
    // Holding the lock, a socket file still there is a leftover.
    QLocalServer::removeServer(serverName());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    m_server->listen(serverName());
    return true;
}

bool SingleInstance::notifyRunning() const
{
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(kConnectMs))
        return false;
    socket.write(kRestoreCommand);
    const bool sent = socket.waitForBytesWritten(kConnectMs);
    socket.disconnectFromServer();
    return sent;
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        const auto readRequests = [this, socket] {
            while (socket->canReadLine()) {
                if (socket->readLine() == kRestoreCommand)
                    Q_EMIT activationRequested();
            }
        };
        connect(socket, &QLocalSocket::readyRead, this, readRequests);
        // What arrived before the connection was taken raises no further readyRead.
        readRequests();
    }
}
