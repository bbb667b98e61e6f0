#pragma once

#include <QString>
#include <QStringList>

#include <string>

class DbConnection;
class TFORM_HF;

// The member-card reader of a desk on the simulated terminal, named in the workstation's settings
// ("CTAPI\KUNDEN") as a desk names it, polling from the main window.
class DeskCardReader {
public:
    static constexpr quint16 kTerminal = 51;

    // Shows the window, which starts the reader; polling() tells whether it polls.
    explicit DeskCardReader(TFORM_HF& window);
    ~DeskCardReader();
    DeskCardReader(const DeskCardReader&) = delete;
    DeskCardReader& operator=(const DeskCardReader&) = delete;

    bool polling() const;
    // Puts the card in and waits, without letting events run, until the reader has seen it: its
    // hand-over to the desk then waits for the next event processing, whoever lets events run.
    bool putInSeen(const std::string& image);
    int ejects() const;

private:
    TFORM_HF& m_window;
};

// Today's visits of the location as "RKV_ID|Leistung", in id order.
QStringList VisitsToday(DbConnection& db, int standort = 1);
// Deletes today's visits with their rows, so that the next visits take the same numbers.
void DeleteTodaysVisits(DbConnection& db);
