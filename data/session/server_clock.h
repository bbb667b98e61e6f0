#pragma once

#include <QDateTime>

class TDM;

// The server's date and time, from the data module's cache while its keep-alive runs.
class ServerClock {
public:
    explicit ServerClock(TDM* dm) : m_dm(dm) {}

    // Throws DataError when the server can't be read.
    QDateTime now(bool force = false);
    QDate today();

private:
    TDM* m_dm;
};
