#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>

// Watches every statement the program runs while it stands and keeps each SELECT that reads data
// of the money right's list (data/session/money_data.h), as "what: statement"; "?" for a statement
// that cannot be split as a report statement is and names a table of the list.
class MoneyReads {
public:
    MoneyReads();
    ~MoneyReads();
    MoneyReads(const MoneyReads&) = delete;
    MoneyReads& operator=(const MoneyReads&) = delete;

    QStringList reads();

private:
    QMutex m_mutex;
    QStringList m_reads;
};
