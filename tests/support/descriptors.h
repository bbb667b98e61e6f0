#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

// A child process of the program gets standard input, output and error only: these read what a
// child holds. A test keeps the program's database connection open while the child starts, and an
// InheritableDescriptor besides, so that a child given more would show it.

// An open file without close-on-exec, as a device layer or a library may hold one.
class InheritableDescriptor {
public:
    InheritableDescriptor();
    ~InheritableDescriptor();
    InheritableDescriptor(const InheritableDescriptor&) = delete;
    InheritableDescriptor& operator=(const InheritableDescriptor&) = delete;
    int number() const { return m_fd; }

private:
    int m_fd = -1;
};

// The descriptors process `pid` holds, by number ("0 1 2"); empty when it is gone.
QString HeldDescriptors(qint64 pid);
// Those it was handed when its program started ("0 1 2"): a descriptor a process opens itself
// carries close-on-exec (Qt opens every one so), one it got from its parent never does.
QString HandedDescriptors(qint64 pid);
// What each descriptor is ("3 eventfd", "4 socket:[1234]"), for messages.
QStringList HeldDescriptorTargets(qint64 pid);

// The running children of this process whose program file is named `programName`.
std::vector<qint64> ChildProcesses(const QString& programName);

// movanta-fd-probe in front of the programs the program starts: each start adds a line
// "<program>: 0 1 2" to a log. The log is set in the environment (MOVANTA_FD_PROBE_LOG) while
// the object lives, so children started meanwhile find it.
class DescriptorProbe {
public:
    DescriptorProbe();
    ~DescriptorProbe();
    DescriptorProbe(const DescriptorProbe&) = delete;
    DescriptorProbe& operator=(const DescriptorProbe&) = delete;

    // The probe itself: notes its descriptors and ends.
    static QString program();
    // A script named `name` in wrapperFolder() that notes what it got and then runs `realProgram`
    // with its arguments (put the folder in front of PATH).
    QString wrap(const QString& name, const QString& realProgram);
    QString wrapperFolder() const { return m_dir.filePath(QStringLiteral("bin")); }
    // The lines so far.
    QStringList lines() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_oldLog;
    bool m_hadLog = false;
};
