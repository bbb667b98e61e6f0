/*
 * Empties the contract tables and inserts one customer before each test, then offers short helpers
 * to store contracts and run-time rows, set the day, run the check and read the outcome as text.
 * The helpers share the connection db(), which laufzeit() also hands to the check. A test calls
 * on() before laufzeit(), since the result depends on the server's date.
 */
#pragma once

#include <QDateTime>
#include <QStringList>

#include "contracts/terms/laufzeit_checks.h"
#include "data/core/db_connection.h"
#include "support/rows.h"
#include "support/server_clock.h"
#include "support/test_database.h"
#include "support/text.h"

// Anna Müller's contracts with their run-time rows, and what the tests read back of them.
class LaufzeitDbTest : public DbTest {
protected:
    void SetUp() override
    {
        truncate({S("tab_vertraege"), S("tab_vertraege_laufzeit"), S("tab_vertrag_leistungen"), S("tab_rezepte"),
                  S("tab_besuchsverlauf"), S("tab_vertraege_rechnungen"), S("tab_kunden")});
        Rows(db()).customer(S("KN00000001"), S("Anna"), S("Müller")).insert();
    }
    // db() is shared by static helpers, so a day set by one test must not carry over to the next.
    void TearDown() override { SetServerClock(db(), {}); }

    static void on(const char* day) { SetServerClock(db(), QDateTime(D(day), QTime(7, 30))); }

    // Stores no run-time row, so a test can start from a contract that has none.
    static void contract(const char* id, const char* ab, const char* bis, int istFertig = 0)
    {
        Rows(db()).contract(S(id), S("KN00000001")).valid(D(ab), D(bis)).finished(istFertig).insert();
    }
    // Hands back the row unsaved so that a test can add pause or interval fields; nothing is
    // stored until insert() is called.
    static PlainRow term(const char* id, int laufzeitId, const char* ab, const char* bis, const char* status = "0")
    {
        return Rows(db())
            .contractTerm(S(id), laufzeitId)
            .set({{"LaufzeitStatus", S(status)}, {"VertragGueltigAb", D(ab)}, {"VertragGueltigBis", D(bis)}});
    }
    static bool laufzeit() { return CheckVertraegeLaufzeit(db(), {}); }

    // "id status ab bis pauseBeginn pauseEnde modus" of every run-time row of the contract.
    static QStringList rows(const char* id)
    {
        QStringList out;
        const SqlRows r =
            db().select(S("SELECT Laufzeit_ID,LaufzeitStatus,VertragGueltigAb,VertragGueltigBis,PauseBeginn,PauseEnde,"
                          "IFNULL(PauseModus,'-') FROM tab_vertraege_laufzeit WHERE Vertrag_ID=? ORDER BY Laufzeit_ID"),
                        {S(id)});
        for (const QVariantList& row : r.rows) {
            QStringList cells;
            // Null dates become "-" here and PauseModus already in the SQL, so a line keeps its
            // seven fields.
            for (const QVariant& v : row)
                cells << (v.isNull() ? S("-") : v.toString());
            out << cells.join(u' ');
        }
        return out;
    }
    // "istFertig GueltigBis FertigDatum" of the contract.
    static QString contractState(const char* id)
    {
        // The contract's ID is in Rezept_ID here but in Vertrag_ID in the run-time table. DATE()
        // drops the time, so tests compare the day alone.
        const SqlRows r = db().select(S("SELECT istFertig,IFNULL(GueltigBis,'-'),IFNULL(DATE(FertigDatum),'-') "
                                        "FROM tab_vertraege WHERE Rezept_ID=?"),
                                      {S(id)});
        // Needs a stored contract: at(0) has no row to read for an unknown ID.
        return r.rows.at(0).value(0).toString() + u' ' + r.rows.at(0).value(1).toString() + u' ' +
               r.rows.at(0).value(2).toString();
    }
};
