/*
 * Decides how a participant row is shown, whether it is locked and what a save does with it.
 * Nothing here keeps state or reads a clock: today and the values as loaded are passed in by the
 * caller. The grid-only states 256 and 512 are handled before a state reaches VisitLetter, and the
 * save decision turns them into no write or a delete.
 */
#include "attendance/courses/course_attendance_rules.h"

#include "data/domain/visit_records.h"

namespace {

bool isNullValue(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// Null and an empty string count as different remarks, so changing one into the other on a
// recorded visit leads to an update.
bool sameRemark(const QVariant& a, const QVariant& b)
{
    if (isNullValue(a) || isNullValue(b))
        return isNullValue(a) == isNullValue(b);
    return a.toString() == b.toString();
}

// "<intro>\n\r" and a line per name, or the single sentence.
QString refusalPart(const QStringList& names, const QString& before, const QString& after, const QString& several)
{
    if (names.isEmpty())
        return {};
    if (names.size() == 1)
        return before + names.first() + after;
    QString text = several + QStringLiteral("\n\r");
    for (const QString& name : names)
        text += QLatin1Char('\t') + name + QStringLiteral("\n\r");
    return text;
}

} // namespace

qint64 AttendanceRemaining(const QString& rkvId, qint64 vm, qint64 anzTn)
{
    // The FR value is a mark such as 1 or -1, not a count, so subtracting units would destroy it.
    // An RR row with VM 50 and 12 used units gives 38.
    return rkvId.startsWith(QLatin1String("FR")) ? vm : vm - anzTn;
}

QString AttendanceLetter(qint64 leistung, const QString& vids)
{
    if (leistung == AttendanceNoVisit || leistung == AttendanceDeleteVisit)
        return vids.isEmpty() ? QStringLiteral("--") : QStringLiteral("?");
    return QString(VisitLetter(static_cast<int>(leistung)));
}

AttendanceLock AttendanceLockState(qint64 noCio, qint64 istAr)
{
    if (noCio >= 1)
        return AttendanceLock::Provided;
    if (istAr >= 1)
        return AttendanceLock::Billed;
    return AttendanceLock::Open;
}

// A recorded row loaded with 2 and set back to 2 with the same remark writes nothing; set to 512
// it is deleted. An unrecorded row set to 2 is inserted, or attached when vids is filled.
AttendanceWrite AttendanceSaveDecision(const AttendanceRow& row)
{
    if (row.leistung == AttendanceNoVisit)
        return AttendanceWrite::None;
    if (row.phys) {
        if (row.leistung == row.loadedLeistung && sameRemark(row.bemerkung, row.loadedBemerkung))
            return AttendanceWrite::None;
        return row.leistung == AttendanceDeleteVisit ? AttendanceWrite::Delete : AttendanceWrite::Update;
    }
    // Without a recorded visit there is nothing to delete.
    if (row.leistung == AttendanceDeleteVisit)
        return AttendanceWrite::None;
    return row.vids.isEmpty() ? AttendanceWrite::Insert : AttendanceWrite::Attach;
}

QString AttendanceRefusalText(const AttendanceRefusals& refusals)
{
    QString text = refusalPart(
        refusals.billed, QStringLiteral("Der Besuch von "),
        QStringLiteral(" ist bereits abgerechnet und darf nicht verändert werden!\n\r\r"),
        QStringLiteral(
            "Die Besuche der folgenden Teilnehmer sind bereits abgerechnet und dürfen nicht verändert werden!"));
    text += refusalPart(refusals.provided, QStringLiteral("\n\rDie Verordnung von "),
                        QStringLiteral(" ist korrigiert und bereitgestellt zur Abrechnung und darf nicht verändert "
                                       "werden!\n\r\r"),
                        QStringLiteral("Die Verordnungen der folgenden Teilnehmer sind korrigiert und bereitgestellt "
                                       "zur Abrechnung und dürfen nicht verändert werden!"));
    text += refusalPart(refusals.noRight, QStringLiteral("\n\rDer Besuch von "),
                        QStringLiteral(" darf nur mit dem Recht zum Löschen von Besuchen zurückgesetzt werden!\n\r\r"),
                        QStringLiteral("Die Besuche der folgenden Teilnehmer dürfen nur mit dem Recht zum Löschen von "
                                       "Besuchen zurückgesetzt werden!"));
    return text;
}

// An assignment from 5 March to 5 March reads "nur Heute" on that day and "nur an diesem Tag" on 6
// March.
QString AssignmentShownEnd(const QDate& gueltigAb, const QDate& gueltigBis, const QDate& today)
{
    if (!gueltigBis.isValid())
        return QStringLiteral("offen");
    if (gueltigBis != gueltigAb)
        return gueltigBis.toString(QStringLiteral("dd.MM.yyyy"));
    if (gueltigAb == today)
        return QStringLiteral("nur Heute");
    return QStringLiteral("nur an diesem Tag");
}
