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
class SrzhCentre : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        s_server = std::make_unique<TlsCentreServer>();
        if (!s_server->problem().isEmpty())
            return;
        QFile tables(SourceDir() + S("/db/centre/srzh.sql"));
        if (!tables.open(QIODevice::ReadOnly))
            return;
        (void)s_server->sql(S("CREATE DATABASE srzh; USE srzh;") + QString::fromUtf8(tables.readAll()) +
                            S("CREATE USER 'K1001'@'%' IDENTIFIED BY 'Z-7;x\"1' REQUIRE SSL;"
                              "GRANT SELECT, INSERT ON srzh.* TO 'K1001'@'%';"));
    }
    static void TearDownTestSuite() { s_server.reset(); }

protected:
    void SetUp() override
    {
        ASSERT_EQ(s_server->problem(), QString());
        QFile der(s_server->file(S("client-key.der")));
        ASSERT_TRUE(der.open(QIODevice::ReadOnly));
        m_settings = {S("127.0.0.1"),
                      s_server->port(),
                      S("srzh"),
                      QString::fromLatin1(der.readAll().toBase64()),
                      s_server->file(S("client-cert.pem")),
                      s_server->file(S("ca.pem"))};
    }

    // The centre connection as the login opens it.
    void openCentre()
    {
        ConnectionParams params;
        params.host = S("127.0.0.1");
        params.port = s_server->port();
        params.database = S("srzh");
        params.user = S("K1001");
        params.password = S("Z-7;x\"1");
        params.sslKey = s_server->file(S("client-key.pem"));
        params.sslCert = s_server->file(S("client-cert.pem"));
        params.sslCa = s_server->file(S("ca.pem"));
        params.driver = kVerifiedTlsDriver;
        m_connection.open(params);
    }

    static inline std::unique_ptr<TlsCentreServer> s_server;
    SrzhConnectionSettings m_settings;
    DbConnection m_connection{S("srzh-centre")};
};
