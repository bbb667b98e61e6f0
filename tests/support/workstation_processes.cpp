/*
 * Runs copies of the test program as child processes and talks to them over pipes. The environment
 * names the role, a copy that calls ready() prints a ready line and blocks on its standard input
 * until go arrives, and reports come back as prefixed lines. Both the group run and the single
 * process build on startCopy, WorkstationCopy::take and runOf, which start a copy, split its
 * output and collect the result.
 */
#include "support/workstation_processes.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <string>

namespace {
const char* const kRoleVariable = "MOVANTA_WORKSTATION_ROLE";
const char* const kIndexVariable = "MOVANTA_WORKSTATION_INDEX";
const QByteArray kReadyLine = "#ready";
// The prefix tells reports from other output; a reported text of #ready arrives as "> #ready" and
// is not taken for the signal.
const QByteArray kReportPrefix = "> ";

// A local static, so it exists when static initialisers of other sources register roles, whatever
// their order.
QHash<QString, WorkstationRole>& roles()
{
    static QHash<QString, WorkstationRole> registered;
    return registered;
}

void writeLine(const QByteArray& line)
{
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    // Output to a pipe is block buffered; unflushed, the ready line would stay here while both
    // sides wait.
    std::fflush(stdout);
}

} // namespace

// One copy seen from the test: its output split into lines as it arrives.
struct WorkstationCopy {
    std::unique_ptr<QProcess> process;
    QByteArray pending;
    QStringList lines;
    bool ready = false;

    // A read may end in mid-line: after "> a", a line break and "> b", the line a is taken and ">
    // b" stays in pending until its own line break comes. Decoding whole lines keeps split UTF-8
    // characters intact. Lines with neither mark are dropped.
    void take()
    {
        pending += process->readAllStandardOutput();
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            if (line == kReadyLine)
                ready = true;
            else if (line.startsWith(kReportPrefix))
                lines << QString::fromUtf8(line.mid(kReportPrefix.size()));
        }
    }
    bool running() const { return process->state() != QProcess::NotRunning; }
};

namespace {

void startCopy(WorkstationCopy& copy, const QString& role, int index, const QStringList& arguments)
{
    copy.process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kRoleVariable), role);
    env.insert(QString::fromLatin1(kIndexVariable), QString::number(index));
    copy.process->setProcessEnvironment(env);
    copy.process->start(QCoreApplication::applicationFilePath(), arguments);
}

// What a copy did; one still running is killed first.
WorkstationRun runOf(WorkstationCopy& copy)
{
    WorkstationRun run;
    if (copy.running()) {
        copy.process->kill();
        copy.process->waitForFinished(5000);
    } else if (copy.process->exitStatus() == QProcess::NormalExit) {
        run.exitCode = copy.process->exitCode();
    }
    // Fetches what was written between the last poll and the end; a final line without a line
    // break is not reported.
    copy.take();
    run.lines = copy.lines;
    run.errorOutput = QString::fromUtf8(copy.process->readAllStandardError());
    return run;
}
} // namespace

bool RegisterWorkstationRole(const char* name, WorkstationRole role)
{
    roles().insert(QString::fromUtf8(name), std::move(role));
    return true;
}

