#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "reports/engine/script_messages.h"
#include "reports/engine/script_worker_output.h"

class QProcess;
class ReportDataSource;

// The longest time the script of one report run may keep the workstation busy, summed over
// the run: its own computing, the statements it runs and the laying out of the run's objects.
// The time the user takes to answer a box the run shows does not count. A script without end
// stops there, also inside one long call of the engine; the stored reports need well under a
// tenth of a second.
constexpr std::chrono::milliseconds ReportScriptTimeLimit{5000};
// Tests lower the limit; zero restores ReportScriptTimeLimit.
void SetReportScriptTimeLimitForTests(std::chrono::milliseconds limit);

// Runs report expressions and the report's script in a JavaScript engine. Dataset fields are
// read as Dataset.Field (also "[Dataset.Field]" in texts); Page, TotalPages and Line are the
// preparation's counters; report variables and the registered script functions are globals.
// The engine runs in a worker process of its own (movanta-report-script), bounded in memory
// (ReportScriptMemoryLimitMB), ended at the time limit and given the standard channels and a
// minimal environment only: a script that allocates without end or hangs in one call of the engine
// ends the worker and the run with a message, never the program, and one that escapes the engine
// finds nothing of the program's.
class ReportScript : public QObject {
    Q_OBJECT
public:
    // Answers a registered function: upper-case name, arguments, the answer to set.
    using FunctionHandler = std::function<void(const QString& upperName, const QVariantList& args, QVariant& answer)>;

    explicit ReportScript(QObject* parent = nullptr);
    ~ReportScript() override;

    void addSource(ReportDataSource* source);
    ReportDataSource* source(const QString& name) const;
    void setRow(ReportDataSource* source, int row);
    int row(const ReportDataSource* source) const;

    void setVariable(const QString& name, const QVariant& value);
    QVariant variable(const QString& name);
    void setFunctions(const QStringList& names, FunctionHandler handler);

    void setPage(int page);
    void setTotalPages(int total);
    void setLine(int line);
    int page() const { return m_page; }
    int totalPages() const { return m_totalPages; }

    // Runs the report's script (function definitions, start values); throws ReportError.
    void runScript(const QString& script);
    // Evaluates one expression; throws ReportError with the expression in the message.
    QVariant evaluate(const QString& expression);
    // Calls a function the script defined; an undefined name answers an invalid QVariant.
    QVariant callScriptFunction(const QString& name);
    // Replaces every [expression] of a text by its value in the display format.
    QString expandText(const QString& text, const QString& format);

    // Aggregates: the preparation fills the values __agg(k) answers.
    void setAggregate(int index, const QVariant& value);

    // Every run of the engine counts against the time limit (see ReportScriptTimeLimit), and so
    // does the preparation's walk over bands and objects: a scope of it around each, which throws
    // ReportError once the time is up; inside a scope checkTime reads the clock again.
    enum class Work { Script, Layout };
    class EngineTime {
    public:
        explicit EngineTime(ReportScript& script, Work work = Work::Script) : m_script(script)
        {
            m_script.enterEngine(work);
        }
        ~EngineTime() { m_script.leaveEngine(); }
        EngineTime(const EngineTime&) = delete;
        EngineTime& operator=(const EngineTime&) = delete;

    private:
        ReportScript& m_script;
    };

    // Throws ReportError, naming the work, once the time is up.
    void checkTime(Work work);

private:
    struct Segment {
        bool expression = false;
        QString text;
        // Set for [Dataset.Field]: read without the script engine.
        ReportDataSource* source = nullptr;
        int field = -1;
        int counter = 0; // 1 Page, 2 TotalPages, 3 Line, 4 Date, 5 Time
    };
    const std::vector<Segment>& segments(const QString& text);
    QVariant segmentValue(const Segment& segment);
    [[noreturn]] void raise(const QString& expression, const QString& error) const;

    void enterEngine(Work work = Work::Script);
    void leaveEngine();
    // The time of the engine since the outermost scope began, without the user's waits.
    std::chrono::steady_clock::duration sinceEntered() const;
    [[noreturn]] void timeUp(Work work = Work::Script);

    // The worker: started with the script, ended with it or at the first failure.
    void startWorker();
    [[noreturn]] void endWorker(const QString& message);
    // Ends the worker (if it still runs) and passes on the rest of its standard error.
    void stopWorker();
    void post(ScriptMessage kind, const QVariantList& values);
    // Sends a question with what was posted before it and serves the worker's questions until
    // the answer comes; throws ReportError when the worker ends or the time is up.
    std::pair<bool, QVariantList> ask(ScriptMessage kind, const QVariantList& values);
    ScriptFrame receive();
    void serve(const ScriptFrame& frame);
    QVariantList fieldAnswer(const QString& sourceName, const QString& field, int row);
    // The counters and rows the worker has not seen yet.
    void postState();

    std::unique_ptr<QProcess> m_worker;
    ScriptWorkerOutput m_workerOutput;
    std::optional<QString> m_failure; // why the worker ended; every later call throws it
    QByteArray m_outbox;
    QByteArray m_inbox;
    std::chrono::steady_clock::duration m_engineTime{};
    std::chrono::steady_clock::time_point m_enteredAt;
    std::chrono::steady_clock::duration m_waitedAtEntry{};
    int m_entered = 0;
    QHash<QString, ReportDataSource*> m_sources; // lower-case name
    QHash<const ReportDataSource*, int> m_rows;
    QSet<const ReportDataSource*> m_rowsStale;                   // rows the worker has not seen yet
    QSet<std::pair<const ReportDataSource*, int>> m_largeFields; // handed over a row at a time
    QHash<QString, std::vector<Segment>> m_segments;
    FunctionHandler m_functions;
    std::vector<QVariant> m_aggregates;
    int m_page = 0;
    int m_totalPages = 0;
    int m_line = 0;
    bool m_countersStale = true;
};
