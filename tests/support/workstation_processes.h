#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Workstations as separate processes: copies of the running test program, each with its own
// connections, that start their work at the same moment. Shared-database promises (ids, locks,
// one writer wins) are only shown this way: threads of one process share more than
// workstations do.

// What a copy is told, and how it talks back.
struct WorkstationContext {
    int index = 0;         // 0 .. count - 1
    QStringList arguments; // as the test passed them
    // Connected and ready: waits until every copy is, then returns (the common start).
    std::function<void()> ready;
    // One line of the answer the test reads.
    std::function<void(const QString& line)> report;
};

// The work of a copy: answers its exit code (0 when it did what it should).
using WorkstationRole = std::function<int(const WorkstationContext& context)>;

// Registers a role under a name; called from a static initialiser of the test source.
bool RegisterWorkstationRole(const char* name, WorkstationRole role);

// In main(): when this process was started as a workstation, runs its role and answers the exit
// code; -1 for a normal run.
int RunWorkstationRoleIfAsked();

struct WorkstationRun {
    int exitCode = -1;   // -1: crashed or did not finish in time
    QStringList lines;   // what it reported, in order
    QString errorOutput; // its standard error
};

// Starts `count` copies of this program in the role, lets them begin together once all are
// ready and waits for all of them (at most timeoutMs in all).
std::vector<WorkstationRun> RunWorkstationProcesses(const QString& role, int count, const QStringList& arguments = {},
                                                    int timeoutMs = 180000);

// One copy that works while the test does: it goes on as soon as it has said it is ready.
class WorkstationProcess {
public:
    WorkstationProcess(const QString& role, const QStringList& arguments = {});
    ~WorkstationProcess(); // a copy still running is killed
    WorkstationProcess(const WorkstationProcess&) = delete;
    WorkstationProcess& operator=(const WorkstationProcess&) = delete;

    // Waits until the copy is ready (false when it ended before or the time ran out).
    bool waitUntilReady(int timeoutMs = 60000);
    // Waits for its end (killed when the time runs out) and answers what it did.
    WorkstationRun finish(int timeoutMs = 60000);

private:
    struct Started;
    std::unique_ptr<Started> m_started;
};

// The errors of the runs that failed, for a failure message (empty when all succeeded).
QString FailedWorkstations(const std::vector<WorkstationRun>& runs);
// For ASSERT_TRUE: every copy ended with 0; otherwise what the failed ones wrote.
::testing::AssertionResult AllWorkstationsSucceeded(const std::vector<WorkstationRun>& runs);
// The lines all copies reported, in the order of the copies.
QStringList ReportedLines(const std::vector<WorkstationRun>& runs);
