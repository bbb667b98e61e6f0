#include "support/child_processes.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>

namespace {
constexpr char kChildVariable[] = "MOVANTA_CHILD_INDEX";
constexpr char kStartFileVariable[] = "MOVANTA_CHILD_START_FILE";
} // namespace

std::unique_ptr<QProcess> StartChildTest(const QString& testName, int index, const QProcessEnvironment& environment)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(environment);
    env.insert(QLatin1String(kChildVariable), QString::number(index));
    process->setProcessEnvironment(env);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + testName});
    process->waitForStarted();
    return process;
}

std::vector<std::unique_ptr<QProcess>> RunChildrenAtOnce(const QString& testName, int count,
                                                         const QProcessEnvironment& environment, int timeoutMs)
{
    QTemporaryDir folder;
    const QString startFile = folder.filePath(QStringLiteral("start"));
    QProcessEnvironment env = environment;
    env.insert(QLatin1String(kStartFileVariable), startFile);
    std::vector<std::unique_ptr<QProcess>> children;
    for (int i = 0; i < count; ++i)
        children.push_back(StartChildTest(testName, i, env));
    // Every child is up (its start-up takes longer than the statements that follow).
    QThread::msleep(300);
    QFile(startFile).open(QIODevice::WriteOnly);
    const QDeadlineTimer deadline(timeoutMs);
    for (auto& child : children)
        child->waitForFinished(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1)));
    return children;
}

bool IsChildRun()
{
    return qEnvironmentVariableIsSet(kChildVariable);
}

int ChildIndex()
{
    return qEnvironmentVariableIntValue(kChildVariable);
}

void WaitForStartSignal()
{
    const QString startFile = qEnvironmentVariable(kStartFileVariable);
    if (startFile.isEmpty())
        return;
    const QDeadlineTimer deadline(30000);
    while (!QFile::exists(startFile) && !deadline.hasExpired())
        QThread::msleep(5);
}
