/*
 * Seeds the test database with a provider, a customer and their accounts, and turns the invoices
 * due at a date into lines of text that a test can compare. SetUp empties the tables and writes
 * the base rows, a test adds contracts and further customers, and due then loads the list and
 * formats it. The selection and the list are members shared by these steps: SetUp fills in
 * provider and accounts, due adds the date. LoadDeskListe stands apart from the fixture and builds
 * its own selection, so it can fill a list through another connection.
 */
#pragma once

#include <QStringList>

#include "contracts/invoices/invoice_run.h"
#include "contracts/record/invoice_record.h"
#include "contracts/record/invoice_values.h"
#include "data/core/db_connection.h"
#include "data/dataset/dataset.h"
#include "support/rows.h"
#include "support/test_database.h"
#include "support/text.h"

// A desk's list of the provider's first account at the billing date, as a workstation role reads
// it: the stored invoices (with `gespeicherte`) and the due ones.
inline void LoadDeskListe(DbConnection& db, const QDate& datum, Dataset& liste, bool gespeicherte = true)
{
    // Unlike the fixture's selection, this one names no second account.
    RechnungsAuswahl auswahl;
    auswahl.dienstleisterId = S("DL00000001");
    auswahl.bk1 = S("BK00000001");
    auswahl.abrechnungsDatum = datum;
    DefineRechnungsListe(liste);
    if (gespeicherte)
        LoadRechnungen(db, auswahl, liste);
    // Adds to the same list as the stored invoices, so both kinds end up in one dataset.
    LoadFaelligeVertraege(db, auswahl, liste);
}

// Provider DL00000001 with its account BK00000001 (BK2_ID names BK00000009, which does not
// exist), customer Anna Müller with her account BK00000002, and helpers for her contracts.
class InvoiceDbTest : public DbTest {
protected:
    void SetUp() override
    {
        // The rows below use fixed ids, so leftovers of an earlier test could collide with them or
        // add contracts to the result.
        truncate({S("tab_vertraege"), S("tab_vertraege_kosten"), S("tab_vertraege_rechnungen"),
                  S("tab_vertrag_dienstleister"), S("tab_bankverbindungen"), S("tab_kunden"),
                  S("systab_global_values")});
        Rows rows(db());
        rows.provider(S("DL00000001"), S("Fitness Süd"), S("GmbH"))
            .set({{"BK1_ID", S("BK00000001")}, {"BK2_ID", S("BK00000009")}})
            .insert();
        rows.bankAccount(S("BK00000001"), S("DL00000001"))
            .set({{"BLZ", 37040044}, {"Kontonummer", S("532013000")}, {"Kontoinhaber", S("Fitness Süd GmbH")}})
            .insert();
        rows.customer(S("KN00000001"), S("Anna"), S("Müller")).insert();
        rows.bankAccount(S("BK00000002"), S("KN00000001"))
            .set({{"BLZ", 50010517}, {"Kontonummer", S("648489890")}, {"Kontoinhaber", S("Anna Müller")}})
            .insert();
        auswahl.dienstleisterId = S("DL00000001");
        auswahl.bk1 = S("BK00000001");
        auswahl.bk2 = S("BK00000009");
    }

    // A direct-debit contract of Anna Müller with a mandate from its begin and one cost row.
    void contract(const char* id, const char* gueltigAb, int intervall, const char* betrag, int kostenIntervall,
                  const char* gueltigBis = nullptr, const char* kunde = "KN00000001", const char* bk = "BK00000002")
    {
        // The defaults for customer and account belong together: a contract for another customer
        // needs that customer's account passed as well, or it would name Anna Müller's. Without
        // gueltigBis a null pointer goes to D for the end date.
        Rows rows(db());
        rows.contract(S(id), S(kunde))
            .provider(S("DL00000001"))
            .valid(D(gueltigAb), D(gueltigBis))
            .set({{"ZahlungsIntervall", intervall},
                  {"ZahlungsArt", 2},
                  {"BK_ID", S(bk)},
                  {"BK_ID_Dienstleister", S("BK00000001")},
                  {"LastschriftErteilt", 1},
                  {"LastschriftVon", D(gueltigAb)},
                  {"Abrechnung_Am", 1}})
            .insert();
        // The interval of the cost row is separate from the payment interval of the contract, so a
        // test can let the two differ.
        rows.contractCost(S(id), 1).set({{"Kosten_Betrag", S(betrag)}, {"Kosten_Intervall", kostenIntervall}}).insert();
    }

    // A further customer with an account.
    void customer(const char* kundenId, const char* vorname, const char* nachname, const char* bk, int blz,
                  const char* kto)
    {
        Rows rows(db());
        rows.customer(S(kundenId), S(vorname), S(nachname)).insert();
        rows.bankAccount(S(bk), S(kundenId))
            .set({{"BLZ", blz}, {"Kontonummer", S(kto)}, {"Kontoinhaber", QString(S(vorname) + u' ' + S(nachname))}})
            .insert();
    }

    // The due rows at the billing date as "id from–to amount kind fsel".
    QStringList due(const char* datum)
    {
        // The date stays in the shared selection after the call.
        auswahl.abrechnungsDatum = D(datum);
        DefineRechnungsListe(liste);
        LoadFaelligeVertraege(db(), auswahl, liste);
        QStringList out;
        // The loop leaves the list behind its last row, so a test that reads liste afterwards has
        // to position it first.
        for (liste.first(); !liste.eof(); liste.next()) {
            EXPECT_EQ(liste.fieldByName(S("Status")).asInteger(), int(rsFaellig));
            // The first arg call fills %1 to %5 from strings in one pass. The number follows in
            // its own call and takes the lowest marker left, %6.
            out << QStringLiteral("%1 %2-%3 %4 %5 %6")
                       .arg(liste.fieldByName(S("Vertrag_ID")).asString(),
                            liste.fieldByName(S("IntervallBeginn")).asDate().toString(Qt::ISODate),
                            liste.fieldByName(S("IntervallEnde")).asDate().toString(Qt::ISODate),
                            liste.fieldByName(S("ZahlungsBetrag")).asMoney().toDecimalText(),
                            ZahlungWie(liste.fieldByName(S("ZahlungsArt")).asInteger()))
                       .arg(liste.fieldByName(S("FSEL")).asInteger());
        }
        return out;
    }

    // Builds an invoice value in memory and writes nothing to the database. The contract named by
    // id is not checked here.
    VertragRechnung rechnung(const char* id, const char* ende, const char* betrag = "30.00")
    {
        VertragRechnung r;
        r.vertragId = S(id);
        r.standort = 1;
        r.intervallEnde = D(ende);
        r.zahlungsIntervall = 12;
        // The parsed result is dereferenced directly, so betrag has to be a valid decimal text
        // with a point, such as 30.00.
        r.betrag = *Money::fromDecimalText(S(betrag));
        // The value ends in a blank, unlike the id that SetUp stores, so an exact text comparison
        // would see two different ids.
        r.bkKunde = S("BK00000002 ");
        r.bkDienstleister = S("BK00000001");
        return r;
    }

    RechnungsAuswahl auswahl;
    Dataset liste;
};
