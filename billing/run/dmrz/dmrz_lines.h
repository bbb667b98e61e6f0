#pragma once

#include <QDateTime>
#include <QHash>
#include <QStringList>

#include <span>
#include <vector>

#include "billing/cases/billing_case.h"
#include "data/core/db_connection.h"

// The lines of the DMRZ file: one per billed visit, 68 fields each, every field in double quotes
// with inner quotes doubled, separated by ";", each line ending with CR LF.

inline constexpr int kDmrzFieldCount = 68;

// One case as the file reads it.
struct DmrzCaseInput {
    QString rezeptId;
    int standort = 0;
    QString code10;    // PrescriptionCode10
    QDateTime runTime; // the run's AR_Datum
    QString plannedBn; // a new run: the receipt number it is about to give; empty: the stored one
};

// The fields of the lines of one case (after emptying `lines` when clearFirst). False with
// errorText on "Verordnung nicht gefunden!", "ungültiges Geburtsdatum", "ungültige Kassennummer",
// "keine Besuche gefunden"; DataError for a birth date of numbers that form no day and for too many
// lines. providedAt (when given) gets the provided stage's AR_Datum of a new run, visits (when given)
// what the lines carry of its visits.
[[nodiscard]] bool BuildDmrzLines(DbConnection& db, std::vector<QStringList>& lines, const DmrzCaseInput& input,
                                  QString& errorText, bool clearFirst, QDateTime* providedAt = nullptr,
                                  OutputVisits* visits = nullptr);

// What the lines of a batch of cases of a new run read, in two statements (the stages, then their
// visits) instead of two per case.
class DmrzBatch {
public:
    DmrzBatch(DbConnection& db, std::span<const BillingCase> cases, const QDateTime& runTime);
    DmrzBatch(const DmrzBatch&) = delete; // the visits point into its rows
    DmrzBatch& operator=(const DmrzBatch&) = delete;
    // BuildDmrzLines (emptying `lines`) for one case of the batch, with its plannedBn.
    [[nodiscard]] bool lines(std::vector<QStringList>& lines, const DmrzCaseInput& input, QString& errorText,
                             QDateTime* providedAt, OutputVisits* visits = nullptr) const;

private:
    SqlRows m_stages;
    SqlRows m_visits;
    QHash<QString, size_t> m_stageOfCase;
    QHash<QString, std::vector<const QVariantList*>> m_visitsOfCase;
};

// Value in double quotes, inner quotes doubled; cut to maxLength first unless it is 0.
QString QuoteField(const QString& value, int maxLength);
// The fields quoted and joined by ";" (without the line end).
QString DmrzLineText(const QStringList& fields);
// The line with CR LF in Windows-1252; a character outside the code page throws DataError naming
// the field.
QByteArray DmrzLineBytes(const QStringList& fields);

// "DMRZ-IK<IK>-<yymmddhhnnss>.csv".
QString DmrzFileName(const QString& billingIk, const QDateTime& runTime);
// The text the hint memo shows when the file is written.
QString DmrzDoneMessage(bool again, const QString& filePath);
// "dd.mm.yyyy"; empty for no date.
QString DmrzDateText(const QDate& date);
