#pragma once

#include <QDateTime>

class DbConnection;

// Fixes NOW() and CURDATE() of the session to the given moment, so statements and the
// program's server time agree on "today"; an invalid moment returns to the real clock.
void SetServerClock(DbConnection& connection, const QDateTime& moment);
