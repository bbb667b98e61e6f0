/*
 * Runs a report's script in a separate worker process and turns texts with bracketed expressions
 * into finished text. Setters only queue frames in an outbox or mark state as stale; ask() starts
 * the worker on first use, sends the queue with one question and serves the worker's own requests
 * until the answer comes. Plain fields and counters are read here without the worker. Time spent
 * inside is added up over the object's life against one limit. The first failure is kept, and
 * every later ask() throws it again.
 */
#include "reports/engine/report_script.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <QTime>
#include <QVariantMap>

#include <algorithm>

#include "data/core/child_process.h"
#include "data/core/money.h"
#include "data/core/user_waits.h"
#include "reports/engine/engine_texts.h"
#include "reports/engine/report_data.h"
#include "reports/engine/report_error.h"
#include "reports/engine/report_value_format.h"

namespace {

// Amounts of money reach expressions, formats and sums as numbers: the script knows no other kind.
QVariant scriptValue(const QVariant& v)
{
    // The division is done in double because whole numbers would drop the cents: 1999 cents give
    // 19.99, not 19.
    if (v.metaType() == QMetaType::fromType<Money>())
        return static_cast<double>(v.value<Money>().cents()) / 100.0;
    return v;
}

const QRegularExpression& fieldPattern()
{
    // Matches exactly two words joined by one dot, with blanks allowed around them. "Kunden.Name"
    // fits; "a.b.c" and "a.b + 1" do not and are left to the script engine. The Unicode option
    // lets umlauts count as word characters.
    static const QRegularExpression re(QStringLiteral("^\\s*([\\w]+)\\.([\\w]+)\\s*$"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

std::chrono::milliseconds g_scriptTimeLimitForTests{0};

std::chrono::milliseconds scriptTimeLimit()
{
    // Zero, the start value, stands for the normal limit, so a test can go back to it by setting
    // zero.
    return g_scriptTimeLimitForTests.count() > 0 ? g_scriptTimeLimitForTests : ReportScriptTimeLimit;
}

// A field is handed to the worker as a whole column up to this size (pictures need not be), and a
// row at a time beyond it.
constexpr qint64 ColumnHandOverBytes = 4 * 1024 * 1024;

// Counts a flat 16 bytes per value plus the content of strings and byte arrays. A string takes two
// bytes per UTF-16 unit, so "abc" counts as 22.
qint64 approximateBytes(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QString:
        return 16 + 2 * static_cast<qint64>(v.toString().size());
    case QMetaType::QByteArray:
        return 16 + static_cast<qint64>(v.toByteArray().size());
    default:
        return 16;
    }
}

// Beside the program, else the one the build made.
QString workerPath()
{
    // The program's folder is known only once an application object exists; without one the bare
    // name is looked up in the working directory.
    const QString beside = QCoreApplication::instance()
                               ? QDir(QCoreApplication::applicationDirPath()).filePath(ReportScriptWorkerName())
                               : ReportScriptWorkerName();
    if (QFileInfo(beside).isExecutable())
        return QFileInfo(beside).absoluteFilePath();
#ifdef MOVANTA_REPORT_SCRIPT_WORKER
    const QString built = QStringLiteral(MOVANTA_REPORT_SCRIPT_WORKER);
    if (QFileInfo(built).isExecutable())
        return built;
#endif
    // Returned although nothing executable was found there: the start then fails and startWorker()
    // names this path in its message.
    return QFileInfo(beside).absoluteFilePath();
}

// A script that escapes its engine finds nothing of the program's environment (the desktop's and
// agents' sockets, passwords a start script set): the worker gets the time zone and language its
// dates follow, and a test build's sanitizer options.
QProcessEnvironment workerEnvironment()
{
    const QProcessEnvironment program = QProcessEnvironment::systemEnvironment();
    QProcessEnvironment worker;
    // Qt warns about and replaces a language without UTF-8.
    worker.insert(QStringLiteral("LANG"), program.value(QStringLiteral("LANG"), QStringLiteral("C.UTF-8")));
    for (const char* name : {"LC_ALL", "TZ", "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        const QString key = QLatin1String(name);
        // An unset variable stays unset. Passing it on as empty would change its meaning, as an
        // empty TZ means UTC and not the system's zone.
        if (program.contains(key))
            worker.insert(key, program.value(key));
    }
    return worker;
}

QString endedMessage()
{
    return QStringLiteral("Report_Error: Das Reportskript brauchte mehr Speicher, als ein Report belegen darf (%1 MB), "
                          "oder ist abgestürzt und wurde abgebrochen. Bitte prüfen Sie das Skript des Reports.")
        .arg(ReportScriptMemoryLimitMB);
}

} // namespace

void SetReportScriptTimeLimitForTests(std::chrono::milliseconds limit)
{
    g_scriptTimeLimitForTests = limit;
}

ReportScript::ReportScript(QObject* parent) : QObject(parent) {}

ReportScript::~ReportScript()
{
    stopWorker();
}

// Entries nest, because a program function called by the script may use the engine again. Only the
// outermost one starts the clock, so nested time is not counted twice.
void ReportScript::enterEngine(Work work)
{
    if (m_entered++ > 0)
        return;
    if (m_engineTime >= scriptTimeLimit()) {
        // Taken back before the throw, else the count would stay at 1 and a later entry would pass
        // as nested, without a time check.
        --m_entered;
        timeUp(work);
    }
    m_enteredAt = std::chrono::steady_clock::now();
    m_waitedAtEntry = TimeWaitedForUser();
}

void ReportScript::leaveEngine()
{
    if (--m_entered > 0)
        return;
    m_engineTime += sinceEntered();
}

void ReportScript::checkTime(Work work)
{
    // m_engineTime receives the running stretch only when the outermost entry is left, so inside
    // the engine that stretch is added here.
    const auto spent = m_entered > 0 ? m_engineTime + sinceEntered() : m_engineTime;
    if (spent >= scriptTimeLimit())
        timeUp(work);
}

// Ten seconds since entry with four of them spent waiting for the user count as six.
std::chrono::steady_clock::duration ReportScript::sinceEntered() const
{
    // A box a script function shows waits for the user, not for the run.
    return std::chrono::steady_clock::now() - m_enteredAt - (TimeWaitedForUser() - m_waitedAtEntry);
}

// Never returns, as endWorker() throws on both paths; the layout case therefore needs no else.
void ReportScript::timeUp(Work work)
{
    const double seconds = std::chrono::duration<double>(scriptTimeLimit()).count();
    if (work == Work::Layout)
        endWorker(QStringLiteral("Report_Error: Der Report brauchte länger als %1 Sekunden, um seine Seiten zu setzen, "
                                 "und wurde abgebrochen. Bitte kürzen Sie die Texte, nehmen Sie Objekte aus den "
                                 "Bändern oder schränken Sie die Abfragen im Skript des Reports ein.")
                      .arg(QLocale(QLocale::German).toString(seconds)));
    endWorker(QStringLiteral("Report_Error: Das Reportskript lief länger als %1 Sekunden und wurde abgebrochen. "
                             "Bitte prüfen Sie das Skript des Reports auf eine Schleife ohne Ende.")
                  .arg(QLocale(QLocale::German).toString(seconds)));
}

// Channels, environment and the reader of the error output are set before start(), since the child
// process takes them over when it is launched.
void ReportScript::startWorker()
{
    m_worker = std::make_unique<QProcess>();
    // Its output is ours to read, and so are its messages (console.log of a script): its standard
    // error is no terminal it could type into. Read as they come, also while the program waits.
    m_worker->setProcessChannelMode(QProcess::SeparateChannels);
    connect(m_worker.get(), &QProcess::readyReadStandardError, this,
            [this] { m_workerOutput.take(m_worker->readAllStandardError()); });
    // What a script escaping its engine could use of the program stays with the program.
    KeepStandardChannelsOnly(*m_worker);
    m_worker->setProcessEnvironment(workerEnvironment());
    const QString path = workerPath();
    // Dates and numbers a script formats itself (toLocaleString) follow the program's language.
    m_worker->start(path, {QLocale().name()});
    if (!m_worker->waitForStarted())
        endWorker(QStringLiteral("Report_Error: Das Reportskript kann nicht ausgeführt werden: \"%1\" fehlt oder lässt "
                                 "sich nicht starten.")
                      .arg(QDir::toNativeSeparators(path)));
}

// The process object stays in m_worker after it has ended, so a second call finds it not running
// and only collects leftover output.
void ReportScript::stopWorker()
{
    if (!m_worker)
        return;
    // The worker has nothing to keep: ended, not asked to end.
    if (m_worker->state() != QProcess::NotRunning) {
        m_worker->kill();
        // Waiting lets the process really end, so the read below gets the last messages it wrote.
        m_worker->waitForFinished();
    }
    m_workerOutput.take(m_worker->readAllStandardError());
    m_workerOutput.finish();
}

// The first message wins. If a failure is already kept, the new text is dropped and the kept one
// is thrown.
void ReportScript::endWorker(const QString& message)
{
    stopWorker();
    if (!m_failure)
        m_failure = message;
    throw ReportError(*m_failure);
}

// Only queues the frame; it leaves with the next write in ask() or serve(). After a failure
// nothing is queued, since ask() will not write again.
void ReportScript::post(ScriptMessage kind, const QVariantList& values)
{
    if (!m_failure)
        AppendScriptFrame(m_outbox, kind, values);
}

// The flag is true for an answer and false for a script error, whose values hold the error text;
// callers word the message themselves. Calls may nest: a function run by serve() can ask again,
// and that inner question is finished before the outer request gets its answer.
std::pair<bool, QVariantList> ReportScript::ask(ScriptMessage kind, const QVariantList& values)
{
    if (m_failure)
        throw ReportError(*m_failure);
    EngineTime time(*this);
    if (!m_worker)
        startWorker();
    // Queued ahead of the question, so that changed counters and rows precede the expression that
    // may use them.
    postState();
    post(kind, values);
    m_worker->write(m_outbox);
    m_outbox.clear();
    for (;;) {
        const ScriptFrame frame = receive();
        if (frame.kind == ScriptMessage::Answer || frame.kind == ScriptMessage::Failure)
            return {frame.kind == ScriptMessage::Answer, frame.values};
        try {
            serve(frame);
        } catch (...) {
            // The worker waits for an answer it will not get.
            if (!m_failure) {
                // This text is for later calls; the present caller gets the original exception
                // from the rethrow below.
                m_failure = QStringLiteral("Report_Error: Das Reportskript wurde abgebrochen.");
                stopWorker();
            }
            throw;
        }
    }
}

// Bytes gather in m_inbox until a whole frame is there. One read may bring half a frame or
// several, and what is left over waits for the next call.
ScriptFrame ReportScript::receive()
{
    ScriptFrame frame;
    for (;;) {
        switch (TakeScriptFrame(m_inbox, frame)) {
        case ScriptFrameRead::Taken:
            return frame;
        case ScriptFrameRead::Invalid:
            endWorker(endedMessage());
        case ScriptFrameRead::Incomplete:
            // Leaves the switch, not the loop: more bytes are needed.
            break;
        }
        const auto left = scriptTimeLimit() - m_engineTime - sinceEntered();
        if (left <= std::chrono::steady_clock::duration::zero())
            timeUp();
        // Rounded up, because 0.3 ms cut to 0 would make the loop spin without waiting. The cap of
        // 60000 ms keeps the value within int; a longer wait simply goes round again.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(left).count();
        if (!m_worker->waitForReadyRead(static_cast<int>(std::min<qint64>(wait, 60000)))) {
            // A failed wait means either that the time ran out or that the process ended. Only the
            // second is final here; the first goes back to the limit check above.
            if (m_worker->state() == QProcess::NotRunning)
                endWorker(endedMessage());
            continue;
        }
        m_inbox.append(m_worker->readAll());
    }
}

void ReportScript::serve(const ScriptFrame& frame)
{
    const QVariantList& v = frame.values;
    switch (frame.kind) {
    case ScriptMessage::Field:
        // value() gives an invalid QVariant for a missing entry, so a short frame yields empty
        // names and row 0 instead of an access past the end.
        post(ScriptMessage::Answer, fieldAnswer(v.value(0).toString(), v.value(1).toString(), v.value(2).toInt()));
        break;
    case ScriptMessage::Call: {
        QVariant answer;
        if (m_functions)
            m_functions(v.value(0).toString().toUpper(), v.value(1).toList(), answer);
        // The function may have moved a source to another row or changed a counter. The new state
        // is queued before the answer, so it reaches the worker first.
        postState();
        post(ScriptMessage::Answer, {PortableScriptValue(scriptValue(answer))});
        break;
    }
    case ScriptMessage::Aggregate: {
        const int index = v.value(0).toInt();
        // The index comes from the worker, so it is checked on both sides; one out of range is
        // answered with an invalid value.
        const QVariant value = index >= 0 && index < static_cast<int>(m_aggregates.size())
                                   ? m_aggregates[static_cast<size_t>(index)]
                                   : QVariant();
        post(ScriptMessage::Answer, {PortableScriptValue(scriptValue(value))});
        break;
    }
    default:
        endWorker(endedMessage());
    }
    // A function may have run the engine into its end (and kept the message for later).
    if (m_failure)
        throw ReportError(*m_failure);
    m_worker->write(m_outbox);
    m_outbox.clear();
}

// Answers in one of three forms: missing, the whole column, or the value of one row.
QVariantList ReportScript::fieldAnswer(const QString& sourceName, const QString& field, int row)
{
    ReportDataSource* s = source(sourceName);
    const int index = s ? s->fieldIndex(field) : -1;
    if (index < 0)
        return {static_cast<int>(ScriptFieldAnswer::Missing)};
    const std::pair<const ReportDataSource*, int> key{s, index};
    if (!m_largeFields.contains(key)) {
        QVariantList column;
        const int rows = s->rowCount();
        column.reserve(rows);
        qint64 bytes = 0;
        // Stops as soon as the sum passes the limit, so a large field is not read to its end. Byte
        // arrays of 1048576 bytes count 1048592 each, and four of them, 4194368, already exceed
        // 4194304.
        for (int r = 0; r < rows && bytes <= ColumnHandOverBytes; ++r) {
            column << PortableScriptValue(scriptValue(s->value(r, index)));
            bytes += approximateBytes(column.constLast());
        }
        if (bytes <= ColumnHandOverBytes)
            return {static_cast<int>(ScriptFieldAnswer::Column), column};
        // Remembered per source and field, so later requests go straight to the single row without
        // measuring again.
        m_largeFields.insert(key);
    }
    return {static_cast<int>(ScriptFieldAnswer::Single), PortableScriptValue(scriptValue(s->value(row, index)))};
}

void ReportScript::postState()
{
    if (!m_countersStale && m_rowsStale.isEmpty())
        return;
    QVariantMap rows;
    for (const ReportDataSource* s : std::as_const(m_rowsStale)) {
        const QString key = s->name().toLower();
        // A source whose name now belongs to another one is left out, else its row would be sent
        // as the row of its successor.
        if (m_sources.value(key) == s)
            rows.insert(key, m_rows.value(s, -1));
    }
    post(ScriptMessage::Sync, {m_page, m_totalPages, m_line, rows});
    m_countersStale = false;
    m_rowsStale.clear();
}

// Names are compared in lower case, and a later source of the same name replaces the earlier one.
// Only the pointer is kept, so the source must live as long as it is used here.
void ReportScript::addSource(ReportDataSource* source)
{
    m_sources.insert(source->name().toLower(), source);
    m_rows.insert(source, source->currentRow());
    m_rowsStale.insert(source);
    post(ScriptMessage::AddSource, {source->name()});
}

ReportDataSource* ReportScript::source(const QString& name) const
{
    return m_sources.value(name.toLower());
}

void ReportScript::setRow(ReportDataSource* source, int row)
{
    auto it = m_rows.find(source);
    // An unchanged row is not marked, which saves a Sync frame on the next question.
    if (it != m_rows.end() && *it == row)
        return;
    m_rows.insert(source, row);
    m_rowsStale.insert(source);
}

int ReportScript::row(const ReportDataSource* source) const
{
    return m_rows.value(source, -1);
}

void ReportScript::setVariable(const QString& name, const QVariant& value)
{
    post(ScriptMessage::SetVariable, {name, PortableScriptValue(scriptValue(value))});
}

QVariant ReportScript::variable(const QString& name)
{
    return ask(ScriptMessage::Variable, {name}).second.value(0);
}

// Only the names go to the worker. The handler stays here and is run by serve() when a Call frame
// arrives.
void ReportScript::setFunctions(const QStringList& names, FunctionHandler handler)
{
    m_functions = std::move(handler);
    post(ScriptMessage::SetFunctions, {names});
}

void ReportScript::setPage(int page)
{
    m_page = page;
    m_countersStale = true;
}

void ReportScript::setTotalPages(int total)
{
    m_totalPages = total;
    m_countersStale = true;
}

void ReportScript::setLine(int line)
{
    if (line == m_line)
        return;
    m_line = line;
    m_countersStale = true;
}

void ReportScript::raise(const QString& expression, const QString& error) const
{
    throw ReportError(
        QStringLiteral("Report_Error: Fehler im Ausdruck \"%1\": %2").arg(expression, GermanScriptError(error)));
}

void ReportScript::runScript(const QString& script)
{
    // A blank script returns before ask(), so it does not start a worker.
    if (script.trimmed().isEmpty())
        return;
    const auto [done, values] = ask(ScriptMessage::RunScript, {script});
    // A failure of RunScript carries the error text first and the line second.
    if (!done)
        throw ReportError(QStringLiteral("Report_Error: Fehler im Reportskript (Zeile %1): %2")
                              .arg(values.value(1).toInt())
                              .arg(GermanScriptError(values.value(0).toString())));
}

QVariant ReportScript::evaluate(const QString& expression)
{
    const QRegularExpressionMatch m = fieldPattern().match(expression);
    if (m.hasMatch()) {
        // A plain field of a known source is read here at the current row, without a round trip.
        // An unknown source name falls through to the script, where it may be an object of its
        // own.
        if (ReportDataSource* s = source(m.captured(1)))
            return scriptValue(s->value(row(s), s->fieldIndex(m.captured(2))));
    }
    const auto [done, values] = ask(ScriptMessage::Evaluate, {expression});
    if (!done)
        raise(expression, values.value(0).toString());
    return values.value(0);
}

QVariant ReportScript::callScriptFunction(const QString& name)
{
    const auto [done, values] = ask(ScriptMessage::CallFunction, {name});
    if (!done)
        raise(name, values.value(0).toString());
    return values.value(0);
}

// Splits a text into literal and expression pieces and caches them by text. "Seite [Page] von
// [TotalPages]" gives four: "Seite ", Page, " von " and TotalPages.
const std::vector<ReportScript::Segment>& ReportScript::segments(const QString& text)
{
    auto it = m_segments.find(text);
    if (it != m_segments.end())
        return *it;
    std::vector<Segment> parts;
    QString literal;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c != u'[') {
            literal += c;
            ++i;
            continue;
        }
        // Find the matching bracket; brackets inside quotes do not count.
        int depth = 0;
        // Null outside quotes, otherwise the character that must close them, so an apostrophe
        // within double quotes does not end the string.
        QChar quote;
        qsizetype end = -1;
        // Starts on the opening bracket itself, which brings depth to 1. In [a["x]"]] the depth
        // goes 1, 2, skips the quoted bracket, then 1 and 0 at the last one.
        for (qsizetype j = i; j < text.size(); ++j) {
            const QChar d = text.at(j);
            if (!quote.isNull()) {
                if (d == quote)
                    quote = QChar();
            } else if (d == u'\'' || d == u'"') {
                quote = d;
            } else if (d == u'[') {
                ++depth;
            } else if (d == u']' && --depth == 0) {
                end = j;
                break;
            }
        }
        // Without a matching bracket the rest of the text is kept as literal, opening bracket
        // included.
        if (end < 0) {
            literal += text.mid(i);
            break;
        }
        if (!literal.isEmpty())
            parts.push_back({false, literal});
        literal.clear();
        Segment s;
        s.expression = true;
        s.text = text.mid(i + 1, end - i - 1).trimmed();
        static const QStringList counters = {QStringLiteral("Page"), QStringLiteral("TotalPages"),
                                             QStringLiteral("Line"), QStringLiteral("Date"), QStringLiteral("Time")};
        // indexOf() gives -1 for other names, so 0 means no counter and 1 to 5 fit the cases in
        // segmentValue(). The comparison minds upper and lower case: "page" is no counter.
        s.counter = static_cast<int>(counters.indexOf(s.text)) + 1;
        const QRegularExpressionMatch m = fieldPattern().match(s.text);
        if (m.hasMatch()) {
            s.source = source(m.captured(1));
            if (s.source)
                s.field = s.source->fieldIndex(m.captured(2));
        }
        parts.push_back(s);
        i = end + 1;
    }
    if (!literal.isEmpty())
        parts.push_back({false, literal});
    return *m_segments.insert(text, parts);
}

QVariant ReportScript::segmentValue(const Segment& s)
{
    switch (s.counter) {
    case 1:
        return m_page;
    case 2:
        return m_totalPages;
    case 3:
        return m_line;
    case 4:
        return QDate::currentDate();
    case 5:
        return QTime::currentTime();
    default:
        break;
    }
    // Source and field position come from the cached piece, but the row is looked up at each call,
    // so one cached text serves all rows.
    if (s.source)
        return scriptValue(s.source->value(row(s.source), s.field));
    return evaluate(s.text);
}

QString ReportScript::expandText(const QString& text, const QString& format)
{
    if (!text.contains(u'['))
        return text;
    QString out;
    for (const Segment& s : segments(text)) {
        // Counters, dates and times from the built-in names get no format, so a format meant for
        // an amount does not alter the page number beside it.
        if (!s.expression)
            out += s.text;
        else
            out += FormatReportValue(segmentValue(s), s.counter ? QString() : format);
    }
    return out;
}

// The values stay here, and the script fetches them by index through serve(). Setting index 2
// first makes three entries, with 0 and 1 invalid until they are set.
void ReportScript::setAggregate(int index, const QVariant& value)
{
    if (index >= static_cast<int>(m_aggregates.size()))
        m_aggregates.resize(static_cast<size_t>(index) + 1);
    m_aggregates[static_cast<size_t>(index)] = value;
}
