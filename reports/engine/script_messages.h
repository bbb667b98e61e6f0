#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>

// What the program and the report script worker (a process of its own, see ReportScript) say to
// each other over the worker's standard input and output: frames of a kind and its values. Both
// sides wait for the answer to what they asked and meanwhile serve what the other side asks.
enum class ScriptMessage : quint8 {
    // program -> worker; the first four are not answered
    AddSource = 1,     // name
    SetFunctions = 2,  // names
    SetVariable = 3,   // name, value
    Sync = 4,          // page, total pages, line, rows by lower-case source name
    Variable = 10,     // name
    RunScript = 11,    // script
    Evaluate = 12,     // expression
    CallFunction = 13, // name
    // worker -> program
    Field = 20,     // source, field, row
    Call = 21,      // upper-case name, arguments
    Aggregate = 22, // index
    // answers
    Answer = 30,  // value(s)
    Failure = 31, // message[, line]
};

// How the program answers a Field question: no such field, every row of it, or the asked row alone
// (a column too large to hand over at once).
enum class ScriptFieldAnswer : int { Missing = 0, Column = 1, Single = 2 };

struct ScriptFrame {
    ScriptMessage kind = ScriptMessage::Answer;
    QVariantList values;
};

// A frame longer than this is not read: the program never takes more from a script than this at once.
constexpr qint64 ScriptFrameLimit = 64 * 1024 * 1024;

// The address space the worker may use, in MB: a script that allocates beyond it ends the worker,
// never the program. The stored reports need a small part of it.
constexpr int ReportScriptMemoryLimitMB = 512;

// The worker's file name, beside the program.
inline QString ReportScriptWorkerName()
{
    return QStringLiteral("movanta-report-script");
}

// Appends a whole frame to `out`.
void AppendScriptFrame(QByteArray& out, ScriptMessage kind, const QVariantList& values);

enum class ScriptFrameRead { Incomplete, Taken, Invalid };
// Takes the first whole frame off `buffer`; Invalid for a frame over ScriptFrameLimit, one that
// does not read, or one with a value PortableScriptValue never yields (another type, lists and maps
// nested more than 64 deep, a count past what the frame holds). Nothing of an invalid frame is built.
ScriptFrameRead TakeScriptFrame(QByteArray& buffer, ScriptFrame& frame);

// The value as the frames can carry it: types of Qt's own, lists and maps of them; any other type
// as its text.
QVariant PortableScriptValue(const QVariant& value);
