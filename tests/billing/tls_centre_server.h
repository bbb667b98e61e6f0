#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A second MariaDB server on 127.0.0.1 with TLS, as a data centre runs it (scripts/db-server with
// certificates this harness makes with openssl): a CA with the server's certificate for 127.0.0.1
// ("host"), one of the same CA for another host ("elsewhere"), a client key and certificate, and a
// second CA with a certificate for the same address ("rogue"); the last two must be refused.
class TlsCentreServer {
public:
    TlsCentreServer();
    ~TlsCentreServer();
    TlsCentreServer(const TlsCentreServer&) = delete;
    TlsCentreServer& operator=(const TlsCentreServer&) = delete;

    // Empty when the server runs; otherwise why not.
    const QString& problem() const { return m_problem; }
    int port() const { return m_port; }
    // Files in the certificate folder: "ca.pem", "other-ca.pem", "client-cert.pem", "client-key.der" …
    QString file(const QString& name) const;
    // The server hands out the certificate "<name>-cert.pem" from now on (FLUSH SSL).
    bool serveCertificate(const QString& name);
    // Runs SQL as the server's root; false (and problem()) when it failed.
    bool sql(const QString& statements, const QString& database = {});
    // The output of a query as root, tab-separated without headers.
    QString query(const QString& statement, const QString& database = {});

private:
    bool start();
    // The mariadb client's options: the root login and the server's character set.
    QStringList clientArguments() const;
    bool copyServed(const QString& name);
    bool run(const QString& program, const QStringList& arguments, const QProcessEnvironment* environment = nullptr,
             QByteArray* output = nullptr, const QByteArray& input = {});

    QString m_problem;
    QTemporaryDir m_dir;
    int m_port = 0;
    bool m_started = false;
};
