#pragma once

#include <QString>
#include <QStringList>

class DbConnection;

// The visits of a prescription summed up on its row of tab_rezepte, over the visits with a used
// unit: BesuchteEinheiten (their number), BesuchtBis (the day of the latest), UnsigniertBis (the
// day of the latest without a stored signature; NULL when all are signed) and SigniertBis (the day
// of the latest with one; NULL when none is signed). The automatic provision and the prepared
// cases read them instead of a million visits and signatures, so every writer of visits and
// visit signatures refreshes them after its write.
//
// A refresh is one statement that reads the prescription's visits as they stand, after the
// write's transaction is committed: it waits for other workstations' writes of the prescription
// and counts them, and it takes no row before a write, so two writers never wait for each other.

// The visit joined to its signature row (alias of tab_besuchsverlauf_dsig) carries a stored
// signature.
QString SqlStoredVisitSignature(const QString& signatureAlias);

// The statement that sets every prescription's summary from the visits at once (generated data).
QString SqlRefreshAllVisitSummaries();

// Every prescription's summary as its visits give it: RKV_ID, StandortID, UnsigniertBis,
// SigniertBis, BesuchtBis, BesuchteEinheiten (no row for a prescription without used visits).
QString SqlVisitSummariesOfVisits();

// The summaries of the prescriptions (RKV_ID; only rehabilitation sport and functional training
// have one) at the location; inside a transaction once it is committed.
void RefreshVisitSummaries(DbConnection& db, int standort, const QStringList& rkvIds);
// The same for the prescriptions of the visits (Verlauf_ID), which must still exist.
void RefreshVisitSummariesOfVisits(DbConnection& db, int standort, const QStringList& verlaufIds);

// Several writes of one prescription's visits: while a scope lives on the connection, the writers
// leave the refresh to it, and Refresh() makes it once for the prescriptions named.
class VisitSummaryScope {
public:
    VisitSummaryScope(DbConnection& db, int standort, const QStringList& rkvIds);
    ~VisitSummaryScope();
    VisitSummaryScope(const VisitSummaryScope&) = delete;
    VisitSummaryScope& operator=(const VisitSummaryScope&) = delete;

    // The scope of the connection, if one lives.
    static VisitSummaryScope* Of(const DbConnection& db);
    void Refresh();

private:
    DbConnection& m_db;
    int m_standort;
    QStringList m_rkvIds;
    VisitSummaryScope* m_outer;
};
