/*
 * Runs one external tool and blocks until it ends: starts it, feeds it the whole input, then turns
 * its exit state into a bool and an error text.
 */
#include "tool_runs.h"

#include <QProcess>

#include "support/text.h"

bool RunTool(const QString& program, const QStringList& arguments, const ToolRun& how, QString& problem)
{
    QProcess process;
    if (!how.environment.isEmpty())
        process.setProcessEnvironment(how.environment);
    process.setWorkingDirectory(how.workingFolder);
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        problem = program + S(" fehlt (Paket aus scripts/setup)");
        return false;
    }
    process.write(how.input);
    // Tools that read standard input to its end, such as the mariadb client, would wait forever
    // without this.
    process.closeWriteChannel();
    // A database server's first start makes its data folder: minutes on a loaded machine.
    process.waitForFinished(300000);
    if (how.output)
        *how.output = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        problem = program + S(": ") + QString::fromLocal8Bit(process.readAllStandardError());
        return false;
    }
    return true;
}
