/*
 * Evaluates report scripts and expressions in a JavaScript engine, driven by frames read from one
 * descriptor and answered on another. When a script uses a field, function or aggregate, the
 * bridge leads to ask(), which sends a question and serves further frames until the answer
 * arrives, so requests can nest. Sync sets the current row of the sources, and field reads pick
 * that row from cached columns; a row therefore has to be synced before an expression reads its
 * fields. Calling a program function empties the cache.
 */
#include "reports/tools/report_script_worker.h"

#include <QStringList>

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

#include "reports/engine/report_value_format.h"

namespace {

// What the script sees as __mv: fields, registered functions and aggregate values.
class WorkerBridge : public QObject {
    Q_OBJECT
public:
    explicit WorkerBridge(ReportScriptWorker* worker) : QObject(worker), m_worker(worker) {}
    Q_INVOKABLE QVariant field(const QString& source, const QString& field) const
    {
        return m_worker->fieldValue(source, field);
    }
    Q_INVOKABLE QVariant call(const QString& name, const QVariantList& args)
    {
        return m_worker->callFunction(name, args);
    }
    Q_INVOKABLE QVariant agg(int index) const { return m_worker->aggregate(index); }
    Q_INVOKABLE QString format(const QVariant& value, const QString& format) const
    {
        return FormatReportValue(value, format);
    }

private:
    ReportScriptWorker* m_worker;
};

// The program is gone or sent what no program of ours sends: nothing is left to answer.
[[noreturn]] void endWorker(int code)
{
    // Leaves at once, even from deep inside a script call, without running destructors or exit
    // handlers. Code 0 goes with a closed connection, 2 with a frame that is invalid or not
    // expected.
    std::_Exit(code);
}

QVariant answerValue(const QJSValue& value)
{
    return value.isUndefined() || value.isNull() ? QVariant() : PortableScriptValue(value.toVariant());
}

} // namespace

ReportScriptWorker::ReportScriptWorker(int input, int output) : m_input(input), m_output(output)
{
    m_engine.installExtensions(QJSEngine::ConsoleExtension);
    m_global = m_engine.globalObject();
    m_global.setProperty(QStringLiteral("__mv"), m_engine.newQObject(new WorkerBridge(this)));
    // Helpers for expressions; the engine keeps the bridge (owned by this object).
    m_engine.evaluate(QStringLiteral(
        "function IIF(c, a, b) { return c ? a : b; }\n"
        "function Today() { var d = new Date(); d.setHours(0, 0, 0, 0); return d; }\n"
        "function __agg(k) { return __mv.agg(k); }\n"
        "function FormatDate(v, f) { return __mv.format(v, 'date:' + (f || 'dd.MM.yyyy')); }\n"
        "function FormatDateTime(v, f) { return __mv.format(v, 'datetime:' + (f || 'dd.MM.yyyy hh:mm')); }\n"
        "function FormatNumber(v, d) { return __mv.format(v, 'number:' + (d || 0)); }\n"
        "function FormatCurrency(v) { return __mv.format(v, 'currency'); }\n"));
    // Each property read on a source becomes a field request: Orders.Total calls field("Orders",
    // "Total"). Symbol keys, which the engine itself looks up during conversions, are no field
    // names and give undefined.
    m_makeSource =
        m_engine.evaluate(QStringLiteral("(function(n) { return new Proxy({}, { get: function(t, p) { "
                                         "return typeof p === 'string' ? __mv.field(n, p) : undefined; } }); })"));
    m_makeFunction = m_engine.evaluate(QStringLiteral(
        "(function(n) { return function() { return __mv.call(n, Array.prototype.slice.call(arguments)); }; })"));
    // What the engine loads on first use (the time zone, locale data) is loaded now: the confined
    // worker opens no file.
    m_engine.evaluate(QStringLiteral("new Date(2000, 0, 1).toString(); new Date().toLocaleString(); "
                                     "(1234.5).toLocaleString(); 'ä'.localeCompare('z'); /a+/i.test('A');"));
}

