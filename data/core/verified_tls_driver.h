#pragma once

#include <QString>

// A Qt SQL driver over MariaDB Connector/C for connections that leave the office: TLS is required
// and the server's certificate is checked against the CA and against the host name it was asked
// for. Qt's QMYSQL checks the chain only, so any certificate of a trusted CA would pass for any
// host. Statements are sent as text; bound values are written into them as escaped literals.
//
// Connect options (as for QMYSQL): CLIENT_FOUND_ROWS, MYSQL_OPT_CONNECT_TIMEOUT, UNIX_SOCKET,
// SSL_KEY, SSL_CERT, SSL_CA; any other option refuses the connect.
inline const QString kVerifiedTlsDriver = QStringLiteral("MOVANTA_MARIADB_TLS");

// Makes kVerifiedTlsDriver known to QSqlDatabase; once per process, later calls do nothing.
void RegisterVerifiedTlsDriver();
