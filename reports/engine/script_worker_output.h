#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>

// What the report script worker writes to its standard error (a script's console.log, a test
// build's sanitizer report) is a pipe the program reads, and reaches the program's standard error
// as text: line by line, each control character (a terminal's escape sequence, a bell) shown as
// '?', and at most ScriptWorkerOutputLimit bytes of one worker; the rest is read and dropped, so
// that the worker neither blocks on a full pipe nor fills the program's memory.
constexpr qint64 ScriptWorkerOutputLimit = 1024 * 1024;

class ScriptWorkerOutput {
public:
    explicit ScriptWorkerOutput(std::FILE* to = stderr) : m_to(to) {}

    // Passes on the complete lines of what was read so far.
    void take(const QByteArray& chunk);
    // Passes on the rest once the worker has ended.
    void finish();

private:
    void passOn(const QByteArray& line);

    std::FILE* m_to;
    QByteArray m_line;
    qint64 m_passed = 0;
    bool m_dropping = false;
};
