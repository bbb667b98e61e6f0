/*
 * Passes the worker's output on line by line under a prefix, up to a total limit. Chunks may end
 * anywhere, so take keeps an unfinished line in m_line, and finish must follow the last chunk to
 * print what remains.
 */
#include "reports/engine/script_worker_output.h"

#include <QChar>
#include <QString>

namespace {

// A line longer than this is passed on in pieces.
constexpr qsizetype WorkerOutputLineBytes = 4096;

} // namespace

void ScriptWorkerOutput::take(const QByteArray& chunk)
{
    for (const char c : chunk) {
        if (m_dropping)
            return;
        if (c == '\n') {
            passOn(m_line);
            m_line.clear();
            continue;
        }
        m_line.append(c);
        if (m_line.size() >= WorkerOutputLineBytes) {
            passOn(m_line);
            m_line.clear();
        }
    }
}

void ScriptWorkerOutput::finish()
{
    if (!m_line.isEmpty() && !m_dropping)
        passOn(m_line);
    m_line.clear();
}

void ScriptWorkerOutput::passOn(const QByteArray& line)
{
    // The limit counts the worker's own bytes, without prefixes. A line that would exceed it is
    // dropped whole, and m_dropping then keeps take and finish from printing more, so the notice
    // appears once.
    if (m_passed + line.size() > ScriptWorkerOutputLimit) {
        m_dropping = true;
        std::fputs("movanta-report-script: weitere Ausgaben des Reportskripts ausgelassen\n", m_to);
        std::fflush(m_to);
        return;
    }
    m_passed += line.size();
    // Escape sequences could retitle the user's terminal or make it answer into its input.
    QString text = QString::fromUtf8(line);
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control && c != u'\t')
            c = u'?';
    std::fputs(("movanta-report-script: " + text + u'\n').toLocal8Bit().constData(), m_to);
    std::fflush(m_to);
}
