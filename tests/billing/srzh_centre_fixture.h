/*
 * Brings up the centre's database once per test suite and hands out two ways to reach it: the
 * settings the login reads, with the client key as Base64 of its DER form, and finished connection
 * parameters that name the PEM key file instead. A server that did not start is still returned,
 * and the fixture's SetUp asserts that its problem text is empty before each test. The customer's
 * number and code stand both in the constants and in the SQL that creates the account, so they
 * must change together.
 */
#pragma once

#include <QFile>

#include <gtest/gtest.h>
#include <memory>

#include "billing/centres/centre_settings.h"
#include "data/core/db_connection.h"
#include "data/core/verified_tls_driver.h"
#include "support/test_environment.h"
#include "support/text.h"
#include "tls_centre_server.h"

// The SRZH centre for the tests: a TLS server with the database "srzh", the centre's five tables
// (db/centre/srzh.sql), and the customer K1001 whose account requires TLS.
inline const QString kSrzhCustomer = QStringLiteral("K1001");
inline const QString kSrzhCode = QStringLiteral("Z-7;x\"1");

inline std::unique_ptr<TlsCentreServer> StartSrzhCentre()
{
    auto server = std::make_unique<TlsCentreServer>();
    if (!server->problem().isEmpty())
        return server;
    QFile tables(SourceDir() + S("/db/centre/srzh.sql"));
    if (!tables.open(QIODevice::ReadOnly))
        return server;
    (void)server->sql(S("CREATE DATABASE srzh; USE srzh;") + QString::fromUtf8(tables.readAll()) +
                      S("CREATE USER 'K1001'@'%' IDENTIFIED BY 'Z-7;x\"1' REQUIRE SSL;"
                        "GRANT SELECT, INSERT ON srzh.* TO 'K1001'@'%';"));
    return server;
}

// The settings the login reads to reach the centre.
inline SrzhConnectionSettings SrzhCentreSettings(const TlsCentreServer& server)
{
    // The key travels inside the settings as text, while the two certificates are passed as paths.
    QFile der(server.file(S("client-key.der")));
    EXPECT_TRUE(der.open(QIODevice::ReadOnly));
    return {S("127.0.0.1"),
            server.port(),
            S("srzh"),
            QString::fromLatin1(der.readAll().toBase64()),
            server.file(S("client-cert.pem")),
            server.file(S("ca.pem"))};
}

// The centre connection as the login opens it.
inline ConnectionParams SrzhCentreParams(const TlsCentreServer& server)
{
    ConnectionParams params;
    params.host = S("127.0.0.1");
    params.port = server.port();
    params.database = S("srzh");
    params.user = kSrzhCustomer;
    params.password = kSrzhCode;
    params.sslKey = server.file(S("client-key.pem"));
    params.sslCert = server.file(S("client-cert.pem"));
    params.sslCa = server.file(S("ca.pem"));
    params.driver = kVerifiedTlsDriver;
    return params;
}

class SrzhCentre : public ::testing::Test {
public:
    // The tests of a suite share this server and its tables, so rows of an earlier test are still
    // there. A test finds its own by transfer id or receipt number.
    static void SetUpTestSuite() { s_server = StartSrzhCentre(); }
    static void TearDownTestSuite() { s_server.reset(); }

protected:
    void SetUp() override
    {
        ASSERT_EQ(s_server->problem(), QString());
        m_settings = SrzhCentreSettings(*s_server);
    }

    // Not part of SetUp: a test that needs the connection opens it itself. The connection object
    // is new for each test.
    void openCentre() { m_connection.open(SrzhCentreParams(*s_server)); }

    static inline std::unique_ptr<TlsCentreServer> s_server;
    SrzhConnectionSettings m_settings;
    DbConnection m_connection{S("srzh-centre")};
};
