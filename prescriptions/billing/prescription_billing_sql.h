#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The statements of "Verwaltung" of a rehabilitation prescription: the billing history, the count
// of the provision dialog and the additional notes for billing. The notes are written in
// prescriptions/record/billing_notes.h.

// The prescription's dates, cTNall (its used units), cTNnew (those after the last billed period),
// cAnzahl and the IK number.
QString SqlBillingHistorySummary(const QString& rezeptId, int standort);
// Its billing stages by date, each with cArDone (the billings up to it).
QString SqlBillingHistoryStages(const QString& rezeptId, int standort);
// c and LTN: the used units after the last billed period up to the end of the day, and the latest.
QString SqlUnbilledVisitsUntil(const QString& rezeptId, int standort, const QDate& until);

// The notes of the prescription and its customer at the location and the location's global ones,
// with `currentOn` only those still printed on that day, by start.
QStringList SqlBillingNotes(const QString& rezeptId, const QString& kundenId, int standort,
                            const std::optional<QDate>& currentOn);
// One note.
QString SqlBillingNote(const QString& infoId, int standort);
