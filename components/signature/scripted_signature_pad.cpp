/*
 * Logs each pad operation and then lets the real base class carry it out. Every override first
 * hands its name and arguments to record, which stores them and may throw, and only then calls
 * BasicSignaturePad, so a failing operation leaves the base untouched. drawStroke plays the signer
 * through the base's pen methods, on a simulated clock that runs on from stroke to stroke.
 */
#include "components/signature/scripted_signature_pad.h"

ScriptedSignaturePad::ScriptedSignaturePad(TZorvDevSigPadType model) : BasicSignaturePad(model) {}

void ScriptedSignaturePad::record(const QString& op, const QStringList& args)
{
    // The entry is stored before the failure test, so a call that throws still shows in calls().
    // Without arguments the entry is the bare name, with no trailing bar.
    m_calls << (QStringList{op} + args).join(u'|');
    if (m_failing.contains(op))
        throw SignaturePadError(QStringLiteral("Signaturpad-Fehler bei \"%1\"").arg(op));
}

bool ScriptedSignaturePad::padConnect()
{
    record(QStringLiteral("connect"));
    // An absent pad gives false without reaching the base; the attempt is recorded all the same.
    return m_present && BasicSignaturePad::padConnect();
}

void ScriptedSignaturePad::padDisconnect()
{
    record(QStringLiteral("disconnect"));
    BasicSignaturePad::padDisconnect();
}

void ScriptedSignaturePad::reset()
{
    record(QStringLiteral("reset"));
    BasicSignaturePad::reset();
}

void ScriptedSignaturePad::display()
{
    record(QStringLiteral("display"));
    BasicSignaturePad::display();
}

void ScriptedSignaturePad::setFont(const QFont& font)
{
    // pointSize() is -1 for a font whose size was set in pixels.
    record(QStringLiteral("font"), {font.family(), QString::number(font.pointSize())});
    BasicSignaturePad::setFont(font);
}

void ScriptedSignaturePad::addText(const QString& id, PadCoord x, int y, const QString& text)
{
    record(QStringLiteral("text"), {id, x.toString(), QString::number(y), text});
    BasicSignaturePad::addText(id, x, y, text);
}

void ScriptedSignaturePad::addButton(const QString& id, PadCoord x, int y, const QString& text, int width)
{
    record(QStringLiteral("button"), {id, x.toString(), QString::number(y), text, QString::number(width)});
    BasicSignaturePad::addButton(id, x, y, text, width);
}

void ScriptedSignaturePad::addSignature(const QString& id, PadCoord x, int y, SignatureControl* signature)
{
    record(QStringLiteral("signature"), {id, x.toString(), QString::number(y)});
    BasicSignaturePad::addSignature(id, x, y, signature);
}

void ScriptedSignaturePad::setObjectText(const QString& id, const QString& text)
{
    record(QStringLiteral("value"), {id, text});
    BasicSignaturePad::setObjectText(id, text);
}

void ScriptedSignaturePad::setEventHandler(SignaturePadEvents* handler)
{
    record(QStringLiteral("handler"), {handler ? QStringLiteral("set") : QStringLiteral("none")});
    BasicSignaturePad::setEventHandler(handler);
}

void ScriptedSignaturePad::click(const QString& id)
{
    record(QStringLiteral("click"), {id});
    BasicSignaturePad::click(id);
}

bool ScriptedSignaturePad::drawStroke(const QList<QPointF>& points, double pressure)
{
    // The empty test must come first, as front() needs an element. A refused pen leaves the clock
    // where it was.
    if (points.isEmpty() || !penDown(points.front(), pressure, m_clockMs))
        return false;
    // The clock advances before each sample: three points on a new pad get the times 0, 10 and 20,
    // and the next stroke starts at 220.
    for (qsizetype i = 1; i < points.size(); ++i)
        penMove(points[i], pressure, m_clockMs += 10);
    penUp();
    m_clockMs += 200;
    return true;
}
