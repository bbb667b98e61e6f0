/*
 * Starts the test executable again for one test and tells the child, through an environment
 * variable, that it is a child and which index it has.
 */
#include "support/child_processes.h"

#include <QCoreApplication>

namespace {
constexpr char kChildVariable[] = "MOVANTA_CHILD_INDEX";
} // namespace

std::unique_ptr<QProcess> StartChildTest(const QString& testName, int index, const QProcessEnvironment& environment)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(environment);
    // Inserted last, so the index wins over a value in the passed environment.
    env.insert(QLatin1String(kChildVariable), QString::number(index));
    process->setProcessEnvironment(env);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + testName});
    process->waitForStarted();
    return process;
}

bool IsChildRun()
{
    return qEnvironmentVariableIsSet(kChildVariable);
}

int ChildIndex()
{
    return qEnvironmentVariableIntValue(kChildVariable);
}
