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
const QByteArray kReportPrefix = "> ";

QHash<QString, WorkstationRole>& roles()
{
    static QHash<QString, WorkstationRole> registered;
    return registered;
}

void writeLine(const QByteArray& line)
{
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// One copy seen from the test: its output split into lines as it arrives.
struct Copy {
    std::unique_ptr<QProcess> process;
    QByteArray pending;
    QStringList lines;
    bool ready = false;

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
} // namespace

bool RegisterWorkstationRole(const char* name, WorkstationRole role)
{
    roles().insert(QString::fromUtf8(name), std::move(role));
    return true;
}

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
        std::getline(std::cin, go);
    };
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
    const QDeadlineTimer deadline(timeoutMs);
    std::vector<Copy> copies(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Copy& copy = copies[static_cast<size_t>(i)];
        copy.process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kRoleVariable), role);
        env.insert(QString::fromLatin1(kIndexVariable), QString::number(i));
        copy.process->setProcessEnvironment(env);
        copy.process->start(QCoreApplication::applicationFilePath(), arguments);
    }

    // A copy that ended before it was ready counts as ready: the others must not wait for it.
    const auto allReady = [&] {
        for (Copy& copy : copies) {
            copy.take();
            if (!copy.ready && copy.running())
                return false;
        }
        return true;
    };
    while (!allReady() && !deadline.hasExpired()) {
        for (Copy& copy : copies) {
            if (!copy.ready && copy.running())
                copy.process->waitForReadyRead(5);
        }
    }
    for (Copy& copy : copies) {
        if (copy.running())
            copy.process->write("go\n");
    }

    // All are drained while any runs: a copy blocked on a full pipe could hold a lock another waits for.
    const auto anyRunning = [&] {
        return std::any_of(copies.begin(), copies.end(), [](const Copy& copy) { return copy.running(); });
    };
    while (anyRunning() && !deadline.hasExpired()) {
        for (Copy& copy : copies) {
            if (copy.running())
                copy.process->waitForFinished(10);
            copy.take();
        }
    }

    std::vector<WorkstationRun> runs;
    for (Copy& copy : copies) {
        WorkstationRun run;
        if (copy.running()) {
            copy.process->kill();
            copy.process->waitForFinished(5000);
        } else if (copy.process->exitStatus() == QProcess::NormalExit) {
            run.exitCode = copy.process->exitCode();
        }
        copy.take();
        run.lines = copy.lines;
        run.errorOutput = QString::fromUtf8(copy.process->readAllStandardError());
        runs.push_back(std::move(run));
    }
    return runs;
}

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
