#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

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

// The administrator's desk, a process of its own, hides the main window's entry `entry` (its name
// in the rights definition: "VOA", "REU") from the front desk's group (2), as the rights editor
// stores it.
::testing::AssertionResult AdministratorHidesFromTheFrontDesk(const QString& database, const QString& entry);
