/*
 * Reads from Linux's /proc which descriptors a process holds, which of them it was handed at its
 * start, and which children this process has. InheritableDescriptor supplies a descriptor that
 * would show up in a child if it were passed on. DescriptorProbe covers children too short-lived
 * to inspect: it sets the log's path in the environment, wraps programs in scripts that run the
 * probe first, and reads the log back.
 */
#include "support/descriptors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace {

QList<int> descriptorNumbers(qint64 pid)
{
    QList<int> numbers;
    // Links to sockets and pipes have no file behind them, and QDir lists such links only with the
    // System filter.
    for (const QString& name : QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryList(QDir::Files | QDir::System))
        numbers << name.toInt();
    // The folder is sorted as text, with 10 before 2.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

} // namespace

// Opened without O_CLOEXEC, so it stays open across exec.
InheritableDescriptor::InheritableDescriptor() : m_fd(open("/dev/null", O_RDONLY)) {}

InheritableDescriptor::~InheritableDescriptor()
{
    if (m_fd >= 0)
        close(m_fd);
}

QString HeldDescriptors(qint64 pid)
{
    QStringList numbers;
    for (const int fd : descriptorNumbers(pid))
        numbers << QString::number(fd);
    return numbers.join(u' ');
}

QString HandedDescriptors(qint64 pid)
{
    QStringList numbers;
    for (const int fd : descriptorNumbers(pid)) {
        QFile info(QStringLiteral("/proc/%1/fdinfo/%2").arg(pid).arg(fd));
        // A descriptor closed since the listing is skipped.
        if (!info.open(QIODevice::ReadOnly))
            continue;
        // "flags:\t02000002": octal, O_CLOEXEC among them.
        for (const QByteArray& line : info.readAll().split('\n')) {
            // The example has the close-on-exec bit set on x86, so it would be left out.
            if (line.startsWith("flags:") && (line.mid(6).trimmed().toInt(nullptr, 8) & O_CLOEXEC) == 0)
                numbers << QString::number(fd);
        }
    }
    return numbers.join(u' ');
}

QStringList HeldDescriptorTargets(qint64 pid)
{
    QStringList held;
    for (const int fd : descriptorNumbers(pid))
        held << QString::number(fd) + u' ' +
                    QFileInfo(QStringLiteral("/proc/%1/fd/%2").arg(pid).arg(fd)).symLinkTarget().section(u'/', -1);
    return held;
}

std::vector<qint64> ChildProcesses(const QString& programName)
{
    std::vector<qint64> children;
    const QString self = QString::number(getpid());
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces and brackets, the rest follows the last ')'.
        const QString text = QString::fromUtf8(stat.readAll());
        // Skipping the bracket and the blank leaves the state at index 0 and the parent at index
        // 1.
        const QStringList after = text.mid(text.lastIndexOf(u')') + 2).split(u' ');
        if (after.value(1) != self)
            continue;
        if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget().section(u'/', -1) == programName)
            children.push_back(pid);
    }
    return children;
}

DescriptorProbe::DescriptorProbe()
{
    // An unset variable and an empty one read the same through qgetenv, so the difference is kept
    // for the destructor.
    m_hadLog = qEnvironmentVariableIsSet("MOVANTA_FD_PROBE_LOG");
    m_oldLog = qgetenv("MOVANTA_FD_PROBE_LOG");
    qputenv("MOVANTA_FD_PROBE_LOG", QFile::encodeName(m_dir.filePath(QStringLiteral("probe.log"))));
    QDir(m_dir.path()).mkpath(QStringLiteral("bin"));
}

DescriptorProbe::~DescriptorProbe()
{
    if (m_hadLog)
        qputenv("MOVANTA_FD_PROBE_LOG", m_oldLog);
    else
        qunsetenv("MOVANTA_FD_PROBE_LOG");
}

QString DescriptorProbe::program()
{
    return QStringLiteral(MOVANTA_FD_PROBE);
}

QString DescriptorProbe::wrap(const QString& name, const QString& realProgram)
{
    const QString path = QDir(wrapperFolder()).filePath(name);
    QFile script(path);
    if (script.open(QIODevice::WriteOnly)) {
        // exec keeps the process id, and "$@" passes the arguments on unchanged.
        script.write("#!/bin/sh\nexec '" + QFile::encodeName(program()) + "' '" + QFile::encodeName(realProgram) +
                     "' \"$@\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    }
    return path;
}

QStringList DescriptorProbe::lines() const
{
    QFile log(m_dir.filePath(QStringLiteral("probe.log")));
    // No log means that no probe has run yet.
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
}
