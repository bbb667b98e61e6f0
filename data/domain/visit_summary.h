#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

class DbConnection;

// The visits of a prescription summed up on its row of tab_rezepte, over the visits with a used
// unit: BesuchteEinheiten (their number), BesuchtBis (the day of the latest), UnsigniertBis (the
// day of the latest without a stored signature; NULL when all are signed) and SigniertBis (the day
// of the latest with one; NULL when none is signed). The automatic provision and the prepared
// cases read them instead of a million visits and signatures, so every writer of visits and
// visit signatures keeps them in the transaction of its write: both stand or neither does.
//
// A refresh is one statement that reads the prescription's visits as they stand, after the
// write's own rows and before its commit. A new visit is added to the summary before it is
// written: the prescription's row is then locked first, and a writer of another of its visits or
// signatures waits for the whole of it instead of each waiting for the other's rows.

// The visit joined to its signature row (alias of tab_besuchsverlauf_dsig) carries a stored
// signature.
QString SqlStoredVisitSignature(const QString& signatureAlias);

// The summary's columns of tab_rezepte: a new prescription starts with their defaults (no visits).
QStringList VisitSummaryColumns();
// The value of a summary column from a row u of SqlVisitSummariesOfVisits, joined with LEFT JOIN
// (none: no visits).
QString SqlSummaryColumnOfVisits(const QString& column);

// The statement that sets every prescription's summary from the visits at once (generated data).
QString SqlRefreshAllVisitSummaries();

// Every prescription's summary as its visits give it: RKV_ID, StandortID, UnsigniertBis,
// SigniertBis, BesuchtBis, BesuchteEinheiten (no row for a prescription without used visits).
QString SqlVisitSummariesOfVisits();

// The summaries of the prescriptions (RKV_ID; only rehabilitation sport and functional training
// have one) at the location, in the open transaction after its writes of their visits.
void RefreshVisitSummaries(DbConnection& db, int standort, const QStringList& rkvIds);
// The same for the prescriptions of the visits (Verlauf_ID), which must still exist then.
void RefreshVisitSummariesOfVisits(DbConnection& db, int standort, const QStringList& verlaufIds);
// Locks the prescription of the visit (Verlauf_ID) at the location, in the open transaction and
// before its write to the visit's rows: the lock order of a new visit's writer.
void LockSummaryOfVisit(DbConnection& db, int standort, const QString& verlaufId);

// A visit about to be written, new and so without a signature.
struct NewSummaryVisit {
    QString rkvId;
    int leistung = 0;
    QDate day;
};
// Adds the visits with a used unit to their prescriptions' summaries at the location, at once and
// before the visits are written in the same transaction. The one visit of a prescription is
// counted on its month row (visit_months.h) in the same statement when that row is there: answers,
// per visit, whether it was; the caller counts the others.
std::vector<bool> AddNewVisitsToSummaries(DbConnection& db, int standort, const std::vector<NewSummaryVisit>& visits);
