#pragma once

#include <QString>
#include <QStringList>

#include "support/workstation_processes.h"

// Another desk that holds locks while the test's work runs, in a process of its own: it runs the
// statements in a transaction (or under LOCK TABLES), says it is ready, waits until a session of
// the suite's database waits for one of its locks, and then ends that wait. It reports "waited",
// then how the wait ended, and gives its locks up by ending (or by its commit).
class LockingDesk {
public:
    enum class Ending {
        ServerTimeout, // the waiting statement runs into the server's lock wait timeout
        EndsStatement, // KILL QUERY: the statement fails at once, as at a timeout
        Commits,       // COMMIT: the waiting statement goes on and finds what the desk wrote
        // Holds the locks of every statement but the last; once a session waits, runs the last, which
        // waits for that session's locks in turn (a deadlock: the server takes back the lighter of
        // the two), and commits: reports "ran last" or "failed <server code>", then "committed".
        RunsLastThenCommits,
    };

    LockingDesk(const QString& database, Ending ending, const QStringList& statements);
    // Waits until the locks are held.
    bool waitUntilLocked() { return m_process.waitUntilReady(); }
    // Waits for its end: the lines it reported.
    WorkstationRun finish() { return m_process.finish(); }

private:
    WorkstationProcess m_process;
};
