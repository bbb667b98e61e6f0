#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

#include "billing/centres/centre_settings.h"

// An OpenSSH server on 127.0.0.1 at a free port, as a data centre runs it: password login of a
// test account made for it, "internal-sftp" only, chrooted into a tree whose "upload" folder the
// account owns. Everything is made fresh (host key, account, password, folders) and removed at the
// end. sshd must run as root; the chroot and its parents must belong to root.
class SftpTestServer {
public:
    SftpTestServer();
    ~SftpTestServer();
    SftpTestServer(const SftpTestServer&) = delete;
    SftpTestServer& operator=(const SftpTestServer&) = delete;

    // Empty when the server runs; otherwise why not.
    const QString& problem() const { return m_problem; }

    // Settings that reach the server, the host key in its MD5 form ("ssh-rsa 2048 xx:…").
    SftpCentreSettings settings() const;
    QString md5Fingerprint() const { return m_md5; }
    QString sha256Fingerprint() const { return m_sha256; }
    // The server's "upload" folder as seen from here.
    QString uploadFolder() const;
    // Writes "upload/login/logindata.xml".
    void writeLoginFile(const QByteArray& xml);
    // The folder's content can no longer be changed by the account.
    void refuseWrites(const QString& relativeFolder);
    // The server's log (logins, failed passwords).
    QByteArray log() const;

private:
    bool start();
    bool run(const QString& program, const QStringList& arguments, const QByteArray& input = {},
             QByteArray* output = nullptr);

    QString m_problem;
    std::unique_ptr<QTemporaryDir> m_base;
    QProcess m_sshd;
    QString m_account;
    QString m_password;
    int m_port = 0;
    QString m_md5;
    QString m_sha256;
};