int ReportScriptWorker::run()
{
    ScriptFrame frame;
    while (receive(frame))
        handle(frame);
    return 0;
}

bool ReportScriptWorker::receive(ScriptFrame& frame)
{
    for (;;) {
        // Buffered bytes come first: one read may bring several frames, and waiting for more input
        // while a complete frame lies in the inbox could leave both sides waiting.
        switch (TakeScriptFrame(m_inbox, frame)) {
        case ScriptFrameRead::Taken:
            return true;
        case ScriptFrameRead::Invalid:
            endWorker(2);
        case ScriptFrameRead::Incomplete:
            break;
        }
        char chunk[65536];
        const ssize_t n = ::read(m_input, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        m_inbox.append(chunk, n);
    }
}

void ReportScriptWorker::send(ScriptMessage kind, const QVariantList& values)
{
    QByteArray out;
    AppendScriptFrame(out, kind, values);
    qsizetype done = 0;
    while (done < out.size()) {
        // write() may accept only part of a long frame; the loop goes on from where it stopped.
        const ssize_t n = ::write(m_output, out.constData() + done, size_t(out.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            endWorker(0);
        done += n;
    }
}

QVariantList ReportScriptWorker::ask(ScriptMessage kind, const QVariantList& values)
{
    send(kind, values);
    ScriptFrame frame;
    for (;;) {
        if (!receive(frame))
            endWorker(0);
        // Answers are not matched by any number: the first to arrive belongs to the innermost open
        // ask(). If the program has an expression evaluated while it serves a call, that
        // expression's fields have to be answered before the call itself.
        if (frame.kind == ScriptMessage::Answer)
            return frame.values;
        handle(frame);
    }
}

// Variable, RunScript, Evaluate and CallFunction are replied to with one frame, Answer or Failure.
// The other kinds handled here get no reply, so the program must not wait for one.
void ReportScriptWorker::handle(const ScriptFrame& frame)
{
    const QVariantList& v = frame.values;
    switch (frame.kind) {
    case ScriptMessage::AddSource:
        addSource(v.value(0).toString());
        break;
    case ScriptMessage::SetFunctions:
        setFunctions(v.value(0).toStringList());
        break;
    case ScriptMessage::SetVariable:
        m_global.setProperty(v.value(0).toString(), m_engine.toScriptValue(v.value(1)));
        break;
    case ScriptMessage::Sync:
        sync(v);
        break;
    case ScriptMessage::Variable:
        send(ScriptMessage::Answer, {PortableScriptValue(m_global.property(v.value(0).toString()).toVariant())});
        break;
    case ScriptMessage::RunScript:
        runScript(v.value(0).toString());
        break;
    case ScriptMessage::Evaluate:
        evaluate(v.value(0).toString());
        break;
    case ScriptMessage::CallFunction:
        callScriptFunction(v.value(0).toString());
        break;
    default:
        // Also reached by an Answer that no ask() is waiting for.
        endWorker(2);
    }
}

void ReportScriptWorker::addSource(const QString& name)
{
    m_columns.remove(name.toLower());
    m_global.setProperty(name, m_makeSource.call({QJSValue(name)}));
}

void ReportScriptWorker::setFunctions(const QStringList& names)
{
    for (const QString& name : names)
        m_global.setProperty(name, m_makeFunction.call({QJSValue(name)}));
}

void ReportScriptWorker::sync(const QVariantList& values)
{
    m_global.setProperty(QStringLiteral("Page"), values.value(0).toInt());
    m_global.setProperty(QStringLiteral("TotalPages"), values.value(1).toInt());
    m_global.setProperty(QStringLiteral("Line"), values.value(2).toInt());
    // Merged into the known rows: a source not in this map keeps its last row. The keys have to
    // arrive in lower case, as fieldValue looks them up that way.
    const QVariantMap rows = values.value(3).toMap();
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        m_rows.insert(it.key(), it.value().toInt());
}

void ReportScriptWorker::runScript(const QString& script)
{
    const QJSValue result = m_engine.evaluate(script, QStringLiteral("Reportskript"));
    if (result.isError())
        send(ScriptMessage::Failure, {result.toString(), result.property(QStringLiteral("lineNumber")).toInt()});
    else
        send(ScriptMessage::Answer, {});
}

void ReportScriptWorker::evaluate(const QString& expression)
{
    // Compiled once per expression text and reused. The function reads globals when it is called,
    // so a new row or variable takes effect without compiling again.
    auto it = m_compiled.find(expression);
    if (it == m_compiled.end()) {
        // The line break before the closing bracket ends a trailing comment: with "a + b // sum"
        // the bracket would otherwise be part of the comment and the function would not parse.
        const QJSValue fn =
            m_engine.evaluate(QStringLiteral("(function() { return (") + expression + QStringLiteral("\n); })"));
        if (fn.isError()) {
            send(ScriptMessage::Failure, {fn.toString()});
            return;
        }
        it = m_compiled.insert(expression, fn);
    }
    const QJSValue result = it->call();
    if (result.isError())
        send(ScriptMessage::Failure, {result.toString()});
    else
        send(ScriptMessage::Answer, {answerValue(result)});
}

void ReportScriptWorker::callScriptFunction(const QString& name)
{
    QJSValue fn = m_global.property(name);
    if (!fn.isCallable()) {
        // A name the script does not define as a function gives an empty result, not a failure.
        send(ScriptMessage::Answer, {QVariant()});
        return;
    }
    const QJSValue result = fn.call();
    if (result.isError())
        send(ScriptMessage::Failure, {result.toString()});
    else
        send(ScriptMessage::Answer, {answerValue(result)});
}

QVariant ReportScriptWorker::fieldValue(const QString& source, const QString& field)
{
    const QString sourceKey = source.toLower();
    const QString fieldKey = field.toLower();
    const int row = m_rows.value(sourceKey, -1);
    QHash<QString, Column>& columns = m_columns[sourceKey];
    auto it = columns.find(fieldKey);
    // A Column or Missing answer serves every row, a Single one only its own: fetched at row 3, it
    // is asked for again at row 4.
    if (it == columns.end() || (it->kind == ScriptFieldAnswer::Single && it->row != row)) {
        // The row is fixed before the question, so the answer is stored for the row it was asked
        // for, even if a Sync served meanwhile moves the source on.
        const QVariantList answer = ask(ScriptMessage::Field, {source, field, row});
        Column column;
        column.kind = static_cast<ScriptFieldAnswer>(answer.value(0).toInt());
        if (column.kind == ScriptFieldAnswer::Column) {
            column.values = answer.value(1).toList();
        } else if (column.kind == ScriptFieldAnswer::Single) {
            column.row = row;
            column.single = answer.value(1);
        }
        // The answer may have served a question of the program that changed the columns.
        it = m_columns[sourceKey].insert(fieldKey, column);
    }
    switch (it->kind) {
    case ScriptFieldAnswer::Column:
        // With three values, row 3 gives an empty value, as does row -1 of a source that was never
        // synced.
        return row >= 0 && row < it->values.size() ? it->values.at(row) : QVariant();
    case ScriptFieldAnswer::Single:
        return it->single;
    case ScriptFieldAnswer::Missing:
        break;
    }
    return {};
}

QVariant ReportScriptWorker::callFunction(const QString& name, const QVariantList& args)
{
    QVariantList portable;
    for (const QVariant& arg : args)
        portable << PortableScriptValue(arg);
    // The arguments travel as one nested list, so the frame has two values however many there are.
    const QVariant answer = ask(ScriptMessage::Call, {name, portable}).value(0);
    // A function may read rows anew (SelectData): columns handed over before are stale.
    m_columns.clear();
    return answer;
}

QVariant ReportScriptWorker::aggregate(int index)
{
    // Not cached: each use asks the program again.
    return ask(ScriptMessage::Aggregate, {index}).value(0);
}

#include "report_script_worker.moc"
