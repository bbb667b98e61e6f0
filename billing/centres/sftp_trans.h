#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "data/core/bounded_reader.h"

class QDomDocument;
class QTemporaryDir;
class QWidget;

// The delivery of a billing run to an SFTP data centre over OpenSSH's sftp. Each step is one
// "sftp -b" batch judged by sftp's exit status (sftp stops at the first failing command). Before
// anything is sent the key that ssh-keyscan fetches must match the fingerprint setting; sftp then
// knows only that key. The password reaches ssh through an askpass program of ours that reads it
// from a pipe in the private work folder, never from a command line, and the steps of one run share
// one connection (OpenSSH multiplexing). The work folder is removed with the object.
class TSFTPTrans : public QObject {
    Q_OBJECT
public:
    TSFTPTrans(const QString& host, const QString& userName, const QString& password, int port, const QString& hostKey);
    ~TSFTPTrans() override;

    QString Host;
    QString UserName;
    int Port = 22;
    QString HostKey;
    // The local folder to upload; its last component names the remote run folder.
    QString LocalFolder;
    // The customer's folder below "upload" (the customer number), later "<customer>/<stamp>".
    QString RemoteFolder;
    QString BillingIK;

    // "cd upload" and a listing.
    [[nodiscard]] bool TestConnection();
    // The centre's login file, read and deleted at once; null when it could not be fetched or read
    // (Refusal() then says why the file was refused).
    std::unique_ptr<QDomDocument> FetchLoginData();
    // The run folder below the customer's folder, the customer's folder first when it is missing.
    [[nodiscard]] bool CreateRemoteFolder();
    // Every file of LocalFolder into the remote run folder, the XML files last; true only when every
    // file arrived. The progress window shows on `parent`.
    [[nodiscard]] bool UploadFolder(QWidget* parent = nullptr);

    QString WorkFolder() const;
    // False once the server's key did not match the setting (nothing was sent).
    bool HostKeyRefused() const { return m_hostKeyState < 0; }
    // The server answered with keys, but none matches the setting: not a connection problem.
    bool HostKeyMismatch() const { return m_hostKeyState == kHostKeyMismatch; }
    // The server refused the user name or the password at the last connection.
    bool LoginRefused() const;
    // Why the last login file or tool's output was refused (a German sentence); empty when none was.
    QString Refusal() const { return m_refusal; }

    // What each run of a tool (ssh-keyscan, sftp, …) may write and how long it may take.
    ReadBounds ToolBounds = defaultToolBounds();

Q_SIGNALS:
    void uploadProgress(int position, int maximum, const QString& fileName);

private:
    static ReadBounds defaultToolBounds()
    {
        ReadBounds bounds;
        bounds.bytes = 16 * 1024 * 1024;
        // An upload of a run with its scanned prescriptions over a slow line.
        bounds.milliseconds = 60 * 60 * 1000;
        return bounds;
    }
    bool checkHostKey();
    // onLine: each line the tool writes, while it runs.
    bool runBatch(const QStringList& lines, const QString& workingFolder = {},
                  const std::function<void(const QByteArray&)>& onLine = {});
    bool runTool(const QString& program, const QStringList& arguments, const QString& workingFolder,
                 QByteArray* output = nullptr, const std::function<void(const QByteArray&)>& onLine = {});
    bool refillAskpassPipe();
    QStringList sshOptions() const;
    void closeSharedConnection();

    QString m_password;
    std::unique_ptr<QTemporaryDir> m_work;
    int m_askpassPipe = -1;
    static constexpr int kHostKeyMismatch = -2;
    int m_hostKeyState = 0; // 0 unchecked, 1 matched, -1 refused, kHostKeyMismatch
    QString m_hostKeyAlgorithms;
    bool m_connected = false;
    // What the last tool wrote to its error channel.
    QByteArray m_toolErrors;
    QString m_refusal;
};

// The login file at `path` as the centre's delivery reads it; throws InputRefused for a file past
// the bounds of outside input or not well-formed.
QDomDocument ReadLoginData(const QString& path);
