#include "reports/engine/report_script.h"

#include <QDate>
#include <QJSValueIterator>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "data/core/money.h"
#include "reports/engine/report_data.h"
#include "reports/engine/report_error.h"
#include "reports/engine/report_value_format.h"

namespace {

// What the script sees as __mv: fields, registered functions and aggregate values.
class ScriptBridge : public QObject {
    Q_OBJECT
public:
    explicit ScriptBridge(ReportScript* script) : QObject(script), m_script(script) {}
    Q_INVOKABLE QVariant field(const QString& source, const QString& field) const
    {
        return m_script->fieldValue(source, field);
    }
    Q_INVOKABLE QVariant call(const QString& name, const QVariantList& args)
    {
        return m_script->callFunction(name, args);
    }
    Q_INVOKABLE QVariant agg(int index) const { return m_script->aggregate(index); }
    Q_INVOKABLE QString format(const QVariant& value, const QString& format) const
    {
        return FormatReportValue(value, format);
    }

private:
    ReportScript* m_script;
};

// Amounts of money reach expressions, formats and sums as numbers: the script knows no other kind.
QVariant scriptValue(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Money>())
        return static_cast<double>(v.value<Money>().cents()) / 100.0;
    return v;
}

const QRegularExpression& fieldPattern()
{
    static const QRegularExpression re(QStringLiteral("^\\s*([\\w]+)\\.([\\w]+)\\s*$"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

std::chrono::milliseconds g_scriptTimeLimitForTests{0};

std::chrono::milliseconds scriptTimeLimit()
{
    return g_scriptTimeLimitForTests.count() > 0 ? g_scriptTimeLimitForTests : ReportScriptTimeLimit;
}

} // namespace

// Interrupts the engine from a thread of its own once the deadline has passed: a script
// without end never returns to the event loop by itself.
class EngineWatchdog {
public:
    explicit EngineWatchdog(QJSEngine& engine) : m_engine(engine), m_thread([this] { watch(); }) {}
    ~EngineWatchdog()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }
    EngineWatchdog(const EngineWatchdog&) = delete;
    EngineWatchdog& operator=(const EngineWatchdog&) = delete;

    void arm(std::chrono::steady_clock::time_point deadline)
    {
        {
            std::lock_guard lock(m_mutex);
            m_deadline = deadline;
            m_armed = true;
        }
        m_wake.notify_one();
    }
    void disarm()
    {
        std::lock_guard lock(m_mutex);
        m_armed = false;
    }
    bool fired() const
    {
        std::lock_guard lock(m_mutex);
        return m_fired;
    }

private:
    void watch()
    {
        std::unique_lock lock(m_mutex);
        while (!m_stop) {
            if (!m_armed) {
                m_wake.wait(lock);
            } else if (std::chrono::steady_clock::now() >= m_deadline) {
                m_fired = true;
                m_armed = false;
                m_engine.setInterrupted(true);
            } else {
                m_wake.wait_until(lock, m_deadline);
            }
        }
    }

    QJSEngine& m_engine;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_armed = false;
    bool m_fired = false;
    bool m_stop = false;
    std::thread m_thread; // last: starts when the rest is set
};

class ReportScript::EngineTime {
public:
    explicit EngineTime(ReportScript& script) : m_script(script) { m_script.enterEngine(); }
    ~EngineTime() { m_script.leaveEngine(); }
    EngineTime(const EngineTime&) = delete;
    EngineTime& operator=(const EngineTime&) = delete;

private:
    ReportScript& m_script;
};

void SetReportScriptTimeLimitForTests(std::chrono::milliseconds limit)
{
    g_scriptTimeLimitForTests = limit;
}

ReportScript::ReportScript(QObject* parent) : QObject(parent), m_engine(std::make_unique<QJSEngine>())
{
    m_engine->installExtensions(QJSEngine::ConsoleExtension);
    m_bridge = new ScriptBridge(this);
    m_global = m_engine->globalObject();
    m_global.setProperty(QStringLiteral("__mv"), m_engine->newQObject(m_bridge));
    // Helpers for expressions; the engine keeps the bridge (owned by this object).
    m_engine->evaluate(QStringLiteral(
        "function IIF(c, a, b) { return c ? a : b; }\n"
        "function Today() { var d = new Date(); d.setHours(0, 0, 0, 0); return d; }\n"
        "function __agg(k) { return __mv.agg(k); }\n"
        "function FormatDate(v, f) { return __mv.format(v, 'date:' + (f || 'dd.MM.yyyy')); }\n"
        "function FormatDateTime(v, f) { return __mv.format(v, 'datetime:' + (f || 'dd.MM.yyyy hh:mm')); }\n"
        "function FormatNumber(v, d) { return __mv.format(v, 'number:' + (d || 0)); }\n"
        "function FormatCurrency(v) { return __mv.format(v, 'currency'); }\n"));
}

ReportScript::~ReportScript()
{
    m_compiled.clear();
    m_global = QJSValue();
    m_watchdog.reset();
    m_engine.reset();
}

void ReportScript::enterEngine()
{
    if (m_entered++ > 0)
        return;
    const auto limit = scriptTimeLimit();
    if (!m_watchdog)
        m_watchdog = std::make_unique<EngineWatchdog>(*m_engine);
    if (m_engineTime >= limit) {
        --m_entered;
        checkInterrupted();
    }
    m_enteredAt = std::chrono::steady_clock::now();
    m_watchdog->arm(m_enteredAt + (limit - m_engineTime));
}

void ReportScript::leaveEngine()
{
    if (--m_entered > 0)
        return;
    m_watchdog->disarm();
    m_engineTime += std::chrono::steady_clock::now() - m_enteredAt;
}

void ReportScript::checkInterrupted() const
{
    if (m_engineTime < scriptTimeLimit() && !(m_watchdog && m_watchdog->fired()))
        return;
    const double seconds = std::chrono::duration<double>(scriptTimeLimit()).count();
    throw ReportError(
        QStringLiteral("Report_Error: Das Reportskript lief länger als %1 Sekunden und wurde abgebrochen. "
                       "Bitte prüfen Sie das Skript des Reports auf eine Schleife ohne Ende.")
            .arg(QLocale(QLocale::German).toString(seconds)));
}

void ReportScript::addSource(ReportDataSource* source)
{
    m_sources.insert(source->name().toLower(), source);
    m_rows.insert(source, source->currentRow());
    QJSValue make =
        m_engine->evaluate(QStringLiteral("(function(n) { return new Proxy({}, { get: function(t, p) { "
                                          "return typeof p === 'string' ? __mv.field(n, p) : undefined; } }); })"));
    m_global.setProperty(source->name(), make.call({QJSValue(source->name())}));
}

ReportDataSource* ReportScript::source(const QString& name) const
{
    return m_sources.value(name.toLower());
}

void ReportScript::setRow(ReportDataSource* source, int row)
{
    m_rows.insert(source, row);
}

int ReportScript::row(const ReportDataSource* source) const
{
    return m_rows.value(source, -1);
}

void ReportScript::setVariable(const QString& name, const QVariant& value)
{
    m_global.setProperty(name, m_engine->toScriptValue(value));
}

QVariant ReportScript::variable(const QString& name)
{
    syncCounters();
    return m_global.property(name).toVariant();
}

void ReportScript::setFunctions(const QStringList& names, FunctionHandler handler)
{
    m_functions = std::move(handler);
    QJSValue make = m_engine->evaluate(QStringLiteral(
        "(function(n) { return function() { return __mv.call(n, Array.prototype.slice.call(arguments)); }; })"));
    for (const QString& name : names) {
        m_functionNames.insert(name.toUpper(), name);
        m_global.setProperty(name, make.call({QJSValue(name)}));
    }
}

void ReportScript::setPage(int page)
{
    m_page = page;
    m_pageStale = true;
}

void ReportScript::setTotalPages(int total)
{
    m_totalPages = total;
    m_totalPagesStale = true;
}

void ReportScript::setLine(int line)
{
    if (line == m_line)
        return;
    m_line = line;
    m_lineStale = true;
}

void ReportScript::syncCounters()
{
    if (m_pageStale)
        m_global.setProperty(QStringLiteral("Page"), m_page);
    if (m_totalPagesStale)
        m_global.setProperty(QStringLiteral("TotalPages"), m_totalPages);
    if (m_lineStale)
        m_global.setProperty(QStringLiteral("Line"), m_line);
    m_pageStale = m_totalPagesStale = m_lineStale = false;
}

void ReportScript::raise(const QString& expression, const QJSValue& error) const
{
    throw ReportError(QStringLiteral("Report_Error: Fehler im Ausdruck \"%1\": %2").arg(expression, error.toString()));
}

void ReportScript::runScript(const QString& script)
{
    if (script.trimmed().isEmpty())
        return;
    syncCounters();
    QJSValue result;
    {
        EngineTime time(*this);
        result = m_engine->evaluate(script, QStringLiteral("Reportskript"));
    }
    checkInterrupted();
    if (result.isError())
        throw ReportError(QStringLiteral("Report_Error: Fehler im Reportskript (Zeile %1): %2")
                              .arg(result.property(QStringLiteral("lineNumber")).toInt())
                              .arg(result.toString()));
}

QVariant ReportScript::evaluate(const QString& expression)
{
    const QRegularExpressionMatch m = fieldPattern().match(expression);
    if (m.hasMatch()) {
        if (ReportDataSource* s = source(m.captured(1)))
            return scriptValue(s->value(row(s), s->fieldIndex(m.captured(2))));
    }
    syncCounters();
    QJSValue result;
    {
        EngineTime time(*this);
        auto it = m_compiled.find(expression);
        if (it == m_compiled.end()) {
            QJSValue fn =
                m_engine->evaluate(QStringLiteral("(function() { return (") + expression + QStringLiteral("\n); })"));
            if (fn.isError())
                result = fn;
            else
                it = m_compiled.insert(expression, fn);
        }
        if (!result.isError())
            result = it->call();
    }
    checkInterrupted();
    if (result.isError())
        raise(expression, result);
    if (result.isUndefined() || result.isNull())
        return {};
    return result.toVariant();
}

QVariant ReportScript::callScriptFunction(const QString& name)
{
    QJSValue fn = m_global.property(name);
    if (!fn.isCallable())
        return {};
    syncCounters();
    QJSValue result;
    {
        EngineTime time(*this);
        result = fn.call();
    }
    checkInterrupted();
    if (result.isError())
        raise(name, result);
    return result.toVariant();
}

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
        QChar quote;
        qsizetype end = -1;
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
        if (!s.expression)
            out += s.text;
        else
            out += FormatReportValue(segmentValue(s), s.counter ? QString() : format);
    }
    return out;
}

void ReportScript::setAggregate(int index, const QVariant& value)
{
    if (index >= static_cast<int>(m_aggregates.size()))
        m_aggregates.resize(static_cast<size_t>(index) + 1);
    m_aggregates[static_cast<size_t>(index)] = value;
}

QVariant ReportScript::aggregate(int index) const
{
    return index >= 0 && index < static_cast<int>(m_aggregates.size()) ? m_aggregates[static_cast<size_t>(index)]
                                                                       : QVariant();
}

QVariant ReportScript::fieldValue(const QString& sourceName, const QString& field) const
{
    ReportDataSource* s = source(sourceName);
    if (!s)
        return {};
    return scriptValue(s->value(row(s), s->fieldIndex(field)));
}

QVariant ReportScript::callFunction(const QString& name, const QVariantList& args)
{
    QVariant answer;
    if (m_functions)
        m_functions(name.toUpper(), args, answer);
    return answer;
}

#include "report_script.moc"
