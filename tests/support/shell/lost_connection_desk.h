#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <string>

#include "data/core/db_connection.h"
#include "support/shell/desk_card_reader.h"
#include "support/shell/desk_window.h"

struct WorkstationContext;

// A desk in a workstation process whose connection to the server is lost while its work runs: the
// administrator logged in at Mitte at 09:30 today, without digital signatures, with the member-card
// reader. The caller registers the libraries its work needs first (the check-in's among them).
class LostConnectionDesk {
public:
    explicit LostConnectionDesk(const QString& database);
    ~LostConnectionDesk();

    // Logged in and the reader polls.
    bool ready() const;
    MasterdataDesk& desk() { return m_desk; }
    // The server ends the desk's main session and the card is put in: its check-in, at the next
    // event processing, finds the connection lost. False when the reader did not see the card.
    bool loseConnectionAndPutIn(const std::string& card);
    // Answers the loss with "Programm beenden", starts the work inside the program's event loop and
    // runs the loop; reports "ended" once it has returned. Were the end refused, the desk would go
    // on with a dead connection: after 20 s it reports "still running" and the process exits.
    void runUntilTheEnd(const WorkstationContext& context, const std::function<void()>& start);

private:
    MasterdataDesk m_desk;
    bool m_loggedIn = false;
    std::unique_ptr<DeskCardReader> m_reader;
    DbConnection m_server;
    qint64 m_session = 0;
};
