#pragma once

#include <QtGlobal>

class QProcess;
class QUrl;

// Every program the program starts gets standard input, output and error only. Whatever else the
// program holds (the logged-in database connection, files, sockets, device handles) stays its own:
// a report's script worker that its script escapes, an SSH tool or a viewer gains nothing by it.
// Use these three instead of QProcess::start, QProcess::startDetached and QDesktopServices::openUrl.

// Marks the program as no other process's to reach: a process of the same user (a report's script
// worker whose script escaped its engine, any other program of the desktop) can then neither attach
// to it, read its memory nor take its descriptors (pidfd_getfd), the logged-in database connection
// among them. The program's main calls it first; false when the system refused.
bool KeepOtherProcessesOut();

// Makes the next start() of `process` hand over the standard channels only: every other
// descriptor closes when the child's program begins (decided in the child, so a descriptor
// another thread opens meanwhile stays out too).
void KeepStandardChannelsOnly(QProcess& process);

// QProcess::startDetached (program, arguments, environment and folder as set on `process`) with
// the standard channels only. Qt runs no code of ours in a detached child, so every descriptor of
// the program is marked to close in a started program first.
[[nodiscard]] bool StartDetachedWithStandardChannelsOnly(QProcess& process, qint64* pid = nullptr);

// QDesktopServices::openUrl (the desktop's viewer, mail program or browser) with the standard
// channels only, as StartDetachedWithStandardChannelsOnly.
[[nodiscard]] bool OpenUrlWithStandardChannelsOnly(const QUrl& url);
