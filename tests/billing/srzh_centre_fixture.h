#pragma once

#include <QFile>

#include <gtest/gtest.h>
#include <memory>

#include "billing/centres/centre_settings.h"
#include "data/core/db_connection.h"
#include "support/text.h"
#include "tls_centre_server.h"

// The SRZH centre for the tests: a TLS server with the database "srzh", the centre's five tables as
// the transfer fills them, and the customer K1001 whose account requires TLS.
class SrzhCentre : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        s_server = std::make_unique<TlsCentreServer>();
        if (!s_server->problem().isEmpty())
            return;
        (void)s_server->sql(
            S("CREATE DATABASE srzh; USE srzh;"
              "CREATE TABLE abrechnung_transfernummer (id INT AUTO_INCREMENT PRIMARY KEY, ik VARCHAR(9),"
              " srzh_abrechnungsnummer VARCHAR(20)) ENGINE=InnoDB;"
              "CREATE TABLE abrechnung_verordnung (id INT AUTO_INCREMENT PRIMARY KEY, id_transfernummer INT,"
              " belegnummer VARCHAR(20), belegnummerdruck VARCHAR(30), name VARCHAR(60), vorname VARCHAR(60),"
              " plz VARCHAR(10), ort VARCHAR(60), strasse VARCHAR(60), geburtsdatum DATE, versnr VARCHAR(20),"
              " verschreibungsdatum DATE, genehmigungsdatum DATE, genehmigungskennzeichen VARCHAR(30),"
              " betriebsstaettennummer VARCHAR(9), lebenslangearztnummer VARCHAR(9), kassenik VARCHAR(9),"
              " abrechnungscode VARCHAR(2), laenderkz VARCHAR(2), bruttogesamt DECIMAL(10,2), status VARCHAR(10),"
              " verordnungstyp INT, verordnungsart INT, verordnungsmuster INT, bundesland VARCHAR(2),"
              " ideinlieferungsart INT, idabrechnungsart INT) ENGINE=InnoDB;"
              "CREATE TABLE abrechnung_verordnungheilmittel (id INT AUTO_INCREMENT PRIMARY KEY, id_verordnung INT,"
              " positionsnummer VARCHAR(6), gesamtpreis DECIMAL(10,2), anzahl INT, bezeichnung VARCHAR(80)) "
              "ENGINE=InnoDB;"
              "CREATE TABLE abrechnung_verordnungtermine (id INT AUTO_INCREMENT PRIMARY KEY, id_heilmittel INT,"
              " behandlungsdatum DATE, einzelpreis DECIMAL(14,10), eTNB INT) ENGINE=InnoDB;"
              "CREATE TABLE abrechnung_verordnungdokument (id INT AUTO_INCREMENT PRIMARY KEY, id_verordnung INT,"
              " dokument LONGBLOB, lfd_dokNr INT) ENGINE=InnoDB;"
              "CREATE USER 'K1001'@'%' IDENTIFIED BY 'Z-7;x\"1' REQUIRE SSL;"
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
        m_connection.open(params);
    }

    static inline std::unique_ptr<TlsCentreServer> s_server;
    SrzhConnectionSettings m_settings;
    DbConnection m_connection{S("srzh-centre")};
};