// Needs the application object, for its arguments. Besides the role's own codes, 2 means it threw
// a std::exception and 3 that the name is unknown; the reason goes to standard error, which ends
// up in the test's failure message.
int RunWorkstationRoleIfAsked()
{
    const QString name = qEnvironmentVariable(kRoleVariable);
    if (name.isEmpty())
        return -1;
    const auto role = roles().constFind(name);
    if (role == roles().constEnd()) {
        std::fprintf(stderr, "unknown workstation role %s\n", qPrintable(name));
        return 3;
    }
    WorkstationContext context;
    context.index = qEnvironmentVariableIntValue(kIndexVariable);
    context.arguments = QCoreApplication::arguments().mid(1);
    context.ready = [] {
        writeLine(kReadyLine);
        std::string go;
        // Blocks until the test's line arrives or the input is closed.
        std::getline(std::cin, go);
    };
    // The text should hold no line break: what follows one would arrive without the prefix.
    context.report = [](const QString& line) { writeLine(kReportPrefix + line.toUtf8()); };
    try {
        return (*role)(context);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
}

std::vector<WorkstationRun> RunWorkstationProcesses(const QString& role, int count, const QStringList& arguments,
                                                    int timeoutMs)
{
    // One deadline spans both loops: of 180 s, 20 s spent getting ready leave 160 s for the work.
    const QDeadlineTimer deadline(timeoutMs);
    std::vector<WorkstationCopy> copies(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        startCopy(copies[static_cast<size_t>(i)], role, i, arguments);

    // A copy that ended before it was ready counts as ready: the others must not wait for it.
    const auto allReady = [&] {
        for (WorkstationCopy& copy : copies) {
            copy.take();
            if (!copy.ready && copy.running())
                return false;
        }
        return true;
    };
    while (!allReady() && !deadline.hasExpired()) {
        for (WorkstationCopy& copy : copies) {
            // The short wait keeps one slow copy from holding up the reading of the others.
            if (!copy.ready && copy.running())
                copy.process->waitForReadyRead(5);
        }
    }
    // write() only queues the line; the waits below send it.
    for (WorkstationCopy& copy : copies) {
        if (copy.running())
            copy.process->write("go\n");
    }

    // All are drained while any runs: a copy blocked on a full pipe could hold a lock another waits for.
    const auto anyRunning = [&] {
        return std::any_of(copies.begin(), copies.end(), [](const WorkstationCopy& copy) { return copy.running(); });
    };
    while (anyRunning() && !deadline.hasExpired()) {
        for (WorkstationCopy& copy : copies) {
            if (copy.running())
                copy.process->waitForFinished(10);
            copy.take();
        }
    }

    // Copies still running after the deadline are killed here, and the results keep the order of
    // the indexes.
    std::vector<WorkstationRun> runs;
    for (WorkstationCopy& copy : copies)
        runs.push_back(runOf(copy));
    return runs;
}

struct WorkstationProcess::Started {
    WorkstationCopy copy;
    bool going = false;
};

WorkstationProcess::WorkstationProcess(const QString& role, const QStringList& arguments)
    : m_started(std::make_unique<Started>())
{
    startCopy(m_started->copy, role, 0, arguments);
}

// Defined here because unique_ptr needs the complete Started to delete it.
WorkstationProcess::~WorkstationProcess()
{
    if (m_started->copy.running())
        (void)runOf(m_started->copy);
}

bool WorkstationProcess::waitUntilReady(int timeoutMs)
{
    WorkstationCopy& copy = m_started->copy;
    const QDeadlineTimer deadline(timeoutMs);
    copy.take();
    while (!copy.ready && copy.running() && !deadline.hasExpired()) {
        copy.process->waitForReadyRead(5);
        copy.take();
    }
    // The going flag keeps a second go from being sent when finish() comes through here again.
    if (copy.ready && copy.running() && !m_started->going) {
        // Sent at once: the test works on without letting the process's events run.
        copy.process->write("go\n");
        copy.process->waitForBytesWritten(5000);
        m_started->going = true;
    }
    return copy.ready;
}

// For a role that calls ready(), waitUntilReady() comes first: here the ready line is looked for
// once, without waiting, and go is sent only if it has arrived.
WorkstationRun WorkstationProcess::finish(int timeoutMs)
{
    WorkstationCopy& copy = m_started->copy;
    const QDeadlineTimer deadline(timeoutMs);
    (void)waitUntilReady(0);
    // Drained while it runs: a copy blocked on a full pipe would never end.
    while (copy.running() && !deadline.hasExpired()) {
        copy.process->waitForFinished(10);
        copy.take();
    }
    return runOf(copy);
}

// Keeps the last 2000 characters of each error text. Runs count from 0, so the second one ending
// with code 2 gives "workstation 1 (exit 2): " and its text.
QString FailedWorkstations(const std::vector<WorkstationRun>& runs)
{
    QStringList failures;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (runs[i].exitCode != 0)
            failures << QStringLiteral("workstation %1 (exit %2): %3")
                            .arg(i)
                            .arg(runs[i].exitCode)
                            .arg(runs[i].errorOutput.trimmed().right(2000));
    }
    return failures.join(u'\n');
}

::testing::AssertionResult AllWorkstationsSucceeded(const std::vector<WorkstationRun>& runs)
{
    const QString failed = FailedWorkstations(runs);
    if (failed.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << failed.toStdString();
}

QStringList ReportedLines(const std::vector<WorkstationRun>& runs)
{
    QStringList lines;
    for (const WorkstationRun& run : runs)
        lines << run.lines;
    return lines;
}
