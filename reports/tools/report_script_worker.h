#pragma once

#include <QByteArray>
#include <QHash>
#include <QJSEngine>
#include <QJSValue>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include "reports/engine/script_messages.h"

// The worker's half of a report's script: the JavaScript engine, run on what the program sends
// (see ReportScript). Dataset fields, registered functions and aggregates come from the program;
// a field is handed over as a whole column once, so that rows read without asking again.
class ReportScriptWorker : public QObject {
    Q_OBJECT
public:
    ReportScriptWorker(int input, int output);

    // Serves the program until it closes the input; answers the exit code.
    int run();

    // For the engine's bridge object.
    QVariant fieldValue(const QString& source, const QString& field);
    QVariant callFunction(const QString& name, const QVariantList& args);
    QVariant aggregate(int index);

private:
    struct Column {
        ScriptFieldAnswer kind = ScriptFieldAnswer::Missing;
        QVariantList values; // every row (Column)
        int row = -1;        // the row of `single` (Single)
        QVariant single;
    };

    // False when the program closed the input.
    bool receive(ScriptFrame& frame);
    void send(ScriptMessage kind, const QVariantList& values);
    // Asks the program and serves what it asks meanwhile.
    QVariantList ask(ScriptMessage kind, const QVariantList& values);
    void handle(const ScriptFrame& frame);

    void addSource(const QString& name);
    void setFunctions(const QStringList& names);
    void sync(const QVariantList& values);
    void evaluate(const QString& expression);
    void runScript(const QString& script);
    void callScriptFunction(const QString& name);

    int m_input;
    int m_output;
    QByteArray m_inbox;
    QJSEngine m_engine;
    QJSValue m_global;
    QJSValue m_makeSource;
    QJSValue m_makeFunction;
    QHash<QString, QJSValue> m_compiled;
    QHash<QString, int> m_rows;                       // lower-case source name
    QHash<QString, QHash<QString, Column>> m_columns; // lower-case source and field names
};
