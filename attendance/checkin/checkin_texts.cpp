/*
 * Turns services, entries and courses into the German wording of the message list. The functions
 * only read what they are given, so flags, counts and window times must be worked out beforehand.
 * The rule text serves twice, as the hint of a locked box and as the body of the warning.
 */
#include "attendance/checkin/checkin_texts.h"

#include <QStringList>
#include <QTime>

#include <algorithm>

#include "attendance/checkin/checkin_model.h"
#include "data/core/conversions.h"
#include "data/domain/prescription_kinds.h"

namespace {

// Line feed first, then carriage return: LockedServiceWarning splits at exactly this pair, so both
// have to use this constant.
const QString kLineEnd = QStringLiteral("\n\r");

QString clockText(int minutes)
{
    // Counts from midnight: 570 minutes give 09:30. QTime wraps after a day, so 1440 gives 00:00.
    return QTime(0, 0).addSecs(minutes * 60).toString(QStringLiteral("HH:mm"));
}

} // namespace

QString BuildRuleText(const TLeistung2& service)
{
    QString text;
    if (service.RuleFlags & rfWeekCount)
        text += QStringLiteral("mehr Einheiten als empfohlen/genehmigt im angegebenen Zeitraum") + kLineEnd;
    if (service.RuleFlags & rfNoWeekCount)
        text += (service.RezeptArtID == raRehasport
                     ? QStringLiteral("Anzahl empfohlener Übungsstunden pro Woche nicht angegeben (bitte Nachtragen)")
                     : QStringLiteral("keine Durchführung pro Woche in Verordnung angegeben (bitte Nachtragen)")) +
                kLineEnd;
    // The window times are optional; a flag without its time gives no line, so an empty value is
    // not read.
    if ((service.RuleFlags & rfBeforeWindow) && service.WindowStart)
        text += QStringLiteral("darf erst ab ") + clockText(*service.WindowStart) + QStringLiteral(" einchecken") +
                kLineEnd;
    if ((service.RuleFlags & rfAfterWindow) && service.WindowEnd)
        text +=
            QStringLiteral("darf nur bis ") + clockText(*service.WindowEnd) + QStringLiteral(" einchecken") + kLineEnd;
    if (service.RuleFlags & rfWeekday)
        text += QStringLiteral("nur am ") + WeekdaysToText(service.Wochentage) + QStringLiteral(" erlaubt");
    return text;
}

QString LockedServiceWarning(const TLeistung2& service)
{
    // One rule a line from its start: a box shows a tab as a long run of blanks and a carriage
    // return as another empty line.
    return QStringLiteral("Diese Leistung sollte nicht eingecheckt werden denn:\n\n") +
           BuildRuleText(service).split(kLineEnd, Qt::SkipEmptyParts).join(u'\n');
}

QString ServiceCountText(const TLeistung2& service)
{
    if (service.IsFlatrate)
        return QStringLiteral("Flatrate");
    // With DPZ 10, Z 7 and TNZ 0 this reads 10 - 7 of 10 - 0, so "noch 3 von 10", followed by the
    // period text.
    if (!service.IsPrescriptionService)
        return QStringLiteral("noch %1 von %2 ").arg(service.DPZ - service.Z).arg(service.DPZ - service.TNZ) +
               service.Uebrig.trimmed(); // the stored period texts start with a blank
    if (service.Remaining <= 0)
        return QStringLiteral("Alle %1 Einheiten verbraucht").arg(service.VM);
    // The week's share is capped by what is left in all: Remaining 12 with DPZ 2 and TNZ 0 shows
    // 2, Remaining 1 with DPZ 3 and TNZ 0 shows 1.
    return QStringLiteral("noch %1 Einheiten (%2  in dieser Woche)")
        .arg(service.Remaining)
        .arg(std::min(service.Remaining, service.DPZ - service.TNZ));
}

QString EntryHeadText(const TRezept& entry)
{
    QString what;
    switch (entry.RezeptArtID) {
    case 1:
        what = QStringLiteral("Reharezepts");
        break;
    case 2:
        what = QStringLiteral("Funktionstrainingsrezepts");
        break;
    case 3:
        what = QStringLiteral("Physiotherapierezept");
        break;
    case 5:
        what = QStringLiteral("Ergotherapierezept");
        break;
    // Contracts end up here, as their rows carry RezeptArtID 0, along with any kind not listed
    // above.
    default:
        what = QStringLiteral("Vertrages: \"") + entry.Modellname + u'"';
        break;
    }
    return QStringLiteral("Alle Leistungen des ") + what;
}

QString CourseRowText(const TKursData& course)
{
    return course.CourseName + u' ' + course.StartTime.toString(QStringLiteral("HH:mm"));
}

QString Quoted(const QString& text)
{
    return u'"' + text + u'"';
}
