#pragma once

#include <QHash>
#include <QJSEngine>
#include <QJSValue>
#include <QObject>
#include <QString>
#include <QVariant>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class EngineWatchdog;
class ReportDataSource;

// The longest time the script of one report run may keep the workstation busy, summed over
// the run: its own computing and the statements it runs (a message it shows counts too). A
// script without end stops there; the stored reports need well under a tenth of a second.
constexpr std::chrono::milliseconds ReportScriptTimeLimit{5000};
// Tests lower the limit; zero restores ReportScriptTimeLimit.
void SetReportScriptTimeLimitForTests(std::chrono::milliseconds limit);

// Runs report expressions and the report's script in a JavaScript engine. Dataset fields are
// read as Dataset.Field (also "[Dataset.Field]" in texts); Page, TotalPages and Line are the
// preparation's counters; report variables and the registered script functions are globals.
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

    // For the engine's bridge object.
    QVariant fieldValue(const QString& source, const QString& field) const;
    QVariant callFunction(const QString& name, const QVariantList& args);
    QVariant aggregate(int index) const;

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
    void raise(const QString& expression, const QJSValue& error) const;
    // The counters reach the engine only before script code runs: texts read them without it, and
    // setting them on the engine for every row took most of a preparation's time.
    void syncCounters();

    // Every run of the engine counts against the time limit (see ReportScriptTimeLimit).
    class EngineTime;
    void enterEngine();
    void leaveEngine();
    // Throws the time-out message once the watchdog stopped the engine.
    void checkInterrupted() const;

    std::unique_ptr<QJSEngine> m_engine;
    QJSValue m_global;                          // kept: every globalObject() call makes the engine a new handle
    std::unique_ptr<EngineWatchdog> m_watchdog; // started with the first run of the engine
    std::chrono::steady_clock::duration m_engineTime{};
    std::chrono::steady_clock::time_point m_enteredAt;
    int m_entered = 0;
    QObject* m_bridge = nullptr;
    QHash<QString, ReportDataSource*> m_sources; // lower-case name
    QHash<const ReportDataSource*, int> m_rows;
    QHash<QString, QJSValue> m_compiled;
    QHash<QString, std::vector<Segment>> m_segments;
    FunctionHandler m_functions;
    QHash<QString, QString> m_functionNames; // upper-case name of every registered function
    std::vector<QVariant> m_aggregates;
    int m_page = 0;
    int m_totalPages = 0;
    int m_line = 0;
    bool m_pageStale = true;
    bool m_totalPagesStale = true;
    bool m_lineStale = true;
};
