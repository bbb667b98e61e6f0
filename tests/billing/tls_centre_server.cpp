/*
 * Sets up a TLS database server for tests: the constructor makes the certificates in a temporary
 * folder, picks a free port and starts the server through a script. Nothing is thrown on failure;
 * the reason stays in m_problem for the caller to check. Every tool goes through run(), whose
 * working folder is tls, so bare names such as ca.pem land there. SQL takes the same path through
 * the mariadb client, and the destructor stops the server while the folder still exists.
 */
#include "tls_centre_server.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>

#include "support/test_environment.h"
#include "support/text.h"
#include "tool_runs.h"

TlsCentreServer::TlsCentreServer()
{
    // A bad temporary folder or a failed probe leaves no reason of its own, so the general text
    // steps in; tool and copy failures keep their more exact one.
    if (!start() && m_problem.isEmpty())
        m_problem = S("der TLS-Datenbankserver startete nicht");
}

TlsCentreServer::~TlsCentreServer()
{
    // m_started is set before the start script runs, so a start that failed halfway is stopped
    // too.
    if (m_started)
        (void)run(SourceDir() + S("/scripts/db-server"), {S("stop"), m_dir.filePath(S("db"))});
}

QString TlsCentreServer::file(const QString& name) const
{
    return m_dir.filePath(S("tls/") + name);
}

bool TlsCentreServer::run(const QString& program, const QStringList& arguments, const QProcessEnvironment* environment,
                          QByteArray* output, const QByteArray& input)
{
    // m_problem is written only on failure, so the return value, not an empty m_problem, tells how
    // this call went.
    return RunTool(program, arguments,
                   {input, output, m_dir.filePath(S("tls")), environment ? *environment : QProcessEnvironment()},
                   m_problem);
}

bool TlsCentreServer::start()
{
    if (!m_dir.isValid() || !QDir(m_dir.path()).mkdir(S("tls")))
        return false;
    // A server certificate names its host in subjectAltName, as clients that check the name expect.
    const auto certificate = [this](const QString& name, const QString& commonName, const QString& ca,
                                    const QString& altNames = {}) {
        QStringList request{S("req"),
                            S("-new"),
                            S("-newkey"),
                            S("rsa:2048"),
                            S("-nodes"),
                            S("-keyout"),
                            name + S("-key.pem"),
                            S("-subj"),
                            S("/CN=") + commonName,
                            S("-out"),
                            name + S(".csr")};
        if (!altNames.isEmpty())
            request << S("-addext") << S("subjectAltName=") + altNames;
        // Without -copy_extensions the signing step would drop the subjectAltName of the request.
        // For "host" the two steps leave host-key.pem, host.csr and host-cert.pem.
        return run(S("openssl"), request) &&
               run(S("openssl"), {S("x509"), S("-req"), S("-in"), name + S(".csr"), S("-CA"), ca + S(".pem"),
                                  S("-CAkey"), ca + S("-key.pem"), S("-CAcreateserial"), S("-copy_extensions"),
                                  S("copy"), S("-days"), S("2"), S("-out"), name + S("-cert.pem")});
    };
    for (const char* ca : {"ca", "other-ca"}) {
        if (!run(S("openssl"),
                 {S("req"), S("-x509"), S("-newkey"), S("rsa:2048"), S("-nodes"), S("-keyout"), ca + S("-key.pem"),
                  S("-subj"), S("/CN=Movanta Test ") + ca, S("-days"), S("2"), S("-out"), ca + S(".pem")}))
            return false;
    }
    // The client key as the centre hands it out: RSA in DER form.
    if (!certificate(S("host"), S("127.0.0.1"), S("ca"), S("IP:127.0.0.1,DNS:localhost")) ||
        !certificate(S("elsewhere"), S("other.example"), S("ca"), S("DNS:other.example")) ||
        !certificate(S("client"), S("K1001"), S("ca")) ||
        !certificate(S("rogue"), S("127.0.0.1"), S("other-ca"), S("IP:127.0.0.1")) || !copyServed(S("host")) ||
        !run(S("openssl"), {S("rsa"), S("-in"), S("client-key.pem"), S("-outform"), S("DER"), S("-traditional"),
                            S("-out"), S("client-key.der")}))
        return false;

    // Port 0 lets the system choose a free port. It must be read before close(), which resets it,
    // and the probe must be closed before the server can bind there.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return false;
    m_port = probe.serverPort();
    probe.close();
    // A process environment replaces the inherited one as a whole, so it starts as a copy of the
    // test's own, PATH included.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(S("MOVANTA_DB_TLS_DIR"), m_dir.filePath(S("tls")));
    environment.insert(S("MOVANTA_DB_PORT"), QString::number(m_port));
    environment.remove(S("MOVANTA_DB_NO_TCP"));
    m_started = true;
    return run(SourceDir() + S("/scripts/db-server"), {S("start"), m_dir.filePath(S("db"))}, &environment);
}

bool TlsCentreServer::copyServed(const QString& name)
{
    QDir tls(m_dir.filePath(S("tls")));
    // Certificate and key change together, as a key of another pair would not match. QFile::copy
    // never overwrites, hence the removal first; on the first call there is nothing to remove.
    for (const char* part : {"-cert.pem", "-key.pem"}) {
        (void)tls.remove(S("server") + part);
        if (!QFile::copy(tls.filePath(name + part), tls.filePath(S("server") + part))) {
            m_problem = S("Zertifikat ") + name + S(" nicht kopiert");
            return false;
        }
    }
    return true;
}

bool TlsCentreServer::serveCertificate(const QString& name)
{
    // The files must be in place before FLUSH SSL makes the running server reload them.
    return copyServed(name) && sql(S("FLUSH SSL"));
}

// The client accepts --defaults-extra-file only as its first option, so callers append theirs
// behind this list.
QStringList TlsCentreServer::clientArguments() const
{
    // Without it the client talks in the character set of the locale: none set (a bare container,
    // env -i) makes it latin1, and "Müller" comes back as "M\xfcller".
    return {S("--defaults-extra-file=") + m_dir.filePath(S("db/client.cnf")), S("--default-character-set=utf8mb4")};
}

bool TlsCentreServer::sql(const QString& statements, const QString& database)
{
    QStringList arguments = clientArguments();
    if (!database.isEmpty())
        arguments << database;
    return run(S("mariadb"), arguments, nullptr, nullptr, statements.toUtf8());
}

QString TlsCentreServer::query(const QString& statement, const QString& database)
{
    QStringList arguments = clientArguments() << S("-N") << S("-B") << S("-e") << statement;
    if (!database.isEmpty())
        arguments << database;
    QByteArray output;
    // A failed query and an empty result both give an empty string; "3\n" becomes "3".
    return run(S("mariadb"), arguments, nullptr, &output) ? QString::fromUtf8(output).trimmed() : QString();
}
